#pragma once
// The application object: start-up, and the bookkeeping when the app leaves
// the foreground and comes back (the niboshi credit for time away).
#include "engine/application.h"
#include "engine/geometry.h"

class AppDelegate : public engine::Application {
public:
    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    bool timeSaved() const { return timeSaved_; }

private:
    // Set once the time of leaving is saved, until the next return.
    bool timeSaved_ = false;
};

// Short-screen layout (640 x 960) for frame heights 960, 1024 and 2048.
bool isShortScreenFrame(float frameHeight);

// The screen class chosen at launch, for every screen to lay itself out by
// (it is also saved, under keys::screenClass, but not read back).
bool shortScreenClass();
// Where the screen is not a phone's frame (a browser's viewport), the phone
// frame of the nearest shape: 640 x 960 for shapes up to about 3:2 (and any
// wider ones), else 640 x 1136.
engine::Size phoneFrameForShape(float width, float height);
