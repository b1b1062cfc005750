/*
 * Owns the SDL window and carries its state to and from the desktop preferences. The constructor
 * loads them, open uses them to size the window and go full screen, and remember collects the
 * current state and saves it. The windowed size is kept apart from the window itself, because in
 * full screen SDL reports the screen's size instead.
 */
#ifdef MOFUTAMA_HAVE_SDL
#include "app/desktop_window.h"

#include <algorithm>

#include "engine/audio.h"
#include "engine/log.h"
#include "engine/sdl/viewport.h"
#include "engine/services.h"

namespace {

DesktopWindow* activeWindow = nullptr;

engine::Size usableScreen() {
    SDL_Rect r;
    if (SDL_GetDisplayUsableBounds(0, &r) != 0) return {640, 1136};
    // Leave room for the window's title bar.
    return {static_cast<float>(r.w), static_cast<float>(r.h) - 40};
}

}  // namespace

// prefs_ is loaded from the member, since the parameter has been moved from; this relies on
// prefsPath_ being declared before prefs_.
DesktopWindow::DesktopWindow(engine::Services& services, std::string prefsPath)
    : services_(services), prefsPath_(std::move(prefsPath)), prefs_(loadDesktopPrefs(prefsPath_)) {}

DesktopWindow::~DesktopWindow() {
    if (activeWindow == this) activeWindow = nullptr;
    if (window_) SDL_DestroyWindow(window_);
}

DesktopWindow* DesktopWindow::active() { return activeWindow; }

bool DesktopWindow::open(engine::Size frame) {
    const engine::Size screen = usableScreen();
    engine::Size size = engine::sdl::fitWithin(frame, screen);
    if (prefs_.width > 0 && prefs_.height > 0) {
        // A remembered size, but never larger than this screen.
        size = {std::min(static_cast<float>(prefs_.width), screen.width),
                std::min(static_cast<float>(prefs_.height), screen.height)};
    }
    // Truncation could give 0; the window gets at least one pixel a side.
    windowedW_ = std::max(1, static_cast<int>(size.width));
    windowedH_ = std::max(1, static_cast<int>(size.height));
    window_ = SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowedW_, windowedH_,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) return false;
    // The window starts out windowed, so this toggle goes to full screen, and it notes the
    // windowed size first.
    if (prefs_.fullscreen) toggleFullscreen();
    activeWindow = this;
    return true;
}

bool DesktopWindow::isFullscreen() const {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void DesktopWindow::toggleFullscreen() {
    if (!window_) return;
    const bool going = !isFullscreen();
    // Read before the switch; afterwards the size would be the screen's.
    if (going) SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
    // The desktop's own mode: no mode switch, the letterbox fills the rest.
    if (SDL_SetWindowFullscreen(window_, going ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        engine::logWarning(std::string("window: full screen refused: ") + SDL_GetError());
        return;
    }
    if (!going) SDL_SetWindowSize(window_, windowedW_, windowedH_);
}

void DesktopWindow::toggleMute() {
    auto& audio = services_.audio();
    audio.setMuted(!audio.isMuted());
}

bool DesktopWindow::remember() {
    // In full screen the size noted on entering is kept.
    if (window_ && !isFullscreen()) SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
    prefs_.width = windowedW_;
    prefs_.height = windowedH_;
    prefs_.fullscreen = isFullscreen();
    prefs_.muted = services_.audio().isMuted();
    return saveDesktopPrefs(prefsPath_, prefs_);
}
#endif
