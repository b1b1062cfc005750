// The room right after the countdown, photographed by the driver in both
// screen classes: background, bottom buttons, and the tip in Japanese.
#include <gtest/gtest.h>

#ifdef MOFUTAMA_HAVE_SDL
#include <string>

#include <SDL_image.h>
#include <nlohmann/json.hpp>

#include "tests/engine/sdl/pixel_probe.h"
#include "tests/screenshots/driver_shots.h"

using pixel_probe::Rgb;

namespace {

constexpr Rgb kStage0Background{0xf3, 0xe6, 0xcf};   // the manifest's "bg04.png"
constexpr Rgb kBottomButton{0xc8, 0xe6, 0xd4};

struct Shot {
    DriverShots run{"room-shot"};
    SDL_Surface* image = nullptr;
    nlohmann::json state;
};

void takeRoomShot(const std::string& frameSize, float startY, Shot& out) {
    // r = 0.3 gives the tip "タップしてニボシをあげよう！"; 2.4 s in, the
    // countdown is over and the tip is still fully shown.
    const std::string script = "rand 0.3\ntap 320 " + std::to_string(startY) + "\nwait 2.4\nexpect room.playState 1\n" +
                               out.run.shot("room") + out.run.dump();
    ASSERT_NO_FATAL_FAILURE(out.run.run(script, frameSize));
    out.image = out.run.image("room");
    ASSERT_TRUE(out.image);
    out.state = out.run.state;
}

struct ScreenClass {
    const char* frameSize;
    int designHeight;
    float startY;
};
constexpr ScreenClass kScreens[] = {{"640x960", 960, 210}, {"", 1136, 222}};

}  // namespace

TEST(RoomShotTest, BackgroundButtonsAndTheTipInJapanese) {
    for (const ScreenClass& sc : kScreens) {
        SCOPED_TRACE(sc.designHeight);
        Shot shot;
        ASSERT_NO_FATAL_FAILURE(takeRoomShot(sc.frameSize, sc.startY, shot));
        ASSERT_EQ(shot.image->w, 640);
        ASSERT_EQ(shot.image->h, sc.designHeight);

        // The stage background fills the design area (corners away from the
        // status display and the buttons).
        for (auto [x, y] : {std::pair{620, 300}, {8, 300}, {620, sc.designHeight / 2}})
            EXPECT_TRUE(pixel_probe::near(pixel_probe::at(shot.image, x, y), kStage0Background)) << x << "," << y;

        // The four bottom buttons at y 80, x 80, 190, 300, 410 (checked off
        // their centres, where the placeholder writes its name).
        for (float x : {80.f, 190.f, 300.f, 410.f})
            EXPECT_TRUE(pixel_probe::near(pixel_probe::atDesign(shot.image, x - 35, 80 + 35), kBottomButton))
                << "button at x " << x;
        EXPECT_TRUE(pixel_probe::near(pixel_probe::atDesign(shot.image, 465, 80), kStage0Background))
            << "nothing between the diary button and the buy-cans button";

        // The tip's text has real glyphs: dark pixels inside its label box.
        const nlohmann::json* tip = nullptr;
        for (const auto& n : shot.state["nodes"])
            if (n.value("text", "") == "タップしてニボシをあげよう！") tip = &n;
        ASSERT_NE(tip, nullptr);
        const float w = (*tip)["width"], h = (*tip)["height"];
        const engine::Rect box{320 - w / 2, 254 - h / 2, w, h};
        EXPECT_GT(pixel_probe::darkPixelsIn(shot.image, box), 100);
        // ...and none in the window beside the text.
        EXPECT_EQ(pixel_probe::darkPixelsIn(shot.image, engine::Rect{100, 205, 40, 20}), 0);
    }
}

#else
TEST(RoomShotTest, NeedsTheSdlBackend) { GTEST_SKIP() << "the SDL2 backend is not built"; }
#endif
