// The drawn cat in the room, photographed by the driver: the walking cat's
// head points toward the tap, and a resting motion and a trick show
// different pictures at two moments of their play.
#include <gtest/gtest.h>

#ifdef MOFUTAMA_HAVE_SDL
#include <string>

#include <nlohmann/json.hpp>

#include "tests/engine/sdl/pixel_probe.h"
#include "tests/screenshots/driver_shots.h"

using pixel_probe::Rgb;

namespace {

constexpr Rgb kEyes{0x3E, 0x30, 0x2B};  // only the cat's eyes have this colour
constexpr Rgb kEarPink{0xF6, 0xB4, 0xC1};  // from above, only the ears' front edges
constexpr Rgb kOutline{0x5B, 0x46, 0x36};
// Ends in play, 3 s after the title's tap; `early` runs 1 s in.
std::string intoTheRoom(int niboshi, int power, const std::string& early = "") {
    return "store firstBoot 1\nstore saveTime 1700000000\nstore NIBOSHI " + std::to_string(niboshi) +
           "\nstore alignment 0\nstore henshinpow " + std::to_string(power) + "\ntap 320 222\nwait 1\n" + early +
           "wait 2\n";
}

struct Centroid {
    double x = 0, y = 0;  // design units, y up
    int pixels = 0;
};

// Pixels of `want` within `half` design units of a design point.
Centroid centroidOf(SDL_Surface* s, Rgb want, double cx, double cy, int half, int tolerance = 10) {
    Centroid c;
    for (int y = static_cast<int>(cy) - half; y < static_cast<int>(cy) + half; ++y)
        for (int x = static_cast<int>(cx) - half; x < static_cast<int>(cx) + half; ++x) {
            if (x < 0 || y < 0 || x >= s->w || y >= s->h) continue;
            if (!pixel_probe::near(pixel_probe::atDesign(s, static_cast<float>(x), static_cast<float>(y)), want,
                                   tolerance))
                continue;
            c.x += x;
            c.y += y;
            ++c.pixels;
        }
    if (c.pixels) {
        c.x /= c.pixels;
        c.y /= c.pixels;
    }
    return c;
}

// Share of pixels that changed clearly between two shots, around a point.
double changedShare(SDL_Surface* a, SDL_Surface* b, double cx, double cy, int half) {
    int changed = 0, all = 0;
    for (int y = static_cast<int>(cy) - half; y < static_cast<int>(cy) + half; ++y)
        for (int x = static_cast<int>(cx) - half; x < static_cast<int>(cx) + half; ++x) {
            const Rgb p = pixel_probe::atDesign(a, static_cast<float>(x), static_cast<float>(y));
            const Rgb q = pixel_probe::atDesign(b, static_cast<float>(x), static_cast<float>(y));
            ++all;
            if (!pixel_probe::near(p, q, 40)) ++changed;
        }
    return static_cast<double>(changed) / all;
}

const nlohmann::json* catIn(const nlohmann::json& state) {
    for (const auto& n : state["nodes"])
        if (n.contains("tag") && n["tag"].is_number_integer() && n["tag"] == 2) return &n;  // untagged nodes hold null
    return nullptr;
}

// None of the cat's parts was drawn as a placeholder.
void expectRealParts(const nlohmann::json& state) {
    for (const auto& p : state["textures"]["placeholders"])
        EXPECT_NE(p.get<std::string>().rfind("catButterWhite/", 0), 0u) << p << " was drawn as a placeholder";
}

struct Walk {
    const char* what;
    float tapY;
    double rotation;
    bool headBelow;  // on screen: the ears below the cat's centre
};

}  // namespace

