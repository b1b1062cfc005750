// `mofutama --export / --import / --import-code / --import-undo`, run as a
// player runs them, on folders a real game wrote.
#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/data_lock.h"
#include "app/save_code.h"
#include "app/save_document.h"
#include "app/save_transfer.h"
#include "tests/support/command.h"
#include "tests/support/files.h"

namespace {

namespace fs = std::filesystem;
using testfiles::slurp;
using testfiles::spit;

// The two streams are kept apart because an export may go to standard output, while a refusal must
// be one line on standard error.
struct Outcome {
    int status;
    std::string out, err;
};

// `env`: one variable for the game alone, as NAME and value.
Outcome run(const std::string& args, const fs::path& scratch, const std::pair<std::string, std::string>& env = {}) {
    // Each run overwrites this file, so it is read back before the next one starts. It lies in the
    // scratch folder itself, outside the data folders, and so never shows up in filesOf().
    const std::string errFile = (scratch / "stderr.txt").string();
    // An assignment in front of a command holds for that command only, so later runs don't inherit
    // the variable. An empty name means no prefix.
    const std::string prefix = env.first.empty() ? "" : env.first + "=" + env.second + " ";
    // The arguments go to the shell as they are, which lets a test use pipes, redirections and
    // $(cat ...). With a pipe in them, the redirection added at the end belongs to the last
    // command of the pipeline.
    testcommand::Result r = testcommand::run(prefix + std::string(MOFUTAMA_BINARY) + " " + args + " 2>" + errFile);
    return {r.status, std::move(r.output), slurp(errFile)};
}

// A cat with some history: level, stock, trick counts, a key no game knows
// yet, and cans.
const char* kHistory =
    "store firstBoot 1\nstore level 2\nstore exp 7\nstore stagenum 2\nstore alignment 1\nstore NIBOSHI 250\n"
    "store nTsukare2 5\nstore nRibbon 21\nstore someLaterKey 9\nwallet 42\n";
// Enters the room and looks at it.
const char* kLook = "tap 320 222\nwait 3\n";

// A second script of the same name in the same scratch folder replaces the first.
fs::path script(const fs::path& scratch, const std::string& name, const std::string& text) {
    const fs::path p = scratch / name;
    spit(p, text);
    return p;
}

// Runs a script on a data folder and returns the state the game dumped. The tests use it both to
// make a save and to look at one. The clock is fixed, so two plays of the same script on equal
// folders can be compared whole.
nlohmann::json play(const fs::path& scratch, const fs::path& data, const char* text) {
    const fs::path dump = scratch / "dump.json";
    // Without this, a run that wrote no dump would hand back the state of the play before it.
    fs::remove(dump);
    const Outcome r = run("--headless --now 1700000000 --data-dir " + data.string() + " --script " +
                              script(scratch, "script.txt", text).string() + " --dump " + dump.string(),
                          scratch);
    EXPECT_EQ(r.status, 0) << r.err;
    // The last argument turns exceptions off: text that isn't JSON gives a discarded value instead
    // of a throw.
    return nlohmann::json::parse(slurp(dump), nullptr, false);
}

// Maps each file name to its whole content, so comparing two results shows added, removed and
// changed files alike. A folder that doesn't exist gives an empty map.
std::map<std::string, std::string> filesOf(const fs::path& dir) {
    std::map<std::string, std::string> files;
    if (fs::exists(dir))
        for (const auto& e : fs::directory_iterator(dir)) files[e.path().filename().string()] = slurp(e.path());
    return files;
}

// A document with a right checksum, whatever its content.
std::string sealed(nlohmann::json doc) {
    // The checksum can't cover itself, so an old one is taken out first. It is computed over the
    // compact form, while the text returned is indented.
    doc.erase("checksum");
    doc["checksum"] = savedoc::checksumOf(doc.dump());
    return doc.dump(2);
}

}  // namespace

