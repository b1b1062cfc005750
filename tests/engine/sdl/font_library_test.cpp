/*
 * Checks how a font name from the game becomes an open face: the alias table comes first, then a
 * font file shipped in the asset root, then fontconfig's pick, and a text the chosen face cannot
 * show moves on to another face. The library tests start from reset services, build a FontLibrary
 * on their file utilities, and ask faceFor for the file and fontFor for the font that draws a
 * given text. Without MOFUTAMA_HAVE_SDL a single skipped test takes their place.
 */
#include <gtest/gtest.h>

#ifdef MOFUTAMA_HAVE_SDL
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "engine/file_utils.h"
#include "engine/sdl/font_library.h"
#include "engine/services.h"
#include "tests/engine/engine_fixture.h"

// The folder and the .ttf ending are dropped; a name that has neither passes unchanged, Japanese
// characters included.
TEST(FontLibraryTest, FamilyNamesComeFromWhatTheGameAsks) {
    EXPECT_EQ(engine::sdl::familyOf("fonts/Marker Felt.ttf"), "Marker Felt");
    EXPECT_EQ(engine::sdl::familyOf("Marker Felt.ttf"), "Marker Felt");
    EXPECT_EQ(engine::sdl::familyOf("Arial Rounded MT Bold"), "Arial Rounded MT Bold");
    EXPECT_EQ(engine::sdl::familyOf("ヒラギノ角ゴ ProN W3"), "ヒラギノ角ゴ ProN W3");
}

TEST(FontLibraryTest, EveryGameFontOpensAFaceWithJapaneseGlyphs) {
    engine_test::reset();
    engine::sdl::FontLibrary fonts(engine_test::services().fileUtils());
    for (const char* name : {"Arial Hebrew Light", "Marker Felt.ttf", "fonts/Marker Felt.ttf", "Arial Rounded MT Bold",
                             "ヒラギノ角ゴ ProN W3", "Arial"}) {
        const auto face = fonts.faceFor(name);
        EXPECT_FALSE(face.file.empty()) << name;
        TTF_Font* f = fonts.fontFor(name, 24, "猫缶プレゼント 100");
        ASSERT_TRUE(f) << name;
        // The text checked has hiragana and a full-width mark that the request did not, so the
        // face must hold more than the characters asked for.
        EXPECT_TRUE(engine::sdl::fontCovers(f, "ねこ缶プレゼント！ 100")) << name << " -> " << face.file;
    }
}

