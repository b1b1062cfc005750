#ifdef __EMSCRIPTEN__
#include "app/web_save.h"

#include <emscripten.h>

#include <ctime>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "app/save_transfer.h"
#include "engine/atomic_file.h"
#include "engine/audio.h"
#include "engine/bounded_read.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/settings_store.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kDataDir = "/save";  // as the web front mounts it
constexpr const char* kPendingName = "import-pending.json";

std::string answer;  // what the last call hands the page, alive until the next

std::int64_t now() { return static_cast<std::int64_t>(std::time(nullptr)); }

std::string pendingPath(const std::string& dir) { return (fs::path(dir) / kPendingName).string(); }

const char* reply(bool ok, const std::string& reason, const std::string& sentence) {
    answer = nlohmann::json{{"ok", ok}, {"reason", reason}, {"sentence", sentence}}.dump();
    return answer.c_str();
}

// Checked whole now, so that the page can say at once what is wrong; kept
// for the next start.
const char* stage(const std::string& text) {
    savedoc::SaveDocument doc;
    savedoc::Refusal why = savedoc::Refusal::Folder;
    if (auto refused = savedoc::readDocument(text, doc, &why)) return reply(false, savedoc::refusalName(why), *refused);
    std::string error;
    if (!engine::writeFileAtomically(pendingPath(kDataDir), text, &error))
        return reply(false, "folder", "cannot keep the import: " + error);
    return reply(true, "", "");
}

}  // namespace

void applyPendingImport(const std::string& dir) {
    if (auto failed = savedoc::finishInterruptedImport(dir))
        engine::logError("import: cannot finish the import that was cut short: " + *failed);
    const std::string pending = pendingPath(dir);
    std::string text;
    const engine::ReadResult read = engine::readBoundedFile(pending, savedoc::kDocumentLimit, text);
    if (read.status == engine::ReadStatus::Missing) return;
    if (!read.ok())
        engine::logError("import: " + read.error);
    else if (auto refused = savedoc::importSave(dir, text, now()))
        engine::logError("import: cannot import the save: " + *refused);
    else
        engine::logInfo("import: the save was imported; the one it replaced is kept as " +
                        std::string(savedoc::kBackupName));
    std::error_code ec;
    fs::remove(pending, ec);
}

extern "C" {

// The save as a document, with what the game holds in memory written first.
EMSCRIPTEN_KEEPALIVE const char* mofutama_export_save() {
    auto& d = engine::director();
    if (d.hasSettings()) d.settings().flush();
    savedoc::SaveDocument doc;
    if (auto refused = savedoc::exportSave(kDataDir, now(), doc)) return reply(false, "folder", *refused);
    answer = nlohmann::json{{"ok", true}, {"document", savedoc::writeDocument(doc)}}.dump();
    return answer.c_str();
}

// A document (the page unpacks codes); {"ok", "reason", "sentence"}.
EMSCRIPTEN_KEEPALIVE const char* mofutama_import_save(const char* text) { return stage(text ? text : ""); }

// The save the last import replaced, back in the same way.
EMSCRIPTEN_KEEPALIVE const char* mofutama_undo_import() {
    std::string text;
    const engine::ReadResult read =
        engine::readBoundedFile((fs::path(kDataDir) / savedoc::kBackupName).string(), savedoc::kDocumentLimit, text);
    if (read.status == engine::ReadStatus::Missing) return reply(false, "noBackup", "there is no import to undo");
    if (!read.ok()) return reply(false, "folder", "cannot read " + read.error);
    return stage(text);
}

EMSCRIPTEN_KEEPALIVE int mofutama_has_backup() {
    std::error_code ec;
    return fs::is_regular_file(fs::path(kDataDir) / savedoc::kBackupName, ec) ? 1 : 0;
}

// Music and effects together, as the desktop's M key does.
EMSCRIPTEN_KEEPALIVE void mofutama_set_muted(int muted) { engine::director().audio().setMuted(muted != 0); }
EMSCRIPTEN_KEEPALIVE int mofutama_is_muted() { return engine::director().audio().isMuted() ? 1 : 0; }

}  // extern "C"
#endif
