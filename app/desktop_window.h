#pragma once
// The game's window on a desktop: titled with the game's name (the phone's
// view name is never shown), at the size it had last time;
// full screen and mute toggled from the keyboard and remembered in the
// desktop preferences.
#ifdef MOFUTAMA_HAVE_SDL
#include <string>

#include <SDL.h>

#include "app/desktop_prefs.h"
#include "engine/geometry.h"

namespace engine {
class Services;
}

// What the task bar and the window's title show.
inline constexpr const char* kWindowTitle = "もふたま";

class DesktopWindow {
public:
    // Mutes the sound of `services`.
    DesktopWindow(engine::Services& services, std::string prefsPath);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Makes the window: the remembered size, else `frame` fitted to the
    // screen; full screen again when it was left so. False with SDL's reason.
    bool open(engine::Size frame);
    SDL_Window* sdl() const { return window_; }
    const DesktopPrefs& prefs() const { return prefs_; }

    void toggleFullscreen();
    bool isFullscreen() const;
    // Flips the engine's mute.
    void toggleMute();
    // Writes size, full screen and mute to the preferences file.
    bool remember();

    // The window key presses go to; nullptr when none is open.
    static DesktopWindow* active();

private:
    engine::Services& services_;
    std::string prefsPath_;
    DesktopPrefs prefs_;
    SDL_Window* window_ = nullptr;
    int windowedW_ = 0, windowedH_ = 0;  // the size to come back to from full screen
};
#endif
