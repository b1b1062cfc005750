/*
 * Checks which animation and scale the cat gets when it rests (catTaiki) or strikes a pose
 * (catTashi). Each case sets the personality, the power or level and the touch point, queues one
 * random draw, makes the call and compares the new catNode. The cases share one room, so whatever
 * a call changes must be put back before the next.
 */
#include <gtest/gtest.h>

#include "engine/random.h"
#include "room/tags.h"
#include "room_fixture.h"

namespace {

struct Pick {
    const char* animation;
    float scale;
};

void expectCat(GameLayer& room, const Pick& want) {
    // A failed ASSERT leaves only this helper; it keeps the lines below from following a null
    // node.
    ASSERT_TRUE(room.catNode);
    EXPECT_EQ(room.catNode->animationName(), want.animation);
    EXPECT_FLOAT_EQ(room.catNode->getScale(), want.scale);
    EXPECT_EQ(room.getChildByTag(tag::cat), room.catNode.get());
}

TEST_F(RoomTest, RestingMotionByPersonalityPowerAndDraw) {
    GameLayer& room = enterRoom();
    struct Case {
        int alignment, power;
        float r;
        Pick pick;
    };
    // The largest float under 0.4f. For alignment 0 and power 19 it still gives the first motion,
    // while 0.4f itself gives the second, which lasts through 0.5f.
    const float justBelow04 = std::nextafter(0.4f, 0.0f);
    const Case cases[] = {
        {0, 19, justBelow04, {"catWhiteTaiki", 1.25f}}, {0, 19, 0.4f, {"catWhiteTaiki5", 1.3f}},
        {0, 19, 0.5f, {"catWhiteTaiki5", 1.3f}},        {0, 19, 0.51f, {"catWhiteTaiki3", 1.43f}},
        {0, 20, 0.22f, {"catWhiteTaiki6", 1.7f}},       {0, 20, 0.35f, {"catWhiteTaiki4", 1.32f}},
        {0, 20, 0.61f, {"catWhiteTaiki2", 1.25f}},      {1, 19, 0.78f, {"catWhiteTaiki2", 1.25f}},
        {1, 19, 0.8f, {"catWhiteTaiki3b", 1.43f}},      {1, 20, 0.55f, {"catWhiteTaiki4", 1.34f}},
        {1, 20, 0.94f, {"catWhiteTaiki3", 1.43f}},      {2, 19, 0.85f, {"catWhiteTaiki", 1.25f}},
        {2, 19, 0.86f, {"catWhiteTaiki3", 1.43f}},      {2, 20, 0.3f, {"catWhiteTaikiNehan", 1.7f}},
        {2, 20, 0.6f, {"catWhiteTaiki5", 1.25f}},       {2, 20, 1.0f, {"catWhiteTaiki2", 1.25f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "alignment " << c.alignment << " power " << c.power << " r " << c.r);
        room.alignment = c.alignment;
        room.henshinPow = c.power;
        room.touchPos = {200, 700};
        engine::random().queue({c.r});
        room.catTaiki();
        expectCat(room, c.pick);
        EXPECT_FLOAT_EQ(room.catNode->getPositionX(), 200);
        EXPECT_FLOAT_EQ(room.catNode->getPositionY(), 700);
    }
}

TEST_F(RoomTest, PoseByBoundsAndLevel) {
    GameLayer& room = enterRoom();
    struct Case {
        int alignment, level;
        float r;
        Pick pick;
    };
    // The middle pose needs level 4: with alignment 0 a draw of 0.82 is plain at level 3 and
    // middle at level 4. The high one needs level 2, as 0.9 shows.
    const Pick plain{"catWhiteTashi", 1.3f}, high{"catWhiteTashi2", 1.2f}, middle{"catWhiteTashi3", 1.7f};
    const Case cases[] = {
        {0, 1, 0.9f, plain},   {0, 2, 0.9f, high},   {0, 2, 0.85f, plain},  {0, 3, 0.82f, plain},
        {0, 4, 0.82f, middle}, {0, 4, 0.8f, plain},  {1, 4, 0.45f, middle}, {1, 4, 0.51f, high},
        {2, 4, 0.31f, middle}, {2, 4, 0.7f, middle}, {2, 9, 0.71f, high},   {2, 9, 0.3f, plain},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "alignment " << c.alignment << " level " << c.level << " r " << c.r);
        room.alignment = c.alignment;
        room.level = c.level;
        room.isTashi = room.blockItems = false;
        // catTashi stops these loops. Unless they run again before each case, the two checks for
        // stopped loops would pass on what the previous case left.
        room.startPlayLoops();
        room.touchPos = {300, 400};
        engine::random().queue({c.r});
        room.catTashi();
        expectCat(room, c.pick);
        // The pose stands higher than the touch, 550 for a touch at 400, whereas a resting cat
        // sits exactly on the touch point.
        EXPECT_FLOAT_EQ(room.catNode->getPositionY(), 550);
        EXPECT_TRUE(room.isTashi);
        EXPECT_TRUE(room.blockItems);
        EXPECT_FALSE(room.isUpdateScheduled());
        EXPECT_FALSE(room.isScheduled("catChase"));
    }
}

}  // namespace
