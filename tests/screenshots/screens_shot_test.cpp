// The how-to-play page and the store, photographed by the driver in both
// screen classes: each picture on screen shows its own built pixels in its
// nominal box, the page or the shop covers the design area, and nothing is
// drawn as a placeholder.
#include <gtest/gtest.h>

#ifdef MOFUTAMA_HAVE_SDL
#include <string>
#include <vector>

#include "tests/screenshots/art_probe.h"
#include "tests/screenshots/driver_shots.h"

namespace {

struct ScreenCase {
    const char* what;
    const char* frameSize;
    int designHeight;
    std::string script;  // ends on the screen to photograph
    const char* background;
    std::vector<const char*> pictures;  // every other picture that must show
};

// clang-format off
const ScreenCase kCases[] = {
    {"how to play", "", 1136, "tap-node image=htpButton.png\nwait 1\n", "htp0.png",
     {"arrowR_line.png", "arrowL_line.png", "returnBackButton.png"}},
    {"how to play", "640x960", 960, "tap-node image=htpButton.png\nwait 1\n", "htp0_4s.png",
     {"arrowR_line.png", "arrowL_line.png", "returnBackButton.png"}},
    // rand 0.9: the recommendation button comes too.
    {"store", "", 1136, "tap 320 222\nwait 3\nrand 0.9\ntap-node 212\nwait 1\n", "store_bg.png",
     {"dummyBanner@2x.png", "buyKanbanButton.png", "creditButton.png", "returnBackButton.png", "recommendNekoButton.png"}},
    {"store", "640x960", 960, "tap 320 210\nwait 3\nrand 0.9\ntap-node 212\nwait 1\n", "store_bg4s_half.png",
     {"dummyBanner.png", "buyKanbanButton.png", "creditButton.png", "returnBackButton.png", "recommendNekoButton.png"}},
};
// clang-format on

}  // namespace

TEST(ScreensShotTest, HowToPlayAndStoreShowTheirPictures) {
#ifndef MOFUTAMA_ART_RENDERED
    GTEST_SKIP() << "this build renders no pictures";
#else
    for (const ScreenCase& c : kCases) {
        SCOPED_TRACE(std::string(c.what) + " " + std::to_string(c.designHeight));
        DriverShots run("screens-shot");
        ASSERT_NO_FATAL_FAILURE(run.run(c.script + run.shot("screen") + run.dump(), c.frameSize));
        SDL_Surface* image = run.image("screen");
        ASSERT_TRUE(image);
        ASSERT_EQ(image->h, c.designHeight);
        EXPECT_EQ(art_probe::foreignPlaceholders(run.state), std::vector<std::string>{});

        const auto* bg = art_probe::nodeWithImage(run.state, c.background);
        ASSERT_NE(bg, nullptr) << c.background;
        const engine::Rect box = art_probe::boxOf(*bg);
        EXPECT_LE(box.minX(), 0);
        EXPECT_GE(box.maxX(), 640);
        EXPECT_LE(box.minY(), 0);
        EXPECT_GE(box.maxY(), c.designHeight);
        art_probe::expectShown(image, run.state, c.background, 0.7);
        for (const char* picture : c.pictures) art_probe::expectShown(image, run.state, picture, 0.9);
    }
#endif
}

#else
TEST(ScreensShotTest, NeedsTheSdlBackend) { GTEST_SKIP() << "the SDL2 backend is not built"; }
#endif
