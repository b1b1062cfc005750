// A front end whose saves live in memory until copied out (the browser) says
// when the copy fails; the game's cannot-save notice shows it like a failed
// save of its own files.
#include "app/game_runtime.h"

#include <filesystem>

#include <gtest/gtest.h>

TEST(GameRuntimeTest, AStorageThatRefusesTheCopyShowsTheNoticeUntilACopyLands) {
    RuntimeOptions options;
    options.dataDir = ::testing::TempDir() + "/game_runtime_storage";
    std::filesystem::remove_all(options.dataDir);
    options.assetsDir = std::string(MOFUTAMA_SOURCE_DIR) + "/assets";
    options.now = 1700000000;
    GameRuntime runtime(options);
    runtime.launch();
    runtime.frame();
    EXPECT_FALSE(runtime.saveStatus().failed);
    EXPECT_FALSE(runtime.saveNoticeShown());

    runtime.setStorageStatus({true, "QuotaExceededError"});
    runtime.frame();
    EXPECT_TRUE(runtime.saveStatus().failed);
    EXPECT_EQ(runtime.saveStatus().reason, "QuotaExceededError");
    EXPECT_TRUE(runtime.saveNoticeShown());

    runtime.setStorageStatus({});
    runtime.frame();
    EXPECT_FALSE(runtime.saveNoticeShown());
    std::filesystem::remove_all(options.dataDir);
}
