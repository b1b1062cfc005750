// The wall clock jumps between two launches and while the game is away:
// back a day, ten years on, across the end of 32-bit seconds in 2038. The
// credit for time away is never negative, never wraps, and the caps hold.
#include <climits>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/faults/game_process.h"

namespace {

namespace fs = faults::fs;
using nlohmann::json;

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kTenYears = 3652 * kDay;
constexpr std::int64_t kNoAbsolute = 0;

struct Jump {
    const char* name;
    std::int64_t firstNow;
    std::int64_t offset;     // second launch: the first one's saveTime + offset,
    std::int64_t secondNow;  // or this time when set
    int level, zukanAll, medalAll, stock;
    int stockAtEntry;       // after the room's credit at the second launch
    std::int64_t awayJump;  // then the clock moves this far while away
    int stockAfterAway;
};

constexpr Jump kJumps[] = {
    {"back a day", 1700000000, -kDay, kNoAbsolute, 3, 0, 0, 50, 50, -kDay, 50},
    {"ten years on, level 3", 1700000000, kTenYears, kNoAbsolute, 3, 0, 0, 50, 100, kTenYears, 100},
    {"ten years on, level 6", 1700000000, kTenYears, kNoAbsolute, 6, 0, 0, 50, 150, kTenYears, 150},
    {"ten years on, level 9", 1700000000, kTenYears, kNoAbsolute, 9, 0, 0, 50, 200, kTenYears, 200},
    {"ten years on, diary done", 1700000000, kTenYears, kNoAbsolute, 9, 1, 0, 50, 300, kTenYears, 300},
    {"ten years on, medals done", 1700000000, kTenYears, kNoAbsolute, 9, 1, 1, 50, 400, kTenYears, 400},
    // Saved before 2^31 seconds, read after: 4000 s away is 200 niboshi.
    {"across January 2038", 2147480000, 4000, kNoAbsolute, 9, 1, 1, 10, 210, 1000, 260},
    {"back a day across 2038", 2147490000, -kDay, kNoAbsolute, 9, 1, 1, 10, 10, -kDay, 10},
    {"saved in 2023, read in 2039", 1700000000, 0, 2200000000, 0, 0, 0, 40, 100, 400, 100},
};

std::string setUpScript(const Jump& j) {
    return "tap 320 222\nwait 3\n"
           "store level " +
           std::to_string(j.level) + "\nstore zukanall " + std::to_string(j.zukanAll) + "\nstore medalall " +
           std::to_string(j.medalAll) + "\nstore NIBOSHI " + std::to_string(j.stock) + "\nback\n";
}

std::string clockWord(std::int64_t jump) { return (jump < 0 ? "-" : "+") + std::to_string(jump < 0 ? -jump : jump); }

TEST(ClockJumps, CreditIsNeverNegativeNeverWrapsAndTheCapsHold) {
    for (const Jump& j : kJumps) {
        SCOPED_TRACE(j.name);
        const fs::path root = faults::scratchDir(j.name);
        const fs::path data = root / "data";
        const auto first = faults::runGame({data, j.firstNow, setUpScript(j), {}, {}});
        ASSERT_EQ(first.status, 0) << first.log;
        const json saved = json::parse(faults::slurp(data / "settings.json"), nullptr, false);
        const std::int64_t saveTime = saved.value("saveTime", std::int64_t{0});
        ASSERT_GE(saveTime, j.firstNow) << "the time of leaving was not saved whole";
        ASSERT_EQ(saved.value("NIBOSHI", -1), j.stock);

        const std::int64_t secondNow = j.secondNow != kNoAbsolute ? j.secondNow : saveTime + j.offset;
        const fs::path atEntry = root / "at-entry.json";
        const std::string script = "tap 320 222\nwait 3\ndump " + atEntry.string() + "\nbackground\nclock " +
                                   clockWord(j.awayJump) + "\nforeground\nwait 1\nback\n";
        const auto second = faults::runGame({data, secondNow, script, {}, {}});
        ASSERT_EQ(second.status, 0) << second.log;
        EXPECT_FALSE(faults::hasSanitizerReport(second.log)) << second.log;

        const json entry = json::parse(faults::slurp(atEntry), nullptr, false);
        ASSERT_TRUE(entry.is_object());
        EXPECT_EQ(entry["room"]["niboshiNum"], j.stockAtEntry);
        EXPECT_EQ(entry["store"]["NIBOSHI"], j.stockAtEntry);
        // The room's time reference is the new clock, kept whole past 2038.
        const std::int64_t entryTime = entry["store"]["saveTime"];
        EXPECT_GE(entryTime, secondNow);
        EXPECT_LT(entryTime, secondNow + 10);

        EXPECT_EQ(second.dump["store"]["NIBOSHI"], j.stockAfterAway);
        EXPECT_GE(second.dump["store"].value("NIBOSHI_BONUS", -1), 0);
        const json onDisk = json::parse(faults::slurp(data / "settings.json"), nullptr, false);
        EXPECT_EQ(onDisk.value("NIBOSHI", -1), j.stockAfterAway);
        EXPECT_GE(onDisk.value("saveTime", std::int64_t{0}), secondNow + j.awayJump);
        if (secondNow > INT_MAX) {
            EXPECT_GT(onDisk.value("saveTime", std::int64_t{0}), std::int64_t{INT_MAX});
        }
        fs::remove_all(root);
    }
}

}  // namespace
