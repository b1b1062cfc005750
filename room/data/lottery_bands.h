#pragma once

#include <span>

#include "game/bands.h"

namespace tables {

// Each band closes at its bound (r <= bound); the value is a trick number.
inline constexpr Band lotteryStage0[] = {
    {0.16f, true, 1}, {0.40f, true, 3}, {0.46f, true, 6},
    {0.60f, true, 20}, {0.80f, true, 23}, {1.0f, true, 21},
};

inline constexpr Band lotteryStage1[] = {
    {0.14f, true, 9}, {0.30f, true, 13}, {0.37f, true, 14}, {0.42f, true, 15},
    {0.60f, true, 18}, {0.80f, true, 22}, {1.0f, true, 4},
};

inline constexpr Band lotteryStage2[] = {
    {0.20f, true, 17}, {0.26f, true, 7}, {0.50f, true, 19},
    {0.60f, true, 10}, {0.72f, true, 5}, {1.0f, true, 24},
};

inline constexpr Band lotteryStage3[] = {
    {0.20f, true, 16}, {0.40f, true, 8}, {0.44f, true, 26}, {0.60f, true, 11},
    {0.75f, true, 25}, {0.97f, true, 29}, {1.0f, true, 27},
};

// Trick 21 comes back between 0.71 and 0.74; this stage has no 10 and no 24.
inline constexpr Band lotteryStage4[] = {
    {0.03f, true, 1},  {0.12f, true, 3},  {0.15f, true, 4},  {0.18f, true, 5},
    {0.20f, true, 6},  {0.25f, true, 7},  {0.27f, true, 8},  {0.30f, true, 9},
    {0.37f, true, 11}, {0.38f, true, 12}, {0.42f, true, 13}, {0.45f, true, 14},
    {0.46f, true, 15}, {0.49f, true, 16}, {0.51f, true, 17}, {0.55f, true, 18},
    {0.58f, true, 19}, {0.63f, true, 20}, {0.65f, true, 21}, {0.67f, true, 22},
    {0.71f, true, 23}, {0.74f, true, 21}, {0.81f, true, 25}, {0.83f, true, 26},
    {0.85f, true, 27}, {0.88f, true, 28}, {1.0f, true, 29},
};

// Stage 5, one table per personality. Only the bands closing at 0.43, 0.45
// and 0.47 differ. Between 0.79 and 0.80 there is no band in the design;
// the counter needs a catalogue trick, so the band before it (24) goes on.
inline constexpr Band lotteryStage5Neko[] = {
    {0.03f, true, 1},  {0.06f, true, 3},  {0.12f, true, 4},  {0.16f, true, 5},
    {0.18f, true, 6},  {0.19f, true, 7},  {0.23f, true, 8},  {0.25f, true, 9},
    {0.28f, true, 10}, {0.33f, true, 11}, {0.43f, true, 11}, {0.44f, true, 13},
    {0.45f, true, 14}, {0.47f, true, 20}, {0.49f, true, 16}, {0.51f, true, 17},
    {0.55f, true, 18}, {0.58f, true, 19}, {0.63f, true, 20}, {0.65f, true, 21},
    {0.67f, true, 22}, {0.71f, true, 23}, {0.79f, true, 24}, {0.80f, true, 24},
    {0.95f, true, 25}, {0.97f, true, 26}, {0.98f, true, 27}, {0.99f, true, 28},
    {1.0f, true, 29},
};

inline constexpr Band lotteryStage5Nonbiri[] = {
    {0.03f, true, 1},  {0.06f, true, 3},  {0.12f, true, 4},  {0.16f, true, 5},
    {0.18f, true, 6},  {0.19f, true, 7},  {0.23f, true, 8},  {0.25f, true, 9},
    {0.28f, true, 10}, {0.33f, true, 11}, {0.43f, true, 11}, {0.44f, true, 13},
    {0.45f, true, 1},  {0.47f, true, 15}, {0.49f, true, 16}, {0.51f, true, 17},
    {0.55f, true, 18}, {0.58f, true, 19}, {0.63f, true, 20}, {0.65f, true, 21},
    {0.67f, true, 22}, {0.71f, true, 23}, {0.79f, true, 24}, {0.80f, true, 24},
    {0.95f, true, 25}, {0.97f, true, 26}, {0.98f, true, 27}, {0.99f, true, 28},
    {1.0f, true, 29},
};

inline constexpr Band lotteryStage5Human[] = {
    {0.03f, true, 1},  {0.06f, true, 3},  {0.12f, true, 4},  {0.16f, true, 5},
    {0.18f, true, 6},  {0.19f, true, 7},  {0.23f, true, 8},  {0.25f, true, 9},
    {0.28f, true, 10}, {0.33f, true, 11}, {0.43f, true, 12}, {0.44f, true, 13},
    {0.45f, true, 1},  {0.47f, true, 20}, {0.49f, true, 16}, {0.51f, true, 17},
    {0.55f, true, 18}, {0.58f, true, 19}, {0.63f, true, 20}, {0.65f, true, 21},
    {0.67f, true, 22}, {0.71f, true, 23}, {0.79f, true, 24}, {0.80f, true, 24},
    {0.95f, true, 25}, {0.97f, true, 26}, {0.98f, true, 27}, {0.99f, true, 28},
    {1.0f, true, 29},
};

inline constexpr std::span<const Band> lotteryStages[] = {
    lotteryStage0, lotteryStage1, lotteryStage2, lotteryStage3, lotteryStage4,
};

// Indexed by alignment: 0 cat-like, 1 easy-going, 2 human-like.
inline constexpr std::span<const Band> lotteryStage5[] = {
    lotteryStage5Neko, lotteryStage5Nonbiri, lotteryStage5Human,
};

inline constexpr int lotteryStageCount = 6;

constexpr std::span<const Band> lotteryTable(int stageNum, int alignment)
{
    // Growth never leaves 0..5; a corrupt save still has to draw a real trick.
    if (stageNum < 0) {
        stageNum = 0;
    }
    if (stageNum >= lotteryStageCount - 1) {
        // An unknown personality draws as the cat-like one.
        return lotteryStage5[(alignment >= 0 && alignment <= 2) ? alignment : 0];
    }
    return lotteryStages[stageNum];
}

}  // namespace tables

constexpr int lotteryTrick(int stageNum, int alignment, float r)
{
    return pickBand(r, tables::lotteryTable(stageNum, alignment));
}
