/*
 * Checks where a teaser point may lie and how touches travel through the room in different play
 * states. Except for the placement test, which calls calculatedPosition directly, touches enter
 * through runtime->touch, so the room's answer to Began decides whether it hears of the later
 * phases. The effects are read from touchedDanbo, touchReleased and the children found by tag.
 */
#include <gtest/gtest.h>

#include "engine/audio.h"
#include "engine/services.h"
#include "room/tags.h"
#include "room_fixture.h"
#include "sprites/kakureru_sprite.h"

using engine::TouchPhase;

TEST_F(RoomTest, TeaserPlacementIsPulledOntoTheCircleOfRadius760) {
    GameLayer& r = enterRoom();
    struct Case {
        engine::Vec2 in, out;
    };
    // The circle is centred on (320, 240). A point 860 above it is pulled back to 240 + 760 =
    // 1000, and one 820 to the left ends at 320 - 760 = -440. The centre itself, at distance zero,
    // must come back unchanged.
    const Case cases[] = {
        {{320, 1100}, {320, 1000}},  // d = 860
        {{320, 1000}, {320, 1000}},  // on the circle: unchanged
        {{320, 240}, {320, 240}},   {{1080, 240}, {1080, 240}}, {{-500, 240}, {-440, 240}},
    };
    for (const auto& c : cases) {
        const engine::Vec2 p = r.calculatedPosition(c.in);
        EXPECT_NEAR(p.x, c.out.x, 0.01) << c.in.x << "," << c.in.y;
        EXPECT_NEAR(p.y, c.out.y, 0.01) << c.in.x << "," << c.in.y;
    }
}

TEST_F(RoomTest, ACancelledTouchOnAHidingBoxEndsLikeALiftedOne) {
    GameLayer& r = enterRoom();
    for (const auto phase : {TouchPhase::Ended, TouchPhase::Cancelled}) {
        SCOPED_TRACE(phase == TouchPhase::Ended ? "ended" : "cancelled");
        r.setPlayState(PlayState::henshin);
        auto box = KakureruSprite::create(services(), 1);
        r.addChild(box, 15, tag::boxFirst);
        // Earlier sounds are dropped here, so the last recorded call below belongs to this pass
        // and not to the previous phase.
        runtime->services().audio().clearCalls();
        runtime->touch(TouchPhase::Began, box->getPosition());
        ASSERT_EQ(r.touchedDanbo.get(), box.get());
        // The touch began on the box's own position, so the box moves by the finger's full step: x
        // goes from 320 to 350.
        runtime->touch(TouchPhase::Moved, box->getPosition() + engine::Vec2{30, -20});
        EXPECT_FLOAT_EQ(box->getPositionX(), 350);
        runtime->touch(phase, box->getPosition());
        EXPECT_EQ(r.getChildByTag(tag::boxFirst), nullptr);
        EXPECT_EQ(r.touchedDanbo, nullptr);
        EXPECT_TRUE(r.touchReleased);
        ASSERT_FALSE(runtime->services().audio().calls().empty());
        EXPECT_EQ(runtime->services().audio().calls().back().file, "se_system10.mp3");
    }
}

TEST_F(RoomTest, ATouchBesideEveryBoxDuringATransformationIsNotTaken) {
    GameLayer& r = enterRoom();
    r.setPlayState(PlayState::henshin);
    r.addChild(KakureruSprite::create(services(), 2), 15, tag::boxFirst);  // at (180, 260)
    // Set to true beforehand so that the check after Began can see the room clear it, even though
    // no box was hit.
    r.touchReleased = true;
    runtime->touch(TouchPhase::Began, {600, 1000});
    EXPECT_EQ(r.touchedDanbo, nullptr);
    EXPECT_FALSE(r.touchReleased);
    runtime->touch(TouchPhase::Ended, {600, 1000});
    EXPECT_FALSE(r.touchReleased);  // not claimed: its end never reaches the room
    EXPECT_NE(r.getChildByTag(tag::boxFirst), nullptr);
}

TEST_F(RoomTest, OtherStatesTakeTheTouchAndPutOutNothing) {
    GameLayer& r = enterRoom();
    for (PlayState state : {PlayState::zukan, PlayState::ending, PlayState::inviteDialog}) {
        r.setPlayState(state);
        // Starting from false means that only the lifted touch can turn it true, which shows that
        // the room claimed the touch at Began.
        r.touchReleased = false;
        runtime->touch(TouchPhase::Began, {100, 400});
        runtime->touch(TouchPhase::Ended, {100, 400});
        EXPECT_TRUE(r.touchReleased) << dumpValue(state);
        EXPECT_EQ(r.getChildByTag(tag::food), nullptr) << dumpValue(state);
    }
}
