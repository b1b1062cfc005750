#pragma once
// Plays the game as a person would, in simulated time, through touches, the
// back key and the app's comings and goings only, and checks after every
// step that nothing was lost (app/soak_invariants.h).
#include <cstdint>
#include <iosfwd>
#include <string>

#include "app/game_runtime.h"

struct AutoplayOptions {
    RuntimeOptions runtime;  // data dir, frame size, clock at the first launch
    double hours = 1;        // time to play, in frames (time away not counted)
    std::uint64_t seed = 1;  // the player's choices; the game's draws get it too
    std::string shotsDir;    // a screenshot at each new kind of moment, when set
    std::string dumpFile;    // the state as JSON at the end of play, when set
};

struct AutoplaySummary {
    double playedHours = 0, awayHours = 0;
    int transformations = 0, tricksSeen = 0, level = 0, stagenum = 0;
    long stock = 0, wallet = 0;
    int restarts = 0, absences = 0, shots = 0;
    long steps = 0, checks = 0;
    long niboshiPutOut = 0, niboshiEaten = 0, niboshiHandedBack = 0, niboshiCredited = 0, cansPutOut = 0;
    int roomNodesMost = 0;
    std::string failure;  // the broken rule; empty when all held
};

// Runs the whole soak. Returns 0 when every rule held, 1 with the broken
// rule printed to `err`, 2 when the dump cannot be written. The summary goes to `out`.
int runAutoplay(const AutoplayOptions& options, std::ostream& out, std::ostream& err,
                AutoplaySummary* summary = nullptr);