// For each way of carrying a save, a cat is played in one folder, exported, and imported into a
// folder that doesn't exist yet. Then the same short script is played on both and the complete
// dumps must be equal.
TEST(SaveTransfer, ExportThenImportIntoAFreshFolderGivesTheSameRoom) {
    const fs::path scratch = testfiles::scratchDirUntilExit("transfer");
    struct Case {
        const char* name;
        std::string exportArgs, importArgs;  // %s: the export's file
    };
    const fs::path file = scratch / "export.txt";
    // Double quotes around $(cat ...) keep the code a single argument. The folded case therefore
    // passes a code with line breaks inside it, every 40 characters, and the import has to accept
    // that.
    const Case cases[] = {
        {"document", "--export " + file.string(), "--import " + file.string()},
        {"document on stdout and stdin", "--export - > " + file.string(), "--import - < " + file.string()},
        {"code", "--export " + file.string() + " --code", "--import-code \"$(cat " + file.string() + ")\""},
        {"code in a file", "--export - --code > " + file.string(), "--import " + file.string()},
        {"code broken over lines", "--export - --code | fold -w 40 > " + file.string(),
         "--import-code \"$(cat " + file.string() + ")\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path from = scratch / "from", to = scratch / "to";
        // Both folders are rebuilt for each case, so no case can pass on what the one before it
        // imported.
        fs::remove_all(from);
        fs::remove_all(to);
        play(scratch, from, kHistory);
        // Export and import run 100 and 200 seconds after the play, yet the dumps compared below
        // must be equal. Neither moment may leave a trace in them.
        const Outcome exported = run("--data-dir " + from.string() + " --now 1700000100 " + c.exportArgs, scratch);
        ASSERT_EQ(exported.status, 0) << exported.err;
        const Outcome imported = run("--data-dir " + to.string() + " --now 1700000200 " + c.importArgs, scratch);
        ASSERT_EQ(imported.status, 0) << imported.err;
        // The stored level counts from zero: kHistory stores 2, and the message for the player
        // says 3.
        EXPECT_NE(imported.out.find("level 3, 250 niboshi, 42 cans"), std::string::npos) << imported.out;
        const nlohmann::json there = play(scratch, from, kLook), here = play(scratch, to, kLook);
        // The comparison of whole dumps further down would also pass if both sides had lost the
        // same thing, so these two values are checked against what kHistory stored.
        EXPECT_EQ(here["room"]["level"], 2);
        EXPECT_EQ(here["store"]["someLaterKey"], 9) << "an unknown key was lost";
        EXPECT_EQ(here, there);
    }
    // A code is a few hundred characters.
    const Outcome code = run("--data-dir " + (scratch / "from").string() + " --export - --code", scratch);
    EXPECT_TRUE(code.out.starts_with(savedoc::kCodePrefix)) << code.out;
    EXPECT_LT(code.out.size(), 1000u);
    // These characters need no quoting in a shell. The newline is allowed because the output is a
    // line of text.
    EXPECT_EQ(code.out.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_.\n"),
              std::string::npos);
}

// Every refusal: exit 2, its sentence, and the folder exactly as it was.
TEST(SaveTransfer, RefusedImportsLeaveTheSaveAsItWas) {
    const fs::path scratch = testfiles::scratchDirUntilExit("refusals");
    // The second folder is needed for the one case that imports into a folder in use; the others
    // go to the first.
    const fs::path data = scratch / "data", busy = scratch / "busy";
    play(scratch, data, kHistory);
    play(scratch, busy, kHistory);
    const std::string good = run("--data-dir " + data.string() + " --export -", scratch).out;
    const auto doc = nlohmann::json::parse(good);
    const std::string code = run("--data-dir " + data.string() + " --export - --code", scratch).out;
    ASSERT_TRUE(doc.is_object()) << good;

    // Changes one value, found by its JSON pointer, and seals the document again. With a right
    // checksum, the refusal has to come from the value itself.
    auto with = [&](const char* path, nlohmann::json value) {
        nlohmann::json d = doc;
        d[nlohmann::json::json_pointer(path)] = std::move(value);
        return sealed(d);
    };
    std::string damaged = good;
    // The new digits are as long as the old, so the text is still whole JSON, but the checksum in
    // it no longer fits.
    damaged.replace(damaged.find("250"), 3, "251");
    // The 200 brackets are all closed, so the text is well-formed. It has no version or checksum
    // either, so the depth must be reported ahead of those.
    const std::string nested =
        "{\"format\": \"mofutama-save\", \"settings\": " + std::string(200, '[') + std::string(200, ']') + "}";
    std::string bigCode = code;
    // Keeps the first half, which also drops the newline at the end, so the code can stand as one
    // plain word on the command line further down.
    bigCode.resize(bigCode.size() / 2);

    struct Case {
        const char* name;
        std::string text;      // written to a file and imported
        const char* sentence;  // in the one line on standard error
        // Empty means the ordinary data folder.
        fs::path folder = {};
    };
    // A case must break one rule at a time, or another refusal could come first. That is why most
    // edits are sealed again, and why the huge one is a good save behind 3145728 spaces, which
    // JSON allows: only its size is wrong. The absurd count is 1 << 40, or 1099511627776.
    const Case cases[] = {
        {"truncated", good.substr(0, good.size() / 2), "the save is not whole JSON: it was cut short or damaged"},
        {"empty", "", "the save is not whole JSON"},
        {"damaged checksum", damaged, "the save is damaged: its checksum does not match its content"},
        {"unknown version", with("/version", 2), "the save is of version 2, and this game reads version 1 only"},
        {"version as text", with("/version", "1"), "the save's \"version\" is not a whole number"},
        {"no checksum",
         [&] {
             // Not passed through sealed(), which would put the checksum back.
             auto d = doc;
             d.erase("checksum");
             return d.dump();
         }(),
         "the save has no checksum"},
        {"deeply nested", nested, "the save nests deeper than 64 levels"},
        {"huge", std::string(3 << 20, ' ') + good, "larger than 1048576 bytes"},
        {"not ours", sealed({{"a", 1}}), "this is not a mofutama save"},
        {"negative count", with("/wallet/nekokan_appc", -5), "wallet count \"nekokan_appc\" (-5) is below zero"},
        {"absurd count", with("/wallet/nekokan_appc", 1LL << 40),
         "wallet count \"nekokan_appc\" (1099511627776) is beyond 2147483647"},
        {"count as text", with("/wallet/nekokan_appc", "30"), "wallet count \"nekokan_appc\" is not a whole number"},
        {"absurd setting", with("/settings/NIBOSHI", 9223372036854775807LL),
         "setting \"NIBOSHI\" (9223372036854775807) is beyond any value the game keeps"},
        {"fractional setting", with("/settings/level", 2.5), "setting \"level\" is not a whole number"},
        {"no wallet",
         [&] {
             // Sealed, so that the missing wallet is what gets reported and not a wrong checksum.
             auto d = doc;
             d.erase("wallet");
             return sealed(d);
         }(),
         "holds no \"wallet\" object"},
        {"cut code", bigCode, "the save code is cut short or damaged"},
        {"foreign code", std::string(savedoc::kCodePrefix) + "abc$def", "holds a character no code has"},
        {"a folder in use", good, "is in use by another mofutama", busy},
    };
    // As a game running there holds it (for the rest of this process).
    std::string message;
    // The folder was played before it is locked, so the import in the last case is the only run
    // that meets the lock. The game is a separate process from this one.
    ASSERT_EQ(lockDataFolder(busy.string(), message), DataLock::Held) << message;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = c.folder.empty() ? data : c.folder;
        const auto before = filesOf(folder);
        // Written outside the folder under test, so that it doesn't count as a change there.
        const fs::path input = scratch / "import.json";
        spit(input, c.text);
        const Outcome r = run("--data-dir " + folder.string() + " --import " + input.string(), scratch);
        EXPECT_EQ(r.status, 2) << r.out;
        EXPECT_NE(r.err.find(c.sentence), std::string::npos) << r.err;
        // One newline means the refusal is a single line, with nothing printed before or after it.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        // This also catches a backup or a half-written file left behind, since a new name makes
        // the maps differ.
        EXPECT_EQ(filesOf(folder), before) << "a refused import changed the folder";
    }
    // The same refusals through --import-code.
    const auto before = filesOf(data);
    const Outcome cut = run("--data-dir " + data.string() + " --import-code " + bigCode, scratch);
    EXPECT_EQ(cut.status, 2);
    EXPECT_NE(cut.err.find("cut short or damaged"), std::string::npos) << cut.err;
    // Each import into this folder was refused, so there must be nothing to undo.
    const Outcome nothing = run("--data-dir " + data.string() + " --import-undo", scratch);
    EXPECT_EQ(nothing.status, 2);
    EXPECT_NE(nothing.err.find("there is no import to undo in"), std::string::npos) << nothing.err;
    EXPECT_EQ(filesOf(data), before);
}

