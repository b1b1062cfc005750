#include "platform/wallet_file.h"

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/log.h"

namespace fs = std::filesystem;

// Cans changed while the disk refused the save reach the file at the next
// retry, without waiting for another change.
TEST(WalletFile, AFailedSaveIsRetriedWithoutAnotherChange) {
    const fs::path root = fs::path(::testing::TempDir()) / ("wallet_retry_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    // A file where the wallet's directory must be makes every save fail.
    std::ofstream(root / "data") << "in the way";
    engine::setLogSink([](engine::LogLevel, const std::string&) {});
    platform::WalletFile wallet((root / "data" / "wallet.json").string());
    wallet.set("nekokan_appc", 12);
    EXPECT_TRUE(wallet.lastSaveFailed());
    EXPECT_EQ(wallet.count("nekokan_appc"), 12);  // kept in memory

    fs::remove(root / "data");
    fs::create_directories(root / "data");
    wallet.retryFailedSave();
    EXPECT_FALSE(wallet.lastSaveFailed());
    EXPECT_EQ(platform::WalletFile((root / "data" / "wallet.json").string()).count("nekokan_appc"), 12);
    engine::setLogSink(nullptr);
    fs::remove_all(root);
}

// Hand-edited or hostile wallet files: counts are pinned to what a count can
// be, anything that is no count is kept aside rather than sinking the file,
// and only text that is no wallet at all is refused.
TEST(WalletFile, NumbersArePinnedAndOtherFieldsIgnored) {
    struct Case {
        const char* text;
        bool accepted;
        int cans;  // nekokan_appc when accepted
        bool warned;
    };
    const Case cases[] = {
        {R"({"nekokan_appc": 40})", true, 40, false},
        {R"({"nekokan_appc": 40, "note": "bought on sale"})", true, 40, true},
        {R"({"nekokan_appc": 40, "history": [1, 2, {"a": null}]})", true, 40, true},
        {R"({"nekokan_appc": -5})", true, 0, true},
        {R"({"nekokan_appc": -9223372036854775808})", true, 0, true},
        {R"({"nekokan_appc": 2147483648})", true, INT_MAX, true},
        {R"({"nekokan_appc": 18446744073709551615})", true, INT_MAX, true},
        {R"({"nekokan_appc": 18446744073709551616})", true, INT_MAX, true},
        {R"({"nekokan_appc": 1e400})", false, 0, false},
        {R"({"nekokan_appc": 12.5})", false, 0, false},
        {R"({"nekokan_appc": 12.0})", true, 12, false},
        {R"({})", true, 0, false},
        {R"({"note": "no count at all"})", false, 0, false},
        {R"([40])", false, 0, false},
        {"{\"nekokan_appc\": 1, \"deep\": "
         "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
         "]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]}",
         false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::map<std::string, int> counts = {{"untouched", 1}};
        std::vector<std::string> warnings;
        nlohmann::json extras;
        ASSERT_EQ(platform::parseWallet(c.text, counts, &warnings, &extras), c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(counts.count("untouched"), 1u) << "a refused text changed the counts";
            continue;
        }
        EXPECT_EQ(counts.count("nekokan_appc") ? counts["nekokan_appc"] : 0, c.cans);
        EXPECT_EQ(!warnings.empty(), c.warned);
        for (const auto& [item, n] : counts) EXPECT_GE(n, 0) << item;
    }
}

// What is no count survives a save as it was found.
TEST(WalletFile, FieldsThatAreNoCountsSurviveASave) {
    const fs::path dir = fs::path(::testing::TempDir()) / ("wallet_extras_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "wallet.json") << R"({"nekokan_appc": 40, "note": "bought on sale"})";
    engine::setLogSink([](engine::LogLevel, const std::string&) {});
    {
        platform::WalletFile wallet((dir / "wallet.json").string());
        EXPECT_EQ(wallet.count("nekokan_appc"), 40);
        wallet.add("nekokan_appc", 1);
        EXPECT_FALSE(wallet.lastSaveFailed());
    }
    engine::setLogSink(nullptr);
    std::ifstream in(dir / "wallet.json");
    const auto saved = nlohmann::json::parse(in);
    EXPECT_EQ(saved["nekokan_appc"], 41);
    EXPECT_EQ(saved["note"], "bought on sale");
    fs::remove_all(dir);
}
