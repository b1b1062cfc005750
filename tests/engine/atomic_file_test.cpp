/*
 * Checks that a small state file survives failed writes, damage and interrupted replacements,
 * using real files in a scratch directory. A write puts the new content in a temporary, keeps the
 * previous file as ".bak" and then replaces the target. A read takes the file if the caller's
 * check accepts it, else sets it aside and tries the ".bak". Most write tests compare the whole
 * directory listing as well as the contents, so a stray temporary fails them. The observer and the
 * hook are process-wide, so a test that installs one removes it again.
 */
#include "engine/atomic_file.h"

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/files.h"

namespace fs = std::filesystem;

namespace {

using testfiles::setAsideFiles;
using testfiles::slurp;
using testfiles::spit;

// A sorted set makes the comparison independent of the order in which the directory is listed.
// Subdirectories are named too but not entered.
std::set<std::string> namesIn(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

// Each test gets its own directory, and path() names a file in it that does not exist until the
// test or a write creates it.
class AtomicFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testfiles::makeScratchDir("atomic_file");
        file_ = dir_ / "state.json";
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path() const { return file_.string(); }

    // The check accepts whatever begins with "ok:", since rfind from position 0 can match just at
    // the start. Content such as "bad:" or "garbage" therefore stands for a damaged file. Notes
    // are appended, so a caller can count them over several reads.
    std::optional<std::string> read(std::vector<std::string>& notes) {
        return engine::readFileWithRecovery(
            path(), [](const std::string& s) { return s.rfind("ok:", 0) == 0; },
            [&](const std::string& line) { notes.push_back(line); });
    }

    fs::path dir_;
    fs::path file_;
};

TEST_F(AtomicFile, EachWriteReplacesTheFileAndKeepsThePreviousAsBak) {
    std::string error;
    ASSERT_TRUE(engine::writeFileAtomically(path(), "ok:1", &error)) << error;
    EXPECT_EQ(slurp(file_), "ok:1");
    // The first write has no previous file to keep, so no ".bak" may appear yet.
    EXPECT_EQ(namesIn(dir_), (std::set<std::string>{"state.json"}));

    ASSERT_TRUE(engine::writeFileAtomically(path(), "ok:2", &error)) << error;
    ASSERT_TRUE(engine::writeFileAtomically(path(), "ok:3", &error)) << error;
    EXPECT_EQ(slurp(file_), "ok:3");
    // One generation is kept: the third write moves "ok:2" into the backup and "ok:1" is gone.
    EXPECT_EQ(slurp(path() + ".bak"), "ok:2");
    // No temporary of any kind is left behind.
    EXPECT_EQ(namesIn(dir_), (std::set<std::string>{"state.json", "state.json.bak"}));
}

// The browser copies its saves out after each replacement: a copy must start
// for every write that landed and never for one that failed.
TEST_F(AtomicFile, TheObserverHearsOfEachReplacementThatLanded) {
    std::vector<std::string> seen;
    engine::setReplacedFileObserver([&](const std::string& p) { seen.push_back(p); });
    EXPECT_TRUE(engine::writeFileAtomically(path(), "ok:1"));
    EXPECT_TRUE(engine::writeFileAtomically(path(), "ok:2"));
    EXPECT_FALSE(engine::writeFileAtomically((dir_ / "absent" / "state.json").string(), "ok:3"));
    // A directory already has the target's name, so this write fails at its target, while the one
    // before fails for want of a parent directory.
    fs::create_directories(dir_ / "taken.json");
    EXPECT_FALSE(engine::writeFileAtomically((dir_ / "taken.json").string(), "ok:4"));
    // The observer refers to the local list, so it must be removed before the test ends. The write
    // after it succeeds but adds nothing, leaving the two entries from the first two writes.
    engine::setReplacedFileObserver(nullptr);
    EXPECT_TRUE(engine::writeFileAtomically(path(), "ok:5"));
    EXPECT_EQ(seen, (std::vector<std::string>{path(), path()}));
}

// The hook runs with the new content synced beside the file and the old
// one still in place, as a kill at that moment would leave them; a write
// killed there left its ".bak" the very file, which the next write still
// replaces without a temporary left behind.
TEST_F(AtomicFile, TheHookBeforeAReplacementSeesTheOldFileAndTheNextWriteCleansUp) {
    // Written before the hook is set, so the hook runs once, for the second write, and has an old
    // file to look at.
    ASSERT_TRUE(engine::writeFileAtomically(path(), "ok:1"));
    std::vector<std::string> seenInPlace;
    std::set<std::string> namesAtHook;
    engine::setBeforeReplaceHook([&](const std::string& p) {
        seenInPlace.push_back(slurp(p));
        namesAtHook = namesIn(dir_);
    });
    EXPECT_TRUE(engine::writeFileAtomically(path(), "ok:2"));
    engine::setBeforeReplaceHook(nullptr);
    EXPECT_EQ(seenInPlace, (std::vector<std::string>{"ok:1"}));
    // The backup already exists before the replacement, so at no point is the old content without
    // a name.
    EXPECT_EQ(namesAtHook.count("state.json.bak"), 1u);
    EXPECT_EQ(namesAtHook.size(), 3u) << "the file, its .bak and the new content's temporary";

    fs::remove(path() + ".bak");
    // Two names for one file: changing it in place would alter the backup as well. The next write
    // must leave "ok:2" under the ".bak" name while the main name gets "ok:3".
    fs::create_hard_link(file_, path() + ".bak");
    ASSERT_TRUE(engine::writeFileAtomically(path(), "ok:3"));
    EXPECT_EQ(slurp(file_), "ok:3");
    EXPECT_EQ(slurp(path() + ".bak"), "ok:2");
    EXPECT_EQ(namesIn(dir_), (std::set<std::string>{"state.json", "state.json.bak"}));
}

// Empty content is a valid write, not a request to skip or delete, and the old content still goes
// to the backup.
TEST_F(AtomicFile, EmptyContentIsWrittenToo) {
    spit(file_, "ok:old");
    ASSERT_TRUE(engine::writeFileAtomically(path(), ""));
    EXPECT_TRUE(fs::exists(file_));
    EXPECT_EQ(fs::file_size(file_), 0u);
    EXPECT_EQ(slurp(path() + ".bak"), "ok:old");
}

TEST_F(AtomicFile, MissingDirectoryFailsWithAMessage) {
    const std::string inside = (dir_ / "absent" / "state.json").string();
    std::string error;
    EXPECT_FALSE(engine::writeFileAtomically(inside, "ok:1", &error));
    // The message must name the full target path as well as the system's reason, so a log line is
    // enough to find the file.
    EXPECT_NE(error.find(inside), std::string::npos) << error;
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
    EXPECT_FALSE(engine::writeFileAtomically(inside, "ok:1"));  // no error sink: no crash
}

TEST_F(AtomicFile, TargetThatIsADirectoryIsLeftAlone) {
    fs::create_directories(file_);
    std::string error;
    EXPECT_FALSE(engine::writeFileAtomically(path(), "ok:1", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(fs::is_directory(file_));
    // The exact listing also rules out a ".bak" made from the directory or a temporary left beside
    // it.
    EXPECT_EQ(namesIn(dir_), (std::set<std::string>{"state.json"}));
}

// A full disk, simulated with the file size limit, which binds root as well.
TEST_F(AtomicFile, WriteThatRunsOutOfSpaceKeepsTheOldFileAndCleansUp) {
    spit(file_, "ok:old");
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // The default action of this signal ends the process. Ignored, the write that crosses the
    // limit fails with an error instead, which is the path under test.
    auto* previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Lowering the soft limit alone allows it to be raised again afterwards. The content is 20003
    // bytes, so it passes 4096 partway through.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error;
    const bool ok = engine::writeFileAtomically(path(), "ok:" + std::string(20000, 'x'), &error);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // Limit and handler are restored before the first check, because they apply to the whole
    // process, including files the test runner writes.
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(ok);
    EXPECT_NE(error.find("File too large"), std::string::npos) << error;
    EXPECT_EQ(slurp(file_), "ok:old");
    // No ".bak" either: a write that fails while storing its new content leaves the directory as
    // it found it.
    EXPECT_EQ(namesIn(dir_), (std::set<std::string>{"state.json"}));
}

TEST_F(AtomicFile, ReadOnlyDirectoryFailsAndKeepsTheOldFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "root ignores directory permissions";
    spit(file_, "ok:old");
    // Without write permission no new entry can be made in the directory, though the existing file
    // stays readable.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    std::string error;
    const bool ok = engine::writeFileAtomically(path(), "ok:new", &error);
    // Restored before the checks, so that TearDown can delete the contents whatever they find.
    fs::permissions(dir_, fs::perms::owner_all);
    EXPECT_FALSE(ok);
    EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
    EXPECT_EQ(slurp(file_), "ok:old");
}

// The backup is valid too but older; it must not be preferred or mentioned while the main file is
// accepted.
TEST_F(AtomicFile, ReadReturnsAnAcceptedFileWithoutNotes) {
    spit(file_, "ok:current");
    spit(path() + ".bak", "ok:older");
    std::vector<std::string> notes;
    EXPECT_EQ(read(notes), "ok:current");
    EXPECT_TRUE(notes.empty());
}

TEST_F(AtomicFile, ReadWithNoFileAtAllIsEmptyAndQuiet) {
    std::vector<std::string> notes;
    EXPECT_EQ(read(notes), std::nullopt);
    EXPECT_TRUE(notes.empty());
}

// A missing main file is not damage: the backup is returned without a note, unlike a rejected
// file.
TEST_F(AtomicFile, MissingFileFallsBackToBak) {
    spit(path() + ".bak", "ok:older");
    std::vector<std::string> notes;
    EXPECT_EQ(read(notes), "ok:older");
    EXPECT_TRUE(notes.empty());
}

// The damaged bytes are kept under a new name for later inspection, and the note gives that name.
// The backup is read where it is and not moved into the main file's place.
TEST_F(AtomicFile, RejectedFileIsSetAsideIntactAndBakIsUsed) {
    spit(file_, "garbage\x01");
    spit(path() + ".bak", "ok:older");
    std::vector<std::string> notes;
    EXPECT_EQ(read(notes), "ok:older");

    EXPECT_FALSE(fs::exists(file_));
    EXPECT_EQ(slurp(path() + ".bak"), "ok:older");
    const auto aside = setAsideFiles(dir_);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(aside[0].filename().string().rfind("state.json.corrupt-", 0), 0u);
    EXPECT_EQ(slurp(aside[0]), "garbage\x01");
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find(aside[0].filename().string()), std::string::npos) << notes[0];
}

TEST_F(AtomicFile, BothRejectedAreBothSetAside) {
    spit(file_, "bad:current");
    spit(path() + ".bak", "bad:older");
    std::vector<std::string> notes;
    EXPECT_EQ(read(notes), std::nullopt);
    EXPECT_EQ(notes.size(), 2u);
    // Compared as a set of contents, since neither the names nor the order of the files set aside
    // matters here.
    std::set<std::string> contents;
    for (const auto& p : setAsideFiles(dir_)) contents.insert(slurp(p));
    EXPECT_EQ(contents, (std::set<std::string>{"bad:current", "bad:older"}));
    EXPECT_FALSE(fs::exists(file_));
    EXPECT_FALSE(fs::exists(path() + ".bak"));
}

// There is no backup, so each read ends empty. Three damaged files follow each other at once; if
// two got the same name, one of the contents would be missing from the set.
TEST_F(AtomicFile, SetAsideNeverOverwritesAnEarlierOne) {
    std::vector<std::string> notes;
    for (const char* bad : {"bad:first", "bad:second", "bad:third"}) {
        spit(file_, bad);
        EXPECT_EQ(read(notes), std::nullopt);
    }
    std::set<std::string> contents;
    for (const auto& p : setAsideFiles(dir_)) contents.insert(slurp(p));
    EXPECT_EQ(contents, (std::set<std::string>{"bad:first", "bad:second", "bad:third"}));
}

// The read has moved the damaged file away, so the write finds nothing at the main name to back up
// and the good backup survives. Otherwise "bad:current" would replace it.
TEST_F(AtomicFile, WriteAfterRecoveryDoesNotBackUpTheDamagedFile) {
    spit(file_, "bad:current");
    spit(path() + ".bak", "ok:older");
    std::vector<std::string> notes;
    ASSERT_EQ(read(notes), "ok:older");
    ASSERT_TRUE(engine::writeFileAtomically(path(), "ok:new"));
    EXPECT_EQ(slurp(file_), "ok:new");
    EXPECT_EQ(slurp(path() + ".bak"), "ok:older");
}

TEST_F(AtomicFile, LeftoverTemporariesOfThisFileAloneAreRemoved) {
    const std::vector<std::string> leftovers = {"state.json.tmp-Ab12Cd", "state.json.bak.tmp-77-0",
                                                "state.json.bak.tmp-x9Y8z7"};
    // Near misses for the name match: the file and its backup, one set aside, another file's
    // temporary, a longer name with the same beginning, and ".tmp" without the dash and suffix.
    const std::set<std::string> kept = {
        "state.json",        "state.json.bak", "state.json.corrupt-1-0", "wallet.json.tmp-Ab12Cd",
        "state.jsonx.tmp-1", "state.json.tmp"};
    for (const auto& name : leftovers) spit(dir_ / name, "partial");
    for (const auto& name : kept) spit(dir_ / name, "ok:keep");

    EXPECT_EQ(engine::removeLeftoverTemporaries(path()), 3);
    EXPECT_EQ(namesIn(dir_), kept);
    // The count covers files removed by this call, so a second run gives 0. A directory that does
    // not exist also gives 0 and is not an error.
    EXPECT_EQ(engine::removeLeftoverTemporaries(path()), 0);
    EXPECT_EQ(engine::removeLeftoverTemporaries((dir_ / "absent" / "x").string()), 0);
}

}  // namespace
