/*
 * Pins how the room deals out its hiding places: which types a stage and a random draw give, where
 * they stand on a tall and a short screen, which one a touch picks, and what a drag does to it.
 * The layout tests go through layOut, which clears the old places, queues the draw, calls
 * nekoKakure and reads the result back by tag, so stageNum has to be set before that call.
 */
#include <array>

#include <gtest/gtest.h>

#include "engine/audio.h"
#include "engine/random.h"
#include "engine/services.h"
#include "room/tags.h"
#include "room_fixture.h"
#include "sprites/kakureru_sprite.h"

namespace {

using Types = std::array<int, 5>;
// Index i is the type expected at tag boxFirst + i, so order counts: A and B differ only in their
// last two places.
constexpr Types layoutA{1, 2, 3, 4, 5}, layoutB{1, 2, 3, 11, 6}, layoutC{2, 12, 3, 5, 1};
constexpr Types layoutD{1, 7, 8, 9, 10}, layoutE{10, 1, 7, 8, 9};

KakureruSprite* place(GameLayer& room, int t) { return dynamic_cast<KakureruSprite*>(room.getChildByTag(t)); }

Types layOut(GameLayer& room, float r) {
    // A place left from the previous case could otherwise be found under the same tag as a new
    // one.
    for (int t = tag::boxFirst; t <= tag::boxLast; ++t) room.removeChildByTag(t);
    engine::random().queue({r});
    room.nekoKakure();
    Types types{};
    for (int i = 0; i < 5; ++i) {
        KakureruSprite* p = place(room, tag::boxFirst + i);
        // Zero marks a missing place. No expected layout contains it, so the comparison fails
        // without a null being followed.
        types[i] = p ? p->getkakureruType() : 0;
        if (p) {
            EXPECT_EQ(p->getLocalZOrder(), 15);
        }
    }
    return types;
}

engine::Touch touchAt(engine::Vec2 p) {
    engine::Touch t;
    t.location = t.previousLocation = p;
    return t;
}

}  // namespace

TEST_F(RoomTest, LayoutIsChosenByStageAndDraw) {
    GameLayer& room = enterRoom();
    struct Case {
        int stage;
        float r;
        Types types;
    };
    // At stage 0 a draw up to 0.5 gives A, up to 0.8 gives B and above that C, so 0.8 and 0.8001
    // part ways. Stage 2 changes only past 0.5: 0.51 and 0.8001 both give E.
    const Case cases[] = {
        {0, 0.0f, layoutA},  {0, 0.5f, layoutA},    {0, 0.51f, layoutB}, {0, 0.8f, layoutB}, {0, 0.8001f, layoutC},
        {0, 1.0f, layoutC},  {4, 0.9f, layoutC},    {5, 0.3f, layoutA},  {2, 0.0f, layoutD}, {2, 0.5f, layoutD},
        {2, 0.51f, layoutE}, {2, 0.8001f, layoutE}, {2, 1.0f, layoutE},
    };
    for (const Case& c : cases) {
        room.stageNum = c.stage;
        EXPECT_EQ(layOut(room, c.r), c.types) << "stage " << c.stage << " r " << c.r;
    }
}

TEST_F(RoomTest, TallLayoutASwapsTheUpperPlacesAndCKeepsTheCentreForTheBear) {
    GameLayer& room = enterRoom();
    room.stageNum = 0;
    layOut(room, 0.1f);
    EXPECT_FLOAT_EQ(place(room, 6)->getPositionY(), 568);  // danbo at its default, the centre
    // Type 4 stands on the right here and type 5 on the left, the reverse of their default sides
    // in the short-screen test.
    EXPECT_FLOAT_EQ(place(room, 9)->getPositionX(), 510);
    EXPECT_FLOAT_EQ(place(room, 9)->getPositionY(), 765);
    EXPECT_FLOAT_EQ(place(room, 10)->getPositionX(), 160);
    EXPECT_FLOAT_EQ(place(room, 10)->getPositionY(), 775);
    layOut(room, 0.9f);
    EXPECT_FLOAT_EQ(place(room, 6)->getPositionX(), 320);
    EXPECT_FLOAT_EQ(place(room, 6)->getPositionY(), 568);
    EXPECT_FLOAT_EQ(place(room, 10)->getPositionY(), 780);
}

TEST_F(ShortScreenRoomTest, ShortLayoutsKeepDefaultsOrTheirShortPoints) {
    GameLayer& room = enterRoom();
    room.stageNum = 0;
    layOut(room, 0.1f);
    EXPECT_FLOAT_EQ(place(room, 6)->getPositionY(), 480);
    EXPECT_FLOAT_EQ(place(room, 9)->getPositionX(), 180);  // type 4's default
    EXPECT_FLOAT_EQ(place(room, 9)->getPositionY(), 700);
    EXPECT_FLOAT_EQ(place(room, 10)->getPositionX(), 510);  // type 5's default
    room.stageNum = 2;
    layOut(room, 0.6f);
    EXPECT_FLOAT_EQ(place(room, 6)->getPositionY(), 480);
    EXPECT_FLOAT_EQ(place(room, 10)->getPositionX(), 170);
    EXPECT_FLOAT_EQ(place(room, 10)->getPositionY(), 700);
}

TEST_F(RoomTest, HitTestPrefersTheLowerTagAndSkipsTheHeldPlace) {
    GameLayer& room = enterRoom();
    auto lower = KakureruSprite::create(services(), 2);
    auto upper = KakureruSprite::create(services(), 3);
    lower->setPosition(300, 400);
    upper->setPosition(310, 400);
    // The higher tag goes in first, so a search that took the earliest child would return the
    // wrong sprite.
    room.addChild(upper, 15, 9);
    room.addChild(lower, 15, 7);
    const engine::Touch onBoth = touchAt({305, 400});
    EXPECT_EQ(room.getTouchDanbo(onBoth), lower.get());
    room.touchedDanbo = lower;
    EXPECT_EQ(room.getTouchDanbo(onBoth), upper.get());
    room.touchedDanbo.reset();
    EXPECT_EQ(room.getTouchDanbo(touchAt({620, 1100})), nullptr);
    room.removeChild(lower.get());
    room.removeChild(upper.get());
    // Both sprites are still alive through the local pointers, so null here means that only
    // children of the room are hit.
    EXPECT_EQ(room.getTouchDanbo(onBoth), nullptr);
}

TEST_F(RoomTest, DraggingAndReleasingAPlaceRemovesItWithItsSound) {
    GameLayer& room = enterRoom();
    room.setPlayState(PlayState::henshin);
    engine::random().queue({0.1f});
    room.nekoKakure();
    KakureruSprite* bear = place(room, 7);  // (180, 260)
    ASSERT_NE(bear, nullptr);
    // Drops the sounds made so far, so that the single call counted below comes from the drag.
    runtime->services().audio().clearCalls();
    runtime->touch(engine::TouchPhase::Began, {180, 260});
    runtime->touch(engine::TouchPhase::Moved, {260, 300});
    EXPECT_FLOAT_EQ(bear->getPositionX(), 260);
    runtime->touch(engine::TouchPhase::Ended, {260, 300});
    EXPECT_EQ(room.getChildByTag(7), nullptr);
    ASSERT_EQ(runtime->services().audio().calls().size(), 1u);
    EXPECT_EQ(runtime->services().audio().calls()[0].file, "se_system10.mp3");
    // A neighbouring place survives: the release removes just the one that was held.
    EXPECT_NE(room.getChildByTag(6), nullptr);
}