// The replaced save is kept beside it; one undo puts it back to the byte,
// and a second takes the import back in.
TEST(SaveTransfer, ImportKeepsABackupThatUndoPutsBack) {
    const fs::path scratch = testfiles::scratchDirUntilExit("undo");
    const fs::path mine = scratch / "mine", theirs = scratch / "theirs";
    play(scratch, mine, kHistory);
    play(scratch, theirs, "store firstBoot 1\nstore level 4\nstore NIBOSHI 12\nwallet 3\n");
    const auto original = filesOf(mine);
    const fs::path doc = scratch / "theirs.json";
    ASSERT_EQ(run("--data-dir " + theirs.string() + " --export " + doc.string(), scratch).status, 0);

    const Outcome imported = run("--data-dir " + mine.string() + " --now 1700000500 --import " + doc.string(), scratch);
    ASSERT_EQ(imported.status, 0) << imported.err;
    // An import must write the files byte for byte as the game that made the other save wrote
    // them.
    EXPECT_EQ(slurp(mine / "settings.json"), slurp(theirs / "settings.json"));
    EXPECT_EQ(slurp(mine / "wallet.json"), slurp(theirs / "wallet.json"));
    savedoc::SaveDocument kept;
    // readDocument() returns something that tests true when it refuses the text, so false means
    // the backup is a valid document.
    ASSERT_FALSE(savedoc::readDocument(slurp(mine / "before-import.json"), kept));
    EXPECT_EQ(kept.settings.at("level"), 2);
    EXPECT_EQ(kept.wallet.at("nekokan_appc"), 42);
    // The backup carries the time of the import that made it, as given with --now.
    EXPECT_EQ(kept.exportedAt, 1700000500);

    const Outcome undone = run("--data-dir " + mine.string() + " --import-undo", scratch);
    ASSERT_EQ(undone.status, 0) << undone.err;
    EXPECT_NE(undone.out.find("level 3, 250 niboshi, 42 cans"), std::string::npos) << undone.out;
    // Compared before the next play, because that runs the game on this folder.
    for (const char* name : {"settings.json", "wallet.json"})
        EXPECT_EQ(slurp(mine / name), original.at(name)) << name << " is not as it was before the import";
    EXPECT_EQ(play(scratch, mine, kLook)["room"]["level"], 2);

    // The first undo must itself have kept the imported save, or there would be no level 4 to
    // return to.
    ASSERT_EQ(run("--data-dir " + mine.string() + " --import-undo", scratch).status, 0);
    EXPECT_EQ(play(scratch, mine, kLook)["room"]["level"], 4);
}

