#pragma once
// A data folder's save in and out as one document (app/save_document.h).
// The caller holds the folder's lock for an import; an export only reads.
#include <cstdint>
#include <optional>
#include <string>

#include "app/save_document.h"

namespace savedoc {

// The replaced save, kept beside it by an import: one step of undo.
inline constexpr const char* kBackupName = "before-import.json";
// The document being imported, while its two files are replaced: an import
// cut short between them is finished from it (finishInterruptedImport).
inline constexpr const char* kImportingName = "importing.json";

// The folder's save as a document made at `now`; the sentence why not.
std::optional<std::string> exportSave(const std::string& dataDir, std::int64_t now, SaveDocument& out);

// Checks `documentText` whole, keeps the folder's save as kBackupName, then
// replaces the wallet and the settings, each atomically. A refusal leaves
// every file as it was. `imported` gets what was taken in.
std::optional<std::string> importSave(const std::string& dataDir, const std::string& documentText, std::int64_t now,
                                      SaveDocument* imported = nullptr, Refusal* why = nullptr);

// Completes an import that was cut short (a kImportingName beside the save),
// keeping its backup; nothing when there is none. For the holder of the lock,
// before the save is read. The sentence why not, the marker then left.
std::optional<std::string> finishInterruptedImport(const std::string& dataDir);

// Puts back the save kBackupName keeps; the save it replaces becomes the
// backup, so a second undo takes the import back in.
std::optional<std::string> undoImport(const std::string& dataDir, std::int64_t now, SaveDocument* restored = nullptr,
                                      Refusal* why = nullptr);

}  // namespace savedoc
