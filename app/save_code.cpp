/*
 * Turns a save document's text into one line that can be pasted, and back. Encoding deflates the
 * text and writes the result as six-bit characters after a fixed prefix; decoding undoes these
 * steps in reverse order. decodeCode returns an error message, or nullopt on success, and sets
 * documentText only then.
 */
#include "app/save_code.h"

#include <zlib.h>

#include <string_view>

#include "app/save_document.h"

namespace savedoc {
namespace {

// A character's position is its value, from A = 0 to _ = 63. Both directions use this order, so
// changing it would make existing codes unreadable.
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// The result points into the caller's text, which must outlive it.
std::string_view trimmed(std::string_view s) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace

bool looksLikeCode(const std::string& text) { return trimmed(text).starts_with(kCodePrefix); }

std::string encodeCode(const std::string& documentText) {
    z_stream z{};
    // -15: raw deflate, what the browser's "deflate-raw" reads.
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    // deflateBound gives the worst-case size, so a single deflate call with Z_FINISH has room for
    // everything.
    std::string packed(deflateBound(&z, documentText.size()), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(documentText.data()));
    z.avail_in = static_cast<uInt>(documentText.size());
    z.next_out = reinterpret_cast<Bytef*>(packed.data());
    z.avail_out = static_cast<uInt>(packed.size());
    deflate(&z, Z_FINISH);
    packed.resize(z.total_out);
    deflateEnd(&z);

    std::string code = kCodePrefix;
    unsigned bits = 0;
    int held = 0;
    for (const unsigned char c : packed) {
        // Only the low held bits still count. The byte 77 gives 77 >> 2 = 19, "T", and leaves two
        // bits; if it is the last byte, those are filled with zeros to 16, "Q".
        bits = (bits << 8) | c;
        held += 8;
        while (held >= 6) {
            held -= 6;
            code += kAlphabet[(bits >> held) & 63];
        }
    }
    if (held > 0) code += kAlphabet[(bits << (6 - held)) & 63];
    return code;
}

std::optional<std::string> decodeCode(const std::string& text, std::string& documentText) {
    std::string_view code = trimmed(text);
    if (!code.starts_with(kCodePrefix))
        return std::string("this is not a save code (it does not begin with ") + kCodePrefix + ")";
    code.remove_prefix(std::string_view(kCodePrefix).size());
    // Four characters hold three bytes; a document's bound holds for the code too.
    if (code.size() > kDocumentLimit) return std::string("the save code is far longer than any save");
    std::string packed;
    unsigned bits = 0;
    int held = 0;
    std::size_t letters = 0;
    for (const char c : code) {
        // A code pasted from a mail or a chat may come broken over lines.
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        const auto at = kAlphabet.find(c);
        if (at == std::string_view::npos) return std::string("the save code holds a character no code has");
        ++letters;
        bits = (bits << 6) | static_cast<unsigned>(at);
        held += 6;
        // At most 6 bits are left over from before, so one character completes at most one byte.
        // Bits still held at the end are the encoder's filling and are dropped.
        if (held >= 8) {
            held -= 8;
            packed += static_cast<char>((bits >> held) & 0xFF);
        }
    }
    // One character left over holds no whole byte: no code ends so.
    if (letters % 4 == 1) return std::string("the save code is cut short or damaged");

    // Inflated within the document's bound, so a small code cannot unpack into gigabytes.
    z_stream z{};
    inflateInit2(&z, -15);
    std::string out(kDocumentLimit + 1, '\0');
    z.next_in = reinterpret_cast<Bytef*>(packed.data());
    z.avail_in = static_cast<uInt>(packed.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int status = inflate(&z, Z_FINISH);
    const auto size = z.total_out;
    inflateEnd(&z);
    // zlib reports Z_BUF_ERROR both when the output is full and when the input ends early. The
    // buffer's one extra byte tells them apart: only a full buffer has a size above the limit.
    if (status == Z_BUF_ERROR && size > kDocumentLimit)
        return "the save code unpacks to more than " + std::to_string(kDocumentLimit) + " bytes";
    if (status != Z_STREAM_END) return std::string("the save code is cut short or damaged");
    out.resize(size);
    documentText = std::move(out);
    return std::nullopt;
}

}  // namespace savedoc
