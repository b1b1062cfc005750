#pragma once
#include "engine/events.h"
#include "engine/node.h"
#include "engine/ui.h"
#include "game/scene_state.h"

// The first screen of every launch: the title picture, Start and How to play,
// and the opening story played over it on every entry.
class TitleScene : public engine::Layer, public SceneState {
public:
    static engine::Ptr<engine::Scene> createScene(engine::Services& services);
    bool init();
    void onEnter() override;
    const char* sceneName() const override { return "TitleScene"; }
    void dumpState(nlohmann::json& out) const override;

    void createBackground();
    void showStartButton();
    void showHowtoplayButton();
    void showCaution();
    void onTapStart(engine::Node* sender, engine::TouchEventType type);
    void onTapHowtoplay(engine::Node* sender, engine::TouchEventType type);
    void sceneChanger();
    void scenechangehtp();
    // Lives in opening_story.cpp.
    void openingStory();

    int shortScreen = 0;

private:
    void onKeyReleased(engine::KeyCode key);
};
