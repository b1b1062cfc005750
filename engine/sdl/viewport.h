#pragma once
// Where the design area sits in a frame under the show-all policy: scaled
// to fit whole, centred, the rest of the frame left as letterbox.
#include "engine/geometry.h"

namespace engine::sdl {

struct Viewport {
    // Top-left corner and size of the design area, in frame pixels (y down).
    int x = 0, y = 0, width = 0, height = 0;
    float scale = 1;  // frame pixels per design unit
    Size design;

    static Viewport fit(Size frame, Size design);
    bool containsPixel(float px, float py) const;
    // Frame pixel (y down) to design units (y up).
    Vec2 toDesign(float px, float py) const;
    // Design units (y up) to frame pixels (y down).
    Affine designToPixels() const;
};

// The largest size of `frame`'s aspect that fits in `screen`, never larger
// than `frame` itself.
Size fitWithin(Size frame, Size screen);

}  // namespace engine::sdl
