#pragma once

#include <cstddef>

struct BannerColour {
    unsigned char r;
    unsigned char g;
    unsigned char b;
};

// A bar and a text line that slide in from the left, hold and remove themselves.
struct BannerInfo {
    const char* bar;
    float yOffset;  // from half the screen height
    float hold;     // seconds on screen after sliding in
    int barZ;
    int textZ;
    BannerColour colour;
    const char* text;  // the leading spaces place the words on the bar
};

namespace tables {

enum BannerKind : int { bannerLevelUp, bannerGoldMedal, bannerNiboshiCap, bannerExpBonus };

inline constexpr BannerInfo banners[] = {
    // messageAnime
    {"messagebar_orange.png", 0.0f, 3.5f, 36, 37, {255, 255, 255}, "        なつき度UP！ねこ缶+10"},
    // messageAnimeMedal
    {"messagebar_yellow.png", 200.0f, 5.0f, 38, 39, {25, 25, 25}, "      金猫メダルゲット！ねこ缶+10"},
    // messageAnimeNiboshiCap
    {"messagebar_yellow.png", 200.0f, 3.5f, 40, 41, {25, 25, 25}, "            ニボシ保留上限UP!"},
    // messageAnimeExpBonus
    {"messagebar_yellow.png", 320.0f, 2.5f, 40, 41, {25, 25, 25}, "           ラッキーEXPボーナス!"},
};

inline constexpr std::size_t bannerCount = sizeof(banners) / sizeof(banners[0]);

inline constexpr float bannerStartX = -640.0f;
inline constexpr float bannerSlideTime = 0.3f;
inline constexpr float bannerBarScale = 4.0f;
inline constexpr int bannerTextSize = 40;
inline constexpr const char* bannerFont = "Arial Hebrew Light";

}  // namespace tables

constexpr const BannerInfo& banner(tables::BannerKind kind)
{
    return tables::banners[kind];
}
