/*
 * Launches the game through LaunchedGame at chosen frame sizes and reads back what start-up left
 * in the director, the settings store and the platform call log. One case then drives a background
 * and foreground cycle, moving time by hand through the runtime's manual clock. The other cases
 * call the frame-shape and credit functions directly with tables of edge values. The launched
 * cases read the shared director, so those reads belong inside the lifetime of their LaunchedGame.
 */
#include "start/app_delegate.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "tests/support/files.h"

#include "app/launched_game.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/settings_store.h"
#include "game/niboshi_credit.h"
#include "game/saved_keys.h"
#include "platform/call_log.h"

using engine::director;

namespace {

RuntimeOptions optionsFor(engine::Size frame, const std::string& name) {
    RuntimeOptions o = rigOptions(testfiles::scratchDirUntilExit(name).string(), Pictures::Sources);
    o.frameSize = frame;
    return o;
}

}  // namespace

TEST(StartUp, ScreenClassFollowsTheFrameHeightOnly) {
    struct Case {
        float w, h;
        int shortScreen;
        float designHeight;
    };
    // The class is no simple threshold: heights 960, 1024 and 2048 count as short, while 961, 1136
    // and 1920 do not. The 960x640 frame shows that a width of 960 has no say.
    const Case cases[] = {
        {640, 960, 1, 960},   {768, 1024, 1, 960},   {1536, 2048, 1, 960}, {640, 1136, 0, 1136},
        {720, 1280, 0, 1136}, {1080, 1920, 0, 1136}, {960, 640, 0, 1136},  {640, 961, 0, 1136},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        LaunchedGame game(optionsFor({c.w, c.h}, "screen"));
        EXPECT_EQ(director().settings().getInteger(keys::screenClass), c.shortScreen);
        EXPECT_FLOAT_EQ(director().getVisibleSize().height, c.designHeight);
        // The visible size is one of two fixed designs, not the frame scaled to fit: 768x1024
        // scaled to a width of 640 would be about 853 high, yet 960 is expected.
        EXPECT_FLOAT_EQ(director().getVisibleSize().width, 640);
        EXPECT_EQ(director().getOpenGLView()->title, "My Game");
        EXPECT_DOUBLE_EQ(director().getAnimationInterval(), 0.02);
    }
}

TEST(StartUp, ABrowserViewportTakesThePhoneFrameOfItsShape) {
    struct Case {
        float w, h;
        float frameHeight;
    };
    // The two phone frames have height to width ratios of 1.5 and 1.775, with the middle at
    // 1.6375. So 1000x1637 falls to 960 and 1000x1638 rises to 1136.
    const Case cases[] = {
        {390, 844, 1136},  {360, 640, 1136},   {390, 664, 1136},  // phones, some with the browser's bars
        {320, 480, 960},   {768, 1024, 960},   {1280, 720, 960},  // 3:2, a tablet, a desktop window
        {1000, 1637, 960}, {1000, 1638, 1136},                    // either side of the middle shape
        {0, 0, 960},       {-5, 100, 960},                        // no size yet
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        const engine::Size frame = phoneFrameForShape(c.w, c.h);
        EXPECT_FLOAT_EQ(frame.width, 640);
        EXPECT_FLOAT_EQ(frame.height, c.frameHeight);
        EXPECT_EQ(isShortScreenFrame(frame.height), c.frameHeight == 960);
    }
}

TEST(StartUp, StartsTheAdServicesAndAddsTheSearchPathsInOrder) {
    LaunchedGame game(optionsFor({640, 1136}, "services"));
    const auto& ads = platform::callLog().ads;
    // Stops the case before the indexed reads below if entries are missing. Later entries are
    // allowed; only the first two and their order are fixed.
    ASSERT_GE(ads.size(), 2u);
    EXPECT_EQ(ads[0]["op"], "init");
    EXPECT_EQ(ads[1]["op"], "loadAllPlugins");
    const auto& host = platform::callLog().host;
    ASSERT_GE(host.size(), 2u);
    EXPECT_EQ(host[0]["method"], "setOptions");
    EXPECT_EQ(host[0]["args"][0], 4112);
    EXPECT_EQ(host[1]["method"], "start");
    EXPECT_EQ(director().fileUtils().searchPaths(),
              (std::vector<std::string>{"sound", "howtoplay", "story", "zukan", "fonts"}));
    // The keys pass through unchanged but are never written into the log.
    EXPECT_EQ(ads.dump().find("00000000"), std::string::npos);
}

