#pragma once
// The room's fields that live in the settings store, and the one table of
// them: the entry each is saved under, the bounds set-up holds a hand-edited
// file to, and the name the dump gives it. Set-up reads every row into its
// field (a missing entry as 0) and the dump writes every row, so a field
// added here is loaded, set up and dumped, and one left out is none of them.
// What each action writes, and which entries share a flush, stays with the
// setters of `RoomSave`.
#include <array>
#include <climits>
#include <cstddef>
#include <string_view>

#include "game/saved_keys.h"
#include "room/data/trick_catalogue.h"

// The room's saved state under the names the game uses; the room is one.
struct SavedFields {
    int firstBoot = 0;
    int stageNum = 0;
    int level = 0;
    int exp = 0;
    int henshinPow = 0;
    int amariNiboshi = 0;
    int amariNekokan = 0;
    int medalAll = 0;
    int zukanAll = 0;
    int alignment = 0;
    // As saved; set-up then credits the time away (or makes the first start's).
    int niboshiNum = 0;

    // The 28 trick counters, one per row of the catalogue and in its order;
    // each is saved and dumped under its row's count key.
    std::array<int, tables::trickCount> trickCounts{};
};

// What set-up lets through of a saved value: food on the floor and the
// counts are never below none, and at most one can lies on the floor.
struct Clamp {
    int low;
    int high;
};

struct SavedField {
    int SavedFields::*member = nullptr;  // null for a trick counter
    std::size_t trick = 0;               // the counter's row in the catalogue
    const char* key = nullptr;
    Clamp clamp{INT_MIN, INT_MAX};
    const char* dumpName = nullptr;

    int& of(SavedFields& f) const { return member ? f.*member : f.trickCounts[trick]; }
    int of(const SavedFields& f) const { return member ? f.*member : f.trickCounts[trick]; }
};

namespace tables {

inline constexpr Clamp unclamped{INT_MIN, INT_MAX};
inline constexpr Clamp notBelowZero{0, INT_MAX};
inline constexpr Clamp zeroOrOne{0, 1};

inline constexpr std::size_t savedScalarCount = 11;

constexpr std::array<SavedField, savedScalarCount + trickCount> makeSavedFields() {
    std::array<SavedField, savedScalarCount + trickCount> t{{
        // clang-format off
        {&SavedFields::firstBoot,    0, keys::firstBoot,    unclamped,    "firstBoot"},
        {&SavedFields::stageNum,     0, keys::stagenum,     unclamped,    "stageNum"},
        {&SavedFields::level,        0, keys::level,        unclamped,    "level"},
        {&SavedFields::exp,          0, keys::exp,          unclamped,    "exp"},
        {&SavedFields::henshinPow,   0, keys::henshinpow,   unclamped,    "henshinPow"},
        {&SavedFields::amariNiboshi, 0, keys::amariNiboshi, notBelowZero, "amariNiboshi"},
        {&SavedFields::amariNekokan, 0, keys::amariNekokan, zeroOrOne,    "amariNekokan"},
        {&SavedFields::medalAll,     0, keys::medalall,     unclamped,    "medalAll"},
        {&SavedFields::zukanAll,     0, keys::zukanall,     unclamped,    "zukanAll"},
        {&SavedFields::alignment,    0, keys::alignment,    unclamped,    "alignment"},
        {&SavedFields::niboshiNum,   0, keys::niboshi,      unclamped,    "niboshiNum"},
        // clang-format on
    }};
    // Then one row per trick: its counter, under its count key.
    for (std::size_t i = 0; i < trickCount; ++i)
        t[savedScalarCount + i] = {nullptr, i, trickCatalogue[i].countKey, notBelowZero, trickCatalogue[i].countKey};
    return t;
}

inline constexpr auto savedFields = makeSavedFields();

// A row copied and left half edited would load two fields from one entry or
// dump one over the other.
constexpr bool savedFieldsApart() {
    for (std::size_t i = 0; i < savedFields.size(); ++i) {
        const SavedField& a = savedFields[i];
        if (!a.key || !a.dumpName || a.clamp.low > a.clamp.high) return false;
        for (std::size_t j = i + 1; j < savedFields.size(); ++j) {
            const SavedField& b = savedFields[j];
            if (std::string_view(a.key) == b.key || std::string_view(a.dumpName) == b.dumpName) return false;
            if (a.member ? a.member == b.member : !b.member && a.trick == b.trick) return false;
        }
    }
    return true;
}
static_assert(savedFieldsApart(), "every saved field has its own member, key and dump name");

}  // namespace tables
