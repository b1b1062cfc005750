#pragma once
// The room: the one screen where all play happens. Its operations live in
// one source file per concern (core, scenery, touch, cat, lottery, food,
// supply, idling, tricks, hide-and-seek, teaser, transformation, growth,
// status, banners, wallet, ending, sharing, ads) and the diary in a class
// of its own (room/diary.h) that the room owns; the members are the game's
// live state and carry the names the whole team uses.
#include <optional>
#include <string>

#include "engine/armature.h"
#include "engine/events.h"
#include "engine/label.h"
#include "engine/node.h"
#include "engine/progress_timer.h"
#include "engine/sprite.h"
#include "engine/ui.h"
#include "game/scene_state.h"
#include "room/data/trick_catalogue.h"
#include "room/diary.h"
#include "room/play_state.h"
#include "room/room_save.h"
#include "room/saved_fields.h"

class KakureruSprite;

class GameLayer : public engine::Layer, public SceneState, public SavedFields {
public:
    using Node = engine::Node;
    using TouchEventType = engine::TouchEventType;
    template <class T>
    using Ptr = engine::Ptr<T>;

    static Ptr<engine::Scene> createScene(engine::Services& services);
    static Ptr<GameLayer> create(engine::Services& services);

    // Set-up when the room is created; entry when it is first shown.
    bool init();
    void onEnter() override;
    // The per-frame loop.
    void update(float dt) override;

    const char* sceneName() const override { return "GameLayer"; }
    void dumpState(nlohmann::json& out) const override;

    // --- core ---
    void showRetryButton();
    void onTapRetry(Node* sender, TouchEventType type);
    void onKeyReleased(engine::KeyCode key);
    void startPlayLoops();  // catChase every 0.4 s and the per-frame loop
    void stopPlayLoops();

    // --- scenery ---
    void createBackground();
    void addStageBackground(const char* picture);
    void miniTutorial();
    void showTip(float r);

    // --- touch ---
    bool onTouchBegan(engine::Touch& touch);
    void onTouchMoved(engine::Touch& touch);
    void onTouchEnded(engine::Touch& touch);
    void onTouchCancelled(engine::Touch& touch);
    engine::Vec2 calculatedPosition(engine::Vec2 point) const;
    void recreateCat();

    // --- lottery and cat ---
    int lotCat();
    void catCreator();
    void catChase(float dt);
    void catChaser();
    void catNowPos();
    void smokeCreator();
    // Removes the cat node and puts a new armature playing `animation` in
    // its place (tag 2, z-order 5).
    Ptr<engine::Armature> replaceCat(const std::string& animation, float scale, float speed, engine::Vec2 position);

    // --- idling ---
    void catTaiki();
    void catTashi();

    // --- tricks ---
    void playTrick(int trickNumber);

    // --- hide-and-seek ---
    void nekoKakure();
    KakureruSprite* getTouchDanbo(const engine::Touch& touch);

    // --- teaser ---
    void catJyarashi();
    void onTapJyarashi(Node* sender, TouchEventType type);
    void jyarashiCatch();

    // --- transformation ---
    void catHenshin();
    void henshinDelayed();
    void catTypeChange();

    // --- food ---
    void onTapNiboshi(Node* sender, TouchEventType type);
    void onTapNekokan(Node* sender, TouchEventType type);
    void itemCreator();
    void contactItemCat();
    void showItemNum();
    void refreshItemLabels();

    // --- supply ---
    void paramBonus(float dt);
    void kaifukuNiboshi();
    void oitaNiboshiKaifuku();

    // --- growth ---
    void addExp();
    void stageAdding();
    void alignmentLot();
    void showStageChangeButton();
    void onTapStageCanngeButton(Node* sender, TouchEventType type);
    void alignmentChange();

    // --- status ---
    void stringLabelScore();
    void setExpLabel();

    // --- banners ---
    void compHantei();
    void messageAnime();
    void messageAnimeMedal();
    void messageAnimeNiboshiCap();
    void messageAnimeExpBonus();

    // --- wallet and store ---
    void nekokanIncrease();
    // Takes one can from the wallet for the floor; false when it holds none.
    bool nekokanReduce();
    // A start's first look at the wallet: a can step a kill cut short is
    // completed from what the wallet holds.
    void settleNekokanStep(const std::optional<NekokanStep>& step);
    void firstNekokanNumCheck();
    void grantFirstNekokan();
    bool walletHasNekokan();
    void showBuyNekokanButton();
    void sceneChangeStore(Node* sender, TouchEventType type);

    // --- ending ---
    void endingStory();
    void endingReturnToPlay();
    void endingStageTip();

    // --- sharing ---
    void showTweetButton();
    void onTapTweets(Node* sender, TouchEventType type);
    void showinviteTweetDialog();
    void imhBtnCallbackYesTweet(Node* sender);
    void imhBtnCallbackNoTweet(Node* sender);

    // --- ads ---
    void showAds();
    void preload();

    // What the room is doing; every change goes through setPlayState.
    PlayState playState() const { return playState_; }
    void setPlayState(PlayState next);

    // Every saved entry the room reads or writes goes through this.
    RoomSave roomSave() const;

    // --- members given values at set-up or entry ---
    float totalTime = 0;
    float niboshiTimer = 0;
    float idleTimer = 0;
    bool isWaiting = false;
    int waitCount = 0;
    int shortScreen = 0;
    engine::Vec2 catPos;
    engine::Vec2 touchPos;
    bool isJyarashi = false;
    bool blockItems = false;
    bool isTashi = false;
    bool isHenshin = false;
    int henshinTrick = 0;
    bool touchReleased = false;
    int itemType = 0;
    int nekokanNum = 0;  // the wallet's count as last read: the wallet keeps it, not the settings

    // The saved fields (firstBoot ... niboshiNum, trickCounts) are those of
    // SavedFields (room/saved_fields.h), whose table loads and dumps them.
    int& countOf(const TrickInfo& trick) { return trickCounts[trickIndex(trick)]; }
    int countOf(const TrickInfo& trick) const { return trickCounts[trickIndex(trick)]; }
    // The counter of a count key; nullptr for an unknown key.
    int* counterFor(const std::string& countKey);
    const int* counterFor(const std::string& countKey) const;

    Ptr<engine::Button> niboshiButton, nekokanButton, jyarashiButton, zukanButton;

    // --- members shared by several concerns ---
    Ptr<engine::Armature> catNode;
    Ptr<engine::Armature> jyarashiNode;
    bool jyarashiCaught = false;
    Ptr<engine::ProgressTimer> henshinGauge;
    Ptr<KakureruSprite> touchedDanbo;
    float radius = 0;

private:
    PlayState playState_ = PlayState::countdown;

public:
    // --- diary ---
    // The observation diary, drawn on this room.
    Diary diary{*this};

    // --- banners (helpers) ---
    // Every one of the 28 trick counters is at `least` or more.
    bool everyCountAtLeast(int least) const;
    // Bar and text of one banner of room/data/banners.h (tables::BannerKind).
    void showBanner(int kind);

    // --- food, supply and wallet (helpers) ---
    // Running totals of this room's life, so the stock, the floor record and
    // the wallet can be checked against what actually happened.
    int niboshiPutOut = 0, niboshiEaten = 0, niboshiCredited = 0, niboshiHandedBack = 0;
    int nekokanPutOut = 0, nekokanEaten = 0, nekokanHandedBack = 0, nekokanGiven = 0;
};
