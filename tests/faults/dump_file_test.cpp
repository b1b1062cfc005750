// The state dump at the end of a headless run: never into the data folder,
// where it would replace a save; written whole or not at all; and a dump
// that fails never hides a save that failed.
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/faults/game_process.h"

namespace {

namespace fs = faults::fs;
using nlohmann::json;

constexpr int kNotSaved = 3;
const char* kPlay = "tap 320 222\nwait 3\npurchase 2\nback\n";

struct Ended {
    int status;
    std::string log;
};

Ended run(const fs::path& data, const fs::path& dump, void (*inChild)() = nullptr) {
    faults::Launch launch{data, 1700001000, kPlay, {"--dump", dump.string()}, {}};
    if (inChild) launch.inChild = inChild;
    faults::GameProcess game(launch);
    const int status = game.wait();
    return {status, game.log()};
}

TEST(DumpFile, APathInsideTheDataFolderIsRefusedBeforeTheSaveIsTouched) {
    const fs::path root = faults::scratchDir("inside");
    const fs::path data = root / "data";
    ASSERT_EQ(faults::runGame({data, 1700000000, "tap 320 222\nwait 3\nback\n", {}, {}}).status, 0);
    fs::create_directory_symlink("data", root / "alias");
    fs::create_symlink("data/settings.json", root / "to-settings");
    const std::string settings = faults::slurp(data / "settings.json");
    const std::string wallet = faults::slurp(data / "wallet.json");

    const fs::path paths[] = {
        data / "settings.json", data / "wallet.json",        data / "new.json",      data / "deeper" / "x.json",
        data,                   root / "data/../data/lock",  root / "alias/wallet.json", root / "to-settings",
    };
    for (const fs::path& dump : paths) {
        SCOPED_TRACE(dump.string());
        const Ended r = run(data, dump);
        EXPECT_EQ(r.status, 2) << r.log;
        EXPECT_NE(r.log.find("is inside the data folder"), std::string::npos) << r.log;
        EXPECT_EQ(faults::countOf(r.log, "\n"), 1) << r.log;
        EXPECT_EQ(faults::slurp(data / "settings.json"), settings);
        EXPECT_EQ(faults::slurp(data / "wallet.json"), wallet);
    }
    fs::remove_all(root);
}

// Replaced, not written into: a reader never sees half a dump, and a name
// that shares its file with another (a hard link) leaves that one alone.
TEST(DumpFile, TheDumpReplacesItsFileWhole) {
    const fs::path root = faults::scratchDir("whole");
    const fs::path data = root / "data", dump = root / "state.json";
    faults::spit(root / "other.json", "kept");
    fs::create_hard_link(root / "other.json", dump);
    const Ended r = run(data, dump);
    ASSERT_EQ(r.status, 0) << r.log;
    EXPECT_EQ(faults::slurp(root / "other.json"), "kept");
    EXPECT_EQ(json::parse(faults::slurp(dump))["wallet"]["nekokan_appc"], 32);
    EXPECT_FALSE(fs::exists(root / "state.json.bak")) << "a dump is no save: no last good copy";
    fs::remove_all(root);
}

TEST(DumpFile, AFailedDumpIsSaidAndAFailedSaveStillWins) {
    struct Case {
        const char* name;
        void (*inChild)();
        int status;
        bool notSaved;
    };
    const Case cases[] = {
        {"the dump alone", nullptr, 2, false},
        // The full disk refuses the save and the dump alike.
        {"the dump and the save", faults::fullDiskInChild, kNotSaved, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path root = faults::scratchDir("failed");
        const fs::path data = root / "data";
        // The dump's folder does not exist; under the full disk nothing can be written anyway.
        const fs::path dump = c.inChild ? root / "state.json" : root / "absent" / "state.json";
        const Ended r = run(data, dump, c.inChild);
        EXPECT_EQ(r.status, c.status) << r.log;
        EXPECT_NE(r.log.find("mofutama: cannot write the dump: "), std::string::npos) << r.log;
        EXPECT_EQ(r.log.find("mofutama: progress was not saved: ") != std::string::npos, c.notSaved) << r.log;
        EXPECT_FALSE(fs::exists(dump));
        fs::remove_all(root);
    }
}

}  // namespace
