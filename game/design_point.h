#pragma once

#include "engine/geometry.h"

// Half the visible width or height, which only the running screen knows.
inline constexpr float screenMiddle = -1;

// A position in design units of the 640-wide screen, origin bottom-left.
struct DesignPoint {
    float x;
    float y;

    // Where it lands on a screen of this visible size: a screenMiddle
    // coordinate is half of it.
    constexpr engine::Vec2 on(engine::Size visible) const {
        return {x == screenMiddle ? visible.width / 2 : x, y == screenMiddle ? visible.height / 2 : y};
    }
};

// One value per screen class: the tall 640x1136 design and the short one.
template <typename T>
struct PerScreen {
    T tall;
    T shortScreen;

    constexpr const T& pick(bool isShortScreen) const { return isShortScreen ? shortScreen : tall; }
};

// One position per screen class.
using ScreenPair = PerScreen<DesignPoint>;

// Either the centre of the window, which differs per screen, or a fixed point.
struct Placement {
    bool windowCentre;
    DesignPoint point;  // meaningless when windowCentre
};
