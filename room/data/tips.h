#pragma once

#include <array>
#include <cstddef>

#include "game/bands.h"

struct Tip {
    float above;  // shown when r is greater than this
    const char* text;
};

struct StageChange {
    int before;
    int after;
    const char* background;
};

namespace tables {

// Walked top-down: the first row whose threshold r exceeds is shown. The
// last row is what is left and its threshold is never read.
inline constexpr Tip tips[] = {
    {0.8f, "ニボシは時間で増えるよ"},
    {0.75f, "ねこ缶はなつき度が上がると\n増えるよ"},
    {0.7f, "日記の金メダルで\nねこ缶がもらえます"},
    {0.65f, "ニボシがたまるまで\n猫じゃらしで猫と遊ぼう！"},
    {0.6f, "タマに出るデカニボシを\n上手に使おう"},
    {0.55f, "なつき度が上がると\n仕草が増えるよ"},
    {0.5f, "性格によって\n普段の仕草が変わります"},
    {0.45f, "性格は、遊びの種類と\nその数で変化します"},
    {0.4f, "食べ物は全部食べないと\n他のボタンが押せません"},
    {0.35f, "遊び方の種類は\nステージによって変わります"},
    {0.0f, "タップしてニボシをあげよう！"},
};

inline constexpr std::size_t tipCount = sizeof(tips) / sizeof(tips[0]);

// "r > t" walked downwards is "r <= t" walked upwards, so the tips share the
// walker with every other draw: band k closes where the row above it starts.
constexpr std::array<Band, tipCount> makeTipBands()
{
    std::array<Band, tipCount> bands{};
    for (std::size_t k = 0; k + 1 < tipCount; ++k) {
        const std::size_t shown = tipCount - 1 - k;
        bands[k] = {tips[shown - 1].above, true, static_cast<int>(shown)};
    }
    bands[tipCount - 1] = {1.0f, true, 0};
    return bands;
}

inline constexpr std::array<Band, tipCount> tipBands = makeTipBands();

// The tip that the ending leaves behind; the leading space is part of it.
inline constexpr const char* stageChangeTipText = " ステージ変更できるようになったよ。\n見てない遊びがあったら探しにいこう。";

inline constexpr const char* stageBackgrounds[] = {
    "bg04.png", "bg09.png", "bg03.png", "bg07.png", "bg06.png", "bg01.png",
};

inline constexpr int stageCount = 6;

// The stage change button walks the stages in a ring.
inline constexpr StageChange stageChanges[] = {
    {0, 1, "bg09.png"},
    {1, 2, "bg03.png"},
    {2, 3, "bg07.png"},
    {3, 4, "bg06.png"},
    {4, 5, "bg01.png"},
    {5, 0, "bg04.png"},
};

}  // namespace tables

constexpr const char* tipText(float r)
{
    return tables::tips[pickBand(r, tables::tipBands)].text;
}

constexpr const char* stageBackground(int stageNum)
{
    if (stageNum < 0) {
        return nullptr;
    }
    if (stageNum >= tables::stageCount) {
        return "bg06.png";
    }
    return tables::stageBackgrounds[stageNum];
}

// nullptr for a stage the button does not know: nothing happens then.
constexpr const StageChange* stageChangeFrom(int stageNum)
{
    for (const StageChange& change : tables::stageChanges) {
        if (change.before == stageNum) {
            return &change;
        }
    }
    return nullptr;
}
