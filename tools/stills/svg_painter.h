#pragma once
// Paints a draw list as SVG: every textured quad becomes its picture's own
// SVG placed by the quad's corners, so a still keeps the vector edges of its
// parts instead of resampling their rendered pixels. The pose, draw order,
// opacity and tint are the draw list's, as the game's painter gets them.
#include <functional>
#include <string>

#include "engine/geometry.h"
#include "engine/render/draw_list.h"

namespace stills {

// A picture's SVG as one element drawn in (0,0)-(size), whatever its pixels;
// an empty element when there is none (the painter then fails).
struct PartSvg {
    std::string element;
    engine::Size size;
};
using PictureSvg = std::function<PartSvg(const std::string& picture)>;

// The list's items as SVG elements, for a picture `design` units wide and
// high (y down as SVG has it). False, with `error`, for an item it cannot
// draw (text, fills, a picture without SVG).
bool paintSvg(const engine::render::DrawList& list, engine::Size design, const PictureSvg& svgOf, std::string& out,
              std::string& error);

}  // namespace stills
