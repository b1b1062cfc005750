#pragma once

#include <cstddef>

struct TrickInfo {
    int number;
    const char* method;
    const char* animation;  // inside "catButterWhite"; case matters
    const char* countKey;   // also the name of the room's count member
    int exp;
};

namespace tables {

// Number 2 was never given to a trick.
inline constexpr TrickInfo trickCatalogue[] = {
    {1, "catTsukare2", "catWhiteTsukare", "nTsukare2", 10},
    {3, "catMaru", "catWhiteMaru", "nMaru", 10},
    {4, "catHoop", "catWhiteHoop", "nHoop", 20},
    {5, "catFire", "catWhiteFire", "nFire", 10},
    {6, "catLetter", "catWhiteLetter", "nLetter", 10},
    {7, "catSuke", "catWhiteSuke", "nSuke", 10},
    {8, "catSara", "catWhiteSara", "nSara", 10},
    {9, "catLine", "catWhiteTabe", "nLine", 10},
    {10, "catIchirin", "catWhiteIchirin", "nIchirin", 10},
    {11, "catFuro", "catWhiteFuro", "nFuro", 10},
    {12, "catRai", "catWhiteRai", "nRai", 10},
    {13, "catSushi", "catWhiteSushi", "nSushi", 10},
    {14, "catManeki", "catWhiteManeki", "nManeki", 10},
    {15, "catLetter2", "CatWhiteLetter2", "nLetter2", 10},
    {16, "catTrain", "catWhiteTrain", "nTrain", 20},
    {17, "catSync", "catWhiteSync", "nSync", 10},
    {18, "catHako", "catWhiteHako", "nHako", 10},
    {19, "catNawa", "catWhiteNawa", "nNawa", 10},
    {20, "catFukuro", "catWhiteFukuro", "nFukuro", 10},
    {21, "catFukkin", "catWhiteFukkin", "nFukkin", 20},
    {22, "catEaro", "catWhiteEaro", "nEaro", 10},
    {23, "catSoujiki", "catWhiteSoujiki", "nSoujiki", 10},
    {24, "catCristmas", "catWhiteCristmas", "nCristmas", 10},
    {25, "catBd", "catWhiteBd", "nBd", 10},
    {26, "catGoku", "catWhiteGoku", "nGoku", 10},
    {27, "catYoko", "catWhiteYoko", "nYoko", 20},
    {28, "catJason", "catWhiteJason", "nJason", 10},
    {29, "catRibbon", "catWhiteRibbon", "nRibbon", 10},
};

inline constexpr std::size_t trickCount = sizeof(trickCatalogue) / sizeof(trickCatalogue[0]);

// The order in which the room reads the counters at set-up, which is also
// the order the completion check walks them.
inline constexpr const char* countKeysInLoadOrder[] = {
    "nTsukare2", "nMaru",  "nLetter", "nFukkin", "nFukuro",   "nSoujiki", "nLine",
    "nSushi",    "nLetter2", "nHako", "nEaro",   "nHoop",     "nSara",    "nSuke",
    "nNawa",     "nRibbon", "nFire",  "nFuro",   "nYoko",     "nTrain",   "nSync",
    "nGoku",     "nCristmas", "nBd",  "nIchirin", "nJason",   "nManeki",  "nRai",
};

static_assert(trickCount == 28);
static_assert(sizeof(countKeysInLoadOrder) / sizeof(countKeysInLoadOrder[0]) == trickCount);

}  // namespace tables

constexpr const TrickInfo* findTrick(int number)
{
    for (const TrickInfo& trick : tables::trickCatalogue) {
        if (trick.number == number) {
            return &trick;
        }
    }
    return nullptr;
}