// A font file in the asset root's "fonts" folder, for the length of a test.
class ShippedFont {
public:
    // The process id keeps test processes that run at the same time out of each other's folder.
    // The services are reset before the asset root and search path are set, so that both land on
    // the services the test goes on to use.
    ShippedFont(const std::filesystem::path& from, const std::string& as)
        : root_(std::filesystem::temp_directory_path() / ("mofutama-fonts-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(root_ / "fonts");
        std::filesystem::copy_file(from, root_ / "fonts" / as, std::filesystem::copy_options::overwrite_existing);
        engine_test::reset();
        auto& d = engine_test::services();
        d.fileUtils().setAssetRoot(root_.string());
        d.fileUtils().addSearchPath("fonts");
    }
    // The reset comes first, so that the services no longer point into the folder when it is
    // removed.
    ~ShippedFont() {
        engine_test::reset();
        std::filesystem::remove_all(root_);
    }
    std::string path(const std::string& as) const { return (root_ / "fonts" / as).string(); }

private:
    std::filesystem::path root_;
};

// Tests that need this file skip, or leave out the check that uses it, where it is not installed.
const std::filesystem::path kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

TEST(FontLibraryTest, AShippedFontIsUsedAndJapaneseFallsBack) {
    // A Latin-only font stands in for a shipped font the table does not name.
    if (!std::filesystem::exists(kDejaVu)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    ShippedFont shipped(kDejaVu, "Shipped Face.ttf");
    // Declared after shipped and so destroyed before it, while the font file and the services are
    // still there.
    engine::sdl::FontLibrary fonts(engine_test::services().fileUtils());
    for (const char* name : {"fonts/Shipped Face.ttf", "Shipped Face.ttf"})
        EXPECT_EQ(fonts.faceFor(name).file, shipped.path("Shipped Face.ttf")) << name;
    // Name and size are the same in both requests; only the text decides which face answers.
    TTF_Font* digits = fonts.fontFor("Shipped Face.ttf", 24, "123");
    TTF_Font* kana = fonts.fontFor("Shipped Face.ttf", 24, "ねこ");
    ASSERT_TRUE(digits);
    ASSERT_TRUE(kana);
    EXPECT_NE(digits, kana) << "the shipped font has no kana: another face shows them";
    EXPECT_TRUE(engine::sdl::fontCovers(kana, "ねこ"));
}

// Every name the labels use, spelt as they spell it, is the table's face.
TEST(FontTableTest, EveryLabelFontIsTheRoundedFace) {
    engine_test::reset();
    const auto rounded = engine::sdl::installedFace("MotoyaLMaru");
    ASSERT_FALSE(rounded.file.empty()) << "MotoyaLMaru is not installed (scripts/bootstrap installs it)";
    for (const auto& row : engine::sdl::defaultFontTable()) EXPECT_STREQ(row.family, "MotoyaLMaru") << row.requested;
    engine::sdl::FontLibrary fonts(engine_test::services().fileUtils());
    for (const char* name : {"Arial Hebrew Light", "Arial Rounded MT Bold", "Arial", "ヒラギノ角ゴ ProN W3",
                             "fonts/Marker Felt.ttf", "Marker Felt.ttf", ""}) {
        EXPECT_EQ(fonts.faceFor(name), rounded) << '"' << name << '"';
        TTF_Font* f = fonts.fontFor(name, 24, "ニボシ保留上限UP! 0/100");
        ASSERT_TRUE(f) << name;
        EXPECT_TRUE(engine::sdl::fontCovers(f, "ニボシ保留上限UP! 0/100")) << name;
    }
    // A name the table does not hold still goes to fontconfig.
    if (std::filesystem::exists(kDejaVu)) {
        EXPECT_NE(fonts.faceFor("DejaVu Sans"), rounded);
    }
}

// The table wins over a shipped file of the same family; where the table's
// face is missing, the name takes the shipped file, else fontconfig's pick.
TEST(FontTableTest, AMissingFaceFallsBackToShippedThenFontconfig) {
    if (!std::filesystem::exists(kDejaVu)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    ShippedFont shipped(kDejaVu, "Marker Felt.ttf");
    const auto rounded = engine::sdl::installedFace("MotoyaLMaru");
    ASSERT_FALSE(rounded.file.empty());
    {
        engine::sdl::FontLibrary fonts(engine_test::services().fileUtils());
        EXPECT_EQ(fonts.faceFor("fonts/Marker Felt.ttf"), rounded);
    }
    // Both rows name a family that is not installed. Marker Felt has a shipped file to fall back
    // on and Arial has none, so the two names take different ways.
    constexpr engine::sdl::FontAlias missing[] = {{"Marker Felt", "No Such Family Mofu"},
                                                  {"Arial", "No Such Family Mofu"}};
    // Checks the premise of the test: an absent family gives an empty file, not a nearest match.
    EXPECT_TRUE(engine::sdl::installedFace("No Such Family Mofu").file.empty());
    engine::sdl::FontLibrary fonts(engine_test::services().fileUtils(), missing);
    EXPECT_EQ(fonts.faceFor("fonts/Marker Felt.ttf").file, shipped.path("Marker Felt.ttf"));
    const auto arial = fonts.faceFor("Arial");
    EXPECT_EQ(arial, engine::sdl::matchJapaneseFace("Arial"));
    ASSERT_FALSE(arial.file.empty());
    TTF_Font* f = fonts.fontFor("Arial", 24, "ねこ缶");
    ASSERT_TRUE(f);
    EXPECT_TRUE(engine::sdl::fontCovers(f, "ねこ缶"));
}

// Text the rounded face cannot show is drawn by a face that can.
TEST(FontTableTest, TextBeyondTheRoundedFaceFallsBack) {
    engine_test::reset();
    engine::sdl::FontLibrary fonts(engine_test::services().fileUtils());
    TTF_Font* rounded = fonts.fontFor("Arial", 24, "ねこ");
    ASSERT_TRUE(rounded);
    const std::string hangul = "고양이";
    // If the rounded face had these glyphs, there would be no fallback to see.
    if (engine::sdl::fontCovers(rounded, hangul)) GTEST_SKIP() << "the rounded face shows Hangul too";
    TTF_Font* other = fonts.fontFor("Arial", 24, hangul);
    ASSERT_TRUE(other);
    EXPECT_NE(other, rounded);
    EXPECT_TRUE(engine::sdl::fontCovers(other, hangul));
}

// Sizes share one open face; each request must still get its own size, and a
// text rendered at a size must look the same whatever was asked in between.
TEST(FontLibraryTest, OneFaceServesEverySizeExactly) {
    engine_test::reset();
    engine::sdl::FontLibrary fonts(engine_test::services().fileUtils());
    // The font is asked for anew at each call, because the sizes share one face. The caller owns
    // the surface and frees it. A failure yields null, since gtest's fatal ASSERT macros need a
    // function that returns void.
    auto render = [&](int px) {
        TTF_Font* f = fonts.fontFor("Arial", px, "ねこ 12");
        EXPECT_TRUE(f);
        return f ? TTF_RenderUTF8_Blended(f, "ねこ 12", SDL_Color{0, 0, 0, 255}) : nullptr;
    };
    SDL_Surface* first = render(20);
    ASSERT_TRUE(first);
    const int height20 = first->h;
    // 20 comes back last, after the face has served 8 and 40, to be compared with the first
    // picture.
    for (int px : {8, 40, 20}) {
        SCOPED_TRACE(px);
        SDL_Surface* s = render(px);
        ASSERT_TRUE(s);
        if (px == 8) {
            EXPECT_LT(s->h, height20);
        } else if (px == 40) {
            // Twice the size should be about twice the height; one and a half leaves room for
            // rounding.
            EXPECT_GT(s->h, height20 * 3 / 2);
        }
        if (px == 20) {
            // These must hold before the memcmp, which reads pitch * h bytes from both surfaces
            // and would run past the end of a smaller one.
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
