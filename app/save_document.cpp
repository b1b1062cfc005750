/*
 * Turns a save into JSON text with a checksum and reads such text back, refusing whatever does not
 * fit. Writer and reader agree on the checksum because both take it over the same compact,
 * key-sorted form without the "checksum" field, so neither indentation nor field order matters.
 * The reader goes from the outer shape inwards: size, nesting, JSON, format, version, checksum,
 * and then each value. It fills a document of its own and hands it over at the very end, so a
 * refusal leaves the caller's document alone.
 */
#include "app/save_document.h"

#include <climits>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/bounded_read.h"
#include "engine/settings_store.h"

namespace savedoc {
namespace {

using Json = nlohmann::json;

// Json keeps object keys sorted, which gives the checksum one fixed form. The replace handler puts
// a substitute character for bytes that are not valid UTF-8, where the default would throw.
std::string compact(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Keys come from the document and may be very long, so they are shortened before they go into a
// sentence.
std::string named(const std::string& key) { return "\"" + engine::shortened(key, 80) + "\""; }

// A whole number as JSON holds it, or nullopt for anything else (floats
// included: a count is never 3.0 in a file we wrote).
std::optional<long double> wholeNumber(const Json& v) {
    // Unsigned is asked first because is_number_integer() is true for unsigned values as well, and
    // a value above the signed range would go wrong when read as std::int64_t.
    if (v.is_number_unsigned()) return static_cast<long double>(v.get<std::uint64_t>());
    if (v.is_number_integer()) return static_cast<long double>(v.get<std::int64_t>());
    return std::nullopt;
}

}  // namespace

// CRC-32 worked out bit by bit, lowest bit first, without a table. The text "123456789" gives
// "crc32:cbf43926".
std::string checksumOf(const std::string& content) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const unsigned char c : content) {
        crc ^= c;
        // 0u - (crc & 1u) is all ones when the lowest bit is set and zero otherwise, so the
        // polynomial is mixed in only for a set bit, without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    char hex[16];
    // Eight digits with leading zeros and lower-case letters, since readDocument compares the
    // checksum as text.
    std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(~crc));
    return std::string("crc32:") + hex;
}

std::string writeDocument(const SaveDocument& doc, int indent) {
    // Written in reading order; the checksum is of the sorted form, which a
    // reader rebuilds whatever the order in the file.
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["format"] = kFormat;
    j["version"] = kVersion;
    j["exportedAt"] = doc.exportedAt;
    j["settings"] = nlohmann::ordered_json::object();
    for (const auto& [k, v] : doc.settings) j["settings"][k] = v;
    j["wallet"] = nlohmann::ordered_json::object();
    for (const auto& [k, v] : doc.wallet) j["wallet"][k] = v;
    // Taken before the field itself is added. Dumping and parsing again moves the ordered object
    // into the sorted Json, and any invalid bytes are already replaced, so the checksum covers the
    // text a reader will get.
    j["checksum"] = checksumOf(compact(Json::parse(j.dump(-1, ' ', false, Json::error_handler_t::replace))));
    // Only the indented form ends in a line end; the one-line form goes into the text code as it
    // is.
    return j.dump(indent, ' ', false, Json::error_handler_t::replace) + (indent < 0 ? "" : "\n");
}

const char* refusalName(Refusal why) {
    switch (why) {
    case Refusal::TooLarge: return "tooLarge";
    case Refusal::NotOurs: return "notOurs";
    case Refusal::Damaged: return "damaged";
    case Refusal::Version: return "version";
    case Refusal::Checksum: return "checksum";
    case Refusal::Numbers: return "numbers";
    case Refusal::Folder: return "folder";
    }
    // Reached only by a value that is none of the enumerators.
    return "folder";
}

