/*
 * Checks that the desktop preferences survive a save and a load, and that a file which can't be
 * used yields the defaults. Each test works on a file in its own scratch folder, while the fixture
 * gathers log messages so that a test can look for the warning.
 */
#include "app/desktop_prefs.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "tests/support/files.h"

#include "engine/log.h"

namespace {

class DesktopPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink holds a pointer to this fixture, so TearDown has to remove it before the object
        // goes.
        engine::setLogSink([this](engine::LogLevel, const std::string& m) { log_ += m + "\n"; });
    }
    void TearDown() override { engine::setLogSink(nullptr); }
    void write(const std::string& text) { std::ofstream(path()) << text; }
    std::string path() const { return desktopPrefsPath(dir_.str()); }
    testfiles::ScratchDir dir_{"desktop_prefs"};
    std::string log_;
};

}  // namespace

TEST_F(DesktopPrefsTest, SavedAndReadBack) {
    const DesktopPrefs p{720, 1280, true, true};
    ASSERT_TRUE(saveDesktopPrefs(path(), p));
    EXPECT_EQ(loadDesktopPrefs(path()), p);
    EXPECT_EQ(std::filesystem::path(path()).filename(), "desktop.json");
}

TEST_F(DesktopPrefsTest, WhatCannotBeTrustedGivesTheDefaults) {
    struct Case {
        const char* text;
        DesktopPrefs want;
    };
    // A bad side spoils the whole size: width 800 with height 20 loads as plain defaults. Unknown
    // keys do no harm, and a missing muted reads as false.
    const Case cases[] = {
        {"", {}},
        {"not json", {}},
        {"[1, 2]", {}},
        {R"({"width": 800})", {}},
        {R"({"width": 800, "height": 20})", {}},
        {R"({"width": 800, "height": 99999999999})", {}},
        {R"({"width": -800, "height": 600})", {}},
        {R"({"width": "800", "height": "600", "fullscreen": 1, "muted": "yes"})", {}},
        {R"({"width": 800, "height": 600, "fullscreen": true, "extra": {}})", {800, 600, true, false}},
    };
    for (const Case& c : cases) {
        write(c.text);
        EXPECT_EQ(loadDesktopPrefs(path()), c.want) << c.text;
    }
}

TEST_F(DesktopPrefsTest, ADamagedFileIsSetAsideNotLost) {
    write("{\"width\": 8");
    EXPECT_EQ(loadDesktopPrefs(path()), DesktopPrefs{});
    bool kept = false;
    for (const auto& e : std::filesystem::directory_iterator(dir_.path()))
        kept |= e.path().filename().string().find("desktop.json.corrupt") == 0;
    EXPECT_TRUE(kept);
    EXPECT_NE(log_.find("desktop preferences"), std::string::npos) << log_;
    // A folder that does not exist is no error either; it gives the defaults.
    EXPECT_EQ(loadDesktopPrefs(desktopPrefsPath((dir_ / "nothing-here").string())), DesktopPrefs{});
}
