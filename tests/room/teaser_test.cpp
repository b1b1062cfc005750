/*
 * Checks the room's teaser toy: how it stands on entry, when its button may switch it on, and when
 * its overlap with the cat counts as a catch. Each test enters a room, then writes the layer's own
 * fields, so that one condition varies while the rest hold still. Button taps and jyarashiCatch
 * are called directly, with no wait for the play loops. The outcome is read from isJyarashi,
 * blockItems and jyarashiCaught.
 */
#include <gtest/gtest.h>

#include "room/tags.h"
#include "room_fixture.h"

namespace {

// A bare node is enough, because the caller adds it under tag::food and the button test needs only
// a child with that tag.
engine::Ptr<engine::Node> foodStandIn() {
    auto n = engine::Node::create();
    n->setContentSize({10, 10});
    return n;
}

}  // namespace

TEST_F(RoomTest, TeaserStartsHiddenAtTheCentreOverTheFloor) {
    GameLayer& r = enterRoom();
    engine::Node* teaser = r.getChildByTag(tag::teaser);
    ASSERT_NE(teaser, nullptr);
    EXPECT_EQ(teaser, r.jyarashiNode.get());
    EXPECT_FALSE(teaser->isVisible());
    EXPECT_EQ(teaser->getLocalZOrder(), 6);
    EXPECT_FLOAT_EQ(teaser->getScale(), 2.0f);
    EXPECT_FLOAT_EQ(teaser->getPositionX(), 320);
    EXPECT_FLOAT_EQ(teaser->getPositionY(), 568);
    EXPECT_EQ(r.jyarashiNode->armatureName(), "catJyarashi");
    EXPECT_EQ(r.jyarashiNode->animationName(), "jyarashiStart");
    EXPECT_FALSE(r.isJyarashi);
}

TEST_F(RoomTest, TeaserButtonSwitchesOnOnlyInPlayWithNoFoodButAlwaysOff) {
    struct Case {
        const char* what;
        PlayState playState;
        bool foodLying;
        bool wasOn;
        bool on;
    };
    const Case cases[] = {
        {"play, floor clear", PlayState::playing, false, false, true},
        {"play, a niboshi lying", PlayState::playing, true, false, false},
        {"countdown", PlayState::countdown, false, false, false},
        {"transformation", PlayState::henshin, false, false, false},
        {"diary", PlayState::zukan, false, false, false},
        {"ending", PlayState::ending, false, false, false},
        {"dialog", PlayState::inviteDialog, false, false, false},
        {"on, play", PlayState::playing, false, true, false},
        {"on, food lying", PlayState::playing, true, true, false},
        {"on, transformation", PlayState::henshin, false, true, false},
        {"on, diary", PlayState::zukan, false, true, false},
    };
    GameLayer& r = enterRoom();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // All rows share one room, so food added by an earlier row has to go first; otherwise the
        // second row's node would still be lying there in the third.
        r.removeChildByTag(tag::food);
        // Flags and visibility start in agreement, so each row begins from a toy that is wholly on
        // or wholly off.
        r.isJyarashi = r.blockItems = c.wasOn;
        r.jyarashiNode->setVisible(c.wasOn);
        r.setPlayState(c.playState);
        if (c.foodLying) r.addChild(foodStandIn(), 3, tag::food);
        r.onTapJyarashi(r.jyarashiButton.get(), engine::TouchEventType::Ended);
        EXPECT_EQ(r.isJyarashi, c.on);
        EXPECT_EQ(r.blockItems, c.on);
        EXPECT_EQ(r.jyarashiNode->isVisible(), c.on);
    }
}

TEST_F(RoomTest, TeaserCatchNeedsTheFingerLiftedAndComesOncePerCat) {
    GameLayer& r = enterRoom();
    r.onTapJyarashi(nullptr, engine::TouchEventType::Ended);
    ASSERT_TRUE(r.isJyarashi);
    r.stopPlayLoops();  // keep the cat where the test puts it
    r.jyarashiNode->setPosition(r.catNode->getPosition());

    r.touchReleased = false;  // still dragging
    r.jyarashiCatch();
    EXPECT_FALSE(r.jyarashiCaught);

    r.touchReleased = true;
    r.jyarashiCatch();
    EXPECT_TRUE(r.jyarashiCaught);

    // The cat's node is remembered after the first catch; finding the same pointer after another
    // call shows that the pose was not built again.
    const engine::Node* catAfterCatch = r.getChildByTag(tag::cat);
    r.jyarashiCatch();
    EXPECT_EQ(r.getChildByTag(tag::cat), catAfterCatch);  // no second pose

    r.catCreator();  // a new cat may catch again
    ASSERT_FALSE(r.jyarashiCaught);
    // catCreator has put a new node in catNode, so the teaser is laid over that one before the
    // second try.
    r.jyarashiNode->setPosition(r.catNode->getPosition());
    r.jyarashiCatch();
    EXPECT_TRUE(r.jyarashiCaught);
}

TEST_F(RoomTest, TeaserApartFromTheCatOrSwitchedOffIsNoCatch) {
    GameLayer& r = enterRoom();
    r.stopPlayLoops();
    r.touchReleased = true;
    // Boxes: cat 110 x 110 at scale 1, teaser 40 x 80 at scale 2.
    const engine::Vec2 cat = r.catNode->getPosition();
    struct Case {
        const char* what;
        bool on;
        engine::Vec2 offset;
        bool caught;
    };
    // The boxes meet when the centres are half of both sizes apart. Sideways that is 110/2 +
    // 40*2/2 = 95, so 96 misses and 94 catches; upward it is 110/2 + 80*2/2 = 135, so 136 misses
    // and 134 catches.
    const Case cases[] = {
        {"off, on top of the cat", false, {0, 0}, false},        {"on, edges apart sideways", true, {96, 0}, false},
        {"on, edges overlapping sideways", true, {94, 0}, true}, {"on, edges apart upward", true, {0, 136}, false},
        {"on, edges overlapping upward", true, {0, 134}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new cat clears jyarashiCaught left by the row before, and the fixed position then
        // keeps the offsets measured from one place.
        r.catCreator();
        r.catNode->setPosition(cat);
        r.isJyarashi = c.on;
        r.jyarashiNode->setPosition(cat + c.offset);
        r.jyarashiCatch();
        EXPECT_EQ(r.jyarashiCaught, c.caught);
    }
}
