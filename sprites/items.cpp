/*
 * Turns a requested kind into a picture and a final kind, and tells the caller on removal whether
 * the item counts as a can. init makes the choice and takes the radius and box from the loaded
 * picture; both ways of removing an item go through takeAway.
 */
#include "sprites/items.h"

#include <nlohmann/json.hpp>

#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/random.h"
#include "engine/services.h"
#include "game/bands.h"

namespace {

struct ItemPicture {
    const char* image;
    Items::ItemType kindAfter;
};

// The order matters: the last number of each band below is an index into this table.
constexpr ItemPicture niboshiPictures[] = {
    {"niboshi01.png", Items::Niboshi},
    {"niboshi02.png", Items::Niboshi},
    {"niboshi03.png", Items::Niboshi},
    {"niboshi04.png", Items::LuckyNiboshi},
};

// inclusive false reads "r < bound", true reads "r <= bound".
constexpr Band niboshiPictureBands[] = {
    {0.3f, false, 0},
    {0.5f, true, 1},
    {0.98f, true, 2},
    {1.0f, true, 3},
};

const char* fixedPicture(Items::ItemType type) {
    switch (type) {
    case Items::LuckyNiboshi: return "niboshi04.png";
    case Items::PlainNiboshi: return "niboshi01.png";
    case Items::Nekokan: return "nekokan.png";
    default: return nullptr;
    }
}

}  // namespace

engine::Ptr<Items> Items::create(engine::Services& services, ItemType type) {
    auto item = std::make_shared<Items>(type);
    item->useServices(services);
    item->initialised_ = item->init();
    return item;
}

bool Items::init() {
    // Drawn for every kind, so each item takes one draw from the sequence.
    const float r = engine::randomDraw();
    const char* image = fixedPicture(type_);
    if (type_ == Niboshi) {
        // A draw of 0.3 misses the first band and takes niboshi02; 0.98 still takes niboshi03;
        // 0.99 takes niboshi04 and turns the item lucky.
        const ItemPicture& pick = niboshiPictures[pickBand(r, niboshiPictureBands)];
        image = pick.image;
        type_ = pick.kindAfter;
    }
    // On failure the radius stays 0 and the box is not set, though the kind may already have
    // changed.
    if (!image || !initWithFile(services(), image)) return false;
    radius_ = getContentSize().width * 0.5f;
    boundingBox_ = getBoundingBox();
    state_ = 0;
    return true;
}

void Items::takeAway() {
    // Set at once, so the item reads as taken even before the removal action has run.
    state_ = 1;
    runAction(engine::RemoveSelf::create());
}

bool Items::hitItem() {
    takeAway();
    soundId_ = services().audio().playEffect("SE_system46.mp3", false, 1.0f, 0.0f, 1.0f);
    return type_ == LuckyNiboshi || type_ == Nekokan;
}

bool Items::deleteItems() {
    takeAway();
    // A lucky niboshi gives false here, although hitItem gives true for it.
    return type_ == Nekokan;
}

void Items::describe(nlohmann::json& out) const {
    Sprite::describe(out);
    out["itemType"] = static_cast<int>(type_);
    out["state"] = state_;
}
