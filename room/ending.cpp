// The ending: a white backdrop, six pictures on a fixed timetable, then the
// room comes back and a tip says the stage can now be changed.
#include "engine/actions.h"
#include "engine/services.h"
#include "room/data/tips.h"
#include "room/game_layer.h"
#include "room/tags.h"

namespace {

// One row of the timetable. A null `call` marks a picture row; a row that sets `call` leaves
// `picture` null and its other numbers unused.
struct EndingStep {
    double start;
    // A picture centred at (W/2, H/2 + dy) that grows from `fromScale` to 1
    // over `grow` seconds first, then fades in, stays and fades out.
    const char* picture;
    // Positive raises the picture above the middle of the screen, negative lowers it.
    float dy;
    float fromScale;
    double grow, fadeIn, stay, fadeOut;
    // Or a step of the room.
    void (GameLayer::*call)();
};

constexpr EndingStep endingTimetable[] = {
    {1.2, "end0.png", -100, 1.0f, 0, 1.2, 1.5, 1.0, nullptr},
    {6.0, "end1.png", -100, 1.0f, 0, 1.2, 1.5, 1.0, nullptr},
    {10.5, "end2.png", -100, 1.0f, 0, 1.8, 3.0, 1.0, nullptr},
    {17.5, "end3.png", -100, 1.0f, 0, 1.8, 3.0, 1.0, nullptr},
    {17.5, "konyan_ed.png", 190, 0.9f, 1.7, 1.8, 5.0, 1.0, nullptr},
    {24.5, "end4.png", -100, 1.0f, 0, 1.8, 3.2, 2.0, nullptr},
    {33.5, nullptr, 0, 1.0f, 0, 0, 0, 0, &GameLayer::endingReturnToPlay},
    {37.0, nullptr, 0, 1.0f, 0, 0, 0, 0, &GameLayer::endingStageTip},
};

// One above the backdrop's 44, or the white would hide the pictures.
constexpr int endingPictureZ = 45;

void showEndingPicture(engine::Node* room, const EndingStep& step) {
    auto picture = engine::Sprite::create(room->services(), step.picture);
    if (!picture) return;
    const engine::Size size = room->services().getVisibleSize();
    picture->setScale(step.fromScale);
    picture->setPosition(size.width / 2, size.height / 2 + step.dy);
    room->addChild(picture, endingPictureZ);
    picture->runAction(engine::fadeInHoldOutAndGo(step.grow > 0 ? engine::ScaleTo::create(step.grow, 1.0f) : nullptr,
                                                  step.fadeIn, step.stay, step.fadeOut));
}

}  // namespace

// Only schedules the steps and returns at once, so the level-up in stageAdding that called it
// finishes and is saved long before the first picture.
void GameLayer::endingStory() {
    const engine::Size size = services().getVisibleSize();
    if (auto backdrop = engine::Sprite::create(services(), "storyWhite.png")) {
        backdrop->setScale(2);
        backdrop->setAnchorPoint({0, 0.5f});
        backdrop->setPosition(0, size.height / 2);
        addChild(backdrop, 44, tag::endingBackdrop);
    }
    for (const EndingStep& step : endingTimetable) {
        // The reference outlives this call because the timetable has static storage; a local copy
        // of the row would be gone when the delay ends.
        auto run = [this, &step] {
            if (step.call)
                (this->*step.call)();
            else
                showEndingPicture(this, step);
        };
        runAction(engine::Sequence::create({engine::DelayTime::create(step.start), engine::CallFunc::create(run)}));
    }
}

void GameLayer::endingReturnToPlay() {
    setPlayState(PlayState::playing);
    removeChildByTag(tag::endingBackdrop);
    createBackground();
    startPlayLoops();
    messageAnime();
    messageAnimeNiboshiCap();
}

void GameLayer::endingStageTip() {
    // Builds a new sequence per call, since the window and the text each need an action of their
    // own. Each is gone after 1.2 + 2.5 + 1.0 = 4.7 seconds.
    auto fadeAway = [] {
        return engine::Sequence::create({engine::FadeIn::create(1.2), engine::DelayTime::create(2.5),
                                         engine::FadeOut::create(1.0), engine::RemoveSelf::create()});
    };
    if (auto window = engine::Sprite::create(services(), "tipsWindow.png")) {
        window->setScale(1.5f);
        window->setAnchorPoint({0.5f, 0.5f});
        window->setPosition(services().getVisibleSize().width / 2, 245);
        addChild(window, 16, tag::tips);
        window->runAction(fadeAway());
    }
    auto text = engine::Label::createWithSystemFont(tables::stageChangeTipText, "Arial Hebrew Light", 22);
    text->setColor({10, 10, 10});
    text->setPosition(320, 255);
    addChild(text, 17, tag::tips);
    text->runAction(fadeAway());
}
