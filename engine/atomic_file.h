#pragma once
// Crash-safe replacement of small state files, shared by every file the game
// keeps (settings, wallet).
#include <functional>
#include <optional>
#include <string>

namespace engine {

// Writes `content` to a temporary file beside `path`, fsyncs it, keeps the
// current file as `path + ".bak"`, renames the temporary over `path` and
// fsyncs the directory. On any failure the old file stays as it was and false
// is returned (errno-based message in `error` when given). A `path` that is a
// link is written through to its target: the temporary and the ".bak" go
// beside the target. A current file that cannot be read never becomes the
// ".bak".
enum class Backup { Keep, None };  // None: for files that are no state (a dump)
bool writeFileAtomically(const std::string& path, const std::string& content, std::string* error = nullptr,
                         Backup backup = Backup::Keep);

// Called with the path after every replacement that succeeded: where the
// files live in memory until copied elsewhere (a browser's storage), the
// copy starts here. One observer; an empty function removes it.
void setReplacedFileObserver(std::function<void(const std::string& path)> observer);

// Called with the path just before a replacement takes effect (the new
// content written and synced beside it, the ".bak" refreshed): fault tests
// stop the process here to see every state between two replacements. One
// hook; an empty function removes it.
void setBeforeReplaceHook(std::function<void(const std::string& path)> hook);

// Reads `path` and hands it to `accept`. A file that `accept` rejects is moved
// aside as `path + ".corrupt-<epoch>-<n>"` (never overwritten, never deleted),
// and the last good copy (`backupPathFor(path)`) is tried the same way. A
// file too large to be ours counts as damaged. Returns the accepted content,
// or nullopt when there is no acceptable file. `note` receives a
// human-readable line for every file set aside or unreadable. A file that
// exists but cannot be read (permissions, a folder in its place, an I/O
// error) is left alone and named in `unreadable`: its owner must not write
// over it.
std::optional<std::string> readFileWithRecovery(const std::string& path,
                                                const std::function<bool(const std::string&)>& accept,
                                                const std::function<void(const std::string&)>& note,
                                                std::string* unreadable = nullptr);

// The last good copy of `path`: beside the file a link leads to.
std::string backupPathFor(const std::string& path);

// Removes the temporaries that writers of `path` killed mid-write left beside
// it. Only for the single owner of `path`, before it writes. Returns how many
// were removed.
int removeLeftoverTemporaries(const std::string& path);

}  // namespace engine
