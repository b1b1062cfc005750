/*
 * Loads the integer entries of a JSON file into a map, serves reads and writes from that map, and
 * writes it back whole when flush is called. The constructor loads once; after that only flush
 * touches the disk. parseEntries judges every candidate text, so the store and parseSettings agree
 * on what counts as a settings file. Setters mark the store dirty only on a change, and a
 * successful flush alone clears that mark, so a failed save is retried by the next call.
 */
#include "engine/settings_store.h"

#include <cstdint>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/atomic_file.h"
#include "engine/bounded_read.h"
#include "engine/log.h"
#include "engine/saturate.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// No clock or counter comes near 2^62. Pinning hand-edited values there keeps
// the difference of any stored time and the clock within 64 bits.
constexpr std::int64_t kFarthest = kSettingsValueLimit;

constexpr std::int64_t pinned(std::int64_t v) { return v > kFarthest ? kFarthest : v < -kFarthest ? -kFarthest : v; }

struct Parsed {
    std::map<std::string, std::int64_t> values;
    std::vector<std::string> warnings;
};

// False when `text` is not our file at all: not JSON, not an object, or an
// object that holds entries but not one integer among them.
bool parseEntries(const std::string& text, Parsed& out) {
    // Depth is checked before parsing, so deeply nested text is turned away without the parser
    // ever seeing it.
    if (!jsonDepthWithin(text, kJsonDepthLimit)) return false;
    const Json doc = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object()) return false;
    // Clears what an earlier call left, since load hands the same Parsed to every text it tries.
    out = {};
    for (const auto& [key, value] : doc.items()) {
        // The unsigned test comes first because is_number_integer is true for unsigned numbers
        // too, and reading one above 2^63 - 1 as signed would turn it negative. 2^63 is thus
        // stored as 2^62.
        if (value.is_number_unsigned()) {
            const auto u = value.get<std::uint64_t>();
            out.values[key] = u > static_cast<std::uint64_t>(kFarthest) ? kFarthest : static_cast<std::int64_t>(u);
        } else if (value.is_number_integer()) {
            out.values[key] = pinned(value.get<std::int64_t>());
        } else {
            out.warnings.push_back("value of \"" + shortened(key, 80) + "\" is not an integer (" +
                                   shortened(value.dump(), 80) + "); ignored");
            continue;
        }
        const std::int64_t v = out.values[key];
        // The full value stays stored; only reads through getInteger are narrowed.
        if (v != clampToInt(v)) {
            out.warnings.push_back("value of \"" + shortened(key, 80) + "\" (" + value.dump() +
                                   ") is outside the int range; a 32-bit read gives " + std::to_string(clampToInt(v)));
        }
    }
    // {} is accepted as an empty file and {"a": 1, "b": "x"} keeps a, but {"b": "x"} is refused.
    return doc.empty() || !out.values.empty();
}

}  // namespace

// Leaves out as it was when the text is refused.
bool parseSettings(const std::string& text, std::map<std::string, std::int64_t>& out) {
    Parsed parsed;
    if (!parseEntries(text, parsed)) return false;
    out = std::move(parsed.values);
    return true;
}

SettingsStore::SettingsStore(std::string dir, std::string fileName)
    : dir_(std::move(dir)), fileName_(std::move(fileName)) {
    if (!dir_.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(dir_, ec);
        if (ec) logWarning("settings: cannot create " + dir_ + ": " + ec.message());
    }
    load();
}

std::string SettingsStore::path() const {
    if (dir_.empty()) return fileName_;
    return (std::filesystem::path(dir_) / fileName_).string();
}

void SettingsStore::load() {
    const std::string file = path();
    if (const int n = removeLeftoverTemporaries(file))
        logInfo("settings: removed " + std::to_string(n) + " temporary file(s) of an interrupted save");
    Parsed accepted;
    std::vector<std::string> notes;
    // Recovery's remarks are gathered first and logged as one message below; a non-empty
    // unreadable_ makes every later flush of a change fail.
    const auto content = readFileWithRecovery(
        file, [&](const std::string& text) { return parseEntries(text, accepted); },
        [&](const std::string& line) { notes.push_back(line); }, &unreadable_);

    if (!notes.empty()) {
        std::string message = "settings file " + file + " is unusable: ";
        for (std::size_t i = 0; i < notes.size(); ++i) message += (i ? "; " : "") + notes[i];
        message += content ? "; starting from the last good copy " + backupPathFor(file)
                           : "; no good copy, starting with no entries";
        if (!unreadable_.empty()) message += "; nothing will be saved over it this session";
        logError(message);
    }
    if (!content) return;
    for (const auto& w : accepted.warnings) logWarning("settings file " + file + ": " + w);
    values_ = std::move(accepted.values);
}

int SettingsStore::getInteger(const std::string& key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? 0 : clampToInt(it->second);
}

std::int64_t SettingsStore::getInteger64(const std::string& key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

// Pinning comes before the comparison, so setting the same value past the limit twice changes
// nothing the second time. A new key counts as a change even when its value is the 0 a missing key
// reads as.
void SettingsStore::setInteger64(const std::string& key, std::int64_t value) {
    value = pinned(value);
    const auto [it, inserted] = values_.try_emplace(key, value);
    if (!inserted) {
        if (it->second == value) return;
        it->second = value;
    }
    dirty_ = true;
}

void SettingsStore::erase(const std::string& key) {
    if (values_.erase(key) != 0) dirty_ = true;
}

bool SettingsStore::getBool(const std::string& key) const { return getInteger(key) != 0; }

void SettingsStore::setInteger(const std::string& key, int value) { setInteger64(key, value); }

void SettingsStore::setBool(const std::string& key, bool value) { setInteger(key, value ? 1 : 0); }

bool SettingsStore::flush() {
    if (!dirty_) return true;

    std::string error;
    bool ok = unreadable_.empty();
    if (!ok) error = unreadable_ + "; not writing over it";
    if (ok && !dir_.empty()) {
        std::error_code ec;
        // Tried again at each save, so a directory removed since the constructor ran is put back.
        std::filesystem::create_directories(dir_, ec);
        if (ec) {
            ok = false;
            error = "cannot create " + dir_ + ": " + ec.message();
        }
    }
    if (ok) {
        Json doc = Json::object();  // an ordered map: keys come out sorted
        for (const auto& [key, value] : values_) doc[key] = value;
        // With replace, bytes in a key that are not valid UTF-8 become U+FFFD; the default handler
        // would throw.
        const std::string text = doc.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
        ok = writeFileAtomically(path(), text, &error);
    }

    if (!ok) {
        // The status changes only here and on success below, so a flush with nothing to write
        // keeps the last outcome.
        status_ = {true, error};
        // The room flushes five times a second: say it once per outage.
        if (!failureLogged_) {
            logError("settings: cannot save " + path() + " (" + error + "); values kept in memory, will retry");
            failureLogged_ = true;
        }
        return false;
    }
    if (failureLogged_) logInfo("settings: saved " + path() + " again");
    failureLogged_ = false;
    status_ = {};
    dirty_ = false;
    ++flushWrites_;
    return true;
}

}  // namespace engine
