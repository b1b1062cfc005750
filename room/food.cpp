// Food: the two food buttons, putting food out at a tap, the cat eating
// what it touches, and the two count labels.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/actions.h"
#include "engine/saturate.h"
#include "room/game_layer.h"
#include "room/room_util.h"
#include "room/tags.h"
#include "sprites/items.h"

namespace {

// Transformation power that fills the gauge.
constexpr int henshinFull = 30;

struct MealRule {
    int power;
    float gaugeStep;  // percent of the gauge, as the gauge was tuned
};

constexpr MealRule niboshiMeal{1, 3.33f};
constexpr MealRule canMeal{15, 49.95f};

}  // namespace

void GameLayer::onTapNiboshi(Node*, TouchEventType) { itemType = Items::Niboshi; }

void GameLayer::onTapNekokan(Node*, TouchEventType) {
    if (nekokanNum > 0) itemType = Items::Nekokan;
}

void GameLayer::itemCreator() {
    RoomSave save = roomSave();
    if (itemType == Items::Niboshi) {
        // The foreground handler may have credited the stock since the last tick.
        niboshiNum = save.niboshiOthersMayHaveChanged();
        if (niboshiNum > 0) {
            --niboshiNum;
            amariNiboshi = engine::saturatingAdd(amariNiboshi, 1);
            save.setNiboshiPutOut(niboshiNum, amariNiboshi);
            auto item = Items::create(services(), Items::Niboshi);
            item->setPosition(touchPos);
            addChild(item, 3, tag::food);
            ++niboshiPutOut;
        }
    } else if (itemType == Items::Nekokan && !room::hasChildWithTag(this, tag::food) && nekokanNum > 0 &&
               nekokanReduce()) {
        auto item = Items::create(services(), Items::Nekokan);
        item->setPosition(touchPos);
        addChild(item, 3, tag::food);
        amariNekokan = 1;
        ++nekokanPutOut;
    }
    refreshItemLabels();
}

void GameLayer::contactItemCat() {
    if (!catNode) return;

    jyarashiCatch();

    RoomSave save = roomSave();
    auto gaugeStep = [this](float before, float step) {
        if (henshinGauge) henshinGauge->runAction(engine::ProgressFromTo::create(0.1, before, before + step));
    };

    auto touches = [](const Ptr<Node>& child, const engine::Rect& catBox) {
        if (child->getTag() != tag::food) return false;
        auto* item = dynamic_cast<Items*>(child.get());
        return item && item->getState() == 0 && item->getBoundingBox().intersectsRect(catBox);
    };
    // Most frames nothing is eaten: find the first bite in place, without
    // copying the room's children.
    const engine::Rect catBox = catNode->getBoundingBox();
    const auto& live = getChildren();
    const auto firstBite =
        std::find_if(live.begin(), live.end(), [&](const Ptr<Node>& c) { return touches(c, catBox); });
    if (firstBite == live.end()) return;
    // Eating may add and remove children (a transformation does); walk a copy.
    const std::vector<Ptr<Node>> children(firstBite, live.end());
    for (const Ptr<Node>& child : children) {
        if (!catNode || !touches(child, catNode->getBoundingBox())) continue;
        auto* item = static_cast<Items*>(child.get());

        const float before = static_cast<float>(henshinPow) * 100.0f / henshinFull;
        bool transform = false;
        if (item->hitItem()) {
            henshinPow = engine::saturatingAdd(henshinPow, canMeal.power);
            gaugeStep(before, canMeal.gaugeStep);
            // The power and the floor in one flush: a can eaten is never
            // also handed back.
            if (item->getItemType() == Items::Nekokan) {
                ++nekokanEaten;
                amariNekokan = 0;
                save.setNekokanMeal(henshinPow);
            } else {
                // A lucky niboshi was counted as put out like any niboshi.
                ++niboshiEaten;
                amariNiboshi = engine::saturatingSub(amariNiboshi, 1);
                save.setNiboshiMeal(henshinPow, amariNiboshi);
            }
            if (henshinPow >= henshinFull && !isJyarashi) {
                gaugeStep(before, canMeal.gaugeStep);
                transform = !isTashi;
            }
        } else {
            henshinPow = engine::saturatingAdd(henshinPow, niboshiMeal.power);
            gaugeStep(before, niboshiMeal.gaugeStep);
            amariNiboshi = engine::saturatingSub(amariNiboshi, 1);
            ++niboshiEaten;
            save.setNiboshiMeal(henshinPow, amariNiboshi);
            transform = henshinPow >= henshinFull && !isJyarashi && !isTashi;
        }

        if (transform) {
            stopPlayLoops();
            henshinPow = 0;
            save.setHenshinPow(0);
            catHenshin();
            // The rest stays on the floor for after the trick: two lucky
            // niboshi in one frame must not start two transformations.
            break;
        }
    }
}

void GameLayer::showItemNum() {
    struct CountLabel {
        int tag;
        int GameLayer::*count;
        float x;
    };
    static constexpr CountLabel labels[] = {
        {tag::niboshiLabel, &GameLayer::niboshiNum, 105},
        {tag::nekokanLabel, &GameLayer::nekokanNum, 215},
    };
    for (const auto& l : labels) {
        auto label = engine::Label::createWithSystemFont(std::to_string(this->*l.count), "fonts/Marker Felt.ttf", 34);
        label->setColor({0, 64, 255});
        label->setPosition(l.x, 135);
        addChild(label, 11, l.tag);
    }
}

void GameLayer::refreshItemLabels() {
    room::setLabelText(this, tag::niboshiLabel, std::to_string(niboshiNum));
    room::setLabelText(this, tag::nekokanLabel, std::to_string(nekokanNum));
}
