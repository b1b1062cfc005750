// The rig's own folder: a new empty one each time, gone with its object
// unless kept (a broken autoplay run keeps its save to look into).
#include "app/launched_game.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/files.h"

#include "room/game_layer.h"

namespace fs = std::filesystem;

TEST(TempFolder, EachIsNewAndEmptyAndGoesWithItsObjectUnlessKept) {
    std::string first, second, kept;
    {
        const TempFolder a("mofutama_rig_test_"), b("mofutama_rig_test_");
        first = a.path();
        second = b.path();
        ASSERT_FALSE(first.empty());
        EXPECT_NE(first, second);
        EXPECT_TRUE(fs::is_directory(first) && fs::is_empty(first));
        fs::create_directories(fs::path(first) / "nested");
        testfiles::spit(fs::path(first) / "nested" / "settings.json", "{}");
        TempFolder c("mofutama_rig_test_");
        kept = c.path();
        c.keep();
    }
    EXPECT_FALSE(fs::exists(first));
    EXPECT_FALSE(fs::exists(second));
    EXPECT_TRUE(fs::is_directory(kept));
    testfiles::ScratchDir::removeAll(kept);
}

TEST(LaunchedGame, StartsOnTheTitleAndEntersTheRoomItThenFinds) {
    const testfiles::ScratchDir dir("rig");
    LaunchedGame game(rigOptions(dir.str(), Pictures::Sources));
    EXPECT_EQ(runningRoom(), nullptr) << "the title runs first";
    ASSERT_NE(runningScreen(), nullptr);
    GameLayer& room = game.enterRoom();
    EXPECT_EQ(runningRoom(), &room);
}
