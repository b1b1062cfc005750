// The real game, headless, photographed by its own driver: what a player
// would see of the title in both screen classes, drawn from the built
// pictures.
#include <gtest/gtest.h>

#ifdef MOFUTAMA_HAVE_SDL
#include <string>

#include <SDL_image.h>
#include <nlohmann/json.hpp>

#include "tests/engine/sdl/pixel_probe.h"
#include "tests/screenshots/art_probe.h"
#include "tests/screenshots/driver_shots.h"

using art_probe::nodeWithImage;

namespace {

// The opening story covers the title until its picture comes back at 29.5 s.
constexpr double kAfterTheStory = 30.0;

struct Shot {
    DriverShots run{"title-shot"};
    SDL_Surface* image = nullptr;
    nlohmann::json state;
};

// Runs the game with `frameSize` ("" for the default) to `seconds` into the
// title and takes a screenshot and a state dump.
void takeTitleShot(const std::string& frameSize, double seconds, Shot& out) {
    ASSERT_NO_FATAL_FAILURE(
        out.run.run("wait " + std::to_string(seconds) + "\n" + out.run.shot("title") + out.run.dump(), frameSize));
    out.image = out.run.image("title");
    ASSERT_TRUE(out.image);
    out.state = out.run.state;
}

struct ScreenClass {
    const char* frameSize;
    int designHeight;
    float startY, howtoplayY;
};
constexpr ScreenClass kScreens[] = {{"640x960", 960, 210, 120}, {"", 1136, 222, 102}};

}  // namespace

TEST(TitleShotTest, BackgroundCoversTheWholeDesignArea) {
    for (const ScreenClass& sc : kScreens) {
        Shot shot;
        ASSERT_NO_FATAL_FAILURE(takeTitleShot(sc.frameSize, kAfterTheStory, shot));
        SCOPED_TRACE(sc.designHeight);
        ASSERT_EQ(shot.image->w, 640);
        ASSERT_EQ(shot.image->h, sc.designHeight);
        int uncovered = 0;
        for (int y = 0; y < shot.image->h; y += 4)
            for (int x = 0; x < shot.image->w; x += 4)
                uncovered += pixel_probe::luma(pixel_probe::at(shot.image, x, y)) < 10;
        EXPECT_EQ(uncovered, 0) << "frame colour shows through";
#ifdef MOFUTAMA_ART_RENDERED
        EXPECT_EQ(art_probe::foreignPlaceholders(shot.state), std::vector<std::string>{});
        // The picture itself, at its nominal size: the buttons cover a little of it.
        art_probe::expectShown(shot.image, shot.state, "start00.png", 0.85);
#endif
    }
}

TEST(TitleShotTest, ButtonsStandWhereTheTitlePutsThem) {
    for (const ScreenClass& sc : kScreens) {
        Shot shot;
        ASSERT_NO_FATAL_FAILURE(takeTitleShot(sc.frameSize, kAfterTheStory, shot));
        SCOPED_TRACE(sc.designHeight);
        const auto* start = nodeWithImage(shot.state, "startButton.png");
        const auto* howto = nodeWithImage(shot.state, "htpButton.png");
        if (!start || !howto) GTEST_SKIP() << "this build's title has no Start and How to play buttons yet";
        for (auto [node, y] : {std::pair{start, sc.startY}, {howto, sc.howtoplayY}}) {
            EXPECT_FLOAT_EQ((*node)["x"].get<float>(), 320);
            EXPECT_FLOAT_EQ((*node)["y"].get<float>(), y);
            EXPECT_FLOAT_EQ((*node)["width"].get<float>(), 300) << "the nominal size, not the 2x file's";
#ifdef MOFUTAMA_ART_RENDERED
            art_probe::expectShown(shot.image, shot.state, (*node)["image"], 0.9);
#endif
        }
    }
}

#else
TEST(TitleShotTest, NeedsTheSdlBackend) { GTEST_SKIP() << "the SDL2 backend is not built"; }
#endif
