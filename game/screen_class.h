#pragma once
// The two screen classes every screen lays itself out for: tall (640 x 1136)
// and short (640 x 960).
#include "engine/geometry.h"

// Short-screen layout (640 x 960) for frame heights 960, 1024 and 2048.
bool isShortScreenFrame(float frameHeight);

// The screen class chosen at launch, for every screen to lay itself out by
// (it is also saved, under keys::screenClass, but not read back).
bool shortScreenClass();
// Set once, by start-up.
void setShortScreenClass(bool shortScreen);

// Where the screen is not a phone's frame (a browser's viewport), the phone
// frame of the nearest shape: 640 x 960 for shapes up to about 3:2 (and any
// wider ones), else 640 x 1136.
engine::Size phoneFrameForShape(float width, float height);
