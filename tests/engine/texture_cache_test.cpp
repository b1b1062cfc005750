// Pictures are laid out at their nominal size whatever the file's pixels,
// and are found in the built asset folder before the sources.
#include "engine/texture_cache.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/file_utils.h"
#include "engine/log.h"

namespace fs = std::filesystem;

namespace {

// Only the header: the cache reads sizes without decoding.
void writePngHeader(const fs::path& p, unsigned w, unsigned h) {
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    const unsigned char sig[16] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    out.write(reinterpret_cast<const char*>(sig), sizeof sig);
    for (unsigned v : {w, h}) {
        const unsigned char be[4] = {static_cast<unsigned char>(v >> 24), static_cast<unsigned char>(v >> 16),
                                     static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
        out.write(reinterpret_cast<const char*>(be), 4);
    }
}

class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("mofutama-texcache-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "built");
        fs::create_directories(dir / "source");
        std::ofstream(dir / "built" / "manifest.json")
            << R"({"images": {"big.png": {"w": 320, "h": 568, "color": "#102030"},
                              "missing.png": {"w": 60, "h": 60},
                              "shared.png": {"w": 10, "h": 10}}})";
        files.setAssetRoot((dir / "built").string());
        files.addFallbackRoot((dir / "source").string());
        ASSERT_TRUE(cache.loadManifest((dir / "built" / "manifest.json").string()));
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
    engine::FileUtils files;
    engine::TextureCache cache{files};
};

TEST_F(TextureCacheTest, ARetinaFileKeepsTheManifestsSize) {
    writePngHeader(dir / "built" / "big.png", 640, 1136);
    auto t = cache.addImage("big.png");
    ASSERT_TRUE(t);
    EXPECT_FALSE(t->placeholder);
    EXPECT_EQ(t->size, (engine::Size{320, 568}));
    EXPECT_EQ(t->pixelSize, (engine::Size{640, 1136}));
}

TEST_F(TextureCacheTest, AnUnlistedFileTakesItsOwnSize) {
    writePngHeader(dir / "built" / "cat" / "body.png", 90, 70);
    auto t = cache.addImage("cat/body.png");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->size, (engine::Size{90, 70}));
}

TEST_F(TextureCacheTest, TheBuiltFolderWinsOverTheSourcesAndTheSourcesStillCount) {
    writePngHeader(dir / "built" / "shared.png", 20, 20);
    writePngHeader(dir / "source" / "shared.png", 40, 40);
    writePngHeader(dir / "source" / "only-source.png", 8, 8);
    EXPECT_EQ(files.fullPathFor("shared.png"), (dir / "built" / "shared.png").string());
    EXPECT_EQ(files.fullPathFor("only-source.png"), (dir / "source" / "only-source.png").string());
    files.addSearchPath("story");
    writePngHeader(dir / "source" / "story" / "deep.png", 8, 8);
    EXPECT_EQ(files.fullPathFor("deep.png"), (dir / "source" / "story" / "deep.png").string());
}

TEST_F(TextureCacheTest, CountsThePlaceholdersItHandedOut) {
    writePngHeader(dir / "built" / "big.png", 640, 1136);
    ASSERT_TRUE(cache.addImage("big.png"));
    auto missing = cache.addImage("missing.png");
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing->placeholder);
    EXPECT_EQ(missing->pixelSize, (engine::Size{60, 60}));
    EXPECT_EQ(cache.addImage("nowhere.png"), nullptr);  // neither file nor entry: nothing to draw
    EXPECT_EQ(cache.placeholderNames(), std::vector<std::string>{"missing.png"});
}

// A file's pixels are decoded whole: one far beyond what its box needs (a
// small PNG can claim 16384x16384) is drawn as the placeholder, with a
// warning, before anything is decoded. The bound is sixteen times the box
// at 2x, and 4096x4096 at most.
TEST_F(TextureCacheTest, AFileWithFarMorePixelsThanItsBoxIsAPlaceholder) {
    std::vector<std::string> warnings;
    engine::setLogSink([&](engine::LogLevel level, const std::string& line) {
        if (level == engine::LogLevel::Warning) warnings.push_back(line);
    });
    struct Case {
        const char* name;
        engine::Size nominal;  // zero: not in the manifest
        unsigned w, h;
        bool drawn;
    };
    // 10x10 at 2x is 400 pixels; sixteen times that is 6400 (80x80).
    const Case cases[] = {
        {"at the bound", {10, 10}, 80, 80, true},
        {"one row over", {10, 10}, 80, 81, false},
        {"a retina background", {320, 568}, 640, 1136, true},
        {"the header's largest", {320, 568}, 16384, 16384, false},
        {"unlisted at 4096x4096", {}, 4096, 4096, true},
        {"unlisted one row over", {}, 4096, 4097, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = std::string(c.name) + ".png";
        writePngHeader(dir / "built" / file, c.w, c.h);
        warnings.clear();
        const auto t = c.nominal.width > 0 ? cache.addPicture(file, c.nominal) : cache.addImage(file);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->placeholder, !c.drawn);
        EXPECT_EQ(t->path.empty(), !c.drawn);
        EXPECT_EQ(t->size, c.nominal.width > 0 ? c.nominal : engine::Size(c.w, c.h));
        EXPECT_EQ(warnings.size(), c.drawn ? 0u : 1u);
        if (!c.drawn && !warnings.empty()) {
            EXPECT_NE(warnings.front().find("drawing a placeholder"), std::string::npos) << warnings.front();
        }
    }
    // A listed picture is bounded by its manifest box: big.png is 320x568.
    writePngHeader(dir / "built" / "big.png", 2560, 4544);
    const auto listed = cache.addImage("big.png");
    ASSERT_TRUE(listed);
    EXPECT_FALSE(listed->placeholder) << "four times the 2x size each way is sixteen times its pixels";
    engine::setLogSink(nullptr);
    EXPECT_EQ(engine::maxPicturePixels({10, 10}), 6400.0);
    EXPECT_EQ(engine::maxPicturePixels({2000, 2000}), 4096.0 * 4096.0);
}

}  // namespace
