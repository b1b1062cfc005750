#pragma once
// Persistent named integers and booleans, kept in one human-readable JSON file.
//
// Writes are visible at once; flush() makes them durable. A flush replaces the
// file atomically (temporary file, fsync, rename, fsync of the directory), so a
// crash at any instant leaves the old or the new content. A flush with nothing
// changed touches nothing on disk. A file that cannot be parsed is moved aside
// and the last good copy is used instead. A file that exists but cannot be
// read is never written over: the store plays on from what it could load and
// every flush fails, saying why.
#include <cstdint>
#include <map>
#include <string>

#include "engine/save_status.h"

namespace engine {

// No stored value lies beyond this either way: values past it read as it.
inline constexpr std::int64_t kSettingsValueLimit = std::int64_t{1} << 62;

// Reads the settings file's text as the store does: the integer entries into
// `out` (pinned to kSettingsValueLimit), other values left out. False when
// the text is not such a file at all.
bool parseSettings(const std::string& text, std::map<std::string, std::int64_t>& out);

class SettingsStore {
public:
    // Opens (or prepares to create) `<dir>/<fileName>`. The directory is
    // created when missing. Never throws; problems are logged once.
    SettingsStore(std::string dir, std::string fileName);

    int getInteger(const std::string& key) const;  // missing: 0
    bool getBool(const std::string& key) const;    // missing: false
    void setInteger(const std::string& key, int value);
    // Times are kept in 64 bits so that they stay right past 2038.
    std::int64_t getInteger64(const std::string& key) const;  // missing: 0
    void setInteger64(const std::string& key, std::int64_t value);
    void setBool(const std::string& key, bool value);
    // For bookkeeping entries that only live while a step is under way.
    void erase(const std::string& key);

    // Returns false when the write failed; the values stay in memory and the
    // next flush tries again.
    bool flush();
    // The outcome of the last flush that had something to write.
    const SaveStatus& saveStatus() const { return status_; }

    bool dirty() const { return dirty_; }
    const std::map<std::string, std::int64_t>& entries() const { return values_; }
    std::string path() const;
    int flushWrites() const { return flushWrites_; }  // files actually written

private:
    void load();

    std::string dir_;
    std::string fileName_;
    std::map<std::string, std::int64_t> values_;
    bool dirty_ = false;
    bool failureLogged_ = false;
    std::string unreadable_;  // set when the file is there but cannot be read
    SaveStatus status_;
    int flushWrites_ = 0;
};

}  // namespace engine
