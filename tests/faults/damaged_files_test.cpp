// The game starts on a damaged settings or wallet file: the damaged file is
// kept aside untouched, the last good copy is used, and the log says so.
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/faults/game_process.h"

namespace {

namespace fs = faults::fs;
using nlohmann::json;

struct Damage {
    const char* name;
    std::string (*apply)(const std::string& good);
};

constexpr Damage kDamages[] = {
    {"cut in half", [](const std::string& t) { return t.substr(0, t.size() / 2); }},
    {"empty", [](const std::string&) { return std::string(); }},
    {"zeroed", [](const std::string& t) { return std::string(t.size(), '\0'); }},
    {"not an object", [](const std::string&) { return std::string("[1, 2, 3]\n"); }},
    {"no integer in it", [](const std::string&) { return std::string("{\"NIBOSHI\": \"lots\"}\n"); }},
    {"one byte flipped",
     [](const std::string& t) {
         std::string d = t;
         d[d.find('{')] = '(';
         return d;
     }},
};

struct SavedFile {
    const char* file;
    const char* logPrefix;  // how the store names itself in the log
};

constexpr SavedFile kFiles[] = {{"settings.json", "settings file"}, {"wallet.json", "wallet: "}};

// A purchase makes the wallet save too.
const char* kPlay = "tap 320 222\nwait 3\ntap 320 400\npurchase 1\nwait 2\nback\n";

class DamagedFiles : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = faults::scratchDir("damaged");
        pristine_ = root_ / "pristine";
        // Two sessions, so that each file has a last good copy beside it.
        auto r =
            faults::runGame({pristine_, 1700000000, "tap 320 222\nwait 3\nstore nMaru 3\npurchase 5\nback\n", {}, {}});
        ASSERT_EQ(r.status, 0) << r.log;
        r = faults::runGame({pristine_, 1700001000, "tap 320 222\nwait 3\nstore nMaru 4\npurchase 2\nback\n", {}, {}});
        ASSERT_EQ(r.status, 0) << r.log;
        for (const auto& f : kFiles) ASSERT_TRUE(fs::exists(pristine_ / (std::string(f.file) + ".bak"))) << f.file;
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path freshCopy(const std::string& name) {
        const fs::path dir = root_ / name;
        fs::remove_all(dir);
        fs::copy(pristine_, dir);
        return dir;
    }

    fs::path root_, pristine_;
};

json parseFile(const fs::path& p) { return json::parse(faults::slurp(p), nullptr, false); }

TEST_F(DamagedFiles, DamagedFileIsKeptAsideAndTheLastGoodCopyIsUsed) {
    int n = 0;
    for (const auto& f : kFiles)
        for (const auto& d : kDamages) {
            SCOPED_TRACE(std::string(f.file) + ", " + d.name);
            const fs::path data = freshCopy("case" + std::to_string(n++));
            const fs::path file = data / f.file;
            const json lastGood = parseFile(data / (std::string(f.file) + ".bak"));
            const std::string damaged = d.apply(faults::slurp(file));
            faults::spit(file, damaged);

            const auto r = faults::runGame({data, 1700002000, kPlay, {}, {}});
            ASSERT_EQ(r.status, 0) << r.log;
            EXPECT_FALSE(faults::hasSanitizerReport(r.log)) << r.log;

            const auto aside = faults::setAsideFiles(data);
            ASSERT_EQ(aside.size(), 1u) << r.log;
            EXPECT_EQ(faults::slurp(aside[0]), damaged) << "the damaged file was not kept as it was";
            EXPECT_EQ(aside[0].filename().string().rfind(std::string(f.file) + ".corrupt-", 0), 0u) << aside[0];
            EXPECT_NE(r.log.find(f.logPrefix), std::string::npos) << r.log;
            EXPECT_NE(r.log.find("is damaged; kept it as " + aside[0].string()), std::string::npos) << r.log;

            // The player's progress is the last good copy's, not a first start.
            EXPECT_EQ(r.dump["store"]["firstBoot"], 1);
            if (std::string(f.file) == "settings.json") {
                EXPECT_NE(r.log.find("starting from the last good copy"), std::string::npos) << r.log;
                EXPECT_EQ(r.dump["store"]["nMaru"], lastGood["nMaru"]);
                EXPECT_EQ(r.dump["wallet"]["nekokan_appc"], 38);
            } else {
                EXPECT_EQ(r.dump["wallet"]["nekokan_appc"], lastGood["nekokan_appc"].get<int>() + 1);
                EXPECT_EQ(r.dump["store"]["nMaru"], 4);
            }
            // And it is written back whole on the next save.
            EXPECT_TRUE(parseFile(file).is_object()) << faults::slurp(file);
        }
}