// An import killed at any of its file replacements (the game's own kill
// hook) is either not begun or finished by the next start: never the new
// wallet under the old cat.
TEST(SaveTransfer, AnImportKilledAtAnyReplacementEndsWholeAtTheNextStart) {
    const fs::path scratch = testfiles::scratchDirUntilExit("killed-import");
    const fs::path mine = scratch / "mine", theirs = scratch / "theirs";
    play(scratch, mine, kHistory);
    play(scratch, theirs, "store firstBoot 1\nstore level 4\nstore NIBOSHI 12\nwallet 3\n");
    const fs::path doc = scratch / "theirs.json";
    ASSERT_EQ(run("--data-dir " + theirs.string() + " --export " + doc.string(), scratch).status, 0);

    int killed = 0;
    bool ranThrough = false;
    // The kill moves one replacement further each time until an import gets through unharmed. The
    // limit of 20 ends the loop if that never happens.
    for (int n = 1; n <= 20 && !ranThrough; ++n) {
        SCOPED_TRACE("killed before replacement " + std::to_string(n));
        const fs::path data = scratch / ("data" + std::to_string(n));
        // Each attempt starts from its own copy of the old save, untouched by earlier kills.
        fs::copy(mine, data, fs::copy_options::recursive);
        const Outcome r = run("--data-dir " + data.string() + " --import " + doc.string(), scratch,
                              {"MOFUTAMA_KILL_AT_REPLACEMENT", std::to_string(n)});
        // Exit 0 means the import had fewer than n replacements, so the kill never came.
        if (r.status == 0)
            ranThrough = true;
        else
            ++killed;
        // This is the next start. It runs without the variable, so it can finish what the kill
        // interrupted, and the state is judged only afterwards.
        const nlohmann::json state = play(scratch, data, kLook);
        const auto level = state["room"]["level"], cans = state["wallet"]["nekokan_appc"];
        // Level and cans must come from the same save. Level 2 with 3 cans, for instance, fits
        // neither and fails.
        const bool before = level == 2 && cans == 42, after = level == 4 && cans == 3;
        EXPECT_TRUE(before || after) << "level " << level << " with " << cans << " cans";
        EXPECT_FALSE(fs::exists(data / savedoc::kImportingName)) << "the import was left half done";
        // A backup is asked for only where the import took effect; a kill before it began may
        // leave none.
        if (after) {
            savedoc::SaveDocument kept;
            ASSERT_FALSE(savedoc::readDocument(slurp(data / savedoc::kBackupName), kept));
            EXPECT_EQ(kept.settings.at("level"), 2) << "the backup is not the save the import replaced";
        }
    }
    EXPECT_TRUE(ranThrough);
    // If the variable had no effect, the first import would run through and the loop would prove
    // nothing. At least three kills show that it reached the steps in between.
    EXPECT_GE(killed, 3);
}

