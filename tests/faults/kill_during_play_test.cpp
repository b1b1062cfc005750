// The game is killed with SIGKILL at seeded random moments while it plays;
// after every kill its files must parse, the next launch must start cleanly
// and nothing it had made durable may go backwards. Every other launch
// counts its delay from its first saved purchase rather than from its
// start, so some kills land in play however slowly the game starts (the
// sanitizers on a loaded machine).
#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <random>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/faults/game_process.h"

namespace {

using faults::fs::path;
using nlohmann::json;

constexpr int kLaunches = 50;
constexpr int kMaxDelayMs = 250;
constexpr std::int64_t kFirstNow = 1700000000;

// Taps and waits through twenty simulated minutes, longer than any kill
// delay. The trick counter is raised through the store command the way a
// performance raises it; purchases and time away make the wallet and the
// foreground credit write as well.
std::string playScript(int counterFrom) {
    std::string s = "tap 320 222\nwait 3\n";
    int counter = counterFrom;
    for (int i = 0; i < 2400; ++i) {
        s += "tap " + std::to_string(120 + (i * 37) % 400) + " " + std::to_string(300 + (i * 53) % 500) + "\n";
        s += "wait 0.5\n";
        if (i % 10 == 0) s += "store nMaru " + std::to_string(++counter) + "\n";
        if (i % 25 == 0) s += "away 45\n";
        if (i % 60 == 0) s += "purchase 1\n";
    }
    return s;
}

// Reads a state file the way a strict reader would: an object of integers.
std::optional<json> readState(const path& file, std::string& problem) {
    std::error_code ec;
    if (!faults::fs::exists(file, ec)) return json::object();
    const json j = json::parse(faults::slurp(file), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        problem = file.string() + " does not parse: " + faults::slurp(file);
        return std::nullopt;
    }
    for (const auto& [key, value] : j.items())
        if (!value.is_number_integer()) {
            problem = file.string() + ": \"" + key + "\" is " + value.dump();
            return std::nullopt;
        }
    return j;
}

std::int64_t entry(const json& j, const char* key) { return j.value(key, std::int64_t{0}); }

// The wallet's count as saved now; -1 while there is none.
std::int64_t savedCans(const path& wallet) {
    std::error_code ec;
    if (!faults::fs::exists(wallet, ec)) return -1;
    const json j = json::parse(faults::slurp(wallet), nullptr, false);
    return j.is_object() ? j.value("nekokan_appc", std::int64_t{-1}) : -1;
}

// Waits until the wallet holds at least `cans`; false when the game ended
// first or a minute passed.
bool waitForSavedCans(faults::GameProcess& game, const path& wallet, std::int64_t cans) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < until) {
        if (savedCans(wallet) >= cans) return true;
        if (game.endsWithin(2)) return false;
    }
    return false;
}

bool looksDamaged(const std::string& log) {
    return log.find("unusable") != std::string::npos || log.find("damaged") != std::string::npos ||
           faults::hasSanitizerReport(log);
}

TEST(KillDuringPlay, EveryKillLeavesValidFilesAndNothingFlushedIsLost) {
    const path root = faults::scratchDir("kills");
    const path data = root / "data";
    std::mt19937 rng(20240613);
    std::uniform_int_distribution<int> delayMs(0, kMaxDelayMs);

    struct Seen {
        std::int64_t firstBoot = 0, nMaru = 0, saveTime = 0, cans = 0;
    } seen;
    int killed = 0, endedFirst = 0, countedFromPurchase = 0;
    const auto start = std::chrono::steady_clock::now();

    for (int launch = 0; launch < kLaunches; ++launch) {
        SCOPED_TRACE("launch " + std::to_string(launch));
        const std::int64_t now = kFirstNow + launch * 10000;
        faults::GameProcess game({data, now, playScript(static_cast<int>(seen.nMaru)), {}, {}});
        ASSERT_TRUE(game.started());
        const int delay = delayMs(rng);
        if (launch % 2 == 1) {
            // The script's first purchase follows the gift, if this start gives it.
            ASSERT_TRUE(waitForSavedCans(game, data / "wallet.json", std::max<std::int64_t>(seen.cans, 30) + 1))
                << "no purchase saved within a minute: " << game.log();
            ++countedFromPurchase;
        }
        if (game.endsWithin(delay)) {
            ++endedFirst;
            ASSERT_EQ(game.wait(), 0) << game.log();
        } else {
            game.killHard();
            ASSERT_EQ(game.wait(), 128 + SIGKILL) << game.log();
            ++killed;
        }
        ASSERT_FALSE(looksDamaged(game.log())) << game.log();
        // A kill while the program still loads (slow under the sanitizers on
        // a busy machine) leaves nothing at all, which is fine before
        // anything was saved.
        if (!faults::fs::exists(data) && seen.firstBoot == 0) continue;

        ASSERT_TRUE(faults::setAsideFiles(data).empty()) << "a killed save was taken for damage";
        std::string problem;
        const auto settings = readState(data / "settings.json", problem);
        ASSERT_TRUE(settings) << problem;
        const auto wallet = readState(data / "wallet.json", problem);
        ASSERT_TRUE(wallet) << problem;

        const Seen after{entry(*settings, "firstBoot"), entry(*settings, "nMaru"), entry(*settings, "saveTime"),
                         entry(*wallet, "nekokan_appc")};
        EXPECT_GE(after.firstBoot, seen.firstBoot) << "the first start would run again";
        EXPECT_GE(after.nMaru, seen.nMaru) << "a trick counter went down";
        EXPECT_GE(after.saveTime, seen.saveTime);
        EXPECT_GE(after.cans, seen.cans) << "bought cans were lost";
        if (after.firstBoot == 1) {
            EXPECT_GE(entry(*settings, "NIBOSHI"), 0);
            // The first start is done only once its gift is in the wallet.
            EXPECT_GE(after.cans, 30) << "the first-start gift was lost";
        }
        seen = after;
    }

    // The launch after the last kill plays through and keeps all of it.
    const auto last = faults::runGame(
        {data, kFirstNow + kLaunches * 10000, "tap 320 222\nwait 3\ntap 320 400\nwait 2\nback\n", {}, {}});
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf(
        "%d launches (%d with the delay counted from a saved purchase): %d killed, %d ran out of script first; "
        "%.1f s; trick counter %lld, cans %lld\n",
        kLaunches, countedFromPurchase, killed, endedFirst, seconds, static_cast<long long>(seen.nMaru),
        static_cast<long long>(seen.cans));

    ASSERT_EQ(last.status, 0) << last.log;
    EXPECT_FALSE(looksDamaged(last.log)) << last.log;
    EXPECT_EQ(last.dump["store"]["firstBoot"], 1);
    EXPECT_EQ(last.dump["store"]["nMaru"], seen.nMaru);
    EXPECT_EQ(last.dump["wallet"]["nekokan_appc"], seen.cans);
    EXPECT_GE(last.dump["store"].value("NIBOSHI", -1), 0);

    // The kills must have landed during play, not only after the script.
    EXPECT_GT(killed, kLaunches / 2);
    EXPECT_GT(seen.nMaru, 0) << "no counter was ever flushed: the kills all came too early";
    EXPECT_GT(seen.cans, 30) << "no purchase was ever saved";
    faults::fs::remove_all(root);
}

}  // namespace