std::optional<std::string> readDocument(const std::string& text, SaveDocument& out, Refusal* why) {
    // `why` may be null, for a caller that wants only the sentence.
    const auto refuse = [why](Refusal kind, std::string sentence) {
        if (why) *why = kind;
        return std::optional<std::string>(std::move(sentence));
    };
    if (text.size() > kDocumentLimit)
        return refuse(Refusal::TooLarge, "the save is larger than " + std::to_string(kDocumentLimit) +
                                             " bytes, and a save is a few kilobytes");
    // Looked at in the raw text, before a tree is built from it.
    if (!engine::jsonDepthWithin(text, engine::kJsonDepthLimit))
        return refuse(Refusal::NotOurs, "the save nests deeper than " + std::to_string(engine::kJsonDepthLimit) +
                                            " levels, so it is no save of this game");
    // Without exceptions, broken JSON comes back as a discarded value, which the next test
    // catches.
    Json j = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded())
        return refuse(Refusal::Damaged, std::string("the save is not whole JSON: it was cut short or damaged"));
    // The order counts: contains() has to come before j["format"], which would add a missing key.
    // A "format" that is not a string simply compares unequal.
    if (!j.is_object() || !j.contains("format") || j["format"] != kFormat)
        return refuse(Refusal::NotOurs,
                      std::string("this is not a mofutama save (its \"format\" is not \"") + kFormat + "\")");
    const auto version = j.contains("version") ? wholeNumber(j["version"]) : std::nullopt;
    if (!version) return refuse(Refusal::Version, std::string("the save's \"version\" is not a whole number"));
    // Asked before the checksum, so that a save from a newer game is told as such even if that
    // version sums its content in another way.
    if (*version != kVersion)
        return refuse(Refusal::Version, "the save is of version " + j["version"].dump() +
                                            ", and this game reads version " + std::to_string(kVersion) +
                                            (*version > kVersion ? " only: a newer game made it" : " only"));
    if (!j.contains("checksum") || !j["checksum"].is_string())
        return refuse(Refusal::Checksum,
                      std::string("the save has no checksum, so a damaged copy cannot be told from a good one"));
    const std::string stated = j["checksum"];
    Json content = j;
    content.erase("checksum");
    // The content is put into compact form again before it is summed, so a document that was only
    // reindented or reordered still passes, while a changed number does not.
    if (checksumOf(compact(content)) != stated)
        return refuse(Refusal::Checksum, std::string("the save is damaged: its checksum does not match its content"));

    SaveDocument doc;
    const auto at = j.contains("exportedAt") ? wholeNumber(j["exportedAt"]) : std::nullopt;
    // The range is tested on the wide value, before the cast below, which is only defined for a
    // value that fits.
    if (!at || *at < 0 || *at > static_cast<long double>(engine::kSettingsValueLimit))
        return refuse(Refusal::Numbers, std::string("the save's \"exportedAt\" is not a time"));
    doc.exportedAt = static_cast<std::int64_t>(*at);
    if (!j.contains("settings") || !j["settings"].is_object())
        return refuse(Refusal::Damaged, std::string("the save holds no \"settings\" object"));
    if (!j.contains("wallet") || !j["wallet"].is_object())
        return refuse(Refusal::Damaged, std::string("the save holds no \"wallet\" object"));
    constexpr auto kLimit = static_cast<long double>(engine::kSettingsValueLimit);
    for (const auto& [key, value] : j["settings"].items()) {
        const auto n = wholeNumber(value);
        if (!n) return refuse(Refusal::Numbers, "the save's setting " + named(key) + " is not a whole number");
        // The bound is the same on both sides of zero, and the settings allow negative values
        // where the wallet does not.
        if (*n > kLimit || *n < -kLimit)
            return refuse(Refusal::Numbers, "the save's setting " + named(key) + " (" + value.dump() +
                                                ") is beyond any value the game keeps");
        doc.settings[key] = static_cast<std::int64_t>(*n);
    }
    // The wallet file pins counts to 0..INT_MAX; a document outside it was
    // made by hand, and is refused rather than quietly changed.
    for (const auto& [key, value] : j["wallet"].items()) {
        const auto n = wholeNumber(value);
        if (!n) return refuse(Refusal::Numbers, "the save's wallet count " + named(key) + " is not a whole number");
        if (*n < 0)
            return refuse(Refusal::Numbers,
                          "the save's wallet count " + named(key) + " (" + value.dump() + ") is below zero");
        // Compared before narrowing: with a 32-bit int, 2147483647 is accepted and 2147483648 is
        // refused rather than wrapped to a negative count.
        if (*n > INT_MAX)
            return refuse(Refusal::Numbers, "the save's wallet count " + named(key) + " (" + value.dump() +
                                                ") is beyond " + std::to_string(INT_MAX));
        doc.wallet[key] = static_cast<int>(*n);
    }
    // The only write to `out`, after every check has passed.
    out = std::move(doc);
    return std::nullopt;
}

}  // namespace savedoc
