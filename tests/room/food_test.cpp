/*
 * Feeds the cat by placing items right on it and calling contactItemCat by hand, so each test
 * decides when contact is checked. An eaten item goes to state 1 and adds to henshinPow: 1 for a
 * plain niboshi, 15 for a can. At 30 the cat transforms, which sets the power back to 0 and stops
 * the update and the chase, unless a pose or the teaser holds it back.
 */
#include <gtest/gtest.h>

#include "engine/services.h"
#include "engine/settings_store.h"
#include "game/saved_keys.h"
#include "room/tags.h"
#include "room_fixture.h"
#include "sprites/items.h"

namespace {

// The room keeps the item as its child, so the returned reference is good only until the item
// leaves the room.
Items& putOnTheCat(GameLayer& room, Items::ItemType kind) {
    auto item = Items::create(room.services(), kind);
    item->setPosition(room.catNode->getPosition());
    room.addChild(item, 3, tag::food);
    return *item;
}

TEST_F(RoomTest, AnItemAlreadyHitIsNotEatenAgainBeforeItLeaves) {
    GameLayer& room = enterRoom();
    room.henshinPow = 0;
    room.amariNiboshi = 1;
    Items& item = putOnTheCat(room, Items::PlainNiboshi);
    room.contactItemCat();
    ASSERT_EQ(item.getState(), 1);
    room.contactItemCat();  // same frame: the item is still a child
    // A second bite of the same item would make this 2 and take the leftover count below zero.
    EXPECT_EQ(room.henshinPow, 1);
    EXPECT_EQ(room.amariNiboshi, 0);
    EXPECT_EQ(runtime->services().settings().getInteger(keys::amariNiboshi), 0);
}

TEST_F(RoomTest, ThePoseHoldsBackTheTransformationUntilTheNextItemAfterIt) {
    GameLayer& room = enterRoom();
    room.henshinPow = 29;
    room.isTashi = true;
    putOnTheCat(room, Items::PlainNiboshi);
    room.contactItemCat();
    // 29 + 1 reaches 30, but the pose keeps the power there. Nothing fires when the pose ends; the
    // next item eaten is what starts the transformation.
    EXPECT_EQ(room.henshinPow, 30);
    EXPECT_TRUE(room.isUpdateScheduled());
    frames(1);

    room.isTashi = false;
    putOnTheCat(room, Items::PlainNiboshi);
    room.contactItemCat();
    EXPECT_EQ(room.henshinPow, 0);
    EXPECT_EQ(runtime->services().settings().getInteger(keys::henshinpow), 0);
    EXPECT_FALSE(room.isUpdateScheduled());
    EXPECT_FALSE(room.isScheduled("catChase"));
}

TEST_F(RoomTest, TeaserPlayHoldsBackTheTransformation) {
    GameLayer& room = enterRoom();
    room.henshinPow = 15;
    room.isJyarashi = true;
    putOnTheCat(room, Items::Nekokan);
    room.contactItemCat();
    // 15 + 15 = 30 is enough to transform, so the update still running shows that the teaser holds
    // it back.
    EXPECT_EQ(room.henshinPow, 30);
    EXPECT_TRUE(room.isUpdateScheduled());
}

TEST_F(RoomTest, TwoLuckyNiboshiInOneFrameTransformOnce) {
    GameLayer& room = enterRoom();
    room.henshinPow = 0;
    room.amariNiboshi = 3;
    putOnTheCat(room, Items::LuckyNiboshi);
    Items& second = putOnTheCat(room, Items::LuckyNiboshi);
    Items& third = putOnTheCat(room, Items::LuckyNiboshi);
    room.contactItemCat();
    EXPECT_EQ(room.henshinPow, 0);
    EXPECT_EQ(second.getState(), 1);
    EXPECT_EQ(third.getState(), 0);  // left for after the trick
    // Two of the three were eaten, 3 - 2 = 1. The power back at 0 shows that the transformation
    // took place.
    EXPECT_EQ(room.amariNiboshi, 1);
}

TEST_F(RoomTest, GaugeMovesByTheMealFromThePowerBefore) {
    GameLayer& room = enterRoom();
    if (!room.henshinGauge) GTEST_SKIP() << "the status display builds the gauge";
    struct Case {
        Items::ItemType kind;
        int before;
        float to;
    };
    // A full gauge is 30 points, so 3 points stand at about 10 percent and one niboshi adds 3.33.
    // A can adds 15 x 3.33 = 49.95 to the 20 percent of 6 points.
    const Case cases[] = {{Items::PlainNiboshi, 3, 10 + 3.33f}, {Items::Nekokan, 6, 20 + 49.95f}};
    for (const auto& c : cases) {
        room.henshinPow = c.before;
        putOnTheCat(room, c.kind);
        room.contactItemCat();
        // The gauge moves over a short time, so it is read only after it has come to rest.
        run(0.2);
        EXPECT_NEAR(room.henshinGauge->getPercentage(), c.to, 0.01);
    }
}

// Food out of the cat's reach, before, between and after the bites, in the
// order the room holds its children: every bite is eaten in one frame, the
// rest stays untouched.
TEST_F(RoomTest, EveryItemTheCatTouchesIsEatenWhereverItLies) {
    GameLayer& room = enterRoom();
    room.henshinPow = 0;
    room.amariNiboshi = 2;
    const engine::Vec2 far = room.catNode->getPosition() + engine::Vec2{0, -300};
    auto farItem = [&] {
        auto item = Items::create(services(), Items::PlainNiboshi);
        item->setPosition(far);
        room.addChild(item, 3, tag::food);
        return item;
    };
    // The test keeps its own pointers to the far items, so their state can be asked about whatever
    // the room does with them.
    auto before = farItem();
    Items& first = putOnTheCat(room, Items::PlainNiboshi);
    auto between = farItem();
    Items& second = putOnTheCat(room, Items::PlainNiboshi);
    auto after = farItem();
    room.contactItemCat();
    EXPECT_EQ(first.getState(), 1);
    EXPECT_EQ(second.getState(), 1);
    for (const auto& untouched : {before, between, after}) EXPECT_EQ(untouched->getState(), 0);
    EXPECT_EQ(room.henshinPow, 2);
    EXPECT_EQ(room.amariNiboshi, 0);
    room.contactItemCat();  // nothing left in reach
    EXPECT_EQ(room.henshinPow, 2);
}

}  // namespace
