// Builds without SDL2 have no window and no screenshots.
#ifndef MOFUTAMA_HAVE_SDL
#include <cstdio>

#include "app/window_front.h"

// Starts no game and ignores its arguments; 2 is also what the SDL2 front returns when it finds no
// display to open on.
int runWindowFront(const RuntimeOptions&, int, char**) {
    std::fprintf(stderr,
                 "mofutama: this build has no window (SDL2 was not found when it was built).\n"
                 "Run it headless instead, e.g.: mofutama --headless --script FILE --dump state.json\n");
    return 2;
}

void showStartError(const std::string&) {}

void attachOffscreenRenderer() {}
#endif
