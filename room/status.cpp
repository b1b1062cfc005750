// The status at the top of the room: level, EXP and the transformation gauge.
#include <string>

#include "engine/services.h"
#include "room/data/room_layout.h"
#include "room/game_layer.h"
#include "room/room_util.h"
#include "room/tags.h"

namespace {

// What the EXP label counts towards at each level; the last row holds on.
struct ExpTarget {
    // Lowest level, counted from 0, at which the row applies.
    int level;
    int target;
};

// Rows must stay in rising order of level, because expTargetFor lets the last match win.
constexpr ExpTarget expTargets[] = {{0, 100}, {1, 200}, {2, 300}};

// Keeps overwriting the target while rows match: level 1 passes the first two rows and gives 200,
// level 7 passes all three and gives 300. A level below 0 matches none and keeps the first row's
// 100.
int expTargetFor(int level) {
    int target = expTargets[0].target;
    for (const ExpTarget& t : expTargets)
        if (level >= t.level) target = t.target;
    return target;
}

// Thirty points of transformation power fill the gauge.
constexpr float fullPower = 30;

const engine::Color3B white{255, 255, 255};

}  // namespace

// Builds the status nodes from the layout for this screen. Pictures that cannot be made are
// skipped, while the labels are added regardless.
void GameLayer::stringLabelScore() {
    const StatusLayout& at = roomLayoutFor(shortScreen).status;
    const engine::Size size = services().getVisibleSize();

    if (auto plate = engine::Sprite::create(services(), "level2.png")) {
        plate->setAnchorPoint({0, 0});
        plate->setScale(0.9f);
        plate->setPosition(at.levelPlate.on(size));
        addChild(plate, 17);
    }

    // Levels count from 0 but are shown from 1. The saved level is loaded without bounds, so it is
    // widened first to keep the + 1 from overflowing at INT_MAX.
    auto levelText =
        engine::Label::createWithSystemFont(std::to_string(static_cast<long long>(level) + 1), "Marker Felt.ttf", 38);
    levelText->setPosition(at.levelText.on(size));
    addChild(levelText, 17, tag::levelLabel);

    if (auto frame = engine::Sprite::create(services(), "tensionBg.png")) {
        frame->setAnchorPoint({0, 0});
        frame->setScale(0.5f);
        frame->setPosition(at.henshinFrame.on(size));
        addChild(frame, 12);
        // Bar and heart are children of the frame, so they are placed by its content size and not
        // by the window's.
        const engine::Size fs = frame->getContentSize();

        if (auto bar = engine::Sprite::create(services(), "tensionBar.png")) {
            // Set only when both frame and bar pictures exist. Otherwise the pointer stays empty,
            // which is why other users of the gauge test it first.
            henshinGauge = engine::ProgressTimer::create(bar);
            henshinGauge->setPosition(fs.width / 2, fs.height / 2);
            henshinGauge->setType(engine::ProgressTimer::Type::Bar);
            // Midpoint and change rate together make the bar grow from its left edge in width
            // only.
            henshinGauge->setMidpoint({0, 0});
            henshinGauge->setBarChangeRate({1, 0});
            // A power of 15 gives 50 percent. The cast comes before the multiplication, so a huge
            // saved value cannot overflow an int.
            henshinGauge->setPercentage(static_cast<float>(henshinPow) * 100 / fullPower);
            frame->addChild(henshinGauge);
        }
        if (auto heart = engine::Sprite::create(services(), "hart.png")) {
            heart->setScale(1.5f);
            heart->setPosition(fs.width * 0.01f, fs.height / 2);
            frame->addChild(heart);
        }
    }

    auto caption = engine::Label::createWithSystemFont("EXP", "fonts/Marker Felt.ttf", 25);
    caption->setColor(white);
    caption->setPosition(at.expCaption.on(size));
    addChild(caption, 17, tag::expCaption);

    auto expText = engine::Label::createWithSystemFont("", "fonts/Marker Felt.ttf", 25);
    expText->setColor(white);
    expText->setPosition(at.expText.on(size));
    addChild(expText, 17, tag::expLabel);
    // Must follow addChild, because the label is found by its tag. Its first text thus takes the
    // same path as later updates.
    setExpLabel();
}

void GameLayer::setExpLabel() {
    // At level 1 with 150 EXP this reads "150/200". Without the label nothing happens.
    room::setLabelText(this, tag::expLabel, std::to_string(exp) + "/" + std::to_string(expTargetFor(level)));
}
