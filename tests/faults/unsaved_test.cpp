// Saves that cannot be made: a file the game cannot read is never written
// over nor made the last good copy, a folder that cannot be written is said
// on screen, in the state and in the exit status, and what waits in memory
// is saved as soon as it can be, at exit too.
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/faults/game_process.h"

namespace {

namespace fs = faults::fs;
using nlohmann::json;

constexpr int kNotSaved = 3;
const char* kPlay = "tap 320 222\nwait 3\ntap 320 400\npurchase 1\nwait 2\n";

std::string lastLine(const std::string& log) {
    std::string t = log;
    while (!t.empty() && t.back() == '\n') t.pop_back();
    const auto nl = t.rfind('\n');
    return nl == std::string::npos ? t : t.substr(nl + 1);
}

// Runs a launch to its end; the state comes through a pipe, which a game
// that may write nothing else can still write.
faults::Finished runPiped(faults::Launch launch, const fs::path& root) {
    const fs::path dump = faults::makeFifo(root / "state");
    launch.extraArgs.push_back("--dump");
    launch.extraArgs.push_back(dump.string());
    faults::GameProcess game(launch);
    json state = faults::meetAt(dump, game);
    const int status = game.wait();
    fs::remove(dump);
    return {status, game.log(), state};
}

// Two sessions, so that each file has a last good copy beside it.
void playTwoSessions(const fs::path& data) {
    auto r = faults::runGame({data, 1700000000, "tap 320 222\nwait 3\nstore nMaru 3\npurchase 5\nback\n", {}, {}});
    ASSERT_EQ(r.status, 0) << r.log;
    r = faults::runGame({data, 1700001000, "tap 320 222\nwait 3\nstore nMaru 4\npurchase 2\nback\n", {}, {}});
    ASSERT_EQ(r.status, 0) << r.log;
}

struct Unreadable {
    const char* name;
    const char* file;
    bool folder;  // a folder in its place, else mode 000
};

constexpr Unreadable kUnreadable[] = {
    {"settings mode 000", "settings.json", false},
    {"wallet mode 000", "wallet.json", false},
    {"settings a folder", "settings.json", true},
    {"wallet a folder", "wallet.json", true},
};

TEST(Unsaved, AFileThatCannotBeReadIsKeptWithItsLastGoodCopyAcrossTwoLaunches) {
    for (const Unreadable& u : kUnreadable) {
        SCOPED_TRACE(u.name);
        const fs::path root = faults::scratchDir(u.name);
        const fs::path data = root / "data";
        playTwoSessions(data);
        const fs::path file = data / u.file, bak = data / (std::string(u.file) + ".bak");
        const std::string bakBefore = faults::slurp(bak);
        const json lastGood = json::parse(bakBefore);
        std::string before;
        if (u.folder) {
            fs::remove(file);
            fs::create_directories(file / "inside");
        } else {
            before = faults::slurp(file);
            fs::permissions(file, fs::perms::none);
        }
        // The lesser user may write the folder, only not read the file.
        fs::permissions(data, fs::perms::all);
        for (const auto& e : fs::directory_iterator(data))
            if (e.path() != file) fs::permissions(e.path(), fs::perms::all);

        for (int launch = 0; launch < 2; ++launch) {
            SCOPED_TRACE("launch " + std::to_string(launch + 1));
            const auto r = runPiped({data, 1700002000 + 1000 * launch, kPlay, {}, faults::asLesserUser}, root);
            EXPECT_EQ(r.status, kNotSaved) << r.log;
            EXPECT_FALSE(faults::hasSanitizerReport(r.log)) << r.log;
            EXPECT_NE(r.log.find(file.string() + " exists but cannot be read"), std::string::npos) << r.log;
            EXPECT_EQ(lastLine(r.log).rfind("mofutama: progress was not saved: ", 0), 0u) << r.log;
            ASSERT_TRUE(r.dump.is_object());
            EXPECT_EQ(r.dump["save"]["failed"], true);
            EXPECT_EQ(r.dump["save"]["notice"], true);
            // Played on from the last good copy, not from nothing.
            EXPECT_EQ(r.dump["store"]["firstBoot"], 1);
            if (std::string(u.file) == "settings.json") {
                EXPECT_EQ(r.dump["store"]["nMaru"], lastGood["nMaru"]);
            } else {
                EXPECT_EQ(r.dump["wallet"]["nekokan_appc"], lastGood["nekokan_appc"].get<int>() + 1);
            }
        }
        EXPECT_EQ(faults::slurp(bak), bakBefore) << "the last good copy was replaced";
        if (u.folder) {
            EXPECT_TRUE(fs::is_directory(file / "inside"));
        } else {
            EXPECT_EQ(fs::status(file).permissions(), fs::perms::none);
            fs::permissions(file, fs::perms::owner_read);
            EXPECT_EQ(faults::slurp(file), before) << "the unreadable file was written over";
        }
        EXPECT_TRUE(faults::setAsideFiles(data).empty()) << "an unreadable file is not a damaged one";
        fs::permissions(file, fs::perms::all);
        fs::remove_all(root);
    }
}

void nothingInChild() {}

// A wallet that cannot be read is said from the start, as the settings
// are, even when no count changes: the notice, the state and exit 3. The
// game plays on from the wallet's last good copy.
TEST(Unsaved, AWalletThatCannotBeReadIsSaidFromTheStart) {
    struct Kind {
        const char* name;
        void (*putInPlace)(const fs::path& wallet);
        void (*inChild)();
        // The last good copy lives beside the file a link leads to: none
        // beside a device.
        bool lastGoodCopyBeside;
    };
    const Kind kinds[] = {
        {"a folder", [](const fs::path& w) { fs::create_directories(w / "inside"); }, nothingInChild, true},
        {"a FIFO", [](const fs::path& w) { faults::makeFifo(w); }, nothingInChild, true},
        {"a link to a device", [](const fs::path& w) { fs::create_symlink("/dev/null", w); }, nothingInChild, false},
        {"a link loop", [](const fs::path& w) { fs::create_symlink(w.filename(), w); }, nothingInChild, true},
        {"another user's",
         [](const fs::path& w) {
             faults::spit(w, "{\"nekokan_appc\": 99}");
             fs::permissions(w, fs::perms::none);
         },
         faults::asLesserUser, true},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        const fs::path root = faults::scratchDir("wallet");
        const fs::path data = root / "data";
        playTwoSessions(data);
        const fs::path wallet = data / "wallet.json";
        const json lastGood = json::parse(faults::slurp(data / "wallet.json.bak"));
        fs::remove(wallet);
        k.putInPlace(wallet);
        fs::permissions(data, fs::perms::all);
        for (const auto& e : fs::directory_iterator(data))
            if (e.path() != wallet) fs::permissions(e.path(), fs::perms::all, fs::perm_options::replace);

        // No can changes hands in this session.
        const auto r = runPiped({data, 1700002000, "tap 320 222\nwait 3\nback\n", {}, k.inChild}, root);
        EXPECT_EQ(r.status, kNotSaved) << r.log;
        EXPECT_FALSE(faults::hasSanitizerReport(r.log)) << r.log;
        EXPECT_EQ(lastLine(r.log).rfind("mofutama: progress was not saved: ", 0), 0u) << r.log;
        ASSERT_TRUE(r.dump.is_object()) << r.log;
        EXPECT_EQ(r.dump["save"]["failed"], true);
        EXPECT_EQ(r.dump["save"]["notice"], true);
        EXPECT_EQ(r.dump["wallet"]["nekokan_appc"], k.lastGoodCopyBeside ? lastGood["nekokan_appc"] : json(0));
        EXPECT_TRUE(faults::setAsideFiles(data).empty()) << "an unreadable wallet is not a damaged one";
        std::error_code ec;
        fs::permissions(wallet, fs::perms::all, fs::perm_options::replace | fs::perm_options::nofollow, ec);
        fs::remove_all(root);
    }
}

struct Unwritable {
    const char* name;
    fs::path (*prepare)(const fs::path& root);  // returns the data folder
    void (*inChild)();
};

using faults::fullDiskInChild;

void giveRoom(pid_t game) {
    rlimit r{};
    ::prlimit(game, RLIMIT_FSIZE, nullptr, &r);
    r.rlim_cur = r.rlim_max;
    ::prlimit(game, RLIMIT_FSIZE, &r, nullptr);
}

constexpr Unwritable kUnwritable[] = {
    {"a file in its place",
     [](const fs::path& root) {
         faults::spit(root / "data", "not a folder");
         return root / "data";
     },
     nothingInChild},
    {"read-only",
     [](const fs::path& root) {
         fs::create_directories(root / "data");
         fs::permissions(root / "data", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                            fs::perms::others_exec);
         return root / "data";
     },
     faults::asLesserUser},
    {"a link loop",
     [](const fs::path& root) {
         fs::create_directories(root / "data");
         for (const char* f : {"settings.json", "wallet.json"}) fs::create_symlink(f, root / "data" / f);
         return root / "data";
     },
     nothingInChild},
    {"a name too long", [](const fs::path& root) { return root / std::string(300, 'n'); }, nothingInChild},
    {"a full disk", [](const fs::path& root) { return root / "data"; }, fullDiskInChild},
};

TEST(Unsaved, AFolderThatCannotBeWrittenIsShownInTheStateAndTheExitStatus) {
    for (const Unwritable& u : kUnwritable) {
        SCOPED_TRACE(u.name);
        const fs::path root = faults::scratchDir("unwritable");
        const fs::path data = u.prepare(root);
        const auto r = runPiped({data, 1700000000, kPlay, {}, u.inChild}, root);
        EXPECT_EQ(r.status, kNotSaved) << r.log;
        EXPECT_FALSE(faults::hasSanitizerReport(r.log)) << r.log;
        EXPECT_EQ(lastLine(r.log).rfind("mofutama: progress was not saved: ", 0), 0u) << r.log;
        const json& state = r.dump;
        ASSERT_TRUE(state.is_object()) << r.log;
        EXPECT_EQ(state["scene"], "GameLayer") << "the game did not play on";
        EXPECT_EQ(state["save"]["failed"], true);
        EXPECT_EQ(state["save"]["notice"], true);
        EXPECT_FALSE(state["save"]["reason"].get<std::string>().empty());
        std::error_code ec;
        fs::permissions(data, fs::perms::all, ec);
        fs::remove_all(root);
    }
}

// Cans bought while the disk was full are saved as soon as it has room: within
// a few frames while playing, or at exit, with no host call in between to
// retry on.
TEST(Unsaved, AWalletRefusedByAFullDiskIsSavedOnceThereIsRoom) {
    for (const bool playOn : {true, false}) {
        SCOPED_TRACE(playOn ? "playing on" : "quitting at once");
        const fs::path root = faults::scratchDir(playOn ? "frames" : "exit");
        const fs::path data = root / "data";
        ASSERT_EQ(faults::runGame({data, 1700000000, "tap 320 222\nwait 3\nback\n", {}, {}}).status, 0);
        const fs::path full = faults::makeFifo(root / "full"), lifted = faults::makeFifo(root / "lifted");
        const fs::path played = faults::makeFifo(root / "played");
        const std::string script = "wallet 44\ndump " + full.string() + "\ndump " + lifted.string() + "\n" +
                                   (playOn ? "wait 1\ndump " + played.string() + "\n" : "") + "back\n";
        faults::GameProcess game({data, 1700001000, script, {}, fullDiskInChild});
        const json during = faults::meetAt(full, game);
        ASSERT_FALSE(during.is_null());
        EXPECT_EQ(during["save"]["failed"], true);
        EXPECT_EQ(json::parse(faults::slurp(data / "wallet.json"))["nekokan_appc"], 30);
        giveRoom(game.pid());
        ASSERT_FALSE(faults::meetAt(lifted, game).is_null());
        if (playOn) {
            const json after = faults::meetAt(played, game);
            ASSERT_FALSE(after.is_null());
            EXPECT_EQ(after["save"]["failed"], false);
            EXPECT_EQ(json::parse(faults::slurp(data / "wallet.json"))["nekokan_appc"], 44)
                << "the wallet waited for a host call";
        }
        EXPECT_EQ(game.wait(), 0) << game.log();
        EXPECT_EQ(json::parse(faults::slurp(data / "wallet.json"))["nekokan_appc"], 44);
        fs::remove_all(root);
    }
}

}  // namespace
