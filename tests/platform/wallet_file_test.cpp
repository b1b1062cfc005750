#include "platform/wallet_file.h"

#include <unistd.h>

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
    EXPECT_EQ(wallet.count("nekokan_appc"), 12);   // kept in memory

    fs::remove(root / "data");
    fs::create_directories(root / "data");
    wallet.retryFailedSave();
    EXPECT_FALSE(wallet.lastSaveFailed());
    EXPECT_EQ(platform::WalletFile((root / "data" / "wallet.json").string()).count("nekokan_appc"), 12);
    engine::setLogSink(nullptr);
    fs::remove_all(root);
}
