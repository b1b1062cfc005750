// Two games on one data folder would each overwrite what the other saved:
// the second is refused before it touches anything, and a game that died
// leaves no lock behind.
#include <csignal>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/faults/game_process.h"

namespace {

namespace fs = faults::fs;
using nlohmann::json;

TEST(OneGamePerSave, ASecondGameIsRefusedAndTheFirstSavesAsIfAlone) {
    const fs::path root = faults::scratchDir("lock");
    const fs::path data = root / "data";
    const fs::path meet = faults::makeFifo(root / "meet");
    const fs::path hold = faults::makeFifo(root / "hold");  // keeps the first game running meanwhile
    faults::GameProcess first({data,
                               1700000000,
                               "tap 320 222\nwait 3\npurchase 10\nstore nMaru 6\ndump " + meet.string() + "\ndump " +
                                   hold.string() + "\nwait 2\nback\n",
                               {},
                               {}});
    ASSERT_FALSE(faults::meetAt(meet, first).is_null());
    const std::string settings = faults::slurp(data / "settings.json");
    const std::string wallet = faults::slurp(data / "wallet.json");

    // A scripted run that would spend the cans and wipe the counter.
    const auto second = faults::runGame({data, 1700000500, "tap 320 222\nwait 3\nwallet 0\nstore nMaru 0\n", {}, {}});
    EXPECT_EQ(second.status, 2) << second.log;
    EXPECT_NE(second.log.find("the data folder " + data.string() + " is in use"), std::string::npos) << second.log;
    EXPECT_EQ(faults::countOf(second.log, "\n"), 1) << "one clear line: " << second.log;
    EXPECT_TRUE(second.dump.is_null()) << "the refused game ran";
    EXPECT_EQ(faults::slurp(data / "settings.json"), settings);
    EXPECT_EQ(faults::slurp(data / "wallet.json"), wallet);

    ASSERT_FALSE(faults::meetAt(hold, first).is_null());
    ASSERT_EQ(first.wait(), 0) << first.log();
    const json saved = json::parse(faults::slurp(data / "settings.json"));
    EXPECT_EQ(saved["nMaru"], 6);
    EXPECT_EQ(json::parse(faults::slurp(data / "wallet.json"))["nekokan_appc"], 40);
    fs::remove_all(root);
}

TEST(OneGamePerSave, AKilledGameLeavesNoLockBehind) {
    const fs::path root = faults::scratchDir("stale");
    const fs::path data = root / "data";
    const fs::path meet = faults::makeFifo(root / "meet");
    faults::GameProcess killed(
        {data, 1700000000, "tap 320 222\nwait 3\ndump " + meet.string() + "\nwait 100000\n", {}, {}});
    ASSERT_FALSE(faults::meetAt(meet, killed).is_null());
    killed.killHard();
    ASSERT_EQ(killed.wait(), 128 + SIGKILL);
    const auto next = faults::runGame({data, 1700000100, "tap 320 222\nwait 3\n", {}, {}});
    EXPECT_EQ(next.status, 0) << next.log;
    EXPECT_EQ(next.dump["scene"], "GameLayer");
    fs::remove_all(root);
}

}  // namespace
