// A hand-edited save with every entry the game reads at the edge of an int
// or beyond it: the game must start, enter the room and play without a crash
// or a sanitizer report, and never show a negative stock.
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/settings_store.h"
#include "game/saved_keys.h"
#include "room/data/trick_catalogue.h"
#include "tests/faults/game_process.h"

namespace {

namespace fs = faults::fs;
using nlohmann::json;

std::vector<std::string> everyKeyTheGameReads() {
    std::vector<std::string> k = {keys::screenClass,  keys::saveTime,     keys::niboshiBonus, keys::niboshi,
                                  keys::amariNiboshi, keys::amariNekokan, keys::henshinpow,   keys::exp,
                                  keys::level,        keys::stagenum,     keys::alignment,    keys::zukanall,
                                  keys::medalall,     keys::firstBoot};
    for (const TrickInfo& trick : tables::trickCatalogue) k.push_back(trick.countKey);
    return k;
}

// Written into the file as JSON number text, so the far ones go in as typed.
struct Edge {
    const char* name;
    const char* number;
    long long wallet;
};

constexpr Edge kEdges[] = {
    {"INT_MAX", "2147483647", INT_MAX},
    {"INT_MIN", "-2147483648", INT_MIN},
    {"INT_MAX + 1", "2147483648", INT_MAX},
    {"INT_MIN - 1", "-2147483649", INT_MIN},
    {"2^40", "1099511627776", INT_MAX},
    {"-2^40", "-1099511627776", INT_MIN},
    {"INT64_MAX", "9223372036854775807", INT_MAX},
    {"INT64_MIN", "-9223372036854775808", INT_MIN},
    {"UINT64_MAX", "18446744073709551615", INT_MAX},
    {"-1", "-1", -1},
};

const char* kPlay =
    "tap 320 222\nwait 3\n"
    "tap 320 400\nwait 2\ntap 200 500\nwait 2\n"
    "away 100\nwait 1\n"
    "back\n";

TEST(IntEdges, EveryEntryAtTheEdgeStartsPlaysAndKeepsTheStockNonNegative) {
    const auto keys = everyKeyTheGameReads();
    for (const Edge& e : kEdges) {
        SCOPED_TRACE(e.name);
        const fs::path root = faults::scratchDir(e.name);
        const fs::path data = root / "data";
        fs::create_directories(data);
        std::string text = "{\n";
        for (std::size_t i = 0; i < keys.size(); ++i)
            text += "  \"" + keys[i] + "\": " + e.number + (i + 1 < keys.size() ? ",\n" : "\n");
        text += "}\n";
        faults::spit(data / "settings.json", text);
        faults::spit(data / "wallet.json", "{\"nekokan_appc\": " + std::to_string(e.wallet) + "}\n");

        const auto r = faults::runGame({data, 1700000000, kPlay, {}, {}});
        ASSERT_EQ(r.status, 0) << r.log;
        EXPECT_FALSE(faults::hasSanitizerReport(r.log)) << r.log;
        EXPECT_TRUE(faults::setAsideFiles(data).empty()) << "a hand-edited file is not a damaged one";
        ASSERT_TRUE(r.dump.is_object());
        EXPECT_GE(r.dump["store"].value("NIBOSHI", -1LL), 0) << r.dump["store"].dump();
        EXPECT_GE(r.dump["store"].value("NIBOSHI_BONUS", -1LL), 0);
        EXPECT_GE(r.dump["wallet"]["nekokan_appc"], 0) << "a count below none";

        // Once more from what that run saved, to look at the room itself.
        const auto again = faults::runGame({data, 1700000200, "tap 320 222\nwait 3\ntap 320 400\nwait 2\n", {}, {}});
        ASSERT_EQ(again.status, 0) << again.log;
        EXPECT_FALSE(faults::hasSanitizerReport(again.log)) << again.log;
        ASSERT_TRUE(again.dump.contains("room")) << again.dump.dump();
        EXPECT_GE(again.dump["room"]["niboshiNum"], 0);
        EXPECT_GE(again.dump["store"].value("NIBOSHI", -1LL), 0);
        fs::remove_all(root);
    }
}

// A hand-edited time at the far end of 64 bits must not make "now - saveTime"
// wrap round, neither from the file nor from a write.
TEST(IntEdges, StoredTimesMinusTheClockNeverWrap) {
    const fs::path dir = faults::scratchDir("times");
    faults::spit(dir / "settings.json",
                 "{\"a\": 9223372036854775807, \"b\": -9223372036854775808, \"c\": 18446744073709551615,"
                 " \"d\": 2200000000, \"e\": -1}");
    engine::setLogSink([](engine::LogLevel, const std::string&) {});
    engine::SettingsStore store(dir.string(), "settings.json");
    store.setInteger64("f", INT64_MIN);
    store.setInteger64("g", INT64_MAX);
    engine::setLogSink(nullptr);
    for (const std::int64_t now :
         {std::int64_t{0}, std::int64_t{1700000000}, std::int64_t{4102444800}, -std::int64_t{1700000000}})
        for (const char* key : {"a", "b", "c", "d", "e", "f", "g"}) {
            std::int64_t difference = 0;
            EXPECT_FALSE(__builtin_sub_overflow(now, store.getInteger64(key), &difference)) << key << " at " << now;
            EXPECT_FALSE(__builtin_sub_overflow(store.getInteger64(key), now, &difference)) << key << " at " << now;
        }
    // Ordinary times come back exactly, past 2038 too.
    EXPECT_EQ(store.getInteger64("d"), 2200000000);
    EXPECT_EQ(store.getInteger64("e"), -1);
    EXPECT_EQ(store.getInteger("a"), INT_MAX);
    EXPECT_EQ(store.getInteger("b"), INT_MIN);
    fs::remove_all(dir);
}

// The wall clock and the wallet at their edges: a launch at the farthest
// date the clock keeps, moves up to it, and wallet counts beyond 64 bits or
// below zero. Nothing wraps (the sanitizer run checks the arithmetic), the
// counts read pinned, and a purchase on a full wallet saturates.
TEST(IntEdges, TheClockAndTheWalletAtTheirEdges) {
    struct Case {
        const char* name;
        std::int64_t now;
        const char* clockMoves;
        const char* walletNumber;
        long long cansAfter;  // after a purchase of 10
    };
    constexpr std::int64_t limit = std::int64_t{1} << 61;
    const Case cases[] = {
        {"epoch 0", 0, "clock -5\nclock +5\n", "2147483647", INT_MAX},
        {"2038", 2147483648LL, "clock +86400\n", "9223372036854775807", INT_MAX},
        {"2100", 4102444800LL, "clock =4102444800\n", "18446744073709551616", INT_MAX},
        {"near the clock's limit", limit - 1000, "clock +800\n", "-1", 10},
        {"set near the limit", 1700000000, "clock =2305843009213693000\n", "-9223372036854775808", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path root = faults::scratchDir("clock");
        const fs::path data = root / "data";
        fs::create_directories(data);
        faults::spit(data / "wallet.json", std::string("{\"nekokan_appc\": ") + c.walletNumber + "}\n");
        const std::string script =
            std::string("tap 320 222\nwait 3\n") + c.clockMoves + "away 100\npurchase 10\nwait 1\n";
        const auto r = faults::runGame({data, c.now, script, {}, {}});
        ASSERT_EQ(r.status, 0) << r.log;
        EXPECT_FALSE(faults::hasSanitizerReport(r.log)) << r.log;
        EXPECT_EQ(r.dump["wallet"]["nekokan_appc"], c.cansAfter);
        EXPECT_GE(r.dump["now"].get<long long>(), c.now) << "the clock wrapped";
        EXPECT_GE(r.dump["store"].value("NIBOSHI", -1LL), 0);
        fs::remove_all(root);
    }
    // One past the limit is refused at the start.
    const fs::path root = faults::scratchDir("past");
    const auto r = faults::runGame({root / "data", limit + 1, "wait 1\n", {}, {}});
    EXPECT_EQ(r.status, 2) << r.log;
    EXPECT_NE(r.log.find("beyond any date the clock can keep"), std::string::npos) << r.log;
    fs::remove_all(root);
}

}  // namespace
