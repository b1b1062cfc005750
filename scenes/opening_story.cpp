// The picture story over the title: a white backdrop, six pictures on a fixed
// timetable, the title picture back on top at the end.
#include <array>

#include "engine/actions.h"
#include "engine/services.h"
#include "engine/sprite.h"
#include "scenes/title_scene.h"

namespace {

// One picture of the story. A scale-up, when there is one, runs before the
// fades. A fade-in starts from full opacity, so it only holds the picture.
struct StoryPicture {
    double start;
    const char* image;
    float scale;
    float rotation;
    float offsetY;  // above the middle of the screen
    int z;
    float scaleTo;  // 0: no scale-up
    double scaleSeconds;
    double fadeInSeconds;
    double staySeconds;
    double fadeOutSeconds;
};

constexpr std::array<StoryPicture, 6> kStoryPictures{{
    {3.5, "op1.png", 1.0f, 0, 0, 8, 0, 0, 1.2, 1.5, 1.0},
    {5.0, "op_cat1.png", 0.7f, 0, 180, 7, 0.8f, 1.5, 3.0, 3.5, 1.0},
    {8.0, "op2.png", 1.0f, 0, 0, 8, 0, 0, 1.8, 3.0, 1.0},
    {15.0, "op3.png", 1.0f, 0, 0, 8, 0, 0, 1.8, 3.0, 1.0},
    {15.0, "catKaiten.png", 0.9f, 90, 140, 7, 1.0f, 1.5, 2.0, 3.5, 1.0},
    {22.0, "op4.png", 1.0f, 0, 0, 8, 0, 0, 1.8, 3.2, 1.0},
}};

constexpr double kTitleBackAt = 29.5;

void showStoryPicture(engine::Node& title, const StoryPicture& p) {
    auto sprite = engine::Sprite::create(title.services(), p.image);
    if (!sprite) return;
    const auto size = title.services().getVisibleSize();
    sprite->setScale(p.scale);
    sprite->setRotation(p.rotation);
    sprite->setPosition(size.width / 2, size.height / 2 + p.offsetY);
    title.addChild(sprite, p.z);

    sprite->runAction(
        engine::fadeInHoldOutAndGo(p.scaleTo > 0 ? engine::ScaleTo::create(p.scaleSeconds, p.scaleTo) : nullptr,
                                   p.fadeInSeconds, p.staySeconds, p.fadeOutSeconds));
}

}  // namespace

void TitleScene::openingStory() {
    if (auto backdrop = engine::Sprite::create(services(), "storyWhite.png")) {
        backdrop->setScale(2);
        backdrop->setAnchorPoint({0, 0.5f});
        backdrop->setPosition(0, services().getVisibleSize().height / 2);
        addChild(backdrop, 1, 1);
    }

    // Steps belong to this layer, so leaving the title ends the ones not yet due.
    for (const auto& picture : kStoryPictures)
        runAction(engine::Sequence::create(
            {engine::DelayTime::create(picture.start),
             engine::CallFunc::create([this, &picture] { showStoryPicture(*this, picture); })}));
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(kTitleBackAt), engine::CallFunc::create([this] { createBackground(); })}));
}
