/*
 * Plays the ending story against the clock and checks what the room shows at given times. The
 * fixture starts the story and notes the time; runUntil then moves on to a number of seconds after
 * that start. The story's pictures lie at z 45, right above a white backdrop at 44 that hides the
 * room. After 33.5 s play comes back, and at 37 s a tip window appears for a while. Time only runs
 * forward, so samples have to be taken in rising order.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/sprite.h"
#include "room/tags.h"
#include "room_fixture.h"

namespace {

// Gives names and not nodes, so a picture that has left the room, or lies at another height, is
// simply not in the list.
std::vector<std::string> picturesAtZ(const GameLayer& r, int z) {
    std::vector<std::string> out;
    for (const auto& c : r.getChildren())
        if (auto* s = dynamic_cast<engine::Sprite*>(c.get()); s && c->getLocalZOrder() == z)
            out.push_back(s->imageName());
    return out;
}

bool has(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

}  // namespace

class EndingTest : public RoomTest {
protected:
    GameLayer& startEnding() {
        GameLayer& r = enterRoom();
        r.setPlayState(PlayState::ending);
        r.endingStory();
        // Read with no frame run since endingStory, so that a sample at t means t seconds into the
        // story.
        start = runtime->totalTime();
        return r;
    }
    double start = 0;
};

TEST_F(EndingTest, BackdropCoversTheRoomAtOnce) {
    GameLayer& r = startEnding();
    auto* backdrop = dynamic_cast<engine::Sprite*>(r.getChildByTag(tag::endingBackdrop));
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->imageName(), "storyWhite.png");
    EXPECT_EQ(backdrop->getLocalZOrder(), 44);
    EXPECT_FLOAT_EQ(backdrop->getScale(), 2);
    EXPECT_FLOAT_EQ(backdrop->getAnchorPoint().x, 0);
    EXPECT_FLOAT_EQ(backdrop->getPositionY(), 568);
    // Above everything else the room has.
    for (const auto& c : r.getChildren()) {
        if (c.get() == backdrop) continue;
        // Holds only at the very start: the story's own pictures come later and lie at 45. No
        // frame may run before this loop.
        EXPECT_LT(c->getLocalZOrder(), 44);
    }
}

TEST_F(EndingTest, PicturesComeAndGoOnTheTimetable) {
    GameLayer& r = startEnding();
    struct Sample {
        double t;
        const char* picture;
        bool shown;
    };
    // Samples stand close on both sides of a change: end0.png comes between 1.1 and 1.3 s and goes
    // between 4.8 and 5.0 s. konyan_ed.png outlasts end3.png and is still up when end4.png is
    // shown.
    const Sample samples[] = {
        {1.1, "end0.png", false},      {1.3, "end0.png", true},        {4.8, "end0.png", true},
        {5.0, "end0.png", false},      {6.1, "end1.png", true},        {9.8, "end1.png", false},
        {10.6, "end2.png", true},      {16.2, "end2.png", true},       {16.4, "end2.png", false},
        {18.0, "end3.png", true},      {18.0, "konyan_ed.png", true},  {23.4, "end3.png", false},
        {26.9, "konyan_ed.png", true}, {27.1, "konyan_ed.png", false}, {24.6, "end4.png", true},
        {31.4, "end4.png", true},      {31.6, "end4.png", false},
    };
    std::vector<Sample> ordered(std::begin(samples), std::end(samples));
    // The table is grouped by picture, so 27.1 stands before 24.6. Unsorted, the 24.6 sample would
    // be taken when the clock is already past 27 s.
    std::sort(ordered.begin(), ordered.end(), [](const Sample& a, const Sample& b) { return a.t < b.t; });
    for (const auto& s : ordered) {
        runUntil(start, s.t);
        SCOPED_TRACE(std::to_string(s.t) + " s " + s.picture);
        EXPECT_EQ(has(picturesAtZ(r, 45), s.picture), s.shown);
        EXPECT_EQ(r.playState(), PlayState::ending);
    }
}

TEST_F(EndingTest, CatPictureGrowsFromNinetyPercentAboveTheMiddle) {
    GameLayer& r = startEnding();
    runUntil(start, 17.52);
    engine::Node* cat = nullptr;
    for (const auto& c : r.getChildren())
        if (auto* s = dynamic_cast<engine::Sprite*>(c.get()); s && s->imageName() == "konyan_ed.png") cat = s;
    ASSERT_NE(cat, nullptr);
    // The tolerance leaves room for growth that has already begun by the time of the sample.
    EXPECT_NEAR(cat->getScale(), 0.9, 0.01);
    EXPECT_FLOAT_EQ(cat->getPositionX(), 320);
    EXPECT_FLOAT_EQ(cat->getPositionY(), 568 + 190);
    // The plain pointer may be kept across these frames because the picture stays in the room
    // until about 27 s.
    runUntil(start, 19.3);
    EXPECT_FLOAT_EQ(cat->getScale(), 1.0f);
}

TEST_F(EndingTest, PlayComesBackAtThirtyThreeAndAHalfSeconds) {
    GameLayer& r = startEnding();
    runUntil(start, 33.4);
    EXPECT_EQ(r.playState(), PlayState::ending);
    EXPECT_NE(r.getChildByTag(tag::endingBackdrop), nullptr);
    // The chase and the room's update stand still for the whole story, so its end has to start
    // both again; otherwise the room would be back in play with nothing moving.
    EXPECT_FALSE(r.isScheduled("catChase"));
    EXPECT_FALSE(r.isUpdateScheduled());
    runUntil(start, 33.52);
    EXPECT_EQ(r.playState(), PlayState::playing);
    EXPECT_EQ(r.getChildByTag(tag::endingBackdrop), nullptr);
    EXPECT_TRUE(r.isScheduled("catChase"));
    EXPECT_TRUE(r.isUpdateScheduled());
    EXPECT_NE(r.getChildByTag(tag::background), nullptr);
}

TEST_F(EndingTest, StageTipAtThirtySevenSecondsStartsWithASpace) {
    GameLayer& r = startEnding();
    runUntil(start, 36.9);
    EXPECT_EQ(r.getChildByTag(tag::tips), nullptr);
    runUntil(start, 37.02);
    engine::Label* text = nullptr;
    engine::Sprite* window = nullptr;
    // Text and window carry the same tag, and getChildByTag returns just one node, so the loop
    // tells them apart by type.
    for (const auto& c : r.getChildren()) {
        if (c->getTag() != tag::tips) continue;
        if (auto* l = dynamic_cast<engine::Label*>(c.get())) text = l;
        if (auto* s = dynamic_cast<engine::Sprite*>(c.get())) window = s;
    }
    ASSERT_NE(text, nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(text->getString(), " ステージ変更できるようになったよ。\n見てない遊びがあったら探しにいこう。");
    EXPECT_EQ(text->getLocalZOrder(), 17);
    EXPECT_EQ(text->fontName(), "Arial Hebrew Light");
    EXPECT_FLOAT_EQ(text->fontSize(), 22);
    EXPECT_EQ(window->imageName(), "tipsWindow.png");
    EXPECT_EQ(window->getLocalZOrder(), 16);
    EXPECT_FLOAT_EQ(window->getScale(), 1.5f);
    EXPECT_FLOAT_EQ(window->getPositionY(), 245);
    runUntil(start, 41.6);
    EXPECT_NE(r.getChildByTag(tag::tips), nullptr);
    runUntil(start, 41.8);
    // Because the tag is shared, null here means that both the text and the window are gone.
    EXPECT_EQ(r.getChildByTag(tag::tips), nullptr);
}

TEST_F(EndingTest, FloorTapsDuringTheEndingPutOutNoFood) {
    GameLayer& r = startEnding();
    // Well inside the story, which holds the room until 33.5 s.
    run(5);
    const int stock = r.niboshiNum;
    runtime->touch(engine::TouchPhase::Began, {200, 400});
    runtime->touch(engine::TouchPhase::Ended, {200, 400});
    frames(2);
    EXPECT_EQ(r.getChildByTag(tag::food), nullptr);
    // An unchanged stock shows that the tap was not paid for either, beyond no food being seen.
    EXPECT_EQ(r.niboshiNum, stock);
}