TEST(Lifecycle, TwoBackgroundsInARowKeepTheFirstTimeAndTheReturnCreditsFromIt) {
    LaunchedGame game(optionsFor({640, 1136}, "lifecycle"));
    GameRuntime& rt = game.runtime();
    auto& s = director().settings();
    s.setInteger(keys::niboshi, 10);
    rt.background();
    EXPECT_TRUE(director().isPaused());
    EXPECT_TRUE(rt.app().timeSaved());
    const std::int64_t first = s.getInteger64(keys::saveTime);
    EXPECT_EQ(first, 1700000000);
    // Time moves between the two background calls, so a second save would show up as first + 100.
    rt.manualClock()->advance(100);
    rt.background();
    EXPECT_EQ(s.getInteger64(keys::saveTime), first);
    rt.manualClock()->advance(100);
    rt.foreground();
    EXPECT_FALSE(director().isPaused());
    EXPECT_FALSE(rt.app().timeSaved());
    // 200 s at one per 20 s gives 10, and the 10 seeded above become 20.
    EXPECT_EQ(s.getInteger(keys::niboshiBonus), 10);  // 200 s away
    EXPECT_EQ(s.getInteger(keys::niboshi), 20);
    EXPECT_EQ(s.getInteger64(keys::saveTime), first + 200);
    EXPECT_FALSE(s.dirty());  // both writes were flushed
}

TEST(NiboshiCredit, OnePerWholeTwentySecondsNeverNegative) {
    // Part periods are dropped, so 39 s still pays 1. A clock that went backwards pays nothing,
    // and a quotient too large for an int stops at INT32_MAX.
    const std::pair<std::int64_t, int> cases[] = {
        {19, 0}, {20, 1}, {39, 1}, {40, 2}, {0, 0}, {-1, 0}, {-86400, 0}, {INT64_MAX, INT32_MAX},
    };
    for (auto [elapsed, bonus] : cases) EXPECT_EQ(niboshiForTimeAway(elapsed), bonus) << elapsed;
}

TEST(NiboshiCredit, LumpCapRulesInTheirOrder) {
    struct Case {
        int total, level, zukanAll, medalAll, want;
    };
    // With both flags 0 the caps are 100 at levels 3 and 4, 150 at 6 and 7, and 200 at 8 and 12. A
    // cap only lowers a total: 170 at level 6 becomes 150, but 120 at level 5 stays.
    const Case cases[] = {
        {140, 3, 0, 0, 100},
        {100, 4, 0, 0, 100},
        {101, 4, 0, 0, 100},  // row 1
        {170, 6, 0, 0, 150},
        {150, 7, 0, 0, 150},
        {120, 5, 0, 0, 120},  // row 2
        {250, 8, 0, 0, 200},
        {999, 12, 0, 0, 200},  // row 3
        {-5, 3, 0, 0, 0},      // row 4
        {450, 9, 1, 1, 400},
        {320, 9, 1, 1, 320},  // row 5
        {320, 9, 1, 0, 300},
        {290, 9, 1, 0, 290},  // row 6
        // No row covers a completed diary below level 8: the total stands.
        {500, 6, 1, 0, 500},
    };
    for (const auto& c : cases)
        EXPECT_EQ(applyLumpCap(c.total, c.level, c.zukanAll, c.medalAll), c.want)
            << c.total << " level " << c.level << " zukan " << c.zukanAll << " medal " << c.medalAll;
    // Total and bonus are both INT32_MAX here; added in 32 bits they would wrap to -2 and miss the
    // 400 cap.
    EXPECT_EQ(creditTimeAway(INT32_MAX, INT64_MAX, 9, 1, 1), 400);  // no overflow on the way
}
