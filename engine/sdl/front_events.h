#pragma once
// What the window's events mean to the game: the mouse is the one touch,
// Escape and the Android back key are the back key, a minimised or
// unfocused window is the app in the background. F11 and Alt+Enter ask for
// full screen, M for mute; an exposed or resized window needs drawing again.
#include <vector>

#include <SDL.h>

#include "engine/events.h"
#include "engine/sdl/viewport.h"

namespace engine::sdl {

struct FrontEvent {
    enum class Kind { Touch, Back, Background, Foreground, Quit, ToggleFullscreen, ToggleMute, Redraw };
    Kind kind = Kind::Touch;
    TouchPhase phase = TouchPhase::Began;
    Vec2 location;   // design units
    bool operator==(const FrontEvent&) const = default;
};

class EventTranslator {
public:
    // The viewport in window coordinates, as mouse events report them.
    void setViewport(const Viewport& v) { viewport_ = v; }
    const Viewport& viewport() const { return viewport_; }
    std::vector<FrontEvent> translate(const SDL_Event& e);
    bool dragging() const { return dragging_; }
    bool away() const { return away_; }

private:
    Viewport viewport_;
    bool dragging_ = false;
    bool away_ = false;
    Vec2 last_;
};

}  // namespace engine::sdl
