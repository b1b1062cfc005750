/*
 * Drives the store against real files in a scratch directory: values are set, flushed and then
 * read back through a second store opened on the same path, since only that shows what reached the
 * disk. Other tests put damaged or hand-edited files in place before opening, or make the
 * directory unusable and later restore it. The fixture captures the log, and many tests count its
 * lines, because how often a problem is reported is part of the expected behaviour. Setting and
 * erasing change memory only; flush is the step that writes.
 */
#include "engine/settings_store.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/files.h"

#include "engine/log.h"

namespace fs = std::filesystem;

namespace {

using testfiles::setAsideFiles;
using testfiles::slurp;
using testfiles::spit;

constexpr const char* kFile = "settings.json";

// Gives each test a scratch directory and records what the engine logs, with its level, in the
// order it came.
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = testfiles::makeScratchDir("settings_store");
        // Only named here, not created, so that the store has to make it.
        dir_ = root_ / "data";
        engine::setLogSink(
            [this](engine::LogLevel level, const std::string& line) { logged_.emplace_back(level, line); });
    }
    void TearDown() override {
        // The sink captures this, so it is removed before the fixture goes away.
        engine::setLogSink(nullptr);
        std::error_code ec;
        fs::permissions(root_, fs::perms::owner_all, ec);
        fs::remove_all(root_);
    }

    // Copies the messages of one level, oldest first, so later logging does not change a result
    // already taken.
    std::vector<std::string> lines(engine::LogLevel level) const {
        std::vector<std::string> out;
        for (const auto& [l, text] : logged_)
            if (l == level) out.push_back(text);
        return out;
    }
    // Worked out at each call, so it stays right in tests that point dir_ somewhere else.
    fs::path file() const { return dir_ / kFile; }

    fs::path root_;
    fs::path dir_;
    std::vector<std::pair<engine::LogLevel, std::string>> logged_;
};

TEST_F(SettingsStoreTest, FreshStoreReadsZeroAndCreatesItsDirectory) {
    // Several missing levels, so creating just the last directory would not be enough.
    dir_ = root_ / "deep" / "er" / "data";
    engine::SettingsStore store(dir_.string(), kFile);
    EXPECT_TRUE(fs::is_directory(dir_));
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_EQ(store.getInteger("NIBOSHI"), 0);
    EXPECT_FALSE(store.getBool("firstBoot"));
    EXPECT_FALSE(store.dirty());
    EXPECT_EQ(store.path(), file().string());
    // Covers all levels: a file that does not exist yet is a normal start and not worth a line.
    EXPECT_TRUE(logged_.empty());
}

TEST_F(SettingsStoreTest, WritesAreVisibleAtOnceAndDurableOnlyAfterFlush) {
    engine::SettingsStore store(dir_.string(), kFile);
    store.setInteger("NIBOSHI", 100);
    store.setInteger("saveTime", INT_MIN);
    store.setBool("firstBoot", true);
    EXPECT_EQ(store.getInteger("NIBOSHI"), 100);
    EXPECT_EQ(store.getInteger("saveTime"), INT_MIN);
    EXPECT_TRUE(store.getBool("firstBoot"));
    // Booleans share storage with integers, so true reads back as 1.
    EXPECT_EQ(store.getInteger("firstBoot"), 1);
    EXPECT_TRUE(store.dirty());

    {
        // A second store sees only what is on disk, while the first still holds its unflushed
        // values.
        engine::SettingsStore other(dir_.string(), kFile);
        EXPECT_EQ(other.getInteger("NIBOSHI"), 0) << "unflushed write reached the disk";
    }
    EXPECT_FALSE(fs::exists(file()));

    ASSERT_TRUE(store.flush());
    EXPECT_FALSE(store.dirty());
    // Set after the flush while the store stays open, so the reopened one must not know this key.
    store.setInteger("4s3_5", 1);  // written but never flushed

    engine::SettingsStore reopened(dir_.string(), kFile);
    EXPECT_EQ(reopened.getInteger("NIBOSHI"), 100);
    EXPECT_EQ(reopened.getInteger("saveTime"), INT_MIN);
    EXPECT_TRUE(reopened.getBool("firstBoot"));
    EXPECT_EQ(reopened.getInteger("4s3_5"), 0);
    EXPECT_FALSE(reopened.dirty());
}

