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

// Anything but a file the game can lock, named "lock" in a folder it could
// write, would let a second game in: the game refuses to start, in one
// line, before it touches the save.
TEST(OneGamePerSave, ALockThatIsNoLockableFileRefusesTheStart) {
    struct Kind {
        const char* name;
        void (*putInPlace)(const fs::path& lock);
        void (*inChild)();
        const char* said;
    };
    const Kind kinds[] = {
        {"a folder", [](const fs::path& l) { fs::create_directories(l / "inside"); }, nullptr, "is a folder"},
        {"a link loop", [](const fs::path& l) { fs::create_symlink("lock", l); }, nullptr, "is a link"},
        {"a link to a file", [](const fs::path& l) { fs::create_symlink("settings.json", l); }, nullptr, "is a link"},
        {"a FIFO", [](const fs::path& l) { faults::makeFifo(l); }, nullptr, "is a FIFO"},
        {"another user's",
         [](const fs::path& l) {
             faults::spit(l, "");
             fs::permissions(l, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
         },
         faults::asLesserUser, "Permission denied"},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        if (k.inChild == faults::asLesserUser && ::geteuid() != 0) continue;  // our own file opens
        const fs::path root = faults::scratchDir("badlock");
        const fs::path data = root / "data";
        ASSERT_EQ(faults::runGame({data, 1700000000, "tap 320 222\nwait 3\npurchase 4\n", {}, {}}).status, 0);
        fs::remove(data / "lock");
        k.putInPlace(data / "lock");
        fs::permissions(data, fs::perms::all);  // a lesser user could write the folder
        const std::string settings = faults::slurp(data / "settings.json");
        const std::string wallet = faults::slurp(data / "wallet.json");

        const auto r = faults::runGame({data, 1700000500, "tap 320 222\nwait 3\nwallet 0\n", {}, k.inChild});
        EXPECT_EQ(r.status, 2) << r.log;
        EXPECT_NE(r.log.find((data / "lock").string()), std::string::npos) << r.log;
        EXPECT_NE(r.log.find(k.said), std::string::npos) << r.log;
        EXPECT_EQ(faults::countOf(r.log, "\n"), 1) << "one clear line: " << r.log;
        EXPECT_TRUE(r.dump.is_null()) << "the refused game ran";
        EXPECT_EQ(faults::slurp(data / "settings.json"), settings);
        EXPECT_EQ(faults::slurp(data / "wallet.json"), wallet);
        fs::remove_all(root);
    }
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
