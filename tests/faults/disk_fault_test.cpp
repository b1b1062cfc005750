// The disk fails under the running game: a full disk, a data folder it may
// not write, a folder where the last good copy should go. The old files must
// stay as they were, the game must go on from memory with one clear error,
// and the first save after the fault is lifted must write everything.
#include <grp.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/faults/game_process.h"

namespace {

namespace fs = faults::fs;
using nlohmann::json;

struct Fault {
    const char* name;
    // Test side, before the launch.
    void (*apply)(const fs::path& data);
    // Child side, before exec.
    void (*inChild)();
    // Test side, while the game waits at a meeting point.
    void (*lift)(const fs::path& data, pid_t game);
    const char* reason;  // what the error line must name
};

void nothing(const fs::path&) {}
void nothingInChild() {}

// The file size limit binds root too; the signal would kill the game.
void fullDiskInChild() {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit r{};
    ::getrlimit(RLIMIT_FSIZE, &r);
    r.rlim_cur = 16;
    ::setrlimit(RLIMIT_FSIZE, &r);
}
void liftFullDisk(const fs::path&, pid_t game) {
    rlimit r{};
    ::prlimit(game, RLIMIT_FSIZE, nullptr, &r);
    r.rlim_cur = r.rlim_max;
    ::prlimit(game, RLIMIT_FSIZE, &r, nullptr);
}

// Root ignores permissions, so as root the game runs as nobody in a folder
// that root owns.
void readOnly(const fs::path& data) {
    fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
}
void lesserUserInChild() { faults::asLesserUser(); }
void liftReadOnly(const fs::path& data, pid_t) { fs::permissions(data, fs::perms::all); }

// Each flush keeps the last good copy as ".bak"; a folder there stops it.
void directoriesInTheWay(const fs::path& data) {
    for (const char* name : {"settings.json.bak", "wallet.json.bak"}) {
        fs::remove(data / name);
        fs::create_directories(data / name / "keep");
    }
}
void liftDirectories(const fs::path& data, pid_t) {
    for (const char* name : {"settings.json.bak", "wallet.json.bak"}) fs::remove_all(data / name);
}

constexpr Fault kFaults[] = {
    {"full disk", nothing, fullDiskInChild, liftFullDisk, "File too large"},
    {"read-only folder", readOnly, lesserUserInChild, liftReadOnly, "Permission denied"},
    {"folder in the way", directoriesInTheWay, nothingInChild, liftDirectories, ".bak"},
};

TEST(DiskFaults, OldFilesKeptGameGoesOnOneErrorThenTheNextSaveWritesAll) {
    for (const Fault& f : kFaults) {
        SCOPED_TRACE(f.name);
        const fs::path root = faults::scratchDir(f.name);
        const fs::path data = root / "data";

        // A player's first session, saved normally.
        const auto first = faults::runGame({data, 1700000000, "tap 320 222\nwait 3\nback\n", {}, {}});
        ASSERT_EQ(first.status, 0) << first.log;
        const std::string settingsBefore = faults::slurp(data / "settings.json");
        const std::string walletBefore = faults::slurp(data / "wallet.json");
        ASSERT_FALSE(settingsBefore.empty());
        ASSERT_EQ(first.dump["wallet"]["nekokan_appc"], 30);
        const int stockBefore = first.dump["store"]["NIBOSHI"];

        const fs::path faulty = faults::makeFifo(root / "while-faulty");
        const fs::path lifted = faults::makeFifo(root / "lifted");
        const fs::path saved = faults::makeFifo(root / "saved");
        const std::string script =
            "tap 320 222\nwait 3\n"
            "store nMaru 7\nwallet 44\naway 600\ntap 320 400\nwait 2\n"
            "dump " +
            faulty.string() +
            "\n"
            "dump " +
            lifted.string() +
            "\n"
            "away 40\n"
            "dump " +
            saved.string() +
            "\n"
            "wallet 45\nwait 1\nback\n";
        f.apply(data);
        faults::GameProcess game({data, 1700001000, script, {"--verbose"}, f.inChild});
        ASSERT_TRUE(game.started());

        const json during = faults::meetAt(faulty, game);
        ASSERT_FALSE(during.is_null()) << "the game never got to play under the fault";
        EXPECT_EQ(during["scene"], "GameLayer");
        EXPECT_EQ(during["store"]["nMaru"], 7) << "the game lost its values in memory";
        EXPECT_EQ(during["wallet"]["nekokan_appc"], 44);
        EXPECT_EQ(faults::slurp(data / "settings.json"), settingsBefore) << "the old settings were touched";
        EXPECT_EQ(faults::slurp(data / "wallet.json"), walletBefore) << "the old wallet was touched";
        EXPECT_EQ(during["save"]["failed"], true);
        EXPECT_EQ(during["save"]["notice"], true) << "the player is not told that nothing is saved";
        EXPECT_NE(during["save"]["reason"].get<std::string>().find(f.reason), std::string::npos) << during["save"];

        f.lift(data, game.pid());
        ASSERT_FALSE(faults::meetAt(lifted, game).is_null());
        const json afterFlush = faults::meetAt(saved, game);
        ASSERT_FALSE(afterFlush.is_null());
        EXPECT_EQ(afterFlush["save"], json::parse(R"({"failed": false, "reason": "", "notice": false})"))
            << "the notice stays after a save succeeded";
        // The flush of the next time away wrote what the failed ones could not.
        const json onDisk = json::parse(faults::slurp(data / "settings.json"), nullptr, false);
        EXPECT_EQ(onDisk.value("nMaru", -1), 7);
        EXPECT_EQ(onDisk.value("NIBOSHI", -1), afterFlush["store"]["NIBOSHI"]);
        EXPECT_GT(onDisk.value("saveTime", 0LL), 1700001000LL);

        ASSERT_EQ(game.wait(), 0) << game.log();
        const std::string& log = game.log();
        EXPECT_FALSE(faults::hasSanitizerReport(log)) << log;
        EXPECT_EQ(faults::countOf(log, "settings: cannot save"), 1) << log;
        EXPECT_NE(log.find(f.reason), std::string::npos) << log;
        EXPECT_EQ(faults::countOf(log, "values kept in memory, will retry"), 1) << log;
        EXPECT_EQ(faults::countOf(log, "settings: saved"), 1) << log;
        EXPECT_EQ(faults::countOf(log, "wallet: cannot save"), 1) << log;

        const json wallet = json::parse(faults::slurp(data / "wallet.json"), nullptr, false);
        EXPECT_EQ(wallet.value("nekokan_appc", -1), 45) << "the wallet was not saved once it could be";
        EXPECT_LE(stockBefore, onDisk.value("NIBOSHI", -1));

        fs::permissions(data, fs::perms::all);
        fs::remove_all(root);
    }
}

}  // namespace
