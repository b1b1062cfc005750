// The diary as a player sees it: the page view and the detail view of the
// real game, photographed by its own driver in both screen classes.
#include <gtest/gtest.h>

#ifdef MOFUTAMA_HAVE_SDL

#include <string>

#include <SDL_image.h>

#include "tests/engine/sdl/pixel_probe.h"
#include "tests/screenshots/driver_shots.h"

using pixel_probe::Rgb;

namespace {

// Placeholder colours from the manifest; a white tint draws them as they are.
constexpr Rgb kCopper{0xeb, 0xc2, 0xa0};
constexpr Rgb kMaru{0xe8, 0xdd, 0xf4};
constexpr Rgb kBlack{0, 0, 0};
// The two half-clear text panels over the detail frame.
constexpr Rgb kPanel{215, 208, 129};

struct ScreenClass {
    const char* frameSize;
    float startY;
    float slotY;    // upper row of page pictures
    float medalY;   // upper row of medals
    float panelY;   // centre of the text panel
    engine::Vec2 detailPicture;
};
constexpr ScreenClass kScreens[] = {
    {"640x1136", 222, 740, 625, 420, {420, 740}},
    {"640x960", 210, 685, 565, 370, {410, 670}},
};

// Opens the diary with entry 2 seen five times, shoots the page view, opens
// entry 2 and shoots the detail view.
void takeDiaryShots(const ScreenClass& sc, DriverShots& run) {
    const std::string script = "store nMaru 5\ntap 320 " + std::to_string(sc.startY) + "\nwait 3\ntap 410 80\nwait 0.1\n" +
                               run.shot("page") + "tap-node 36\nwait 0.5\n" + run.shot("detail");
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
        // (never seen): all dark. Probed above the placeholder's caption.
        const float y = sc.medalY + 14;
        EXPECT_TRUE(near(atDesign(page, 395, y), kCopper));
        EXPECT_TRUE(near(atDesign(page, 450, y), kBlack));
        EXPECT_TRUE(near(atDesign(page, 505, y), kBlack));
        EXPECT_TRUE(near(atDesign(page, 145, y), kBlack));
        // The entry buttons cover the pictures; the name label stands above.
        EXPECT_GT(pixel_probe::darkPixelsIn(page, engine::Rect(380, sc.slotY + 100, 130, 30)), 20) << "slot 2 name";

        EXPECT_TRUE(near(atDesign(detail, sc.detailPicture.x, sc.detailPicture.y), kMaru)) << "detail picture";
        // Off the text, inside the centred panel.
        EXPECT_TRUE(near(atDesign(detail, 140, sc.panelY - 120), kPanel, 10)) << "text panel";
        EXPECT_GT(pixel_probe::darkPixelsIn(detail, engine::Rect(130, sc.panelY - 100, 380, 200)), 50)
            << "the description";
    }
}

#else
TEST(DiaryShotTest, NeedsTheSdlBackend) { GTEST_SKIP() << "the SDL2 backend is not built"; }
#endif
