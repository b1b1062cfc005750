#pragma once
// The application object: start-up, and the bookkeeping when the app leaves
// the foreground and comes back (the niboshi credit for time away).
#include "engine/application.h"
#include "engine/geometry.h"
#include "game/screen_class.h"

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

// Gives the scene router the factory of each screen (start-up does it
// first; a test that opens screens without starting the game calls it).
void registerScenes();
