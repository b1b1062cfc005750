#include <gtest/gtest.h>

#include "engine/director.h"
#include "room/tags.h"
#include "room_fixture.h"

using engine::director;

namespace {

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
        int playState;
        bool foodLying;
        bool wasOn;
        bool on;
    };
    const Case cases[] = {
        {"play, floor clear", 1, false, false, true},
        {"play, a niboshi lying", 1, true, false, false},
        {"countdown", 0, false, false, false},
        {"transformation", 3, false, false, false},
        {"diary", 5, false, false, false},
        {"ending", 6, false, false, false},
        {"dialog", 8, false, false, false},
        {"on, play", 1, false, true, false},
        {"on, food lying", 1, true, true, false},
        {"on, transformation", 3, false, true, false},
        {"on, diary", 5, false, true, false},
    };
    GameLayer& r = enterRoom();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        r.removeChildByTag(tag::food);
        r.isJyarashi = r.blockItems = c.wasOn;
        r.jyarashiNode->setVisible(c.wasOn);
        r.playState = c.playState;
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
    r.stopPlayLoops();   // keep the cat where the test puts it
    r.jyarashiNode->setPosition(r.catNode->getPosition());

    r.touchReleased = false;   // still dragging
    r.jyarashiCatch();
    EXPECT_FALSE(r.jyarashiCaught);

    r.touchReleased = true;
    r.jyarashiCatch();
    EXPECT_TRUE(r.jyarashiCaught);

    const engine::Node* catAfterCatch = r.getChildByTag(tag::cat);
    r.jyarashiCatch();
    EXPECT_EQ(r.getChildByTag(tag::cat), catAfterCatch);   // no second pose

    r.catCreator();   // a new cat may catch again
    ASSERT_FALSE(r.jyarashiCaught);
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
    const Case cases[] = {
        {"off, on top of the cat", false, {0, 0}, false},
        {"on, edges apart sideways", true, {96, 0}, false},
        {"on, edges overlapping sideways", true, {94, 0}, true},
        {"on, edges apart upward", true, {0, 136}, false},
        {"on, edges overlapping upward", true, {0, 134}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        r.catCreator();
        r.catNode->setPosition(cat);
        r.isJyarashi = c.on;
        r.jyarashiNode->setPosition(cat + c.offset);
        r.jyarashiCatch();
        EXPECT_EQ(r.jyarashiCaught, c.caught);
    }
}
