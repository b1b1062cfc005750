/*
 * Fits the design area into a frame and maps points between the two; toDesign and designToPixels
 * both flip y and rely on the scale and offsets that fit chose.
 */
#include "engine/sdl/viewport.h"

#include <algorithm>
#include <cmath>

namespace engine::sdl {

Viewport Viewport::fit(Size frame, Size design) {
    Viewport v;
    v.design = design;
    // An empty size leaves scale at 1, so toDesign still has a usable divisor.
    if (design.width <= 0 || design.height <= 0 || frame.width <= 0 || frame.height <= 0) return v;
    // The tighter axis decides: a 1000x600 frame and a 400x300 design give min(2.5, 2) = 2, so the
    // area is 800x600 at x = 100, y = 0.
    v.scale = std::min(frame.width / design.width, frame.height / design.height);
    v.width = static_cast<int>(std::lround(design.width * v.scale));
    v.height = static_cast<int>(std::lround(design.height * v.scale));
    v.x = static_cast<int>((frame.width - static_cast<float>(v.width)) / 2);
    v.y = static_cast<int>((frame.height - static_cast<float>(v.height)) / 2);
    return v;
}

bool Viewport::containsPixel(float px, float py) const {
    return px >= static_cast<float>(x) && px < static_cast<float>(x + width) && py >= static_cast<float>(y) &&
           py < static_cast<float>(y + height);
}

Vec2 Viewport::toDesign(float px, float py) const {
    return {(px - static_cast<float>(x)) / scale, design.height - (py - static_cast<float>(y)) / scale};
}

Affine Viewport::designToPixels() const {
    Affine t;
    t.a = scale;
    t.d = -scale;
    t.tx = static_cast<float>(x);
    t.ty = static_cast<float>(y) + design.height * scale;
    return t;
}

Size fitWithin(Size frame, Size screen) {
    if (frame.width <= 0 || frame.height <= 0) return frame;
    const float s = std::min({1.0f, screen.width / frame.width, screen.height / frame.height});
    return {std::round(frame.width * s), std::round(frame.height * s)};
}

}  // namespace engine::sdl
