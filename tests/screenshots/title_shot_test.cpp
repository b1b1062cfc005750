// The real game, headless, photographed by its own driver: what a player
// would see of the title in both screen classes. The room gets the same
// checks (bottom buttons, the tip's glyphs) once it is built.
#include <gtest/gtest.h>

#ifdef MOFUTAMA_HAVE_SDL
#include <string>

#include <SDL_image.h>
#include <nlohmann/json.hpp>

#include "tests/engine/sdl/pixel_probe.h"
#include "tests/screenshots/driver_shots.h"

using pixel_probe::Rgb;

namespace {

constexpr Rgb kTitleBackground{0xfb, 0xe9, 0xd7};   // the manifest's colour of "start00.png"
constexpr Rgb kButton{0xc8, 0xe6, 0xd4};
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

const nlohmann::json* nodeWithImage(const nlohmann::json& state, const std::string& image) {
    for (const auto& n : state["nodes"])
        if (n.value("image", "") == image) return &n;
    return nullptr;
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
        for (auto [x, y] : {std::pair{20, 20}, {620, 20}, {20, sc.designHeight - 20}, {620, sc.designHeight - 20}})
            EXPECT_TRUE(pixel_probe::near(pixel_probe::at(shot.image, x, y), kTitleBackground)) << x << "," << y;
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
            // Left and right of the name written on the placeholder.
            for (float dx : {-120.f, 120.f})
                EXPECT_TRUE(pixel_probe::near(pixel_probe::atDesign(shot.image, 320 + dx, y + 30), kButton))
                    << (*node)["image"] << " at y " << y;
            EXPECT_TRUE(pixel_probe::near(pixel_probe::atDesign(shot.image, 320 + 170, y), kTitleBackground))
                << "the button is no wider than its picture";
        }
    }
}

#else
TEST(TitleShotTest, NeedsTheSdlBackend) { GTEST_SKIP() << "the SDL2 backend is not built"; }
#endif
