// The diary as a player sees it: the page view and the detail view of the
// real game, photographed by its own driver in both screen classes.
#include <gtest/gtest.h>

#ifdef MOFUTAMA_HAVE_SDL
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <SDL_image.h>

#include "tests/engine/sdl/pixel_probe.h"

namespace fs = std::filesystem;
using pixel_probe::Rgb;

namespace {

// Placeholder colours from the manifest; a white tint draws them as they are.
constexpr Rgb kCopper{0xeb, 0xc2, 0xa0};
constexpr Rgb kMaru{0xe8, 0xdd, 0xf4};
constexpr Rgb kBlack{0, 0, 0};
// The two half-clear text panels over the detail frame.
constexpr Rgb kPanel{215, 208, 129};

struct Surface {
    SDL_Surface* image = nullptr;
    ~Surface() { SDL_FreeSurface(image); }
};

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
void takeDiaryShots(const ScreenClass& sc, Surface& page, Surface& detail) {
    const fs::path dir = fs::temp_directory_path() / ("mofutama-diary-shot-" + std::to_string(::getpid()) + "-" + sc.frameSize);
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    const fs::path pagePng = dir / "page.png", detailPng = dir / "detail.png", script = dir / "script.txt";
    std::ofstream(script) << "store nMaru 5\ntap 320 " << sc.startY << "\nwait 3\ntap 410 80\nwait 0.1\nshot "
                          << pagePng.string() << "\ntap-node 36\nwait 0.5\nshot " << detailPng.string() << "\n";
    const std::string cmd = std::string("\"") + MOFUTAMA_BINARY + "\" --headless --data-dir \"" +
                            (dir / "data").string() + "\" --now 1700000000 --frame-size " + sc.frameSize +
                            " --script \"" + script.string() + "\"";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    page.image = IMG_Load(pagePng.string().c_str());
    detail.image = IMG_Load(detailPng.string().c_str());
    fs::remove_all(dir);
    ASSERT_TRUE(page.image && detail.image) << IMG_GetError();
}

}  // namespace

TEST(DiaryShotTest, PageAndDetailViewsDrawWhereTheyStand) {
    for (const ScreenClass& sc : kScreens) {
        SCOPED_TRACE(sc.frameSize);
        Surface page, detail;
        ASSERT_NO_FATAL_FAILURE(takeDiaryShots(sc, page, detail));
        using pixel_probe::atDesign;
        using pixel_probe::near;

        // Slot 2 (seen 5 times): copper lit, silver and gold dark. Slot 1
        // (never seen): all dark. Probed above the placeholder's caption.
        const float y = sc.medalY + 14;
        EXPECT_TRUE(near(atDesign(page.image, 395, y), kCopper));
        EXPECT_TRUE(near(atDesign(page.image, 450, y), kBlack));
        EXPECT_TRUE(near(atDesign(page.image, 505, y), kBlack));
        EXPECT_TRUE(near(atDesign(page.image, 145, y), kBlack));
        // The entry buttons cover the pictures; the name label stands above.
        EXPECT_GT(pixel_probe::darkPixelsIn(page.image, engine::Rect(380, sc.slotY + 100, 130, 30)), 20) << "slot 2 name";

        EXPECT_TRUE(near(atDesign(detail.image, sc.detailPicture.x, sc.detailPicture.y), kMaru)) << "detail picture";
        // Off the text, inside the centred panel.
        EXPECT_TRUE(near(atDesign(detail.image, 140, sc.panelY - 120), kPanel, 10)) << "text panel";
        EXPECT_GT(pixel_probe::darkPixelsIn(detail.image, engine::Rect(130, sc.panelY - 100, 380, 200)), 50)
            << "the description";
    }
}

#else
TEST(DiaryShotTest, NeedsTheSdlBackend) { GTEST_SKIP() << "the SDL2 backend is not built"; }
#endif