// Seen from above the walking cat shows the back of its head, never a face
// (which would walk upside down up the screen).
TEST(CatShotTest, TheWalkingCatsHeadPointsTowardTheTapWithNoFace) {
    for (const Walk& w : {Walk{"tap below", 200, 0, true}, Walk{"tap above", 900, 180, false}}) {
        SCOPED_TRACE(w.what);
        DriverShots run("cat-walk");
        // The walking cat starts at (320, 500); the next chase turns it.
        const std::string script =
            intoTheRoom(10, 0) + "tap 320 " + std::to_string(w.tapY) + "\nwait 0.5\n" + run.shot("walk") + run.dump();
        ASSERT_NO_FATAL_FAILURE(run.run(script));
        SDL_Surface* shot = run.image("walk");
        ASSERT_TRUE(shot);
        const nlohmann::json* cat = catIn(run.state);
        ASSERT_TRUE(cat);
        EXPECT_EQ((*cat)["animation"], "catWhiteFree");
        EXPECT_NEAR((*cat)["rotation"].get<double>(), w.rotation, 0.5);
        expectRealParts(run.state);

        const double x = (*cat)["x"], y = (*cat)["y"];
        const Centroid eyes = centroidOf(shot, kEyes, x, y, 60);
        const Centroid ears = centroidOf(shot, kEarPink, x, y, 60);
        const Centroid outline = centroidOf(shot, kOutline, x, y, 60);
        EXPECT_EQ(eyes.pixels, 0) << "a face drawn on the walking cat at " << x << "," << y;
        ASSERT_GT(ears.pixels, 10) << "no ears drawn near the cat at " << x << "," << y;
        ASSERT_GT(outline.pixels, 200) << "no outlined cat near " << x << "," << y;
        EXPECT_NEAR(ears.x, x, 6) << "the ears stay either side of the line the cat walks along";
        if (w.headBelow)
            EXPECT_LT(ears.y, y - 15) << "the head is not toward the tap below";
        else
            EXPECT_GT(ears.y, y + 15) << "the head is not toward the tap above";
    }
}

struct TwoMoments {
    const char* what;
    int niboshi, power;
    std::string early, script;  // after entering the room; ends where the first shot is taken
    const char* animation;
    double x, y, second;  // where the cat is drawn; seconds to the second shot
    int half;
};

TEST(CatShotTest, RestingAndTrickCatsMoveBetweenTwoMoments) {
    const TwoMoments cases[] = {
        // With no niboshi left the cat settles 3 s in; r 0.45 picks the
        // looking-around motion, drawn at the touch point (320, 500).
        {"resting", 0, 0, "rand 0.45\n", "wait 0.5\n", "catWhiteTaiki5", 320, 500, 1.3, 90},
        // At power 29 one niboshi transforms the cat; r 0.3 draws the curled
        // trick, layout A puts a box over it at the centre, dragged away here.
        {"trick", 10, 29, "",
         "rand 0.1 0.3\ntap 320 500\nframes 2\nrand 0.1 0.1\nwait 3.2\n"
         "down 320 568\nmove 300 1000\nup 300 1000\nwait 0.3\n",
         "catWhiteMaru", 320, 568, 0.9, 110},
    };
    for (const TwoMoments& c : cases) {
        SCOPED_TRACE(c.what);
        DriverShots run("cat-moments");
        const std::string script = intoTheRoom(c.niboshi, c.power, c.early) + c.script + run.shot("first") + "wait " +
                                   std::to_string(c.second) + "\n" + run.shot("second") + run.dump();
        ASSERT_NO_FATAL_FAILURE(run.run(script));
        const nlohmann::json* cat = catIn(run.state);
        ASSERT_TRUE(cat);
        EXPECT_EQ((*cat)["animation"], c.animation);
        EXPECT_NEAR((*cat)["x"].get<double>(), c.x, 0.5);
        EXPECT_NEAR((*cat)["y"].get<double>(), c.y, 0.5);
        expectRealParts(run.state);
        SDL_Surface* first = run.image("first");
        SDL_Surface* second = run.image("second");
        ASSERT_TRUE(first && second);
        for (SDL_Surface* s : {first, second})
            EXPECT_GT(centroidOf(s, kOutline, c.x, c.y, c.half).pixels, 300) << "no outlined cat drawn";
        EXPECT_GT(changedShare(first, second, c.x, c.y, c.half), 0.02) << "the two moments look the same";
    }
}
#endif
