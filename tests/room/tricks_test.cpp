/*
 * Checks what playTrick puts on the stage for a given trick number: animation, speed, scale, place
 * and the buttons around it. One queued random number picks the place, so each expected point
 * follows from the trick and that number. Tricks are played one after another in the same room,
 * which also shows that each new cat replaces the last. The short screen has its own fixture,
 * because its centre and upper points differ.
 */
#include <gtest/gtest.h>

#include "engine/random.h"
#include "room/data/trick_catalogue.h"
#include "room/tags.h"
#include "room_fixture.h"

namespace {

// The number has to be queued before playTrick runs, since the place is chosen during that call.
void play(GameLayer& room, int trick, float r) {
    engine::random().queue({r});
    room.playTrick(trick);
}

}  // namespace

TEST_F(RoomTest, EveryTrickPlaysItsOwnAnimationAtNormalSpeedButTheTrain) {
    GameLayer& room = enterRoom();
    for (const TrickInfo& trick : tables::trickCatalogue) {
        SCOPED_TRACE(trick.method);
        // With the button gone before each trick, finding it afterwards proves that this trick put
        // it there.
        room.removeChildByTag(tag::retryButton);
        play(room, trick.number, 0.1f);
        ASSERT_TRUE(room.catNode);
        EXPECT_EQ(room.catNode->animationName(), trick.animation);
        EXPECT_FLOAT_EQ(room.catNode->speedScale(), trick.number == 16 ? 0.6f : 1.0f);
        EXPECT_EQ(room.getChildByTag(tag::cat), room.catNode.get());
        EXPECT_EQ(room.catNode->getLocalZOrder(), 5);
        EXPECT_FLOAT_EQ(room.catNode->getAnchorPoint().x, 0.5f);
        // The fixed range checks the catalogue itself; comparing with trick.scale alone would
        // accept a wrong entry in the table.
        EXPECT_GE(room.catNode->getScale(), 1.3f);
        EXPECT_LE(room.catNode->getScale(), 2.3f);
        EXPECT_FLOAT_EQ(room.catNode->getScale(), trick.scale);
        EXPECT_NE(room.getChildByTag(tag::retryButton), nullptr);
    }
    int cats = 0;
    for (const auto& c : room.getChildren()) cats += c->getTag() == tag::cat;
    EXPECT_EQ(cats, 1);  // each trick replaced the one before
}

TEST_F(RoomTest, TrickPlacementBandsCloseInclusively) {
    GameLayer& room = enterRoom();
    struct Case {
        float r;
        engine::Vec2 at;
    };
    // catTsukare2 on the tall screen: P4 (180, 760), P5 (500, 760).
    const Case cases[] = {
        {0.0f, {320, 568}}, {0.2f, {320, 568}}, {0.21f, {150, 260}}, {0.4f, {150, 260}},
        {0.6f, {450, 280}}, {0.8f, {180, 760}}, {0.81f, {500, 760}}, {1.0f, {500, 760}},
    };
    for (const Case& c : cases) {
        play(room, 1, c.r);
        EXPECT_FLOAT_EQ(room.catNode->getPositionX(), c.at.x) << c.r;
        EXPECT_FLOAT_EQ(room.catNode->getPositionY(), c.at.y) << c.r;
        EXPECT_FLOAT_EQ(room.catNode->getScale(), 2.0f);
    }
}

TEST_F(RoomTest, TheTrickTakesTheSpinningPictureAndTheBuyButtonsPlace) {
    GameLayer& room = enterRoom();
    room.removeChildByTag(tag::cat);  // as the transformation does
    auto spin = engine::Sprite::create(services(), "catKaiten.png");
    // During the spin the picture holds the cat's tag while catNode is not in the room, so the
    // trick has to clear whatever carries the tag, not just catNode.
    room.addChild(spin, 5, tag::cat);
    ASSERT_NE(room.getChildByTag(tag::buyNekokanButton), nullptr);  // built at entry
    play(room, 3, 0.5f);
    EXPECT_FALSE(room.isChild(spin.get()));
    EXPECT_EQ(room.getChildByTag(tag::buyNekokanButton), nullptr);
    auto* retry = room.getChildByTag(tag::retryButton);
    ASSERT_NE(retry, nullptr);
    EXPECT_EQ(retry->getLocalZOrder(), 34);
    EXPECT_FLOAT_EQ(retry->getPositionX(), 550);
    EXPECT_FLOAT_EQ(retry->getPositionY(), 75);
}

TEST_F(ShortScreenRoomTest, ShortScreenUsesItsOwnCentreAndUpperPoints) {
    GameLayer& room = enterRoom();
    // The rows below mean nothing on a tall screen, so the test stops here if the fixture did not
    // give a short one.
    ASSERT_EQ(room.shortScreen, 1);
    struct Case {
        int trick;
        float r;
        engine::Vec2 at;
    };
    // The upper places differ by trick as well as by screen: at 0.9, trick 1 stands at (480, 700)
    // but trick 29 at (380, 700).
    const Case cases[] = {
        {1, 0.2f, {320, 480}},  // the tall centre is (320, 568)
        {1, 0.8f, {180, 700}},  {1, 0.9f, {480, 700}},  {10, 0.7f, {180, 650}},
        {29, 0.9f, {380, 700}}, {18, 0.5f, {480, 280}},
    };
    for (const Case& c : cases) {
        play(room, c.trick, c.r);
        EXPECT_FLOAT_EQ(room.catNode->getPositionX(), c.at.x) << c.r;
        EXPECT_FLOAT_EQ(room.catNode->getPositionY(), c.at.y) << c.r;
    }
}
