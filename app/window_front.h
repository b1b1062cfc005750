#pragma once
// The window front end (SDL2) where it is built; a clear message where not.
#include "app/game_runtime.h"

// Plays the game in a window until it ends. Returns the process exit code.
int runWindowFront(const RuntimeOptions& options, int argc, char** argv);
// Shows why the game cannot start, where a window can show it.
void showStartError(const std::string& message);
// In a headless run, gives the driver an off-screen renderer for `shot`
// when the SDL2 backend is built; does nothing otherwise.
void attachOffscreenRenderer();