TEST_F(DamagedFiles, BothCopiesDamagedStartsAfreshAndSaysSo) {
    const fs::path data = freshCopy("both");
    faults::spit(data / "settings.json", "{\"NIBOSHI\": 5");
    faults::spit(data / "settings.json.bak", "");
    const auto r = faults::runGame({data, 1700002000, kPlay, {}, {}});
    ASSERT_EQ(r.status, 0) << r.log;
    EXPECT_EQ(faults::setAsideFiles(data).size(), 2u);
    EXPECT_NE(r.log.find("no good copy, starting with no entries"), std::string::npos) << r.log;
    EXPECT_EQ(r.dump["store"]["firstBoot"], 1);
    // A first start's 100, less the one niboshi the script puts out.
    EXPECT_EQ(r.dump["store"]["NIBOSHI"], 99);
}

// The settings lost or wiped in any way is a first start for the room, but
// the wallet is a separate file: the cans bought stay, the gift is not given
// over them.
TEST_F(DamagedFiles, LostSettingsNeverResetTheWallet) {
    struct Loss {
        const char* name;
        const char* settings;  // nullptr: the file is removed
        const char* bak;
    };
    const Loss losses[] = {
        {"both missing", nullptr, nullptr},
        {"both damaged", "{\"NIBOSHI\": 5", "\x01\x02"},
        {"empty", "", nullptr},
        {"an empty object", "{}", "{}"},
        {"no first-start entry", "{\"NIBOSHI\": 50, \"nMaru\": 2}", nullptr},
    };
    for (const Loss& l : losses) {
        SCOPED_TRACE(l.name);
        const fs::path data = freshCopy(std::string("lost_") + l.name);
        const int cans = parseFile(data / "wallet.json")["nekokan_appc"];
        ASSERT_GT(cans, 30);
        fs::remove(data / "settings.json");
        fs::remove(data / "settings.json.bak");
        if (l.settings) faults::spit(data / "settings.json", l.settings);
        if (l.bak) faults::spit(data / "settings.json.bak", l.bak);

        const auto r = faults::runGame({data, 1700002000, kPlay, {}, {}});
        ASSERT_EQ(r.status, 0) << r.log;
        EXPECT_EQ(r.dump["store"]["firstBoot"], 1);
        EXPECT_EQ(r.dump["store"]["NIBOSHI"], 99) << "a first start for the room";
        // kPlay buys one can.
        EXPECT_EQ(r.dump["wallet"]["nekokan_appc"], cans + 1);
        EXPECT_EQ(parseFile(data / "wallet.json")["nekokan_appc"], cans + 1);
    }
}

// A wallet that was never written still gets the first-start gift, and a
// wallet spent to nothing is no failed gift to hand out again.
TEST_F(DamagedFiles, TheGiftGoesOnlyToAWalletThatNeverHeldCans) {
    const fs::path fresh = root_ / "fresh";
    auto r = faults::runGame({fresh, 1700000000, "tap 320 222\nwait 3\n", {}, {}});
    ASSERT_EQ(r.status, 0) << r.log;
    EXPECT_EQ(r.dump["wallet"]["nekokan_appc"], 30);

    const fs::path spent = freshCopy("spent");
    faults::spit(spent / "wallet.json", "{\"nekokan_appc\": 0}\n");
    fs::remove(spent / "wallet.json.bak");
    fs::remove(spent / "settings.json");
    fs::remove(spent / "settings.json.bak");
    r = faults::runGame({spent, 1700002000, "tap 320 222\nwait 3\n", {}, {}});
    ASSERT_EQ(r.status, 0) << r.log;
    EXPECT_EQ(r.dump["wallet"]["nekokan_appc"], 0);
    EXPECT_EQ(r.dump["store"]["firstBoot"], 1) << "the next start must not be a first start again";
}

}  // namespace
