// Each still picture against the game's own drawing of the same pose: the
// game's armature played at the still's frame and placed as the still says,
// built here as the room builds its cat. First every part the stills tool
// writes against the corners of the quad the game draws for it, in the same
// order, to a hundredth of a design unit; then the still rendered by
// rsvg-convert, as the build renders it, against the game's painter drawing
// the built parts: a part out of place, turned the wrong way, sized from the
// wrong box, drawn in the wrong order or at another frame shows as a patch
// of pixels the two do not share.
#include <gtest/gtest.h>

#if defined(MOFUTAMA_STILLS_FILE) && defined(MOFUTAMA_RSVG_CONVERT) && defined(MOFUTAMA_HAVE_SDL) && \
    defined(MOFUTAMA_ART_RENDERED)
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/armature.h"
#include "engine/render/draw_list.h"
#include "engine/sdl/sdl_renderer.h"
#include "tests/engine/engine_fixture.h"
#include "tools/stills/still.h"

namespace {

namespace fs = std::filesystem;

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

Surface rgba(SDL_Surface* s) {
    if (!s) return nullptr;
    return Surface(SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0));
}

struct Difference {
    double mean = 0;   // of the largest channel difference, 0..255
    double far = 0;    // share of pixels with nothing like them nearby
    double inked = 0;  // share of pixels the game draws anything on
};

struct Pixels {
    const SDL_Surface* s;
    bool overBlack;  // with alpha, seen over black
    int at(int x, int y, int c) const {
        const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + 4 * x;
        return overBlack ? p[c] * p[3] / 255 : p[c];
    }
};

int channelGap(const Pixels& a, int ax, int ay, const Pixels& b, int bx, int by) {
    int worst = 0;
    for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(a.at(ax, ay, c) - b.at(bx, by, c)));
    return worst;
}

// The painter samples the rendered parts without smoothing, so an edge may
// fall a pixel or two either way of the vector one (a design unit at this
// size); a pixel that has its like that near in the other picture is no
// difference of pose.
bool matchedNearby(const Pixels& a, int x, int y, const Pixels& b) {
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const int bx = x + dx, by = y + dy;
            if (bx >= 0 && by >= 0 && bx < b.s->w && by < b.s->h && channelGap(a, x, y, b, bx, by) <= 64) return true;
        }
    return false;
}

Difference compare(const SDL_Surface* still, const SDL_Surface* game) {
    const Pixels a{still, true}, b{game, false};
    long far = 0, inked = 0;
    double sum = 0;
    for (int y = 0; y < still->h; ++y)
        for (int x = 0; x < still->w; ++x) {
            sum += channelGap(a, x, y, b, x, y);
            if (!matchedNearby(a, x, y, b) || !matchedNearby(b, x, y, a)) ++far;
            if (b.at(x, y, 0) + b.at(x, y, 1) + b.at(x, y, 2) > 0) ++inked;
        }
    const double n = static_cast<double>(still->w) * still->h;
    return {sum / n, static_cast<double>(far) / n, static_cast<double>(inked) / n};
}

// The game's side, built here as the room builds its cat, not by the tool.
engine::Ptr<engine::Scene> gameScene(const stills::StillSet& set, const stills::Still& still) {
    auto scene = engine::Scene::create(engine_test::services());
    auto turn = engine::Node::create();
    turn->setPosition(still.size.width / 2, still.size.height / 2);
    turn->setRotation(still.rot);
    auto cat = engine::Armature::create(engine_test::services(), set.armature);
    cat->play(still.animation);
    cat->seek(still.frame);
    cat->setScale(still.zoom);
    cat->setPosition(still.offset);
    turn->addChild(cat);
    scene->addChild(turn);
    return scene;
}

class StillPose : public testing::Test {
protected:
    void SetUp() override {
        engine_test::reset();
        std::string error;
        ASSERT_TRUE(stills::readStills(MOFUTAMA_STILLS_FILE, set, error)) << error;
        ASSERT_TRUE(stills::loadArmature(engine_test::services(), set, error)) << error;
        ASSERT_GE(set.stills.size(), 29u) << "the diary's pictures and the silhouette at least";
    }
    stills::StillSet set;
};

// One placed part of a still's SVG: where its picture's corners land, in
// design units (y up), and its opacity.
struct Placed {
    engine::Vec2 topLeft, topRight, bottomLeft;
    float alpha = 1;
};

std::vector<Placed> partsOf(const std::string& svg, engine::Size picture) {
    static const std::regex part(
        "<g class=\"part\" transform=\"matrix\\(([^)]*)\\)\"(?: opacity=\"([0-9.]+)\")?[^>]*><svg width=\"([0-9.]+)\" "
        "height=\"([0-9.]+)\"");
    std::vector<Placed> out;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), part); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        float k[6] = {};
        std::istringstream(m[1].str()) >> k[0] >> k[1] >> k[2] >> k[3] >> k[4] >> k[5];
        const float w = std::stof(m[3].str()), h = std::stof(m[4].str());
        auto at = [&](float u, float v) {
            return engine::Vec2{k[0] * u + k[2] * v + k[4], picture.height - (k[1] * u + k[3] * v + k[5])};
        };
        out.push_back({at(0, 0), at(w, 0), at(0, h), m[2].matched ? std::stof(m[2].str()) : 1.0f});
    }
    return out;
}

