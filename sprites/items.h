#pragma once
// A piece of food lying on the room's floor.
#include <nlohmann/json_fwd.hpp>

#include "engine/geometry.h"
#include "engine/sprite.h"

class Items : public engine::Sprite {
public:
    enum ItemType : int {
        Niboshi = 1,       // picture drawn at set-up; may turn lucky
        LuckyNiboshi = 2,  // eaten like a can
        PlainNiboshi = 3,
        Nekokan = 4,
    };

    explicit Items(ItemType type) : type_(type) {}
    // Hands back the item whatever its set-up reported: one whose picture
    // could not be loaded shows nothing but is still food.
    static engine::Ptr<Items> create(engine::Services& services, ItemType type);
    bool init();

    virtual int getState() const { return state_; }
    virtual float getRadius() const { return radius_; }
    virtual void setRadius(float r) { radius_ = r; }
    virtual engine::Rect getBaundingBox() const { return boundingBox_; }
    virtual void setBaundingBox(engine::Rect box) { boundingBox_ = box; }
    // Eaten: leaves the room with the eating sound; true when it counts as a can.
    virtual bool hitItem();
    // Taken away silently; true for a can only.
    virtual bool deleteItems();

    ItemType getItemType() const { return type_; }
    unsigned eatingSoundId() const { return soundId_; }
    bool initialised() const { return initialised_; }

    const char* kind() const override { return "item"; }
    void describe(nlohmann::json& out) const override;

private:
    void takeAway();

    unsigned soundId_ = 0;
    ItemType type_;
    int state_ = 0;
    float radius_ = 0;
    engine::Rect boundingBox_;
    bool initialised_ = false;
};
