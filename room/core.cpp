// The room's life cycle: set-up, entry, the per-frame loop, the retry arrow
// and the back key.
#include <cstdint>
#include <string>

#include "engine/audio.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/services.h"
#include "game/niboshi_credit.h"
#include "game/saved_keys.h"
#include "game/screen_class.h"
#include "platform/ad_network.h"
#include "room/data/trick_catalogue.h"
#include "room/game_layer.h"
#include "room/room_util.h"
#include "room/tags.h"

engine::Ptr<engine::Scene> GameLayer::createScene(engine::Services& services) {
    return createSceneWith<GameLayer>(services);
}

engine::Ptr<GameLayer> GameLayer::create(engine::Services& services) { return createLayer<GameLayer>(services); }

bool GameLayer::init() {
    preload();

    auto keyListener = engine::EventListenerKeyboard::create();
    keyListener->onKeyReleased = [this](engine::KeyCode k) { onKeyReleased(k); };
    addListener(keyListener);
    auto touchListener = engine::EventListenerTouchOneByOne::create();
    touchListener->onTouchBegan = [this](engine::Touch& t) { return onTouchBegan(t); };
    touchListener->onTouchMoved = [this](engine::Touch& t) { onTouchMoved(t); };
    touchListener->onTouchEnded = [this](engine::Touch& t) { onTouchEnded(t); };
    touchListener->onTouchCancelled = [this](engine::Touch& t) { onTouchCancelled(t); };
    addListener(touchListener);

    totalTime = 0;
    henshinTrick = 0;
    catPos = touchPos = {320, 500};
    isWaiting = isJyarashi = blockItems = isTashi = isHenshin = touchReleased = false;
    jyarashiCaught = false;
    waitCount = 0;
    itemType = 1;

    // The resets above come before the load so that they cannot wipe what it puts into the layer.
    // The level and the completion flags must be in place before the time away is credited below.
    RoomSave save = roomSave();
    shortScreen = shortScreenClass() ? 1 : 0;
    save.load(*this);
    const std::int64_t now = services().clock().now();

    settleNekokanStep(save.nekokanStep());
    if (firstBoot == 0) {
        niboshiNum = 100;
        // The gift before the mark: a start killed between the two grants
        // nothing twice (the wallet then holds cans) and loses nothing.
        grantFirstNekokan();
        save.setFirstBooted(niboshiNum);
        firstNekokanNumCheck();
    } else {
        // The credit covers the seconds since the last saved time. The new count is then stored
        // together with now, so that the next start measures from this moment and does not count
        // the same stretch again.
        niboshiNum = creditTimeAway(niboshiNum, now - save.saveTime(), level, zukanAll, medalAll);
        save.setTimeAwayCredit(niboshiNum, now);
        oitaNiboshiKaifuku();
    }

    // Read only after the unfinished step is settled and the first gift is made, so the number
    // shown can include both.
    nekokanNum = platform::AdNetwork::getItemCount(services().host(), keys::nekokanItem);

    services().audio().setBackgroundMusicVolume(0.2f);
    services().audio().setEffectsVolume(0.3f);

    services().armatures().addArmatureFileInfo("catButterWhite/catButterWhite.ExportJson");
    services().armatures().addArmatureFileInfo("catJyarashi/catJyarashi.ExportJson");

    // The stage follows the level until level 5; from then on the player
    // chooses it.
    if (level <= 4) stageNum = level;
    return true;
}

void GameLayer::onEnter() {
    Layer::onEnter();
    createBackground();
    stringLabelScore();

    struct BottomButton {
        const char* image;
        float x;
        void (*handler)(GameLayer&, Node*, TouchEventType);
        Ptr<engine::Button> GameLayer::*member;
    };
    // Each row pairs a picture and position with its handler and the member that keeps the button.
    // The lambdas capture nothing, which lets them convert to plain function pointers in a
    // constexpr table; the room is passed in as an argument instead.
    static constexpr BottomButton bottomButtons[] = {
        {"niboshiButton.png", 80, [](GameLayer& r, Node* s, TouchEventType t) { r.onTapNiboshi(s, t); },
         &GameLayer::niboshiButton},
        {"nekokanButton.png", 190, [](GameLayer& r, Node* s, TouchEventType t) { r.onTapNekokan(s, t); },
         &GameLayer::nekokanButton},
        {"jyarashiButton.png", 300, [](GameLayer& r, Node* s, TouchEventType t) { r.onTapJyarashi(s, t); },
         &GameLayer::jyarashiButton},
        {"zukanButton.png", 410, [](GameLayer& r, Node* s, TouchEventType t) { r.diary.onTapZukan(s, t); },
         &GameLayer::zukanButton},
    };
    for (const auto& b : bottomButtons) {
        auto button = engine::addButton(*this, b.image, {b.x, 80}, 9, engine::kNoTag,
                                        [this, h = b.handler](Node* s) { h(*this, s, TouchEventType::Ended); });
        // A button that could not be made leaves its member untouched.
        if (button) this->*b.member = button;
    }
    // The plates lie at z 8, just under the first two buttons at z 9. They are anchored at their
    // left edge, 25 units left of each button's x.
    for (float x : {55.0f, 165.0f}) {
        if (auto plate = engine::Sprite::create(services(), "icon_backplate.png")) {
            plate->setAnchorPoint({0, 0.5f});
            plate->setScale(1);
            plate->setPosition(x, 130);
            addChild(plate, 8);
        }
    }

    showBuyNekokanButton();
    catJyarashi();
    if (level > 4) showStageChangeButton();
    showItemNum();

    setPlayState(PlayState::countdown);

    catCreator();
    // On a first start the cat is free to chase at once. On later ones it starts out waiting, with
    // idleTimer at 4.0, already past the 2.5 that update tests. If nothing changes these fields
    // during the countdown, the first playing frame goes straight to catTaiki.
    if (firstBoot == 0) {
        firstBoot = 1;
    } else {
        isWaiting = true;
        idleTimer = 4.0f;
    }

    schedule("catChase", 0.4f, [this](float dt) { catChase(dt); });
    // stopPlayLoops does not unschedule this one, so it goes on while the chase and the frame loop
    // are stopped. That is why startPlayLoops does not schedule it again.
    schedule("paramBonus", 0.2f, [this](float dt) { paramBonus(dt); });
    scheduleUpdate();

    miniTutorial();
}

