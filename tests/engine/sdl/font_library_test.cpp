#include <gtest/gtest.h>

#ifdef MOFUTAMA_HAVE_SDL
#include <cstring>
#include <filesystem>

#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/sdl/font_library.h"

TEST(FontLibraryTest, FamilyNamesComeFromWhatTheGameAsks) {
    EXPECT_EQ(engine::sdl::familyOf("fonts/Marker Felt.ttf"), "Marker Felt");
    EXPECT_EQ(engine::sdl::familyOf("Marker Felt.ttf"), "Marker Felt");
    EXPECT_EQ(engine::sdl::familyOf("Arial Rounded MT Bold"), "Arial Rounded MT Bold");
    EXPECT_EQ(engine::sdl::familyOf("ヒラギノ角ゴ ProN W3"), "ヒラギノ角ゴ ProN W3");
}

TEST(FontLibraryTest, EveryGameFontOpensAFaceWithJapaneseGlyphs) {
    engine::director().reset();
    engine::sdl::FontLibrary fonts;
    for (const char* name : {"Arial Hebrew Light", "Marker Felt.ttf", "fonts/Marker Felt.ttf", "Arial Rounded MT Bold",
                             "ヒラギノ角ゴ ProN W3", "Arial"}) {
        const auto face = fonts.faceFor(name);
        EXPECT_FALSE(face.file.empty()) << name;
        TTF_Font* f = fonts.fontFor(name, 24, "猫缶プレゼント 100");
        ASSERT_TRUE(f) << name;
        EXPECT_TRUE(engine::sdl::fontCovers(f, "ねこ缶プレゼント！ 100")) << name << " -> " << face.file;
    }
}

TEST(FontLibraryTest, AShippedFontIsUsedAndJapaneseFallsBack) {
    // A Latin-only font stands in for a shipped "Marker Felt.ttf".
    const auto latin = engine::sdl::matchJapaneseFace("");
    const std::filesystem::path dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!std::filesystem::exists(dejavu)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    const auto root = std::filesystem::temp_directory_path() / ("mofutama-fonts-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "fonts");
    std::filesystem::copy_file(dejavu, root / "fonts" / "Marker Felt.ttf",
                               std::filesystem::copy_options::overwrite_existing);
    auto& d = engine::director();
    d.reset();
    d.fileUtils().setAssetRoot(root.string());
    d.fileUtils().addSearchPath("fonts");
    {
        engine::sdl::FontLibrary fonts;
        for (const char* name : {"fonts/Marker Felt.ttf", "Marker Felt.ttf"})
            EXPECT_EQ(fonts.faceFor(name).file, (root / "fonts" / "Marker Felt.ttf").string()) << name;
        TTF_Font* digits = fonts.fontFor("Marker Felt.ttf", 24, "123");
        TTF_Font* kana = fonts.fontFor("Marker Felt.ttf", 24, "ねこ");
        ASSERT_TRUE(digits);
        ASSERT_TRUE(kana);
        EXPECT_NE(digits, kana) << "the shipped font has no kana: another face shows them";
        EXPECT_TRUE(engine::sdl::fontCovers(kana, "ねこ"));
        EXPECT_NE(latin.file, "");
    }
    d.reset();
    std::filesystem::remove_all(root);
}

// Sizes share one open face; each request must still get its own size, and a
// text rendered at a size must look the same whatever was asked in between.
TEST(FontLibraryTest, OneFaceServesEverySizeExactly) {
    engine::director().reset();
    engine::sdl::FontLibrary fonts;
    auto render = [&](int px) {
        TTF_Font* f = fonts.fontFor("Arial", px, "ねこ 12");
        EXPECT_TRUE(f);
        return f ? TTF_RenderUTF8_Blended(f, "ねこ 12", SDL_Color{0, 0, 0, 255}) : nullptr;
    };
    SDL_Surface* first = render(20);
    ASSERT_TRUE(first);
    const int height20 = first->h;
    for (int px : {8, 40, 20}) {
        SCOPED_TRACE(px);
        SDL_Surface* s = render(px);
        ASSERT_TRUE(s);
        if (px == 8) {
            EXPECT_LT(s->h, height20);
        } else if (px == 40) {
            EXPECT_GT(s->h, height20 * 3 / 2);
        }
        if (px == 20) {
            ASSERT_EQ(s->w, first->w);
            ASSERT_EQ(s->h, first->h);
            ASSERT_EQ(s->pitch, first->pitch);
            EXPECT_EQ(std::memcmp(s->pixels, first->pixels, static_cast<std::size_t>(s->pitch * s->h)), 0);
        }
        SDL_FreeSurface(s);
    }
    SDL_FreeSurface(first);
}

#else
TEST(FontLibraryTest, NeedsTheSdlBackend) { GTEST_SKIP() << "the SDL2 backend is not built"; }
#endif
