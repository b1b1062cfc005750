/*
 * Declares a layer whose current picture follows from two public ints, with tap handlers that act
 * on Ended alone.
 */
#pragma once
#include <string>

#include "engine/events.h"
#include "engine/node.h"
#include "engine/ui.h"
#include "game/scene_state.h"
#include "platform/ads.h"

// Four picture pages on how to play, paged in a ring, with a banner up while
// they are shown.
class Howtoplay : public engine::Layer, public platform::AdsListener, public SceneState {
public:
    static engine::Ptr<engine::Scene> createScene(engine::Services& services);
    bool init();
    void onEnter() override;
    const char* sceneName() const override { return "Howtoplay"; }
    void dumpState(nlohmann::json& out) const override;

    void createBG();
    void showNextButton();
    void showBackButton();
    void showReturnButton();
    void onTapNext(engine::Node* sender, engine::TouchEventType type);
    void onTapBack(engine::Node* sender, engine::TouchEventType type);
    void onTapReturn(engine::Node* sender, engine::TouchEventType type);
    void sceneChangetoTitle();

    void showAds();
    void hideAds2();
    void onAdsResult(int code, const std::string& message) override;

    // Stays within 0 to 3 through the handlers' modulo; addPage indexes with it unchecked.
    int pageIndex = 0;
    // 1 on the short screen class, else 0; init sets it, and the pages depend on it.
    int shortScreen = 0;

private:
    void addPage();
    void onKeyReleased(engine::KeyCode key);
};
