#pragma once
// Where the room puts its fixed parts, one layout per screen class. The short
// screen brings the status and the stage button down, and stands the badge
// and the tweet button at the left edge, clear of the food.
#include "room/data/design_point.h"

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
            .status = {{40, 1075}, {156, 1090}, {55, 1035}, {224, 1090}, {306, 1090}},
            .stageChangeButton = {295, 970},
            .alignmentBadge = {screenMiddle, 200},
            .alignmentBadgeScale = 1.0f,
            .tweetButton = {150, 200},
            .invite = {{screenMiddle, 705}, {screenMiddle, 600}, 440},
        },
    .shortScreen =
        {
            .status = {{40, 905}, {156, 920}, {55, 860}, {224, 915}, {306, 915}},
            .stageChangeButton = {295, 785},
            .alignmentBadge = {40, 320},
            .alignmentBadgeScale = 0.8f,
            .tweetButton = {40, 250},
            .invite = {{screenMiddle, 630}, {screenMiddle, 520}, 352},
        },
};

}  // namespace tables

// The room's shortScreen member is 1 on the short screen.
constexpr const RoomLayout& roomLayoutFor(int shortScreen) { return tables::roomLayout.pick(shortScreen == 1); }
