/*
 * Parses item JSON into a fresh vector and moves it into the caller's only once every item has
 * passed, so a fault leaves the caller's list untouched. A single object is handled as item 0, and
 * messages name items by their position counted from zero.
 */
#include "platform/purchase_data.h"

#include <climits>
#include <cstdint>
#include <utility>

#include <nlohmann/json.hpp>

namespace platform {
namespace {

using Json = nlohmann::json;

bool readItem(const Json& j, std::size_t index, PurchaseItem& item, std::string& error) {
    const std::string where = "item " + std::to_string(index);
    if (!j.is_object()) {
        error = where + " is not an object";
        return false;
    }
    for (const char* key : {"id", "name"}) {
        const auto it = j.find(key);
        if (it == j.end() || !it->is_string()) {
            error = where + ": \"" + key + "\" is missing or not a string";
            return false;
        }
    }
    const auto count = j.find("count");
    // 3.0 is refused, since the parser stores it as a float; so is an integer too long for 64
    // bits.
    if (count == j.end() || !count->is_number_integer()) {
        error = where + ": \"count\" is missing or not an integer";
        return false;
    }
    item.id = j["id"].get<std::string>();
    item.name = j["name"].get<std::string>();
    // The parser stores non-negative integers as unsigned, so each sign is read in its own 64-bit
    // type and clamped before narrowing: 3000000000 becomes INT_MAX, -5 becomes 0.
    if (count->is_number_unsigned()) {
        const auto u = count->get<std::uint64_t>();
        item.count = u > static_cast<std::uint64_t>(INT_MAX) ? INT_MAX : static_cast<int>(u);
    } else {
        const auto v = count->get<std::int64_t>();
        item.count = v > INT_MAX ? INT_MAX : v < 0 ? 0 : static_cast<int>(v);
    }
    return true;
}

}  // namespace

bool parsePurchaseData(const std::string& text, std::vector<PurchaseItem>& out, std::string& error) {
    const Json doc = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        error = "not JSON";
        return false;
    }
    std::vector<PurchaseItem> items;
    if (doc.is_object()) {
        items.emplace_back();
        if (!readItem(doc, 0, items.back(), error)) return false;
    } else if (doc.is_array()) {
        // An empty array is valid and yields an empty list.
        items.resize(doc.size());
        for (std::size_t i = 0; i < doc.size(); ++i)
            if (!readItem(doc[i], i, items[i], error)) return false;
    } else {
        error = "neither an item nor a list of items";
        return false;
    }
    out = std::move(items);
    error.clear();
    return true;
}

}  // namespace platform
