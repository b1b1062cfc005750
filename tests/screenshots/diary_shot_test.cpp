// The diary as a player sees it: the page view and the detail view of the
// real game, photographed by its own driver in both screen classes.
#include <gtest/gtest.h>

#ifdef MOFUTAMA_HAVE_SDL

#include <cmath>
#include <string>

#include <SDL_image.h>

#include "tests/engine/sdl/pixel_probe.h"
#include "tests/screenshots/art_probe.h"
#include "tests/screenshots/driver_shots.h"

using pixel_probe::Rgb;

namespace {

constexpr Rgb kBlack{0, 0, 0};
// The two half-clear text panels over the detail frame (alpha 150 each).
constexpr Rgb kOuterPanel{223, 209, 125}, kInnerPanel{203, 199, 105};
constexpr float kPanelAlpha = 150.0f / 255.0f;

// What the panels make of the frame's pixel under them.
Rgb throughPanels(art_probe::Rgba frame) {
    auto mix = [](int top, int under) {
        return static_cast<int>(std::lround(top * kPanelAlpha + under * (1 - kPanelAlpha)));
    };
    return {mix(kInnerPanel.r, mix(kOuterPanel.r, frame.r)), mix(kInnerPanel.g, mix(kOuterPanel.g, frame.g)),
            mix(kInnerPanel.b, mix(kOuterPanel.b, frame.b))};
}

struct ScreenClass {
    const char* frameSize;
    int designHeight;
    float startY;
    float slotY;   // upper row of page pictures
    float medalY;  // upper row of medals
    float panelY;  // centre of the text panel
    engine::Vec2 detailPicture;
};
constexpr ScreenClass kScreens[] = {
    {"640x1136", 1136, 222, 740, 625, 420, {420, 740}},
    {"640x960", 960, 210, 685, 565, 370, {410, 670}},
};

// Opens the diary with entry 2 seen five times, shoots the page view, opens
// entry 2 and shoots the detail view.
void takeDiaryShots(const ScreenClass& sc, DriverShots& run) {
    const std::string script = "store nMaru 5\ntap 320 " + std::to_string(sc.startY) +
                               "\nwait 3\ntap 410 80\nwait 0.1\n" + run.shot("page") + run.dump() +
                               "tap-node 36\nwait 0.5\n" + run.shot("detail");
    ASSERT_NO_FATAL_FAILURE(run.run(script, sc.frameSize));
}

}  // namespace

TEST(DiaryShotTest, PageAndDetailViewsDrawWhereTheyStand) {
    for (const ScreenClass& sc : kScreens) {
        SCOPED_TRACE(sc.frameSize);
        DriverShots run("diary-shot");
        ASSERT_NO_FATAL_FAILURE(takeDiaryShots(sc, run));
        SDL_Surface* page = run.image("page");
        SDL_Surface* detail = run.image("detail");
        ASSERT_TRUE(page && detail);
        using pixel_probe::atDesign;
        using pixel_probe::near;

        // Slot 2 (seen 5 times): copper lit, silver and gold dark. Slot 1
        // (never seen): all dark. Medals are drawn at 0.35 of 120.
        constexpr float kMedal = 120 * 0.35f;
        const engine::Rect copper2{395 - kMedal / 2, sc.medalY - kMedal / 2, kMedal, kMedal};
#ifdef MOFUTAMA_ART_RENDERED
        EXPECT_EQ(art_probe::foreignPlaceholders(run.state), std::vector<std::string>{});
        EXPECT_GE(art_probe::shareShowing(page, copper2, art_probe::rendered("kunCopper.png")), 0.8);
        art_probe::expectShown(page, run.state, "zukanWakuMini_h4.png", 0.5);
#endif
        EXPECT_TRUE(near(atDesign(page, 450, sc.medalY), kBlack));
        EXPECT_TRUE(near(atDesign(page, 505, sc.medalY), kBlack));
        EXPECT_TRUE(near(atDesign(page, 145, sc.medalY), kBlack));
        // The entry buttons cover the pictures; the name label stands above.
        EXPECT_GT(pixel_probe::darkPixelsIn(page, engine::Rect(380, sc.slotY + 100, 130, 30)), 20) << "slot 2 name";

        // The detail picture is the cat's own (its placeholder until it is
        // drawn): not the page frame's colour under it.
        EXPECT_FALSE(near(atDesign(detail, sc.detailPicture.x, sc.detailPicture.y), atDesign(page, 20, 20)));
#ifdef MOFUTAMA_ART_RENDERED
        // Off the text, inside the centred panel: the panels over the frame.
        SDL_Surface* frame = art_probe::rendered("zukanWakuBig_h.png");
        ASSERT_TRUE(frame);
        // The frame (300x400 drawn at 2x) stands in the middle, at 515 on the short screen.
        const float frameBottom = (sc.designHeight == 960 ? 515.0f : sc.designHeight / 2.0f) - 400;
        const engine::Vec2 probe{140, sc.panelY - 120};
        const auto under = art_probe::pixel(frame, static_cast<int>((probe.x - 20) / 600 * frame->w),
                                            static_cast<int>((1 - (probe.y - frameBottom) / 800) * frame->h));
        EXPECT_TRUE(near(atDesign(detail, probe.x, probe.y), throughPanels(under), 10)) << "text panel";
#endif
        EXPECT_GT(pixel_probe::darkPixelsIn(detail, engine::Rect(130, sc.panelY - 100, 380, 200)), 50)
            << "the description";
    }
}

#else
TEST(DiaryShotTest, NeedsTheSdlBackend) { GTEST_SKIP() << "the SDL2 backend is not built"; }
#endif
