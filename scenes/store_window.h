#pragma once
// The store: the wallet's purchase screen, the credits and the way back to
// the room, with a banner and an occasional recommend-ad button.
#include "engine/node.h"
#include "engine/ui.h"
#include "game/scene_state.h"
#include "platform/ads.h"

class StoreWindow : public engine::Layer, public platform::AdsListener, public SceneState {
public:
    using Node = engine::Node;
    using TouchEventType = engine::TouchEventType;

    static engine::Ptr<engine::Scene> createScene(engine::Services& services);
    static engine::Ptr<StoreWindow> create(engine::Services& services);

    bool init();
    void onEnter() override;

    const char* sceneName() const override { return "StoreWindow"; }
    void dumpState(nlohmann::json& out) const override;
    void onAdsResult(int code, const std::string& message) override;

    void createBackground();
    void showReturnButton();
    void onTapReturnButton(Node* sender, TouchEventType type);
    void showBuyNekokanButton();
    void onTapBuyNekokanButton(Node* sender, TouchEventType type);
    void showCreditButton();
    void onTapCreditButton(Node* sender, TouchEventType type);
    void showCreditDammyButton();
    void onTapCreditReturn(Node* sender, TouchEventType type);

    // Ads: banner (0, 1) while the store shows, interstitial (1, 2).
    void showAds();
    void showAdsInter();
    void hideAds2();
    void preload();
    void showRecommendAd();
    void onTapAd(Node* sender, TouchEventType type);
    void deleteRecommendAd();

    int shortScreen = 0;
};
