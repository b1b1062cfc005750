#pragma once
// The save document as a text code to copy and paste: "MOFU1." and the
// document's one-line JSON, raw deflate (RFC 1951), in base64url without
// padding. The browser's page writes and reads the same code with its own
// CompressionStream; this build uses zlib.
#include <optional>
#include <string>

namespace savedoc {

inline constexpr const char* kCodePrefix = "MOFU1.";

// Whether `text` (spaces and line ends around it aside) is a code.
bool looksLikeCode(const std::string& text);
std::string encodeCode(const std::string& documentText);
// The document a code holds, or the sentence that says why not.
std::optional<std::string> decodeCode(const std::string& code, std::string& documentText);

}  // namespace savedoc
