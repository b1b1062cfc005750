// The room photographed by the driver in both screen classes: right after
// the countdown (background, bottom buttons, the tip in Japanese), and at
// stages 0 and 5 with the hiding places out, all drawn from the built
// pictures.
#include <gtest/gtest.h>

#ifdef MOFUTAMA_HAVE_SDL
#include <string>

#include <SDL_image.h>
#include <nlohmann/json.hpp>

#include "tests/engine/sdl/pixel_probe.h"
#include "tests/screenshots/art_probe.h"
#include "tests/screenshots/driver_shots.h"

namespace {

constexpr const char* kBottomButtons[] = {"niboshiButton.png", "nekokanButton.png", "jyarashiButton.png",
                                          "zukanButton.png"};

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

#ifdef MOFUTAMA_ART_RENDERED
        EXPECT_EQ(art_probe::foreignPlaceholders(shot.state), std::vector<std::string>{});
        art_probe::expectShown(shot.image, shot.state, "bg04.png", 0.6);
#endif
        // The four bottom buttons at y 80, x 80, 190, 300, 410, each its own picture.
        for (const char* image : kBottomButtons) {
            const auto* node = art_probe::nodeWithImage(shot.state, image);
            ASSERT_NE(node, nullptr) << image;
            EXPECT_FLOAT_EQ((*node)["y"].get<float>(), 80) << image;
#ifdef MOFUTAMA_ART_RENDERED
            art_probe::expectShown(shot.image, shot.state, image, 0.9);
#endif
        }
        EXPECT_EQ(art_probe::nodeWithImage(shot.state, kBottomButtons[0])->at("x").get<float>(), 80);
        EXPECT_EQ(art_probe::nodeWithImage(shot.state, kBottomButtons[3])->at("x").get<float>(), 410);

        // The tip's text has real glyphs: dark pixels inside its label box.
        const nlohmann::json* tip = nullptr;
        for (const auto& n : shot.state["nodes"])
            if (n.value("text", "") == "タップしてニボシをあげよう！") tip = &n;
        ASSERT_NE(tip, nullptr);
        const float w = (*tip)["width"], h = (*tip)["height"];
        const engine::Rect box{320 - w / 2, 254 - h / 2, w, h};
        EXPECT_GT(pixel_probe::darkPixelsIn(shot.image, box), 100);
        // ...and none in the window beside the text (inside its outline).
        EXPECT_EQ(pixel_probe::darkPixelsIn(shot.image, engine::Rect{110, 236, 40, 20}), 0);
    }
}

// Stage 0 and stage 5 (a level above 4 keeps the saved stage), one niboshi
// short of a full gauge: the cat eats, transforms, and the hiding places
// come out.
struct StageCase {
    int stage, level;
    const char* background;
};
constexpr StageCase kStages[] = {{0, 0, "bg04.png"}, {5, 6, "bg01.png"}};

TEST(RoomShotTest, StagesWithTheHidingPlacesOutShowEveryPicture) {
#ifndef MOFUTAMA_ART_RENDERED
    GTEST_SKIP() << "this build renders no pictures";
#else
    for (const ScreenClass& sc : kScreens)
        for (const StageCase& st : kStages) {
            SCOPED_TRACE(std::to_string(sc.designHeight) + " stage " + std::to_string(st.stage));
            DriverShots run("room-stage-shot");
            const std::string script =
                "store firstBoot 1\nstore saveTime 1700000000\nstore NIBOSHI 10\nstore henshinpow 29\n"
                "store level " +
                std::to_string(st.level) + "\nstore stagenum " + std::to_string(st.stage) + "\ntap 320 " +
                std::to_string(sc.startY) +
                "\nwait 3\nrand 0.1 0.3\ntap 320 500\nwait 1\n"
                "rand 0.1 0.1\nwait 3\nexpect room.playState 3\n" +
                run.shot("room") + run.dump();
            ASSERT_NO_FATAL_FAILURE(run.run(script, sc.frameSize));
            SDL_Surface* image = run.image("room");
            ASSERT_TRUE(image);
            ASSERT_EQ(image->h, sc.designHeight);
            const nlohmann::json& state = run.state;
            EXPECT_EQ(art_probe::foreignPlaceholders(state), std::vector<std::string>{});

            // The backdrop covers the design area and shows through where
            // nothing stands on it.
            const auto* bg = art_probe::nodeWithImage(state, st.background);
            ASSERT_NE(bg, nullptr);
            const engine::Rect box = art_probe::boxOf(*bg);
            EXPECT_LE(box.minX(), 0);
            EXPECT_LE(box.minY(), 0);
            EXPECT_GE(box.maxX(), 640);
            EXPECT_GE(box.maxY(), sc.designHeight);
            art_probe::expectShown(image, state, st.background, 0.6);

            int hidingPlaces = 0;
            for (const auto& n : state["nodes"])
                if (n["tag"].is_number() && n["tag"].get<int>() >= 6 && n["tag"].get<int>() <= 10) {
                    ++hidingPlaces;
                    art_probe::expectShown(image, state, n["image"], 0.8);
                }
            EXPECT_EQ(hidingPlaces, 5);
            for (const char* image_ : kBottomButtons) art_probe::expectShown(image, state, image_, 0.9);
        }
#endif
}

#else
TEST(RoomShotTest, NeedsTheSdlBackend) { GTEST_SKIP() << "the SDL2 backend is not built"; }
#endif
