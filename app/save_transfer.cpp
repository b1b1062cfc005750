/*
 * Moves a whole save between the data folder's two files and one document. The files cannot be
 * replaced in a single step, so an import first writes a backup of the present save, then a marker
 * holding the new one, then the wallet and the settings, and removes the marker last. A marker
 * found later therefore means that the backup is complete and the replacement may be half done,
 * and finishInterruptedImport repeats it from the marker. An undo is an import of the backup.
 * Import, undo and finishing need the folder's lock, held by the caller.
 */
#include "app/save_transfer.h"

#include <filesystem>
#include <functional>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/atomic_file.h"
#include "engine/bounded_read.h"
#include "engine/settings_store.h"
#include "platform/wallet_file.h"

namespace savedoc {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// A folder's save as read from disk, with what a document cannot carry.
struct Folder {
    SaveDocument save;
    // Kept so that an import, which rewrites the wallet file whole, does not drop these fields.
    Json walletExtras = Json::object();  // fields of the wallet file that are no counts
};

// Reads one file of the save the way the game would take it: the file, else
// its last good copy. Missing (or nothing usable) reads as empty; a file that
// is there but cannot be read is a refusal, for nobody may write over it.
std::optional<std::string> readStoreFile(const std::string& path, const std::function<bool(const std::string&)>& parse,
                                         bool& usable) {
    // nullopt alone does not mean that a save was found; `usable` tells that apart from a missing
    // or unparsable one.
    usable = false;
    for (const std::string& file : {path, engine::backupPathFor(path)}) {
        std::string text;
        const engine::ReadResult read = engine::readBoundedFile(file, engine::kSmallFileLimit, text);
        // This holds for the first file too: if it is there but unreadable, the backup copy is not
        // tried.
        if (read.status == engine::ReadStatus::NotAFile || read.status == engine::ReadStatus::Unreadable)
            return "cannot read " + read.error + ", and it is left as it is";
        if (read.ok() && parse(text)) {
            usable = true;
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// `anything` is true when at least one of the two stores was usable. An export needs that, while
// an import goes ahead with an empty folder.
std::optional<std::string> readFolder(const std::string& dir, Folder& out, bool& anything) {
    const std::string settings = (fs::path(dir) / "settings.json").string();
    const std::string wallet = (fs::path(dir) / "wallet.json").string();
    bool haveSettings = false, haveWallet = false;
    if (auto refused = readStoreFile(
            settings, [&](const std::string& t) { return engine::parseSettings(t, out.save.settings); }, haveSettings))
        return refused;
    if (auto refused = readStoreFile(
            wallet,
            [&](const std::string& t) { return platform::parseWallet(t, out.save.wallet, nullptr, &out.walletExtras); },
            haveWallet))
        return refused;
    anything = haveSettings || haveWallet;
    return std::nullopt;
}

// Both as the game itself writes them, so that a file the game wrote and
// put back by an undo is the same to the byte.
std::string settingsText(const SaveDocument& doc) {
    Json j = Json::object();
    for (const auto& [k, v] : doc.settings) j[k] = v;
    return j.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::string walletText(const SaveDocument& doc, const Json& extras) {
    // The counts are laid over the extras, so a count wins if both have the same key.
    Json j = extras;
    for (const auto& [k, v] : doc.wallet) j[k] = v;
    return j.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

// The wallet and then the settings of `doc`, each replaced atomically.
std::optional<std::string> writeSave(const fs::path& dir, const SaveDocument& doc, const Json& walletExtras,
                                     bool& walletWritten) {
    // Stops at the first failure. `walletWritten` then tells the caller which half was done: false
    // means neither file was replaced, true means the wallet is new and the settings are old.
    std::string error;
    walletWritten = false;
    const std::string wallet = (dir / "wallet.json").string(), settings = (dir / "settings.json").string();
    if (!engine::writeFileAtomically(wallet, walletText(doc, walletExtras), &error))
        return "cannot write " + wallet + " (" + error + ")";
    walletWritten = true;
    if (!engine::writeFileAtomically(settings, settingsText(doc), &error))
        return "cannot write " + settings + " (" + error + ")";
    return std::nullopt;
}

}  // namespace

std::optional<std::string> exportSave(const std::string& dataDir, std::int64_t now, SaveDocument& out) {
    Folder folder;
    bool anything = false;
    if (auto refused = readFolder(dataDir, folder, anything)) return refused;
    if (!anything) return "there is no save in " + dataDir + " to export";
    folder.save.exportedAt = now;
    // `out` is set only on success; a refusal leaves it as it was.
    out = std::move(folder.save);
    return std::nullopt;
}

std::optional<std::string> importSave(const std::string& dataDir, const std::string& documentText, std::int64_t now,
                                      SaveDocument* imported, Refusal* why) {
    SaveDocument incoming;
    // The document is judged before the folder is even read, and `why` gets its kind from
    // readDocument.
    if (auto refused = readDocument(documentText, incoming, why)) return refused;
    // What follows can only fail at the folder.
    if (why) *why = Refusal::Folder;
    Folder current;
    bool anything = false;
    if (auto refused = readFolder(dataDir, current, anything)) return refused;

    std::error_code ec;
    // The error is not looked at here; the writes that follow report their own.
    fs::create_directories(dataDir, ec);
    const fs::path dir(dataDir);
    std::string error;
    current.save.exportedAt = now;
    // Comes before the marker, since the marker's presence promises a finished backup. If the run
    // ends between the two, the wallet and settings are still the old ones.
    if (!engine::writeFileAtomically((dir / kBackupName).string(), writeDocument(current.save), &error))
        return "cannot keep the save as " + (dir / kBackupName).string() + " (" + error + "), so nothing was imported";
    const fs::path importing = dir / kImportingName;
    // From here on an interrupted run is carried forward to the new save, not back to the old one.
    if (!engine::writeFileAtomically(importing.string(), writeDocument(incoming), &error))
        return "cannot write " + importing.string() + " (" + error + "), so nothing was imported";
    bool walletWritten = false;
    if (auto failed = writeSave(dir, incoming, current.walletExtras, walletWritten)) {
        std::string again;
        // If the wallet was never written there is nothing to put back. Otherwise only the wallet
        // is restored, because the settings were the write that failed.
        const bool back =
            !walletWritten || engine::writeFileAtomically((dir / "wallet.json").string(),
                                                          walletText(current.save, current.walletExtras), &again);
        // If the wallet could not be put back the marker stays, and a later
        // finishInterruptedImport can complete the import.
        if (back) fs::remove(importing, ec);
        return *failed +
               (back ? "; the save is as it was"
                     : "; the wallet is imported, and " + (dir / kBackupName).string() + " holds the save as it was");
    }
    // Removed only after both files are in place. If the run ends just before this, finishing
    // writes the same values once more and changes nothing.
    fs::remove(importing, ec);
    if (imported) *imported = std::move(incoming);
    return std::nullopt;
}

std::optional<std::string> finishInterruptedImport(const std::string& dataDir) {
    const fs::path importing = fs::path(dataDir) / kImportingName;
    std::string text;
    const engine::ReadResult read = engine::readBoundedFile(importing.string(), kDocumentLimit, text);
    // The usual case: no import was cut short.
    if (read.status == engine::ReadStatus::Missing) return std::nullopt;
    if (!read.ok()) return "cannot read " + read.error;
    SaveDocument incoming;
    // A marker that does not read as a document is refused and left in place, with the save
    // unchanged.
    if (auto refused = readDocument(text, incoming)) return importing.string() + ": " + *refused;
    Folder current;
    bool anything = false;
    // Only the wallet's extra fields are used from this reading. The folder may be half replaced,
    // so it is not written to the backup, which still holds the save from before the import.
    if (auto refused = readFolder(dataDir, current, anything)) return refused;
    bool walletWritten = false;
    // On failure the marker is left, so the next call can try again.
    if (auto failed = writeSave(fs::path(dataDir), incoming, current.walletExtras, walletWritten)) return failed;
    std::error_code ec;
    fs::remove(importing, ec);
    return std::nullopt;
}

std::optional<std::string> undoImport(const std::string& dataDir, std::int64_t now, SaveDocument* restored,
                                      Refusal* why) {
    if (why) *why = Refusal::Folder;
    const std::string backup = (fs::path(dataDir) / kBackupName).string();
    std::string text;
    // Read fully into memory first, because importSave overwrites this same file with the save
    // being replaced.
    const engine::ReadResult read = engine::readBoundedFile(backup, kDocumentLimit, text);
    if (read.status == engine::ReadStatus::Missing) return "there is no import to undo in " + dataDir;
    if (!read.ok()) return "cannot read " + read.error;
    // The backup goes through the same checks as a pasted document, checksum included.
    if (auto refused = importSave(dataDir, text, now, restored, why)) return backup + ": " + *refused;
    return std::nullopt;
}

}  // namespace savedoc
