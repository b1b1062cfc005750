// A front end whose saves live in memory until copied out (the browser) says
// when the copy fails; the game's cannot-save notice shows it like a failed
// save of its own files.
#include "app/game_runtime.h"

#include <gtest/gtest.h>

#include "tests/support/files.h"

#include "app/launched_game.h"

TEST(GameRuntimeTest, AStorageThatRefusesTheCopyShowsTheNoticeUntilACopyLands) {
    const testfiles::ScratchDir dir("storage");
    LaunchedGame game(rigOptions(dir.str(), Pictures::Sources));
    GameRuntime& runtime = game.runtime();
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
}
