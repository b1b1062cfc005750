// A player who keeps the save elsewhere and links it into the data folder:
// each save goes through the link to its target, which keeps its last good
// copy beside it, and the link stays a link.
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/faults/game_process.h"

namespace {

namespace fs = faults::fs;
using nlohmann::json;

TEST(LinkedSave, SavesAreWrittenThroughTheLinksToTheirTargets) {
    const fs::path root = faults::scratchDir("links");
    const fs::path data = root / "data", elsewhere = root / "synced";
    fs::create_directories(data);
    fs::create_directories(elsewhere);
    faults::spit(elsewhere / "settings.json", "{\"firstBoot\": 1, \"NIBOSHI\": 70, \"nMaru\": 2}\n");
    faults::spit(elsewhere / "wallet.json", "{\"nekokan_appc\": 41}\n");
    // One relative link, one absolute.
    fs::create_symlink("../synced/settings.json", data / "settings.json");
    fs::create_symlink(elsewhere / "wallet.json", data / "wallet.json");

    for (int launch = 0; launch < 2; ++launch) {
        SCOPED_TRACE("launch " + std::to_string(launch + 1));
        const auto r = faults::runGame(
            {data,
             1700000000 + 1000 * launch,
             "tap 320 222\nwait 3\nstore nMaru " + std::to_string(5 + launch) + "\npurchase 1\nwait 1\n",
             {},
             {}});
        ASSERT_EQ(r.status, 0) << r.log;
        EXPECT_EQ(r.dump["save"]["failed"], false) << r.dump["save"];
        EXPECT_EQ(r.dump["wallet"]["nekokan_appc"], 42 + launch);
        for (const char* f : {"settings.json", "wallet.json"}) {
            EXPECT_TRUE(fs::is_symlink(data / f)) << f << " was replaced by a file";
            EXPECT_FALSE(fs::exists(data / (std::string(f) + ".bak"))) << "the last good copy belongs by the target";
            EXPECT_TRUE(fs::exists(elsewhere / (std::string(f) + ".bak"))) << f;
        }
        const json settings = json::parse(faults::slurp(elsewhere / "settings.json"));
        EXPECT_EQ(settings["nMaru"], 5 + launch);
        EXPECT_EQ(json::parse(faults::slurp(elsewhere / "wallet.json"))["nekokan_appc"], 42 + launch);
    }
    for (const auto& e : fs::directory_iterator(elsewhere))
        EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << "left behind: " << e.path();

    // A damaged target is set aside beside itself; the link stays a link.
    const json lastGood = json::parse(faults::slurp(elsewhere / "settings.json.bak"));
    faults::spit(elsewhere / "settings.json", "{\"nMaru\": ");
    const auto r = faults::runGame({data, 1700005000, "tap 320 222\nwait 3\n", {}, {}});
    ASSERT_EQ(r.status, 0) << r.log;
    EXPECT_TRUE(fs::is_symlink(data / "settings.json"));
    EXPECT_EQ(faults::setAsideFiles(elsewhere).size(), 1u) << r.log;
    EXPECT_TRUE(faults::setAsideFiles(data).empty()) << r.log;
    EXPECT_EQ(r.dump["store"]["nMaru"], lastGood["nMaru"]);
    EXPECT_TRUE(json::parse(faults::slurp(elsewhere / "settings.json"), nullptr, false).is_object());
    fs::remove_all(root);
}

}  // namespace
