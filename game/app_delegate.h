#pragma once
// The application object: start-up, and the bookkeeping when the app leaves
// the foreground and comes back (the niboshi credit for time away).
#include "engine/application.h"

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
