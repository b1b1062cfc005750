#pragma once
// Where the room puts its fixed parts, one layout per screen class. The short
// screen brings the status and the stage button down, and stands the badge
// and the tweet button at the left edge.
#include "game/design_point.h"

struct StatusLayout {
    DesignPoint levelPlate;
    DesignPoint levelText;
    DesignPoint henshinFrame;
    DesignPoint expCaption;
    DesignPoint expText;
};

struct InviteLayout {
    DesignPoint title;
    DesignPoint body;
    float answersY;  // each answer keeps its own x
};

struct RoomLayout {
    StatusLayout status;
    DesignPoint stageChangeButton;
    DesignPoint alignmentBadge;
    float alignmentBadgeScale;
    DesignPoint tweetButton;
    InviteLayout invite;
};

namespace tables {

inline constexpr PerScreen<RoomLayout> roomLayout{
    .tall =
        {
            .status = {.levelPlate = {40, 1075},
                       .levelText = {156, 1090},
                       .henshinFrame = {55, 1035},
                       .expCaption = {224, 1090},
                       .expText = {306, 1090}},
            .stageChangeButton = {295, 970},
            .alignmentBadge = {screenMiddle, 200},
            .alignmentBadgeScale = 1.0f,
            .tweetButton = {150, 200},
            .invite = {.title = {screenMiddle, 705}, .body = {screenMiddle, 600}, .answersY = 440},
        },
    .shortScreen =
        {
            .status = {.levelPlate = {40, 905},
                       .levelText = {156, 920},
                       .henshinFrame = {55, 860},
                       .expCaption = {224, 915},
                       .expText = {306, 915}},
            .stageChangeButton = {295, 785},
            .alignmentBadge = {40, 320},
            .alignmentBadgeScale = 0.8f,
            .tweetButton = {40, 250},
            .invite = {.title = {screenMiddle, 630}, .body = {screenMiddle, 520}, .answersY = 352},
        },
};

}  // namespace tables

// The room's shortScreen member is 1 on the short screen.
constexpr const RoomLayout& roomLayoutFor(int shortScreen) { return tables::roomLayout.pick(shortScreen == 1); }