// Runs the countdown and then the play checks. Once totalTime passes 1 second, the niboshi count
// is read back from the save on every frame, so changes made there by others reach the label.
void GameLayer::update(float dt) {
    totalTime += dt;
    if (totalTime > 1.0f) {
        niboshiNum = roomSave().niboshiOthersMayHaveChanged();
        room::setLabelText(this, tag::niboshiLabel, std::to_string(niboshiNum));
    }
    // The countdown ends once more than 2 seconds have built up. Setting totalTime back to 0 also
    // pauses the reading above for another second. The new state already counts for the playing
    // block below in this same frame.
    if (totalTime > 2.0f && playState() == PlayState::countdown) {
        room::setLabelText(this, tag::niboshiLabel, std::to_string(niboshiNum));
        setPlayState(PlayState::playing);
        totalTime = 0;
    }
    if (playState() == PlayState::playing) {
        contactItemCat();
        // Stopping the loops also unschedules update itself, so catTaiki is not called again on
        // the next frame. startPlayLoops has to run before the cat can chase or idle this way
        // again.
        if (isWaiting && !isJyarashi && idleTimer > 2.5f) {
            stopPlayLoops();
            catTaiki();
        }
    }
    if (playState() == PlayState::zukan || playState() == PlayState::ending) stopPlayLoops();
}

// The one place the room's state changes: every transition passes here, so
// a breakpoint or a log line sees them all.
void GameLayer::setPlayState(PlayState next) { playState_ = next; }

// Built anew each time: the services' store may be replaced.
RoomSave GameLayer::roomSave() const { return RoomSave(services().settings()); }

void GameLayer::startPlayLoops() {
    schedule("catChase", 0.4f, [this](float dt) { catChase(dt); });
    scheduleUpdate();
}

// The name must match the one used in onEnter and startPlayLoops, or the chase would go on.
void GameLayer::stopPlayLoops() {
    unschedule("catChase");
    unscheduleUpdate();
}

// The arrow replaces the buy button; onTapRetry removes the arrow and brings that button back.
void GameLayer::showRetryButton() {
    removeChildByTag(tag::buyNekokanButton);
    engine::addButton(*this, "retryarrow.png", {550, 75}, 34, tag::retryButton,
                      [this](Node* s) { onTapRetry(s, TouchEventType::Ended); });
}

// Returns the room from a stopped scene to play. The boxes are cleared here because the cat is
// removed first, after which catCreator normally finds no tagged cat and skips its own clearing.
// The new cat must exist before the loops restart, since they move it.
void GameLayer::onTapRetry(Node*, TouchEventType) {
    for (int t = tag::boxFirst; t <= tag::boxLast; ++t) removeChildByTag(t);
    if (catNode) removeChild(catNode.get());
    catCreator();
    startPlayLoops();
    removeChildByTag(tag::retryButton);
    blockItems = false;
    setPlayState(PlayState::playing);
    stageAdding();
    showBuyNekokanButton();
}

void GameLayer::onKeyReleased(engine::KeyCode key) {
    if (key == engine::KeyCode::Back) services().end();
}

int* GameLayer::counterFor(const std::string& key) {
    // Shares the lookup with the const overload. Casting const away is sound because this overload
    // is only called on a room that is not const itself.
    return const_cast<int*>(static_cast<const GameLayer*>(this)->counterFor(key));
}

// The pointer leads into trickCounts, so writing through the other overload's result changes the
// room's own counter. An unknown key gives null, which callers must check for.
const int* GameLayer::counterFor(const std::string& key) const {
    const TrickInfo* trick = findTrickByKey(key);
    return trick ? &trickCounts[trickIndex(*trick)] : nullptr;
}
