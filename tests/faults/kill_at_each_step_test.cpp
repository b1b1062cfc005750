// Each player action that touches the disk is killed at every file
// replacement it makes, one launch per replacement (the game stops itself
// with SIGKILL just before the Nth takes effect). The start after each kill
// must end with nothing lost and nothing made: the cans add up, the
// first-start gift arrives, the niboshi add up, and no temporary is left.
#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/faults/game_process.h"

namespace {

namespace fs = faults::fs;
using nlohmann::json;

constexpr std::int64_t kNow = 1700000000;
// More than any step here makes; reaching it means the step never ended.
constexpr int kMostReplacements = 40;

struct Step {
    const char* name;
    const char* settings;  // before the step; null: a fresh folder
    const char* wallet;
    const char* script;
    // What the start after a kill must show (its state dumped after the
    // room's set-up), or why not.
    std::function<std::string(const json&)> check;
};

std::string expectEq(const char* what, const json& got, std::int64_t want) {
    const std::int64_t g = got.is_number_integer() ? got.get<std::int64_t>() : -999;
    return g == want ? "" : std::string(what) + " is " + got.dump() + ", want " + std::to_string(want);
}

std::int64_t entry(const json& state, const char* key) { return state["store"].value(key, std::int64_t{0}); }

std::string firstOf(std::initializer_list<std::string> problems) {
    for (const auto& p : problems)
        if (!p.empty()) return p;
    return "";
}

const Step kSteps[] = {
    {"first start", nullptr, nullptr, "tap 320 222\nwait 3\nback\n",
     [](const json& s) {
         return firstOf({expectEq("the wallet", s["wallet"]["nekokan_appc"], 30),
                         expectEq("firstBoot", s["store"]["firstBoot"], 1),
                         expectEq("the stock", s["store"]["NIBOSHI"], 100)});
     }},
    {"a niboshi put out", R"({"firstBoot": 1, "saveTime": 1700000000, "NIBOSHI": 50})", R"({"nekokan_appc": 30})",
     "tap 320 222\nwait 3\ntap 120 700\nback\n",
     [](const json& s) {
         return firstOf({expectEq("the stock", s["store"]["NIBOSHI"], 50),
                         expectEq("niboshi on the floor", json(entry(s, "amariNiboshi")), 0)});
     }},
    {"a can put out", R"({"firstBoot": 1, "saveTime": 1700000000, "NIBOSHI": 50})", R"({"nekokan_appc": 30})",
     "tap 320 222\nwait 3\ntap-node image=nekokanButton.png\ntap 120 700\nback\n",
     [](const json& s) {
         return firstOf({expectEq("the wallet", s["wallet"]["nekokan_appc"], 30),
                         expectEq("a can on the floor", json(entry(s, "amariNekokan")), 0)});
     }},
    // Eaten or not, never both: a can eaten is not handed back.
    {"a can eaten", R"({"firstBoot": 1, "saveTime": 1700000000, "NIBOSHI": 50})", R"({"nekokan_appc": 30})",
     "tap 320 222\nwait 3\ntap-node image=nekokanButton.png\ntap 320 500\nframes 2\nback\n",
     [](const json& s) {
         const std::int64_t cans = s["wallet"]["nekokan_appc"].get<std::int64_t>();
         const std::int64_t power = entry(s, "henshinpow");
         if ((cans == 30 && power == 0) || (cans == 29 && power == 15)) return std::string();
         return "cans " + std::to_string(cans) + " with power " + std::to_string(power);
     }},
    // The cans come with the level that earns them, or neither does.
    {"a level-up's cans",
     R"({"firstBoot": 1, "saveTime": 1700000000, "NIBOSHI": 50, "level": 2, "exp": 199, "henshinpow": 29})",
     R"({"nekokan_appc": 30})", "tap 320 222\nwait 3\ntap 320 450\nwait 15\ntap-node 45\nwait 1\nback\n",
     [](const json& s) {
         const std::int64_t cans = s["wallet"]["nekokan_appc"].get<std::int64_t>();
         const std::int64_t level = entry(s, "level");
         if ((level == 2 && cans == 30) || (level == 3 && cans == 40)) return std::string();
         return "cans " + std::to_string(cans) + " at level " + std::to_string(level);
     }},
    // The twentieth performance's cans come with its count, or neither does.
    {"the gold medal's cans",
     R"({"firstBoot": 1, "saveTime": 1700000000, "NIBOSHI": 10, "henshinpow": 29, "nMaru": 19})",
     R"({"nekokan_appc": 5})",
     "rand 0.1\ntap 320 222\nwait 3\nrand 0.1 0.3\ntap 320 500\nframes 2\nrand 0.1 0.1\nwait 3\nback\n",
     [](const json& s) {
         const std::int64_t cans = s["wallet"]["nekokan_appc"].get<std::int64_t>();
         const std::int64_t count = entry(s, "nMaru");
         if ((count == 19 && cans == 5) || (count == 20 && cans == 15)) return std::string();
         return "cans " + std::to_string(cans) + " with " + std::to_string(count) + " performances";
     }},
    {"food handed back",
     R"({"firstBoot": 1, "saveTime": 1700000000, "NIBOSHI": 10, "amariNiboshi": 2, "amariNekokan": 1})",
     R"({"nekokan_appc": 5})", "tap 320 222\nwait 1\nback\n",
     [](const json& s) {
         return firstOf({expectEq("the wallet", s["wallet"]["nekokan_appc"], 6),
                         expectEq("the stock", s["store"]["NIBOSHI"], 12),
                         expectEq("a can on the floor", json(entry(s, "amariNekokan")), 0),
                         expectEq("niboshi on the floor", json(entry(s, "amariNiboshi")), 0)});
     }},
};

std::vector<std::string> leftovers(const fs::path& data) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(data)) {
        const std::string name = e.path().filename().string();
        if (name.find(".tmp-") != std::string::npos || name.find(".corrupt-") != std::string::npos) out.push_back(name);
    }
    return out;
}

