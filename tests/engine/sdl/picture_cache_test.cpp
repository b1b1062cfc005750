/*
 * Checks which texture PictureCache returns for an engine::Texture, and what it says about the
 * parts of the picture that hide what lies beneath. Pictures come from small PNG files written by
 * the test, from a pixel source callback or, with no file, from a drawn placeholder card.
 * Everything renders through a software renderer into a plain surface, so no window is needed. The
 * caches hold textures of that renderer and have to be destroyed before it.
 */
#include <gtest/gtest.h>

#ifdef MOFUTAMA_HAVE_SDL
#include <filesystem>
#include <string>
#include <vector>

#include <SDL_image.h>

#include "engine/sdl/font_library.h"
#include "engine/sdl/picture_cache.h"
#include "engine/sdl/text_cache.h"
#include "engine/services.h"
#include "tests/engine/engine_fixture.h"

namespace fs = std::filesystem;
using engine::sdl::Picture;
using engine::sdl::PictureCache;

namespace {

// Builds the chain surface, renderer, text cache, picture cache, where each link is made from the
// one before. TearDown takes it apart in the opposite order.
class PictureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("mofutama-picture-cache-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        IMG_Init(IMG_INIT_PNG);
        // The software renderer draws straight into this surface, which therefore has to outlive
        // it.
        target_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_TRUE(target_);
        renderer_ = SDL_CreateSoftwareRenderer(target_);
        ASSERT_TRUE(renderer_);
        text_ = std::make_unique<engine::sdl::TextCache>(renderer_, fonts_);
        cache_ = std::make_unique<PictureCache>(renderer_, *text_);
    }
    void TearDown() override {
        // Destroying an SDL renderer frees its textures too, so both caches must let go of theirs
        // first.
        cache_.reset();
        text_.reset();
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(target_);
        IMG_Quit();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // A 4x4 PNG whose pixel (1, 1) has alpha `cornerAlpha`, the rest 255.
    engine::Texture png(const std::string& name, Uint8 cornerAlpha) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 20, 30, 255));
        // SDL_FillRect overwrites pixels without blending, so the alpha value is stored as given,
        // 0 included.
        SDL_Rect one{1, 1, 1, 1};
        SDL_FillRect(s, &one, SDL_MapRGBA(s->format, 10, 20, 30, cornerAlpha));
        const fs::path path = dir_ / name;
        EXPECT_EQ(IMG_SavePNG(s, path.string().c_str()), 0);
        SDL_FreeSurface(s);
        engine::Texture t;
        t.name = name;
        t.path = path.string();
        t.size = {4, 4};
        // Marks the texture as backed by the file at its path rather than by a drawn card.
        t.placeholder = false;
        return t;
    }

    fs::path dir_;
    SDL_Surface* target_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    // Created with the fixture and destroyed after TearDown, so the fonts outlast the text cache
    // that uses them.
    engine::sdl::FontLibrary fonts_{engine_test::services().fileUtils()};
    std::unique_ptr<engine::sdl::TextCache> text_;
    std::unique_ptr<PictureCache> cache_;
};

}  // namespace

