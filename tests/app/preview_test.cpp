// `mofutama --preview`: the frames it picks, the files it writes, and the
// mistakes it refuses.
#include "app/preview.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/command.h"

#include "engine/texture_cache.h"

namespace {

// A loop's end is its start again, so the step is duration / frames and the end is left out: 24
// over 4 gives 0, 6, 12, 18. A one-shot has to show its end, so the step is duration / (frames -
// 1): 24 / 3 = 8. With one frame that divisor would be zero, and the answer must be just frame 0.
TEST(PreviewFrames, LoopsNeverRepeatFrameZeroAndOneShotsEndOnTheirLast) {
    struct Case {
        float duration;
        bool loop;
        int frames;
        std::vector<float> want;
    };
    const Case cases[] = {
        {24, true, 4, {0, 6, 12, 18}},
        {24, false, 4, {0, 8, 16, 24}},
        {10, true, 3, {0, 3.33f, 6.67f}},
        {10, false, 1, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.duration) + (c.loop ? " loop" : " once"));
        const auto got = previewFrames(c.duration, c.loop, c.frames);
        ASSERT_EQ(got.size(), c.want.size());
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.want[i], 1e-3);
    }
}

#ifdef MOFUTAMA_HAVE_SDL
// The 2>&1 puts both streams into the result's output, so a test can look there for a refusal's
// sentence. The arguments reach the shell unquoted and are split at spaces.
testcommand::Result preview(const std::string& args, const std::string& dir) {
    return testcommand::run(std::string(MOFUTAMA_BINARY) + " --preview " + args +
                            " --assets " MOFUTAMA_TEST_DATA "/armatures --shots " + dir + " 2>&1");
}

TEST(Preview, WritesASheetAndOnePictureForEachFrame) {
    const std::string dir = ::testing::TempDir() + "/preview_test_sheet";
    // Pictures left by an earlier run could satisfy the checks below, or break the one for frame
    // 03.
    std::filesystem::remove_all(dir);
    const testcommand::Result r = preview("testBot wave --frames 3", dir);
    ASSERT_EQ(r.status, 0) << r.output;
    const auto sheet = engine::pngSize(dir + "/testBot-wave-sheet.png");
    ASSERT_TRUE(sheet) << r.output;
    // The frames lie side by side in cells of 240, so three make a sheet 720 wide and one cell
    // high.
    EXPECT_EQ(sheet->width, 3 * 240);
    EXPECT_EQ(sheet->height, 240);
    for (const char* one : {"/testBot-wave-00.png", "/testBot-wave-01.png", "/testBot-wave-02.png"})
        EXPECT_TRUE(engine::pngSize(dir + one)) << one;
    // Numbering starts at 00, so three frames end at 02.
    EXPECT_FALSE(std::filesystem::exists(dir + "/testBot-wave-03.png"));
    std::filesystem::remove_all(dir);
}

TEST(Preview, RefusesUnknownNamesAndPathsWithAReason) {
    const std::string dir = ::testing::TempDir() + "/preview_test_refused";
    struct Case {
        const char* args;
        const char* says;
    };
    const Case cases[] = {
        {"testBot jump", "it has: idle, wave"},
        {"nobody idle", "no nobody/nobody.ExportJson"},
        {"../testBot idle", "not a path"},
        {"testBot idle --frames 0", "--frames"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const testcommand::Result r = preview(c.args, dir);
        EXPECT_NE(r.status, 0);
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
    std::filesystem::remove_all(dir);
}
#endif

}  // namespace
