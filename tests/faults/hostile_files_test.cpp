// Files made to hurt: nested far too deep, far too large, folders where
// files should be, numbers no count can hold. The game refuses each cleanly
// (a damaged save is set aside as any other), never crashes, never floods
// the log, and reads what it can.
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/texture_cache.h"
#include "tests/faults/game_process.h"

namespace {

namespace fs = faults::fs;
using nlohmann::json;

// It stops without a "back", so the dump taken after the script still shows the room's scene.
// Simulated time moves only by these waits.
const char* kPlay = "tap 320 222\nwait 3\ntap 320 400\nwait 2\n";

// Keeps failure messages readable: a log that did quote a 3 MB file would otherwise be printed
// whole.
std::string cut(const std::string& log) { return log.substr(0, 3000); }

// Text after the last newline counts as a line too. For "ab\nabcd" the loop records 2 and leaves
// start at 3, and the return compares that with 7 - 3 = 4. As start is at most the log's size, the
// subtraction cannot wrap.
std::size_t longestLine(const std::string& log) {
    std::size_t longest = 0, start = 0;
    for (std::size_t nl; (nl = log.find('\n', start)) != std::string::npos; start = nl + 1)
        longest = std::max(longest, nl - start);
    return std::max(longest, log.size() - start);
}

// One bad file and the outcome expected of it. The contents come from a function, so the megabytes
// are built only when the case runs.
struct Hostile {
    const char* name;
    const char* file;
    std::string (*text)();
    bool setAside;  // else read, with what cannot be used left out
};

// Sizes are in bytes: 3 << 20 is 3145728 of padding. The wallet's padding is spaces, which JSON
// allows, so only its size can be the reason to refuse it. The last row is large in one value but
// must still be read.
const Hostile kHostile[] = {
    {"settings nested 50000 deep", "settings.json",
     [] {
         // The brackets balance, so this is well-formed JSON and depth alone must get it refused.
         return "{\"firstBoot\": 1, \"NIBOSHI\": 5, \"x\": " + std::string(50000, '[') + std::string(50000, ']') + "}";
     },
     true},
    {"wallet nested 50000 deep", "wallet.json",
     [] { return "{\"nekokan_appc\": 5, \"x\": " + std::string(50000, '{') + "}"; }, true},
    {"settings of 3 MB", "settings.json",
     [] { return "{\"firstBoot\": 1, \"pad\": \"" + std::string(3 << 20, 'p') + "\"}"; }, true},
    {"wallet of 3 MB", "wallet.json", [] { return "{\"nekokan_appc\": 1" + std::string(3 << 20, ' ') + "}"; }, true},
    {"settings with a 100 kB value", "settings.json",
     [] { return "{\"firstBoot\": 1, \"NIBOSHI\": 5, \"note\": \"" + std::string(100000, 'n') + "\"}"; }, false},
};

TEST(HostileFiles, EachIsRefusedOrReadWithoutACrashOrAFloodedLog) {
    for (const Hostile& h : kHostile) {
        SCOPED_TRACE(h.name);
        const fs::path root = faults::scratchDir("hostile");
        const fs::path data = root / "data";
        // Two good launches come first, storing different counts (3, then 4), so that nMaru can
        // tell which save the game went back to.
        ASSERT_EQ(faults::runGame({data, 1700000000, "tap 320 222\nwait 3\nstore nMaru 3\nback\n", {}, {}}).status, 0);
        ASSERT_EQ(faults::runGame({data, 1700000100, "tap 320 222\nwait 3\nstore nMaru 4\nback\n", {}, {}}).status, 0);
        // Both saves are read before the hostile text goes in, since that may overwrite
        // settings.json.
        const json lastGood = json::parse(faults::slurp(data / "settings.json.bak"));
        const json current = json::parse(faults::slurp(data / "settings.json"));
        const std::string text = h.text();
        faults::spit(data / h.file, text);

        const auto r = faults::runGame({data, 1700001000, kPlay, {}, {}});
        ASSERT_EQ(r.status, 0) << cut(r.log);
        EXPECT_FALSE(faults::hasSanitizerReport(r.log)) << cut(r.log);
        // The hostile texts hold no newline, so echoing even the smallest of them would give a
        // line of about 100000 characters.
        EXPECT_LT(longestLine(r.log), 2100u) << "a line of the log quotes the hostile file";
        EXPECT_LT(r.log.size(), 20000u);
        ASSERT_TRUE(r.dump.is_object());
        EXPECT_EQ(r.dump["scene"], "GameLayer");
        EXPECT_EQ(r.dump["store"]["firstBoot"], 1) << "progress lost to a hostile file";
        const auto aside = faults::setAsideFiles(data);
        if (h.setAside) {
            ASSERT_EQ(aside.size(), 1u) << cut(r.log);
            EXPECT_EQ(faults::slurp(aside[0]), text) << "the refused file was not kept as it was";
            // A refused settings.json falls back to its .bak; a refused wallet leaves
            // settings.json alone, so the current count must survive.
            EXPECT_EQ(r.dump["store"]["nMaru"], (std::string(h.file) == "settings.json" ? lastGood : current)["nMaru"]);
        } else {
            EXPECT_TRUE(aside.empty());
            // The file itself says 5; a lower bound leaves room for stock gained during play.
            EXPECT_EQ(r.dump["store"]["NIBOSHI"].get<int>() >= 5, true);
        }
        // What is written back is small again.
        if (fs::exists(data / h.file)) {
            // The readable case starts above this limit, with 100000 characters in "note" alone,
            // so it passes only if that entry was dropped on saving.
            EXPECT_LT(fs::file_size(data / h.file), 100000u);
        }
        fs::remove_all(root);
    }
}

// Folders where the deployment file and the picture manifest should be.
TEST(HostileFiles, FoldersInPlaceOfTheDeploymentFileOrTheManifestAreSaidNotFatal) {
    const fs::path root = faults::scratchDir("folders");
    // The last path component becomes a folder as well, despite its file name.
    fs::create_directories(root / "config" / "mofutama" / "deploy.json");
    fs::create_directories(root / "assets" / "manifest.json");
    faults::Launch launch{root / "data", 1700000000, kPlay, {"--assets", (root / "assets").string()}, [] {}};
    const std::string config = (root / "config").string();
    // Set in the child, so the test process keeps its own environment. The string is captured by
    // value.
    launch.inChild = [config] { ::setenv("XDG_CONFIG_HOME", config.c_str(), 1); };
    const auto r = faults::runGame(launch);
    EXPECT_EQ(r.status, 0) << r.log;
    EXPECT_FALSE(faults::hasSanitizerReport(r.log)) << r.log;
    EXPECT_NE(r.log.find("deploy.json: is a folder"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("manifest.json: is a folder"), std::string::npos) << r.log;
    EXPECT_TRUE(r.dump.is_object());
    // Read directly, too, the folder is refused with a line, not an exception.
    engine::setLogSink([](engine::LogLevel, const std::string&) {});
    engine::FileUtils files;
    engine::TextureCache cache(files);
    EXPECT_FALSE(cache.loadManifest((root / "assets" / "manifest.json").string()));
    engine::setLogSink(nullptr);
    fs::remove_all(root);
}

// Saved values the room reads back: food on the floor and counters below zero.
TEST(HostileFiles, FloorRecordsAndCountersAreClampedWhenRead) {
    const fs::path root = faults::scratchDir("clamps");
    const fs::path data = root / "data";
    fs::create_directories(data);
    // saveTime equals the launch time, so no time away can alter the stock. Adding the floor's -40
    // to 50 would show as 10.
    faults::spit(data / "settings.json",
                 "{\"firstBoot\": 1, \"NIBOSHI\": 50, \"saveTime\": 1700000000, \"amariNiboshi\": -40,"
                 " \"nMaru\": -3, \"nSushi\": -2147483648}\n");
    faults::spit(data / "wallet.json", "{\"nekokan_appc\": 10}\n");
    const auto r = faults::runGame({data, 1700000000, "tap 320 222\nwait 3\n", {}, {}});
    ASSERT_EQ(r.status, 0) << r.log;
    EXPECT_FALSE(faults::hasSanitizerReport(r.log)) << r.log;
    ASSERT_TRUE(r.dump.contains("room")) << r.dump.dump();
    EXPECT_EQ(r.dump["room"]["niboshiNum"], 50) << "negative food on the floor was handed back";
    EXPECT_EQ(r.dump["room"]["nMaru"], 0);
    EXPECT_EQ(r.dump["room"]["nSushi"], 0);
    fs::remove_all(root);
}

}  // namespace