TEST(KillAtEachStep, TheStartAfterAKillAtAnyReplacementLosesAndMakesNothing) {
    for (const Step& step : kSteps) {
        SCOPED_TRACE(step.name);
        int killed = 0;
        bool ranThrough = false;
        for (int n = 1; n <= kMostReplacements && !ranThrough; ++n) {
            SCOPED_TRACE("killed before replacement " + std::to_string(n));
            const fs::path root = faults::scratchDir("step");
            const fs::path data = root / "data";
            fs::create_directories(data);
            if (step.settings) faults::spit(data / "settings.json", step.settings);
            if (step.wallet) faults::spit(data / "wallet.json", step.wallet);

            const std::string at = std::to_string(n);
            faults::GameProcess game(
                {data, kNow, step.script, {}, [at] { ::setenv("MOFUTAMA_KILL_AT_REPLACEMENT", at.c_str(), 1); }});
            ASSERT_TRUE(game.started());
            const int status = game.wait();
            ASSERT_FALSE(faults::hasSanitizerReport(game.log())) << game.log();
            if (status == 0) {
                ranThrough = true;  // fewer replacements than n: the step as it ends
            } else {
                ASSERT_EQ(status, 128 + SIGKILL) << game.log();
                ++killed;
            }

            const auto next = faults::runGame({data, kNow, "tap 320 222\nwait 1\nback\n", {}, {}});
            ASSERT_EQ(next.status, 0) << next.log;
            ASSERT_TRUE(next.dump.is_object()) << next.log;
            EXPECT_EQ(step.check(next.dump), "") << next.dump["store"].dump() << " " << next.dump["wallet"].dump();
            EXPECT_EQ(next.dump["store"].count("nekokanFrom"), 0u) << "a can step was left on record";
            EXPECT_EQ(leftovers(data), std::vector<std::string>{}) << "left half done";
            fs::remove_all(root);
        }
        EXPECT_TRUE(ranThrough) << "the step never ended within " << kMostReplacements << " replacements";
        EXPECT_GE(killed, 2) << "the step made fewer replacements than it should";
        std::printf("%s: killed at each of %d replacements\n", step.name, killed);
    }
}

}  // namespace
