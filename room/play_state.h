#pragma once
// What the room is doing. The numbers are the ones the state dump shows as
// room.playState (and the save never holds), so they stay as they are.
enum class PlayState : int {
    countdown = 0,  // the first two seconds: no food, no buttons
    playing = 1,
    henshin = 3,       // the transformation and the hiding boxes after it
    zukan = 5,         // the diary is open
    ending = 6,        // the ending story
    inviteDialog = 8,  // the invitation to share
};

constexpr int dumpValue(PlayState state) { return static_cast<int>(state); }