// What goes with what, and where an export may not go.
TEST(SaveTransfer, CommandLineMistakesAreRefused) {
    const fs::path scratch = testfiles::scratchDirUntilExit("mistakes");
    const fs::path data = scratch / "data";
    play(scratch, data, kHistory);
    // Taken once for the whole table, since no case may change the folder.
    const auto before = filesOf(data);
    struct Case {
        std::string args;
        const char* sentence;
    };
    // The second path goes through a folder that doesn't exist and back out, so the check has to
    // resolve the ".." before comparing. Comparing the text of the paths isn't enough.
    const Case cases[] = {
        {"--export " + (data / "settings.json").string(), "is inside the data folder"},
        {"--export " + (data / "new" / ".." / "cat.json").string(), "is inside the data folder"},
        {"--export a.json --import b.json", "give one of --export, --import, --import-code and --import-undo"},
        {"--code", "--code goes with --export"},
        {"--export - --headless", "on its own, without --headless"},
        {"--import " + (scratch / "nowhere.json").string(), "cannot read the save"},
        {"--import " + scratch.string(), "is a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const Outcome r = run("--data-dir " + data.string() + " " + c.args, scratch);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.sentence), std::string::npos) << r.err;
        EXPECT_EQ(filesOf(data), before);
    }
    // This folder was never created, so there is nothing to export, and that must be an error and
    // not an empty document.
    const Outcome empty = run("--data-dir " + (scratch / "none").string() + " --export -", scratch);
    EXPECT_EQ(empty.status, 2);
    EXPECT_NE(empty.err.find("there is no save in"), std::string::npos) << empty.err;
}
