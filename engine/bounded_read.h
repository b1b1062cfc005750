#pragma once
// Reading small files a player or a tool may have replaced with anything: a
// folder, a device, a file of hundreds of megabytes, JSON nested thousands
// deep. Each reader states a limit; nothing past it is read or parsed.
#include <cstddef>
#include <string>

namespace engine {

enum class ReadStatus { Ok, Missing, NotAFile, TooLarge, Unreadable };

struct ReadResult {
    ReadStatus status = ReadStatus::Missing;
    std::string error;  // a line naming the file and the reason, when not Ok
    bool ok() const { return status == ReadStatus::Ok; }
};

// Reads the regular file `path` whole into `out` when it holds at most
// `maxBytes`.
ReadResult readBoundedFile(const std::string& path, std::size_t maxBytes, std::string& out);

// True when no array or object in the JSON text `text` nests deeper than
// `maxDepth` (strings are skipped, so brackets inside them do not count).
bool jsonDepthWithin(const std::string& text, int maxDepth);

// `text` cut to at most `maxBytes` (on a UTF-8 boundary), with "..." when cut.
std::string shortened(const std::string& text, std::size_t maxBytes);

// Files the game keeps or is handed at start hold a few kilobytes; a
// megabyte is far beyond any of them.
inline constexpr std::size_t kSmallFileLimit = std::size_t{1} << 20;
// No file of ours nests deeper than a few levels.
inline constexpr int kJsonDepthLimit = 64;

}  // namespace engine
