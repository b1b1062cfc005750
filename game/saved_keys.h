#pragma once
// The keys of everything the game saves in the settings store. The trick
// counters' keys live with the trick catalogue.
namespace keys {

inline constexpr const char* screenClass = "4s3_5";
inline constexpr const char* saveTime = "saveTime";
inline constexpr const char* niboshiBonus = "NIBOSHI_BONUS";
inline constexpr const char* niboshi = "NIBOSHI";
inline constexpr const char* amariNiboshi = "amariNiboshi";
inline constexpr const char* amariNekokan = "amariNekokan";
inline constexpr const char* henshinpow = "henshinpow";
inline constexpr const char* exp = "exp";
inline constexpr const char* level = "level";
inline constexpr const char* stagenum = "stagenum";
inline constexpr const char* alignment = "alignment";
inline constexpr const char* zukanall = "zukanall";
inline constexpr const char* medalall = "medalall";
inline constexpr const char* firstBoot = "firstBoot";
// A can step under way (a can put out, or handed back): the wallet's count
// before it and the count it leads to. Present only between the flush that
// records the step and the end of the wallet's change.
inline constexpr const char* nekokanFrom = "nekokanFrom";
inline constexpr const char* nekokanTo = "nekokanTo";

// The cloud wallet's item for cat-food cans.
inline constexpr const char* nekokanItem = "nekokan_appc";

}  // namespace keys
