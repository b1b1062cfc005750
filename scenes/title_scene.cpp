/*
 * Puts up the title picture, its two buttons and a short caution, plays the story over them, and
 * leads on to the room, the how-to pages or the end of the app. Drawing order holds it together:
 * title picture and story backdrop share z 1, buttons are at 6, story pictures at 7 and 8. The
 * story's last step calls createBackground again to bring the title back.
 */
#include "scenes/title_scene.h"

#include <nlohmann/json.hpp>

#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/services.h"
#include "engine/sprite.h"
#include "game/design_point.h"
#include "game/saved_keys.h"
#include "game/scene_router.h"
#include "game/screen_class.h"
#include "scenes/howtoplay.h"

namespace {

constexpr double kFadeSeconds = 0.8;

struct TitleLayout {
    DesignPoint startButton;
    DesignPoint howtoplayButton;
};

// The start button, for example, sits at height 222 on the tall screen and 210 on the short one.
constexpr PerScreen<TitleLayout> titleLayout{
    .tall = {.startButton = {320, 222}, .howtoplayButton = {320, 102}},
    .shortScreen = {.startButton = {320, 210}, .howtoplayButton = {320, 120}},
};

constexpr const TitleLayout& layoutFor(int shortScreen) { return titleLayout.pick(shortScreen != 0); }

}  // namespace

engine::Ptr<engine::Scene> TitleScene::createScene(engine::Services& services) {
    return createSceneWith<TitleScene>(services);
}

bool TitleScene::init() {
    auto keyListener = engine::EventListenerKeyboard::create();
    keyListener->onKeyReleased = [this](engine::KeyCode k) { onKeyReleased(k); };
    addListener(keyListener);
    shortScreen = shortScreenClass() ? 1 : 0;
    return true;
}

void TitleScene::onEnter() {
    Layer::onEnter();
    // Must come before openingStory: the story's backdrop has the same z and covers this picture
    // only by being added later.
    createBackground();
    showStartButton();
    showHowtoplayButton();
    showCaution();
    // Every entry replays it, whatever the player has already seen.
    openingStory();
}

void TitleScene::dumpState(nlohmann::json& out) const { out["shortScreen"] = shortScreen; }

// Runs at entry and again when the story ends; the second copy, added last at z 1, covers the
// white backdrop yet stays under the buttons.
void TitleScene::createBackground() {
    auto bg = engine::Sprite::create(services(), "start00.png");
    if (!bg) return;
    bg->setScale(1);
    bg->setAnchorPoint({0, 0.5f});
    bg->setPosition(0, services().getVisibleSize().height / 2);
    addChild(bg, 1, 1);
}

void TitleScene::showStartButton() {
    engine::addButton(*this, "startButton.png", layoutFor(shortScreen).startButton.on(services().getVisibleSize()), 6,
                      engine::kNoTag, [this](engine::Node* s) { onTapStart(s, engine::TouchEventType::Ended); });
}

void TitleScene::showHowtoplayButton() {
    engine::addButton(*this, "htpButton.png", layoutFor(shortScreen).howtoplayButton.on(services().getVisibleSize()), 6,
                      engine::kNoTag, [this](engine::Node* s) { onTapHowtoplay(s, engine::TouchEventType::Ended); });
}

void TitleScene::showCaution() {
    auto caution = engine::Sprite::create(services(), "caution.png");
    if (!caution) return;
    const auto size = services().getVisibleSize();
    caution->setScale(1.5f);
    caution->setPosition(size.width / 2, size.height * 0.65f);
    addChild(caution, 8);
    // Lasts 0 + 2.5 + 0.5 = 3 seconds and then removes itself, so it is gone before the first
    // story picture at 3.5.
    caution->runAction(engine::Sequence::create({engine::FadeIn::create(0), engine::DelayTime::create(2.5),
                                                 engine::FadeOut::create(0.5), engine::RemoveSelf::create()}));
}

void TitleScene::onTapStart(engine::Node*, engine::TouchEventType type) {
    if (type == engine::TouchEventType::Ended) sceneChanger();
}

void TitleScene::onTapHowtoplay(engine::Node*, engine::TouchEventType type) {
    if (type == engine::TouchEventType::Ended) scenechangehtp();
}

void TitleScene::sceneChanger() {
    // This class starts no track itself; the call ends one still playing from an earlier scene.
    services().audio().stopBackgroundMusic();
    services().replaceScene(makeScene(SceneId::Room, services()),
                            engine::Transition::fade(kFadeSeconds, engine::Color3B::white()));
}

void TitleScene::scenechangehtp() {
    services().audio().stopBackgroundMusic();
    services().replaceScene(Howtoplay::createScene(services()),
                            engine::Transition::fade(kFadeSeconds, engine::Color3B::white()));
}

void TitleScene::onKeyReleased(engine::KeyCode key) {
    // Back ends the app here, whereas on the how-to pages it returns to this title.
    if (key == engine::KeyCode::Back) services().end();
}