// Compares the whole text, including the indent and the final newline. NIBOSHI comes before level
// because capital letters sort before small ones in byte order.
TEST_F(SettingsStoreTest, FileIsPrettyPrintedWithSortedKeysAndBooleansAsIntegers) {
    engine::SettingsStore store(dir_.string(), kFile);
    store.setInteger("level", 3);
    store.setBool("zukanall", true);
    store.setInteger("NIBOSHI", -2);
    store.setBool("medalall", false);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(slurp(file()),
              "{\n"
              "  \"NIBOSHI\": -2,\n"
              "  \"level\": 3,\n"
              "  \"medalall\": 0,\n"
              "  \"zukanall\": 1\n"
              "}\n");
}

TEST_F(SettingsStoreTest, FlushWithNothingChangedTouchesNothing) {
    engine::SettingsStore store(dir_.string(), kFile);
    EXPECT_TRUE(store.flush());
    // Counts flushes that really wrote, so a successful flush with nothing to do leaves it
    // unchanged.
    EXPECT_EQ(store.flushWrites(), 0);
    EXPECT_FALSE(fs::exists(file()));

    store.setInteger("NIBOSHI", 7);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(store.flushWrites(), 1);
    // Inode and modification time together catch both ways of writing: a replaced file normally
    // gets a new inode, and one rewritten in place gets a new time.
    struct stat before {};
    ASSERT_EQ(::stat(file().c_str(), &before), 0);

    for (int i = 0; i < 5; ++i) EXPECT_TRUE(store.flush());
    // Setting an equal value must not mark the store dirty, or repeated saves would rewrite the
    // file for nothing.
    store.setInteger("NIBOSHI", 7);  // the value already held
    EXPECT_FALSE(store.dirty());
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(store.flushWrites(), 1);
    struct stat after {};
    ASSERT_EQ(::stat(file().c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);

    // A clean flush must not even recreate a file removed behind its back.
    fs::remove(file());
    EXPECT_TRUE(store.flush());
    EXPECT_FALSE(fs::exists(file()));

    // Only a real change brings the file back, and it raises the write count from 1 to 2.
    store.setInteger("NIBOSHI", 8);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(store.flushWrites(), 2);
    EXPECT_TRUE(fs::exists(file()));
}

// An entry erased and flushed is gone from the file; erasing what is not
// there leaves nothing to flush.
TEST_F(SettingsStoreTest, ErasedEntryLeavesTheFileAtTheNextFlush) {
    engine::SettingsStore store(dir_.string(), kFile);
    store.setInteger("step", 29);
    store.setInteger("NIBOSHI", 5);
    ASSERT_TRUE(store.flush());
    store.erase("missing");
    EXPECT_FALSE(store.dirty());
    store.erase("step");
    EXPECT_TRUE(store.dirty());
    EXPECT_EQ(store.getInteger("step"), 0);
    // The temporary store reads the disk, where the entry still stands until the next flush.
    EXPECT_EQ(engine::SettingsStore(dir_.string(), kFile).getInteger("step"), 29) << "erased before the flush";
    ASSERT_TRUE(store.flush());
    const engine::SettingsStore reopened(dir_.string(), kFile);
    // Looks at the entries themselves, since getInteger returns 0 both for a missing key and for a
    // stored zero.
    EXPECT_EQ(reopened.entries().count("step"), 0u);
    EXPECT_EQ(reopened.getInteger("NIBOSHI"), 5);
}

// The backup is always one written state behind: after writing 1 and then 2, the file holds 2 and
// .bak holds 1.
TEST_F(SettingsStoreTest, SecondFlushKeepsTheFirstAsBak) {
    engine::SettingsStore store(dir_.string(), kFile);
    store.setInteger("exp", 1);
    ASSERT_TRUE(store.flush());
    store.setInteger("exp", 2);
    ASSERT_TRUE(store.flush());
    EXPECT_NE(slurp(file().string() + ".bak").find("\"exp\": 1"), std::string::npos);
    EXPECT_NE(slurp(file()).find("\"exp\": 2"), std::string::npos);
}

using namespace std::string_view_literals;

struct DamagedCase {
    const char* name;
    // A view with its own length, because one case begins with a NUL byte; a plain C string would
    // end there and repeat the empty file case.
    std::string_view content;
};

// The object with no integer in it is valid JSON but still counts as damage. One usable integer is
// enough to avoid that, as NonIntegerValuesAreIgnoredWithAWarning shows.
constexpr DamagedCase damagedCases[] = {
    {"truncated", "{\n  \"NIBOSHI\": 12,\n  \"lev"sv},
    {"empty file", ""sv},
    {"not json", "NIBOSHI=12\n"sv},
    {"array", "[1, 2, 3]"sv},
    {"bare number", "12"sv},
    {"object without one integer", "{\"NIBOSHI\": \"twelve\", \"level\": null}"sv},
    {"binary", "\x00\xff\xfe{"sv},
};

TEST_F(SettingsStoreTest, DamagedFileIsSetAsideAndTheLastGoodCopyIsUsed) {
    for (const auto& c : damagedCases) {
        SCOPED_TRACE(c.name);
        // Starts each case without old backups, set-aside files or log lines, so the counts of one
        // below belong to this case alone.
        fs::remove_all(dir_);
        logged_.clear();
        {
            // Two flushes are needed: the second, with 41, is what leaves 40 in .bak.
            engine::SettingsStore first(dir_.string(), kFile);
            first.setInteger("NIBOSHI", 40);
            ASSERT_TRUE(first.flush());
            first.setInteger("NIBOSHI", 41);
            ASSERT_TRUE(first.flush());
        }
        // Built from the view and not from its pointer, so bytes after a NUL are kept for the
        // later comparison.
        const std::string damaged(c.content);
        spit(file(), damaged);

        engine::SettingsStore store(dir_.string(), kFile);
        EXPECT_EQ(store.getInteger("NIBOSHI"), 40) << "should start from .bak";
        const auto errors = lines(engine::LogLevel::Error);
        // One line has to tell the whole story: the damaged file, the use of .bak and the name the
        // damaged copy was given.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(file().string()), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(".bak"), std::string::npos) << errors[0];

        const auto aside = setAsideFiles(dir_);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(slurp(aside[0]), damaged);
        EXPECT_NE(errors[0].find(aside[0].filename().string()), std::string::npos) << errors[0];

        // After recovery the store must save normally again, without touching the copy that was
        // set aside.
        store.setInteger("NIBOSHI", 42);
        ASSERT_TRUE(store.flush());
        EXPECT_EQ(slurp(aside[0]), damaged) << "the damaged copy must survive later flushes";
        EXPECT_EQ(engine::SettingsStore(dir_.string(), kFile).getInteger("NIBOSHI"), 42);
    }
}

TEST_F(SettingsStoreTest, DamagedFileWithoutBakStartsEmptyAndSaysSo) {
    fs::create_directories(dir_);
    // Cut off after the comma and with no earlier flush, so there is no .bak to fall back on.
    spit(file(), "{\"NIBOSHI\": 5,");
    engine::SettingsStore store(dir_.string(), kFile);
    EXPECT_TRUE(store.entries().empty());
    const auto errors = lines(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no good copy"), std::string::npos) << errors[0];
    EXPECT_EQ(setAsideFiles(dir_).size(), 1u);
    // The damaged file was moved and not copied, and opening alone does not write a new one.
    EXPECT_FALSE(fs::exists(file()));
}

TEST_F(SettingsStoreTest, HandEditedValuesOutsideTheIntRangeAreClampedWithAWarning) {
    fs::create_directories(dir_);
    // Three values lie outside the int range. Edge is exactly INT_MAX, so it is read as it is and
    // must not add a fourth warning.
    spit(file(),
         "{\"big\": 5000000000, \"small\": -5000000000, \"huge\": 18446744073709551615,"
         " \"edge\": 2147483647, \"ok\": 7}");
    engine::SettingsStore store(dir_.string(), kFile);
    EXPECT_EQ(store.getInteger("big"), INT_MAX);
    EXPECT_EQ(store.getInteger("small"), INT_MIN);
    EXPECT_EQ(store.getInteger("huge"), INT_MAX);
    EXPECT_EQ(store.getInteger("edge"), INT_MAX);
    EXPECT_EQ(store.getInteger("ok"), 7);
    // The entries keep the wide value; clamping happens only in what getInteger returns.
    EXPECT_EQ(store.entries().at("big"), 5000000000);
    EXPECT_EQ(store.entries().at("small"), -5000000000);
    // Reading clamped values does not count as a change, so a flush would not rewrite the
    // hand-edited file.
    EXPECT_FALSE(store.dirty());

    const auto warnings = lines(engine::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 3u);
    // Looks for each key in all the warnings, so the order in which they were logged does not
    // matter.
    for (const char* key : {"\"big\"", "\"small\"", "\"huge\""}) {
        bool named = false;
        for (const auto& w : warnings) named = named || w.find(key) != std::string::npos;
        EXPECT_TRUE(named) << key;
    }
    EXPECT_TRUE(lines(engine::LogLevel::Error).empty());
    EXPECT_TRUE(setAsideFiles(dir_).empty());
}

TEST_F(SettingsStoreTest, NonIntegerValuesAreIgnoredWithAWarning) {
    fs::create_directories(dir_);
    // Neither the string "3" nor a JSON true is converted, although setBool itself stores 0 or 1.
    // The level entry keeps the file from counting as damaged.
    spit(file(), "{\"f\": 1.5, \"s\": \"3\", \"n\": null, \"b\": true, \"o\": {}, \"level\": 3}");
    engine::SettingsStore store(dir_.string(), kFile);
    EXPECT_EQ(store.getInteger("level"), 3);
    for (const char* key : {"f", "s", "n", "b", "o"}) {
        EXPECT_EQ(store.getInteger(key), 0) << key;
        EXPECT_EQ(store.entries().count(key), 0u) << key;
    }
    EXPECT_EQ(lines(engine::LogLevel::Warning).size(), 5u);
    EXPECT_TRUE(lines(engine::LogLevel::Error).empty());
    EXPECT_TRUE(setAsideFiles(dir_).empty());
}

// Root ignores permissions, so the outage is made by a regular file standing
// where the data directory must be created: that fails for root as well.
TEST_F(SettingsStoreTest, FailingFlushLogsOnceKeepsValuesAndRetries) {
    const fs::path blocker = root_ / "blocked";
    dir_ = blocker / "data";
    spit(blocker, "not a directory");
    engine::SettingsStore store(dir_.string(), kFile);
    // Drops whatever opening the store logged about the blocked directory, so only the flushes are
    // counted.
    logged_.clear();

    store.setInteger("NIBOSHI", 55);
    // A game may flush often during an outage, so 25 failures in a row must give one error line,
    // not 25.
    for (int i = 0; i < 25; ++i) EXPECT_FALSE(store.flush());
    EXPECT_TRUE(store.dirty());
    EXPECT_EQ(store.getInteger("NIBOSHI"), 55);
    // Failed attempts are not counted as writes.
    EXPECT_EQ(store.flushWrites(), 0);
    auto errors = lines(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(file().string()), std::string::npos) << errors[0];
    // The system's own reason for the failure has to be part of the message.
    EXPECT_NE(errors[0].find("Not a directory"), std::string::npos) << errors[0];

    // With the blocker gone, the next flush must create the directory itself and write the value
    // kept in memory.
    fs::remove(blocker);
    EXPECT_TRUE(store.flush());
    EXPECT_FALSE(store.dirty());
    EXPECT_EQ(engine::SettingsStore(dir_.string(), kFile).getInteger("NIBOSHI"), 55);

    // A new outage after a success is reported again.
    fs::remove_all(blocker);
    // A file takes the place of the directory again, after a flush that worked in between.
    spit(blocker, "again");
    store.setInteger("NIBOSHI", 56);
    EXPECT_FALSE(store.flush());
    EXPECT_FALSE(store.flush());
    // The log was not cleared in between, so this is one error for each outage and none for the
    // repeated failure.
    EXPECT_EQ(lines(engine::LogLevel::Error).size(), 2u);
}

TEST_F(SettingsStoreTest, ReadOnlyDirectoryFailsUntilPermissionsReturn) {
    if (::geteuid() == 0) GTEST_SKIP() << "root ignores permissions; see FailingFlushLogsOnceKeepsValuesAndRetries";
    engine::SettingsStore store(dir_.string(), kFile);
    store.setInteger("NIBOSHI", 1);
    ASSERT_TRUE(store.flush());
    // Read and execute still let the existing file be opened, but no file can be created or
    // renamed in the directory.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);

    store.setInteger("NIBOSHI", 2);
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(store.flush());
    // Counted before another store is opened below, so only this store's flushes can have added
    // lines.
    EXPECT_EQ(lines(engine::LogLevel::Error).size(), 1u);
    EXPECT_EQ(store.getInteger("NIBOSHI"), 2);
    // A failed flush must leave the last good state on disk: memory holds 2 while the file still
    // holds 1.
    EXPECT_EQ(engine::SettingsStore(dir_.string(), kFile).getInteger("NIBOSHI"), 1);

    // Needed for the retry, and also so that the directory can be emptied when the test is torn
    // down.
    fs::permissions(dir_, fs::perms::owner_all);
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(engine::SettingsStore(dir_.string(), kFile).getInteger("NIBOSHI"), 2);
}

}  // namespace
