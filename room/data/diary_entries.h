#pragma once

#include <cstddef>
#include <string>

#include "room/data/trick_catalogue.h"

struct MedalLevels {
    bool copper;
    bool silver;
    bool gold;
};

namespace tables {

// One entry a trick, in the catalogue's order; its texts stand in its row.
inline constexpr std::size_t diaryEntryCount = trickCount;
inline constexpr int diaryEntriesPerPage = 4;

// What an entry never seen shows instead.
inline constexpr const char* hiddenPicture = "zukanBlack.png";
inline constexpr const char* hiddenDescription = "? ? ? ?";
inline constexpr const char* hiddenRarity = "？？";

}  // namespace tables

// n from 1 to 28.
constexpr const TrickInfo* findDiaryEntry(int n)
{
    if (n < 1 || n > static_cast<int>(tables::diaryEntryCount)) {
        return nullptr;
    }
    return &tables::trickCatalogue[n - 1];
}

// The entry's number in the diary, from 1.
constexpr int diaryNumber(const TrickInfo& trick)
{
    return static_cast<int>(trickIndex(trick)) + 1;
}

constexpr MedalLevels medalsFor(int count)
{
    return {count >= tables::copperMedalCount, count >= tables::silverMedalCount,
            count >= tables::goldMedalCount};
}

inline std::string hiddenEntryName(int n)
{
    return std::to_string(n) + "      ? ? ? ?";
}