TEST_F(StillPose, EachPartSitsWhereTheGameDrawsIt) {
    for (const stills::Still& still : set.stills) {
        SCOPED_TRACE(still.name + " (" + still.animation + " at frame " + std::to_string(still.frame) + ")");
        std::string svg, error;
        ASSERT_TRUE(stills::stillSvg(engine_test::services(), set, still, true, svg, error)) << error;
        const std::vector<Placed> parts = partsOf(svg, still.size);
        engine::render::DrawList list;
        auto scene = gameScene(set, still);
        engine::render::appendTree(scene.get(), {}, 1, engine::Color3B::white(), list);
        ASSERT_EQ(parts.size(), list.items().size()) << "a part more or less than the game draws";
        ASSERT_GE(parts.size(), 5u) << "too few parts for a cat";
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const engine::render::DrawItem& item = list.items()[i];
            ASSERT_EQ(item.vertexCount, 4u);
            SCOPED_TRACE("part " + std::to_string(i) + ": " + item.texture->name);
            // the game's quad: texture corners (0,0), (1,0) and (0,1)
            engine::Vec2 tl, tr, bl;
            for (std::uint32_t v = 0; v < 4; ++v) {
                const auto& vx = list.vertices()[item.firstVertex + v];
                if (vx.uv == engine::Vec2{0, 0}) tl = vx.pos;
                if (vx.uv == engine::Vec2{1, 0}) tr = vx.pos;
                if (vx.uv == engine::Vec2{0, 1}) bl = vx.pos;
            }
            for (const auto& [mine, game] :
                 {std::pair{parts[i].topLeft, tl}, {parts[i].topRight, tr}, {parts[i].bottomLeft, bl}}) {
                EXPECT_NEAR(mine.x, game.x, 0.01f);
                EXPECT_NEAR(mine.y, game.y, 0.01f);
            }
            EXPECT_NEAR(parts[i].alpha, list.vertices()[item.firstVertex].a / 255.0f, 0.002f);
        }
    }
}

TEST_F(StillPose, EachStillLooksLikeTheGamesDrawingOfItsFrame) {
    std::string error;
    // named for this process: two builds' runs on one machine keep apart
    const fs::path work = fs::path(testing::TempDir()) / ("still-pose-" + std::to_string(getpid()));
    fs::create_directories(work);
    struct Cleanup {
        fs::path dir;
        ~Cleanup() {
            std::error_code ec;
            fs::remove_all(dir, ec);
        }
    } cleanup{work};
    auto renderer = engine::sdl::SdlRenderer::offscreen();
    for (const stills::Still& still : set.stills) {
        SCOPED_TRACE(still.name + " (" + still.animation + " at frame " + std::to_string(still.frame) + ")");
        std::string svg;
        ASSERT_TRUE(stills::stillSvg(engine_test::services(), set, still, true, svg, error)) << error;
        const fs::path svgFile = work / "still.svg", pngFile = work / "still.png";
        std::ofstream(svgFile) << svg;
        const std::string render = std::string("'") + MOFUTAMA_RSVG_CONVERT + "' --zoom 2 --output '" +
                                   pngFile.string() + "' '" + svgFile.string() + "'";
        ASSERT_EQ(std::system(render.c_str()), 0) << render;
        SDL_Surface* loaded = IMG_Load(pngFile.string().c_str());
        ASSERT_TRUE(loaded) << IMG_GetError();
        const Surface drawn = rgba(loaded);
        SDL_FreeSurface(loaded);
        ASSERT_TRUE(drawn);

        engine_test::setView({2 * still.size.width, 2 * still.size.height}, still.size);
        auto scene = gameScene(set, still);
        renderer->draw(scene.get());
        const Surface game = rgba(renderer->frameSurface());
        ASSERT_TRUE(game);
        ASSERT_EQ(drawn->w, game->w);
        ASSERT_EQ(drawn->h, game->h);

        SDL_LockSurface(drawn.get());
        SDL_LockSurface(game.get());
        const Difference diff = compare(drawn.get(), game.get());
        SDL_UnlockSurface(game.get());
        SDL_UnlockSurface(drawn.get());
        EXPECT_GT(diff.inked, 0.05) << "the game drew next to nothing";
        // What is left is the painter's unsmoothed sampling of the rendered
        // parts along their edges (up to 0.4 % of the pixels, thin parts
        // drawn much smaller than rendered the most).
        EXPECT_LT(diff.mean, 5.0);
        EXPECT_LT(diff.far, 0.006);
    }
}

}  // namespace
#else
// Said, not silently left out: a build without the stills, rsvg-convert or SDL
// does not compare them.
TEST(StillPose, NeedsTheStillsRsvgConvertAndSdl) {
    GTEST_SKIP() << "this build has no stills file, rsvg-convert, SDL or rendered art";
}
#endif
