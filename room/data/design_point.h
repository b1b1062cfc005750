#pragma once

// A position in design units of the 640-wide screen, origin bottom-left.
struct DesignPoint {
    float x;
    float y;
};

// One position per screen class.
struct ScreenPair {
    DesignPoint tall;
    DesignPoint shortScreen;

    constexpr DesignPoint pick(bool isShortScreen) const { return isShortScreen ? shortScreen : tall; }
};

// Either the centre of the window, which differs per screen, or a fixed point.
struct Placement {
    bool windowCentre;
    DesignPoint point;  // meaningless when windowCentre
};
