#pragma once

#include <cstddef>

#include "room/bands.h"
#include "room/data/design_point.h"

// P1 is always the window's centre and so is not stored.
struct TrickPlacement {
    int number;
    const char* animation;
    float scale;
    float speed;
    ScreenPair p2;
    ScreenPair p3;
    ScreenPair p4;
    ScreenPair p5;
};

namespace tables {

// Defaults: P2 (150, 260), P3 (450, 280), P4 (180, 730) tall / (180, 700)
// short, P5 (500, 730) tall / (480, 700) short; each row already has them in.
inline constexpr TrickPlacement trickPlacements[] = {
    {1, "catWhiteTsukare", 2.0f, 1.0f, {{150, 260}, {150, 260}}, {{450, 280}, {450, 280}}, {{180, 760}, {180, 700}}, {{500, 760}, {480, 700}}},
    {3, "catWhiteMaru", 1.55f, 1.0f, {{150, 260}, {150, 260}}, {{450, 280}, {450, 280}}, {{180, 730}, {180, 700}}, {{500, 730}, {480, 700}}},
    {4, "catWhiteHoop", 1.35f, 1.0f, {{150, 260}, {150, 260}}, {{450, 280}, {450, 280}}, {{180, 740}, {180, 700}}, {{500, 740}, {480, 700}}},
    {5, "catWhiteFire", 1.75f, 1.0f, {{150, 260}, {150, 260}}, {{450, 280}, {450, 280}}, {{180, 730}, {180, 700}}, {{500, 730}, {480, 700}}},
    {6, "catWhiteLetter", 2.2f, 1.0f, {{150, 260}, {150, 260}}, {{450, 280}, {450, 280}}, {{180, 730}, {180, 700}}, {{500, 730}, {480, 700}}},
    {7, "catWhiteSuke", 2.0f, 1.0f, {{150, 280}, {150, 280}}, {{450, 280}, {450, 280}}, {{180, 735}, {180, 700}}, {{500, 735}, {480, 700}}},
    {8, "catWhiteSara", 2.0f, 1.0f, {{150, 260}, {150, 260}}, {{450, 280}, {450, 280}}, {{180, 740}, {180, 700}}, {{500, 740}, {480, 700}}},
    {9, "catWhiteTabe", 1.35f, 1.0f, {{150, 260}, {150, 260}}, {{450, 280}, {450, 280}}, {{180, 730}, {180, 700}}, {{500, 730}, {480, 700}}},
    {10, "catWhiteIchirin", 1.7f, 1.0f, {{150, 260}, {150, 260}}, {{450, 280}, {450, 280}}, {{180, 730}, {180, 650}}, {{500, 730}, {480, 700}}},
    {11, "catWhiteFuro", 1.9f, 1.0f, {{150, 260}, {150, 260}}, {{450, 280}, {450, 280}}, {{170, 760}, {180, 700}}, {{500, 760}, {480, 700}}},
    {12, "catWhiteRai", 2.0f, 1.0f, {{150, 260}, {150, 260}}, {{450, 280}, {450, 280}}, {{180, 730}, {180, 700}}, {{500, 730}, {480, 700}}},
    {13, "catWhiteSushi", 1.9f, 1.0f, {{150, 260}, {150, 260}}, {{450, 280}, {450, 280}}, {{180, 740}, {180, 700}}, {{500, 730}, {480, 700}}},
    {14, "catWhiteManeki", 1.35f, 1.0f, {{150, 260}, {150, 260}}, {{450, 280}, {450, 280}}, {{180, 730}, {180, 700}}, {{500, 730}, {480, 700}}},
    {15, "CatWhiteLetter2", 2.0f, 1.0f, {{150, 260}, {150, 260}}, {{450, 280}, {450, 280}}, {{180, 730}, {180, 700}}, {{500, 730}, {480, 700}}},
    // The train is the one trick slowed down.
    {16, "catWhiteTrain", 2.0f, 0.6f, {{150, 260}, {150, 260}}, {{450, 280}, {450, 280}}, {{180, 730}, {180, 700}}, {{500, 730}, {480, 700}}},
    {17, "catWhiteSync", 1.45f, 1.0f, {{150, 260}, {150, 260}}, {{450, 280}, {450, 280}}, {{170, 770}, {180, 700}}, {{500, 770}, {480, 700}}},
    {18, "catWhiteHako", 1.75f, 1.0f, {{150, 260}, {150, 260}}, {{480, 280}, {480, 280}}, {{180, 770}, {180, 700}}, {{500, 770}, {480, 700}}},
    {19, "catWhiteNawa", 1.7f, 1.0f, {{150, 260}, {150, 260}}, {{450, 280}, {450, 280}}, {{180, 730}, {180, 700}}, {{500, 730}, {480, 700}}},
    {20, "catWhiteFukuro", 1.6f, 1.0f, {{150, 260}, {150, 260}}, {{450, 280}, {450, 280}}, {{170, 730}, {180, 700}}, {{500, 730}, {480, 700}}},
    {21, "catWhiteFukkin", 1.65f, 1.0f, {{150, 260}, {150, 260}}, {{450, 280}, {450, 280}}, {{180, 750}, {180, 700}}, {{500, 750}, {480, 700}}},
    {22, "catWhiteEaro", 1.45f, 1.0f, {{150, 260}, {150, 260}}, {{450, 280}, {450, 280}}, {{180, 740}, {180, 700}}, {{500, 780}, {480, 700}}},
    {23, "catWhiteSoujiki", 1.3f, 1.0f, {{150, 260}, {150, 260}}, {{450, 280}, {450, 280}}, {{180, 730}, {180, 700}}, {{500, 730}, {480, 700}}},
    {24, "catWhiteCristmas", 2.0f, 1.0f, {{150, 260}, {150, 260}}, {{450, 280}, {450, 280}}, {{180, 740}, {180, 700}}, {{500, 740}, {480, 700}}},
    {25, "catWhiteBd", 2.2f, 1.0f, {{150, 260}, {150, 260}}, {{450, 280}, {450, 280}}, {{180, 740}, {180, 700}}, {{500, 740}, {480, 700}}},
    {26, "catWhiteGoku", 2.1f, 1.0f, {{150, 260}, {150, 260}}, {{480, 280}, {480, 280}}, {{180, 740}, {180, 680}}, {{500, 730}, {480, 700}}},
    {27, "catWhiteYoko", 1.8f, 1.0f, {{150, 260}, {150, 260}}, {{450, 280}, {450, 280}}, {{180, 730}, {180, 700}}, {{500, 730}, {480, 700}}},
    {28, "catWhiteJason", 1.9f, 1.0f, {{150, 260}, {150, 260}}, {{450, 280}, {450, 280}}, {{180, 730}, {180, 700}}, {{500, 730}, {480, 700}}},
    {29, "catWhiteRibbon", 2.3f, 1.0f, {{150, 260}, {150, 260}}, {{450, 280}, {450, 280}}, {{170, 730}, {170, 700}}, {{380, 730}, {380, 700}}},
};

static_assert(sizeof(trickPlacements) / sizeof(trickPlacements[0]) == 28);

inline constexpr Band placementBands[] = {
    {0.2f, true, 0}, {0.4f, true, 1}, {0.6f, true, 2}, {0.8f, true, 3}, {1.0f, true, 4},
};

}  // namespace tables

constexpr const TrickPlacement* findTrickPlacement(int number)
{
    for (const TrickPlacement& placement : tables::trickPlacements) {
        if (placement.number == number) {
            return &placement;
        }
    }
    return nullptr;
}

// 0 is P1 (the window's centre) ... 4 is P5.
constexpr int placementIndex(float r)
{
    return pickBand(r, tables::placementBands);
}

constexpr Placement placementPoint(const TrickPlacement& trick, int index, bool shortScreen)
{
    switch (index) {
    case 1: return {false, trick.p2.pick(shortScreen)};
    case 2: return {false, trick.p3.pick(shortScreen)};
    case 3: return {false, trick.p4.pick(shortScreen)};
    case 4: return {false, trick.p5.pick(shortScreen)};
    default: return {true, {}};
    }
}
