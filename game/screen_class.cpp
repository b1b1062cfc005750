/*
 * Holds the launch screen class in one process-wide flag, and picks a design frame from a shape.
 */
#include "game/screen_class.h"

bool isShortScreenFrame(float h) { return h == 960 || h == 1024 || h == 2048; }

namespace {
bool launchedShort = false;
}  // namespace

bool shortScreenClass() { return launchedShort; }

void setShortScreenClass(bool shortScreen) { launchedShort = shortScreen; }

engine::Size phoneFrameForShape(float width, float height) {
    // Halfway between the short screen's 1.5 and the tall one's 1.775.
    constexpr float kBetween = (960.0f / 640 + 1136.0f / 640) / 2;
    // kBetween is 1.6375, so 800 x 1280 (1.6) gets 640 x 960, as do zero, negative or NaN sizes.
    if (!(width > 0) || !(height > 0) || height / width < kBetween) return {640, 960};
    return {640, 1136};
}
