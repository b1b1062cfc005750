#pragma once
// Reading pixels of a rendered frame in tests. Design coordinates are y up;
// the surfaces are y down.
#ifdef MOFUTAMA_HAVE_SDL
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <SDL.h>

#include "engine/geometry.h"

namespace pixel_probe {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

inline Rgb at(SDL_Surface* s, int x, int y) {
    Uint32 p = 0;
    SDL_LockSurface(s);
    const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    std::memcpy(&p, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
    SDL_UnlockSurface(s);
    Uint8 r, g, b;
    SDL_GetRGB(p, s->format, &r, &g, &b);
    return {r, g, b};
}

// Pixel under a design point when the surface is the design area at 1:1.
inline Rgb atDesign(SDL_Surface* s, float x, float y) {
    return at(s, static_cast<int>(x), s->h - 1 - static_cast<int>(y));
}

inline bool near(Rgb c, Rgb want, int tolerance = 6) {
    return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
           std::abs(c.b - want.b) <= tolerance;
}

inline int luma(Rgb c) { return (299 * c.r + 587 * c.g + 114 * c.b) / 1000; }

// Pixels darker than `below` within a design-space rectangle (clipped).
inline int darkPixelsIn(SDL_Surface* s, const engine::Rect& r, int below = 90) {
    int n = 0;
    for (int y = std::max(0, static_cast<int>(r.minY())); y < std::min(s->h, static_cast<int>(r.maxY())); ++y)
        for (int x = std::max(0, static_cast<int>(r.minX())); x < std::min(s->w, static_cast<int>(r.maxX())); ++x)
            if (luma(atDesign(s, static_cast<float>(x), static_cast<float>(y))) < below) ++n;
    return n;
}

}  // namespace pixel_probe
#endif
