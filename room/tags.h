#pragma once
// Tags of the room's children. Lookups by tag find the first child added
// with it; several kinds of node share a tag on purpose (460, 10002, 19).
namespace tag {

inline constexpr int background = 1;
inline constexpr int cat = 2;
inline constexpr int food = 3;
inline constexpr int boxFirst = 6;  // the five hiding boxes: 6 to 10
inline constexpr int boxLast = 10;
inline constexpr int zukanBigFrame = 11;
inline constexpr int zukanPanelOuter = 12;
inline constexpr int zukanPanelInner = 13;
inline constexpr int zukanRarityCaption = 14;
inline constexpr int zukanRarity = 15;
inline constexpr int zukanRarityBar = 16;
inline constexpr int zukanCountBar = 17;
inline constexpr int zukanMiniFrame = 18;
inline constexpr int zukanPicture = 19;     // page pictures and the detail picture
inline constexpr int zukanMedalFirst = 20;  // 20 to 31: copper, silver, gold per slot
inline constexpr int zukanNext = 32;
inline constexpr int zukanBack = 33;
inline constexpr int zukanReturn = 34;
inline constexpr int zukanEntryFirst = 35;  // 35 to 38
inline constexpr int teaser = 39;
inline constexpr int stageChangeButton = 41;
inline constexpr int banner = 42;
inline constexpr int endingBackdrop = 43;
inline constexpr int tweetButton = 44;
inline constexpr int retryButton = 45;
inline constexpr int expCaption = 110;
inline constexpr int niboshiLabel = 200;
inline constexpr int nekokanLabel = 211;
inline constexpr int buyNekokanButton = 212;
inline constexpr int alignmentBadge = 213;
inline constexpr int levelLabel = 220;
inline constexpr int zukanDescription = 310;
inline constexpr int zukanName = 320;
inline constexpr int zukanCountCaption = 340;
inline constexpr int zukanCount = 350;
inline constexpr int expLabel = 450;
inline constexpr int tips = 460;
inline constexpr int zukanSlide = 500;
inline constexpr int zukanMiniNameFirst = 501;  // 501 to 504
inline constexpr int inviteDialog = 10002;

}  // namespace tag
