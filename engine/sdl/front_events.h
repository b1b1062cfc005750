#pragma once
// What the window's events mean to the game: the mouse is the one touch,
// Escape and the Android back key are the back key, a minimised or
// unfocused window is the app in the background. F11 and Alt+Enter ask for
// full screen, M for mute; an exposed or resized window needs drawing again.
// Where fingers are asked for (touch screens in a browser), the first finger
// down is the one touch.
#include <vector>

#include <SDL.h>

#include "engine/events.h"
#include "engine/sdl/viewport.h"

namespace engine::sdl {

struct FrontEvent {
    enum class Kind { Touch, Back, Background, Foreground, Quit, ToggleFullscreen, ToggleMute, Redraw };
    Kind kind = Kind::Touch;
    TouchPhase phase = TouchPhase::Began;
    Vec2 location;  // design units
    bool operator==(const FrontEvent&) const = default;
};

class EventTranslator {
public:
    // The viewport in window coordinates, as mouse events report them.
    // `window` is the size finger positions are fractions of.
    void setViewport(const Viewport& v, Size window = {}) {
        viewport_ = v;
        window_ = window;
    }
    const Viewport& viewport() const { return viewport_; }
    // Fingers as touches: a second finger while one is down is ignored, and
    // a finger that leaves the window cancels its touch. Off by default, as
    // desktop SDL already turns a touch screen into mouse events.
    void setFingerTouch(bool on) { fingers_ = on; }
    std::vector<FrontEvent> translate(const SDL_Event& e);
    bool dragging() const { return dragging_; }
    bool away() const { return away_; }

private:
    Viewport viewport_;
    Size window_;
    bool fingers_ = false;
    SDL_FingerID finger_ = 0;
    bool fingerDown_ = false;
    bool dragging_ = false;
    bool away_ = false;
    Vec2 last_;
};

}  // namespace engine::sdl
