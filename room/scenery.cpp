// The room's scenery: the stage background and the tip shown on entry.
#include "engine/actions.h"
#include "engine/random.h"
#include "engine/services.h"
#include "room/data/tips.h"
#include "room/game_layer.h"
#include "room/tags.h"

// Adds the room's background picture and a short-lived tip. The stage number picks the picture;
// when the lookup gives null, or the sprite cannot be made, nothing is added. The tip starts from
// a random draw, which an action then hands to showTip, where window and text are built and later
// remove themselves.
void GameLayer::createBackground() {
    if (const char* picture = stageBackground(stageNum)) addStageBackground(picture);
}

// Earlier backgrounds stay; the new one covers them.
void GameLayer::addStageBackground(const char* picture) {
    auto bg = engine::Sprite::create(services(), picture);
    if (!bg) return;
    bg->setScale(2);
    bg->setAnchorPoint({0, 0.5f});
    // With the anchor at the middle of the left edge, the picture starts at x 0 and is centred
    // vertically whatever the window's height.
    bg->setPosition(0, services().getVisibleSize().height / 2);
    addChild(bg, 1, tag::background);
}

void GameLayer::miniTutorial() {
    const float r = engine::randomDraw();
    runAction(
        engine::Sequence::create({engine::DelayTime::create(0), engine::CallFunc::create([this, r] { showTip(r); })}));
}

void GameLayer::showTip(float r) {
    // Builds a new sequence per call, since window and text each run their own. Both last 1.2 +
    // 1.5 + 1.0 = 3.7 seconds, so they leave together.
    auto fadeAway = [] {
        return engine::Sequence::create({engine::FadeIn::create(1.2), engine::DelayTime::create(1.5),
                                         engine::FadeOut::create(1.0), engine::RemoveSelf::create()});
    };
    if (auto window = engine::Sprite::create(services(), "tipsWindow.png")) {
        window->setScale(1);
        window->setPosition(services().getVisibleSize().width / 2, 245);
        addChild(window, 16, tag::tips);
        window->runAction(fadeAway());
    }
    auto text = engine::Label::createWithSystemFont(tipText(r), "Arial Hebrew Light", 20);
    text->setAlignment(engine::TextAlign::Left);
    text->setColor({5, 5, 10});
    text->setPosition(320, 254);
    addChild(text, 17, tag::tips);
    text->runAction(fadeAway());
}
