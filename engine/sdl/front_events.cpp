/*
 * Turns each SDL event into at most two game events while keeping no more than one touch open.
 * dragging_ marks a touch that has begun and not yet ended; mouse and fingers share it, so neither
 * can begin a touch during the other's. away_ remembers that the game was told of the background.
 * Positions go through the viewport, so it has to be set before touches make sense.
 */
#include "engine/sdl/front_events.h"

namespace engine::sdl {

std::vector<FrontEvent> EventTranslator::translate(const SDL_Event& e) {
    using K = FrontEvent::Kind;
    std::vector<FrontEvent> out;
    auto touch = [&](TouchPhase phase, Vec2 at) { out.push_back({K::Touch, phase, at}); };
    // Closes an open touch at its last reported place. With no touch open it adds nothing, so
    // callers need not check first.
    auto cancelDrag = [&] {
        if (!dragging_) return;
        dragging_ = false;
        touch(TouchPhase::Cancelled, last_);
    };
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
        // A press on the letterbox is no touch of the game.
        if (e.button.button != SDL_BUTTON_LEFT || dragging_ || away_) break;
        if (!viewport_.containsPixel(static_cast<float>(e.button.x), static_cast<float>(e.button.y))) break;
        dragging_ = true;
        last_ = viewport_.toDesign(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        touch(TouchPhase::Began, last_);
        break;
    case SDL_MOUSEMOTION:
        // Only the press is tested against the viewport; a drag begun inside goes on over the
        // letterbox.
        if (!dragging_) break;
        last_ = viewport_.toDesign(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        touch(TouchPhase::Moved, last_);
        break;
    case SDL_MOUSEBUTTONUP:
        // After a cancel the button may still be held. Its release finds dragging_ false and is
        // dropped, so no touch gets both Cancelled and Ended.
        if (e.button.button != SDL_BUTTON_LEFT || !dragging_) break;
        dragging_ = false;
        last_ = viewport_.toDesign(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        touch(TouchPhase::Ended, last_);
        break;
    case SDL_FINGERDOWN: {
        if (!fingers_ || fingerDown_ || dragging_ || away_) break;
        // Fractions become window pixels: 0.5 across a window 800 wide is 400.
        const float px = e.tfinger.x * window_.width, py = e.tfinger.y * window_.height;
        if (!viewport_.containsPixel(px, py)) break;
        // A cancel clears dragging_ alone. fingerDown_ stays set until the lift, so a cancelled
        // finger cannot resume and no other can start meanwhile.
        fingerDown_ = dragging_ = true;
        finger_ = e.tfinger.fingerId;
        last_ = viewport_.toDesign(px, py);
        touch(TouchPhase::Began, last_);
        break;
    }
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        if (!fingers_ || !fingerDown_ || e.tfinger.fingerId != finger_) break;
        const bool up = e.type == SDL_FINGERUP;
        // Must come before the exits below, or a finger lifted after a cancel would block every
        // later one.
        if (up) fingerDown_ = false;
        if (!dragging_) break;  // cancelled on the way out; the lift ends nothing
        // The edges 0 and 1 count as inside. A lift at 1.02 gives Cancelled, not Ended.
        const bool outside = e.tfinger.x < 0 || e.tfinger.x > 1 || e.tfinger.y < 0 || e.tfinger.y > 1;
        if (outside) {
            cancelDrag();
            break;
        }
        last_ = viewport_.toDesign(e.tfinger.x * window_.width, e.tfinger.y * window_.height);
        if (up) dragging_ = false;
        touch(up ? TouchPhase::Ended : TouchPhase::Moved, last_);
        break;
    }
    case SDL_KEYDOWN: {
        // A held key repeats its press, which would flip full screen or mute back and forth.
        if (e.key.repeat) break;
        const SDL_Keycode sym = e.key.keysym.sym;
        const Uint16 mod = e.key.keysym.mod;
        const bool enter = sym == SDLK_RETURN || sym == SDLK_KP_ENTER;
        if (sym == SDLK_F11 || (enter && (mod & KMOD_ALT))) out.push_back({K::ToggleFullscreen, {}, {}});
        // Ctrl+M and the like belong to the desktop, not to us.
        else if (sym == SDLK_m && !(mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)))
            out.push_back({K::ToggleMute, {}, {}});
        break;
    }
    case SDL_KEYUP:
        if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) out.push_back({K::Back, {}, {}});
        break;
    case SDL_QUIT:
        cancelDrag();
        out.push_back({K::Quit, {}, {}});
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_LEAVE: cancelDrag(); break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            cancelDrag();
            // Minimising can bring several of these events; only the first gives Background, after
            // any Cancelled.
            if (!away_) {
                away_ = true;
                out.push_back({K::Background, {}, {}});
            }
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (away_) {
                away_ = false;
                out.push_back({K::Foreground, {}, {}});
            }
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: out.push_back({K::Redraw, {}, {}}); break;
        case SDL_WINDOWEVENT_CLOSE:
            cancelDrag();
            out.push_back({K::Quit, {}, {}});
            break;
        default: break;
        }
        break;
    default: break;
    }
    return out;
}

}  // namespace engine::sdl
