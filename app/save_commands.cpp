/*
 * Runs the save commands of the command line from start to end, without the game. runSaveCommand
 * first settles that exactly one thing was asked and which data folder is meant, then takes one of
 * two paths. An export reads the folder without its lock and writes the document or the text code
 * to a file or standard output. An import or undo checks its input first, then takes the lock,
 * finishes any import that was cut short, and only then replaces the save. Each helper that can
 * fail hands back a sentence, and refuse turns it into the exit code.
 */
#include "app/save_commands.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/data_lock.h"
#include "app/game_runtime.h"
#include "app/save_code.h"
#include "app/save_transfer.h"
#include "engine/bounded_read.h"
#include "game/saved_keys.h"

namespace {

namespace fs = std::filesystem;

// Gives back the exit code, so that a caller can print the reason and leave in one `return
// refuse(...)`.
int refuse(const std::string& sentence) {
    std::fprintf(stderr, "mofutama: %s\n", sentence.c_str());
    return 2;
}

// nullopt means the text was read; a string is the reason it was not. Both sources are held to
// kDocumentLimit, the bound readDocument applies again to the text itself.
std::optional<std::string> readInput(const std::string& file, std::string& text) {
    if (file != "-") {
        const engine::ReadResult read = engine::readBoundedFile(file, savedoc::kDocumentLimit, text);
        if (!read.ok()) return "cannot read the save " + read.error;
        return std::nullopt;
    }
    char buffer[8192];
    // The last read usually comes up short and sets the stream's fail state, so gcount() decides
    // whether there is still something to take. An input of 10000 bytes arrives as 8192 and then
    // 1808, and the next round reads 0 and ends the loop.
    while (std::cin.read(buffer, sizeof buffer) || std::cin.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(std::cin.gcount()));
        // Tested after each chunk, so endless input stops at most one buffer past the limit
        // instead of filling memory.
        if (text.size() > savedoc::kDocumentLimit)
            return "the save on standard input is larger than " + std::to_string(savedoc::kDocumentLimit) + " bytes";
    }
    return std::nullopt;
}

// Whether `file` lies in `dir` (links and ".." resolved as far as they exist).
bool inside(const fs::path& file, const fs::path& dir) {
    std::error_code ec;
    // weakly_canonical accepts a path whose last parts do not exist yet, which is usual for an
    // export's target.
    const fs::path f = fs::weakly_canonical(fs::absolute(file, ec), ec);
    const fs::path d = fs::weakly_canonical(fs::absolute(dir, ec), ec);
    const fs::path rel = f.lexically_relative(d);
    // With /a/save as the folder, /a/save/x.json gives "x.json" and counts as inside, while
    // /a/x.json gives "../x.json" and does not. The folder itself gives "." and counts as inside.
    return !rel.empty() && *rel.begin() != "..";
}

std::string summary(const savedoc::SaveDocument& doc) {
    // A key the save lacks reads as 0, so a save without settings is still summed up, as level 1.
    const auto entry = [&](const char* key) {
        const auto it = doc.settings.find(key);
        return it == doc.settings.end() ? std::int64_t{0} : it->second;
    };
    const auto cans = doc.wallet.find(keys::nekokanItem);
    // The level is stored counting from 0: a stored 4 is shown as level 5.
    return "level " + std::to_string(entry(keys::level) + 1) + ", " + std::to_string(entry(keys::niboshi)) +
           " niboshi, " + std::to_string(cans == doc.wallet.end() ? 0 : cans->second) + " cans";
}

}  // namespace

// --code alone counts too, so that it reaches the refusal in runSaveCommand that says what it goes
// with.
bool wantsSaveCommand(const CommandLine& l) {
    return !l.exportFile.empty() || !l.importFile.empty() || !l.importCode.empty() || l.importUndo || l.code;
}

