#pragma once
// One save as one document: the settings' entries and the wallet's counts,
// to carry a cat between the browser and the desktop (format:
// docs/SAVE_FORMAT.md). Reading is for hostile text: every refusal is one
// sentence, and nothing is half read.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace savedoc {

inline constexpr const char* kFormat = "mofutama-save";
inline constexpr int kVersion = 1;
// A save is a few kilobytes; the same bound as every file the game reads.
inline constexpr std::size_t kDocumentLimit = std::size_t{1} << 20;

struct SaveDocument {
    std::int64_t exportedAt = 0;  // seconds since the epoch
    std::map<std::string, std::int64_t> settings;
    std::map<std::string, int> wallet;
};

// The document as JSON, its checksum filled in; `indent` < 0 writes it on one
// line (for the text code).
std::string writeDocument(const SaveDocument& doc, int indent = 2);

// The checksum of a document's content: CRC-32 of the compact JSON (keys
// sorted) of everything but the "checksum" field, as "crc32:" and 8 hex digits.
std::string checksumOf(const std::string& compactContent);

// What kind of refusal, for a page that says it in its own words.
enum class Refusal { TooLarge, NotOurs, Damaged, Version, Checksum, Numbers, Folder };
const char* refusalName(Refusal why);

// Reads a document. nullopt when accepted; else the sentence that says why
// not (and its kind in `why`).
std::optional<std::string> readDocument(const std::string& text, SaveDocument& out, Refusal* why = nullptr);

}  // namespace savedoc
