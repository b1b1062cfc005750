#pragma once

#include <span>

#include "game/bands.h"

struct IdlePick {
    const char* animation;  // inside "catButterWhite"
    float scale;
};

namespace tables {

// The same animation is drawn at different scales in different rows, so
// every (animation, scale) pair gets its own entry.
enum TaikiPick : int {
    taiki,
    taiki2,
    taiki3,
    taiki3b,
    taiki4At132,
    taiki4At134,
    taiki5At130,
    taiki5At125,
    taiki6,
    taikiNehan,
};

inline constexpr IdlePick taikiPicks[] = {
    {"catWhiteTaiki", 1.25f},
    {"catWhiteTaiki2", 1.25f},
    {"catWhiteTaiki3", 1.43f},
    {"catWhiteTaiki3b", 1.43f},
    {"catWhiteTaiki4", 1.32f},
    {"catWhiteTaiki4", 1.34f},
    {"catWhiteTaiki5", 1.3f},
    {"catWhiteTaiki5", 1.25f},
    {"catWhiteTaiki6", 1.7f},
    {"catWhiteTaikiNehan", 1.7f},
};

// From this power on the second table of each personality applies.
inline constexpr int taikiHighPow = 20;

// inclusive false reads "r < bound", true reads "r <= bound".
inline constexpr Band taikiNekoLow[] = {
    {0.4f, false, taiki},
    {0.5f, true, taiki5At130},
    {1.0f, true, taiki3},
};

inline constexpr Band taikiNekoHigh[] = {
    {0.2f, false, taiki},
    {0.25f, false, taiki6},
    {0.3f, false, taiki5At130},
    {0.4f, false, taiki4At132},
    {0.5f, false, taiki3b},
    {0.6f, true, taiki3},
    {1.0f, true, taiki2},
};

inline constexpr Band taikiNonbiriLow[] = {
    {0.5f, true, taiki},
    {0.75f, true, taiki3},
    {0.8f, false, taiki2},
    {1.0f, true, taiki3b},
};

inline constexpr Band taikiNonbiriHigh[] = {
    {0.1f, false, taiki},
    {0.45f, false, taiki6},
    {0.5f, false, taiki5At130},
    {0.6f, false, taiki4At134},
    {0.8f, false, taiki3b},
    {0.94f, true, taiki3},
    {1.0f, true, taiki2},
};

inline constexpr Band taikiHumanLow[] = {
    {0.85f, true, taiki},
    {1.0f, true, taiki3},
};

inline constexpr Band taikiHumanHigh[] = {
    {0.2f, false, taiki},
    {0.5f, false, taikiNehan},
    {0.7f, false, taiki5At125},
    {0.8f, false, taiki4At132},
    {0.9f, false, taiki3b},
    {0.95f, true, taiki3},
    {1.0f, true, taiki2},
};

struct TaikiTables {
    std::span<const Band> low;   // henshinPow below 20
    std::span<const Band> high;  // 20 and over
};

// Indexed by alignment: 0 cat-like, 1 easy-going, 2 human-like.
inline constexpr TaikiTables taikiTables[] = {
    {taikiNekoLow, taikiNekoHigh},
    {taikiNonbiriLow, taikiNonbiriHigh},
    {taikiHumanLow, taikiHumanHigh},
};

enum TashiPick : int { tashi, tashi2, tashi3 };

inline constexpr IdlePick tashiPicks[] = {
    {"catWhiteTashi", 1.3f},
    {"catWhiteTashi2", 1.2f},
    {"catWhiteTashi3", 1.7f},
};

struct TashiBounds {
    float high;
    float low;
};

inline constexpr TashiBounds tashiBounds[] = {
    {0.85f, 0.8f},
    {0.5f, 0.4f},
    {0.7f, 0.3f},
};

// Above high: "catWhiteTashi2" from level 2; above low: "catWhiteTashi3" from level 4.
inline constexpr int tashi2MinLevel = 2;
inline constexpr int tashi3MinLevel = 4;

constexpr int clampAlignment(int alignment)
{
    // Growth only ever sets 0..2; anything else plays as a cat-like cat.
    return (alignment >= 0 && alignment <= 2) ? alignment : 0;
}

}  // namespace tables

constexpr IdlePick idleMotion(int alignment, int henshinPow, float r)
{
    const tables::TaikiTables& t = tables::taikiTables[tables::clampAlignment(alignment)];
    const auto bands = henshinPow < tables::taikiHighPow ? t.low : t.high;
    return tables::taikiPicks[pickBand(r, bands)];
}

constexpr IdlePick tashiPose(int alignment, int level, float r)
{
    const tables::TashiBounds b = tables::tashiBounds[tables::clampAlignment(alignment)];
    const Band bands[] = {
        {b.low, true, tables::tashi},
        {b.high, true, tables::tashi3},
        {1.0f, true, tables::tashi2},
    };
    int pick = pickBand(r, bands);
    if (pick == tables::tashi2 && level < tables::tashi2MinLevel) {
        pick = tables::tashi;
    }
    if (pick == tables::tashi3 && level < tables::tashi3MinLevel) {
        pick = tables::tashi;
    }
    return tables::tashiPicks[pick];
}