int runSaveCommand(const CommandLine& l) {
    // Each flag adds 0 or 1, so --export together with --import gives 2 and is refused below.
    const int asked = !l.exportFile.empty() + !l.importFile.empty() + !l.importCode.empty() + l.importUndo;
    if (l.code && l.exportFile.empty()) return refuse("--code goes with --export");
    if (asked != 1) return refuse("give one of --export, --import, --import-code and --import-undo at a time");
    if (l.headless || l.autoplay || l.preview)
        return refuse("a save is exported or imported on its own, without --headless, --autoplay or --preview");
    const std::string& dir = l.runtime.dataDir;
    if (dir.empty())
        return refuse(
            "no data folder: HOME and XDG_DATA_HOME are unset or not absolute paths; give one with --data-dir DIR");
    // A relative folder is accepted only when it was named with --data-dir; one that came from
    // elsewhere must be absolute, or the save would depend on where the program was started.
    if (!l.dataDirGiven && fs::path(dir).is_relative())
        return refuse("the data folder " + dir + " is not an absolute path");
    // A time given on the command line stands in for the clock, which makes the document's
    // exportedAt repeatable.
    const std::int64_t now = l.runtime.now ? *l.runtime.now : static_cast<std::int64_t>(std::time(nullptr));

    if (!l.exportFile.empty()) {
        savedoc::SaveDocument doc;
        if (auto refused = savedoc::exportSave(dir, now, doc)) return refuse("cannot export: " + *refused);
        const std::string document =
            l.code ? savedoc::encodeCode(savedoc::writeDocument(doc, -1)) + "\n" : savedoc::writeDocument(doc);
        // Standard output then carries the document and nothing else, so no "exported" line is
        // printed on this path.
        if (l.exportFile == "-") {
            std::fwrite(document.data(), 1, document.size(), stdout);
            // fwrite may only fill the buffer; the flush is what brings a full disk or a closed
            // pipe to light.
            return std::fflush(stdout) == 0 ? 0 : refuse("cannot write the save to standard output");
        }
        // Must come before the file is opened: opening truncates, and a target such as
        // settings.json in the data folder would be emptied at once.
        if (inside(l.exportFile, dir))
            return refuse("--export " + l.exportFile + " is inside the data folder; write it somewhere else");
        std::ofstream out(l.exportFile, std::ios::binary | std::ios::trunc);
        out << document;
        // Closed before the test, because the last buffered bytes are written here and a failure
        // shows only in the stream's state afterwards.
        out.close();
        if (!out) return refuse("cannot write the save to " + l.exportFile);
        std::printf("exported the save of %s to %s\n", dir.c_str(), l.exportFile.c_str());
        return 0;
    }

    // Checked whole before the folder is locked or touched.
    std::string text;
    if (!l.importFile.empty()) {
        if (auto refused = readInput(l.importFile, text)) return refuse("cannot import: " + *refused);
    } else {
        text = l.importCode;
    }
    // The form is told from the text itself, so a code is taken from a file or standard input as
    // well as from --import-code. An undo has no text to look at.
    if (!l.importUndo && savedoc::looksLikeCode(text)) {
        std::string document;
        if (auto refused = savedoc::decodeCode(text, document)) return refuse("cannot import: " + *refused);
        text = std::move(document);
    }
    // This reading is only a check; importSave reads the same text again under the lock and fills
    // `doc` for the summary.
    savedoc::SaveDocument doc;
    if (!l.importUndo)
        if (auto refused = savedoc::readDocument(text, doc)) return refuse("cannot import: " + *refused);

    std::string lockMessage;
    switch (lockDataFolder(dir, lockMessage)) {
    case DataLock::Held: break;
    case DataLock::InUse:
    case DataLock::Unusable: return refuse("cannot import: " + lockMessage);
    case DataLock::Unavailable: return refuse("cannot import: " + lockMessage + "; nothing was imported");
    }
    armKillAtReplacement();
    // Has to precede the import or undo: importSave keeps whatever the folder holds as the backup,
    // and with a half-replaced folder that would be a new wallet beside old settings.
    if (auto failed = savedoc::finishInterruptedImport(dir))
        return refuse("cannot finish the import that was cut short: " + *failed);
    const std::string backup = (fs::path(dir) / savedoc::kBackupName).string();
    if (l.importUndo) {
        if (auto refused = savedoc::undoImport(dir, now, &doc)) return refuse("cannot undo the import: " + *refused);
        std::printf("put back the save of %s from before the import (%s); the one it replaced is now %s\n", dir.c_str(),
                    summary(doc).c_str(), backup.c_str());
        return 0;
    }
    if (auto refused = savedoc::importSave(dir, text, now, &doc)) return refuse("cannot import: " + *refused);
    std::printf("imported the save into %s (%s); the save it replaced is kept as %s (--import-undo puts it back)\n",
                dir.c_str(), summary(doc).c_str(), backup.c_str());
    return 0;
}