// Only a picture without a single see-through pixel may skip blending.
TEST_F(PictureCacheTest, OpaqueOnlyWhenEveryPixelIs) {
    // 254 is the nearest possible miss: a single pixel one step short of full alpha already makes
    // the picture not opaque, so no tolerance is allowed.
    struct Case {
        const char* name;
        int cornerAlpha;  // -1: a placeholder card
        bool opaque;
    } cases[] = {
        {"solid.png", 255, true},
        {"nearly.png", 254, false},
        {"hole.png", 0, false},
        {"card.png", -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Texture t;
        if (c.cornerAlpha >= 0) {
            t = png(c.name, static_cast<Uint8>(c.cornerAlpha));
        } else {
            // No path is set and the placeholder flag keeps its default, so the cache has to draw
            // a card of this size and colour.
            t.name = c.name;
            t.size = {120, 60};
            t.placeholderColor = {40, 200, 90};
        }
        const Picture p = cache_->get(t);
        ASSERT_TRUE(p.texture);
        EXPECT_EQ(p.opaque, c.opaque);
    }
}

// What of a picture hides what lies under it for sure: the whole of a
// solid one, a box around the middle of one with see-through corners or a
// stray clear pixel, nothing of one clear in its middle.
TEST_F(PictureCacheTest, TheOpaqueAreaIsABoxThatHidesWhatIsUnderIt) {
    struct Clear {
        int x, y, w, h;
    };
    struct Case {
        const char* what;
        std::vector<Clear> clear;
        // For the 100 x 50 picture, 0.08 and 0.84 mean a box from pixel (8, 4) that is 84 x 42 in
        // size, which misses the 5 x 5 corners. With pixel (30, 20) clear the box starts at column
        // 32 and row 16 and is 36 x 18. A clear block over the centre (50, 25) leaves an empty
        // box, and a clear last column leaves 99 of 100 columns.
        engine::Rect area;  // fractions, v down
    } cases[] = {
        {"solid", {}, {0, 0, 1, 1}},
        {"rounded corners", {{0, 0, 5, 5}, {95, 0, 5, 5}, {0, 45, 5, 5}, {95, 45, 5, 5}}, {0.08f, 0.08f, 0.84f, 0.84f}},
        {"one clear pixel off the middle", {{30, 20, 1, 1}}, {0.32f, 0.32f, 0.36f, 0.36f}},
        {"a clear middle", {{45, 20, 10, 10}}, {}},
        {"a clear last column", {{99, 0, 1, 50}}, {0, 0, 0.99f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The texture has the same name, path and size in each case, so a shared cache could
        // answer with the picture of an earlier one.
        PictureCache cache(renderer_, *text_);
        // Supplies the pixels directly; nothing is ever written at the texture's path. The
        // callback makes a new surface on each call and keeps no pointer to it.
        cache.setPixelSource([&](const engine::Texture&) {
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 100, 50, 32, SDL_PIXELFORMAT_RGBA32);
            SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 100, 50, 255));
            for (const Clear& r : c.clear) {
                const SDL_Rect rect{r.x, r.y, r.w, r.h};
                SDL_FillRect(s, &rect, SDL_MapRGBA(s->format, 200, 100, 50, 0));
            }
            return s;
        });
        engine::Texture t;
        t.name = "drawn.png";
        t.path = (dir_ / "drawn.png").string();
        t.size = {100, 50};
        t.placeholder = false;
        const Picture p = cache.get(t);
        ASSERT_TRUE(p.texture);
        EXPECT_NEAR(p.opaqueArea.minX(), c.area.minX(), 1e-5);
        EXPECT_NEAR(p.opaqueArea.minY(), c.area.minY(), 1e-5);
        EXPECT_NEAR(p.opaqueArea.size.width, c.area.size.width, 1e-5);
        EXPECT_NEAR(p.opaqueArea.size.height, c.area.size.height, 1e-5);
        // A picture may have a large opaque area and still not be opaque as a whole, as the clear
        // last column shows.
        EXPECT_EQ(p.opaque, c.clear.empty());
    }
}

TEST_F(PictureCacheTest, SamePictureSameTextureAndAChangedOneANewTexture) {
    engine::Texture t;
    t.name = "card.png";
    t.size = {50, 30};
    t.placeholderColor = {200, 0, 0};
    const Picture first = cache_->get(t);
    EXPECT_EQ(cache_->get(t).texture, first.texture);
    // A copy is another object with equal contents, so the match must go by what the texture
    // describes and not by its address.
    engine::Texture copy = t;
    EXPECT_EQ(cache_->get(copy).texture, first.texture);
    // The same object now meaning another picture must not get the old one.
    t.placeholderColor = {0, 0, 200};
    const Picture recoloured = cache_->get(t);
    EXPECT_NE(recoloured.texture, first.texture);
    t.size = {60, 30};
    EXPECT_NE(cache_->get(t).texture, recoloured.texture);
    // Going back to the first size and colour must find the first texture again: the variants in
    // between are stored beside it and do not replace it.
    t.size = {50, 30};
    t.placeholderColor = {200, 0, 0};
    EXPECT_EQ(cache_->get(t).texture, first.texture);
}

TEST(PlaceholderSurfaceTest, CardIsOpaqueUnderItsNameToo) {
    engine::sdl::FontLibrary fonts(engine_test::services().fileUtils());
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_TRUE(renderer);
    {
        // The inner block ends the text cache's life before the renderer it draws with is
        // destroyed.
        engine::sdl::TextCache text(renderer, fonts);
        SDL_Surface* card = engine::sdl::placeholderSurface({200, 80}, {250, 220, 230}, "niboshiButton.png", text);
        ASSERT_TRUE(card);
        ASSERT_EQ(card->format->format, SDL_PIXELFORMAT_ARGB8888);
        int notOpaque = 0, ink = 0;
        const Uint32 fill = SDL_MapRGBA(card->format, 250, 220, 230, 255);
        for (int y = 0; y < card->h; ++y)
            for (int x = 0; x < card->w; ++x) {
                // The pitch is in bytes and may include padding, so it is divided by 4 to step
                // through 32-bit pixels instead of using the width.
                const Uint32 p = static_cast<const Uint32*>(card->pixels)[y * card->pitch / 4 + x];
                // In ARGB8888 the top byte is alpha. The pixels of the name are counted as well,
                // since blended glyph edges must not leave the card see-through.
                notOpaque += (p >> 24) != 0xff;
                ink += (x > 10 && x < card->w - 10 && p != fill);
            }
        EXPECT_GT(ink, 50) << "the name is written on the card";
        EXPECT_EQ(notOpaque, 0);
        SDL_FreeSurface(card);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

#else
// Keeps the suite visible as skipped when the backend is left out.
TEST(PictureCacheTest, NeedsTheSdlBackend) { GTEST_SKIP() << "the SDL2 backend is not built"; }
#endif
