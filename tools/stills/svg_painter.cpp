/*
 * Writes a draw list as SVG, one transformed group per drawn item, with the picture's vector
 * source in place of its pixels. For each item paintSvg finds three corners in design space,
 * derives the matrix that carries the picture there, and adds opacity and a tint filter where
 * needed. List order is kept, so later items lie on top. An item that is not a whole textured
 * picture ends the work with an error.
 */
#include "tools/stills/svg_painter.h"

#include <cstdio>
#include <map>
#include <set>

#include "engine/texture_cache.h"

namespace stills {
namespace {

using engine::Vec2;
namespace render = engine::render;

// A tiny negative such as -0.00001 prints as "-0.0000" at four places; dropping the sign gives
// zero a single spelling in the output.
std::string fixed(float v, int places) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*f", places, static_cast<double>(v));
    std::string s = buf;
    if (s == "-0.0000" || s == "-0.000") s.erase(0, 1);
    return s;
}

// The quad's corners by their texture corner: top-left, top-right, bottom-left.
bool corners(const render::DrawList& list, const render::DrawItem& item, Vec2& tl, Vec2& tr, Vec2& bl) {
    if (item.vertexCount != 4) return false;
    // One bit per corner, 1, 2 and 4, so 7 means all three were met. A cropped picture lacks the
    // exact 0 and 1 texture coordinates and is refused.
    int found = 0;
    for (std::uint32_t i = 0; i < 4; ++i) {
        const render::Vertex& v = list.vertices()[item.firstVertex + i];
        if (v.uv.x == 0 && v.uv.y == 0) tl = v.pos, found |= 1;
        if (v.uv.x == 1 && v.uv.y == 0) tr = v.pos, found |= 2;
        if (v.uv.x == 0 && v.uv.y == 1) bl = v.pos, found |= 4;
    }
    return found == 7;
}

}  // namespace

// Appends to `out`; after a failure it may already hold filters.
bool paintSvg(const render::DrawList& list, engine::Size design, const PictureSvg& svgOf, std::string& out,
              std::string& error) {
    std::map<std::string, PartSvg> pictures;
    std::set<std::string> tints;
    std::string body;
    for (const render::DrawItem& item : list.items()) {
        Vec2 tl, tr, bl;
        const bool wholeQuad = item.kind == render::ItemKind::Quad && item.uv.minX() == 0 && item.uv.minY() == 0 &&
                               item.uv.maxX() == 1 && item.uv.maxY() == 1;
        if (wholeQuad && item.texture) {
            // Local space is y up too, so the picture's top edge is at maxY.
            tl = item.transform.apply({item.local.minX(), item.local.maxY()});
            tr = item.transform.apply({item.local.maxX(), item.local.maxY()});
            bl = item.transform.apply({item.local.minX(), item.local.minY()});
        } else if (item.kind != render::ItemKind::Triangles || !item.texture || !corners(list, item, tl, tr, bl)) {
            error = "only whole pictures can be drawn as SVG";
            return false;
        }
        const std::string& name = item.texture->name;
        auto it = pictures.find(name);
        // svgOf is asked once per name in a call, however often the picture is drawn.
        if (it == pictures.end()) it = pictures.emplace(name, svgOf(name)).first;
        if (it->second.element.empty()) {
            error = "no SVG for the picture '" + name + "'";
            return false;
        }
        const engine::Size box = it->second.size;
        // The matrix below divides by both sides, so a picture without an area is skipped.
        if (box.width <= 0 || box.height <= 0) continue;
        // Design space is y up, SVG y down.
        auto flip = [&](Vec2 p) { return Vec2{p.x, design.height - p.y}; };
        tl = flip(tl), tr = flip(tr), bl = flip(bl);
        // The first two pairs are the steps for one unit along the picture's x and y, the last is
        // its top-left corner. A 50 by 40 picture drawn unturned at 100 by 80 from (10, 20) gives
        // 2 0 0 2 10 20.
        const float m[6] = {(tr.x - tl.x) / box.width,
                            (tr.y - tl.y) / box.width,
                            (bl.x - tl.x) / box.height,
                            (bl.y - tl.y) / box.height,
                            tl.x,
                            tl.y};
        body += "<g class=\"part\" transform=\"matrix(";
        for (int i = 0; i < 6; ++i) body += (i ? " " : "") + fixed(m[i], 4);
        body += ")\"";
        // The vertices carry the item's opacity and tint.
        const render::Vertex& v = list.vertices()[item.firstVertex];
        // A Quad has these values in its own fields; for Triangles the first vertex speaks for all
        // four.
        const std::uint8_t alpha = item.kind == render::ItemKind::Quad ? item.alpha : v.a;
        const engine::Color3B tint = item.kind == render::ItemKind::Quad ? item.tint : engine::Color3B{v.r, v.g, v.b};
        if (alpha < 255) body += " opacity=\"" + fixed(static_cast<float>(alpha) / 255, 3) + "\"";
        if (tint != engine::Color3B::white()) {
            char id[16];
            std::snprintf(id, sizeof id, "tint-%02x%02x%02x", tint.r, tint.g, tint.b);
            // The id spells the colour, so each tint needs one filter per call: 255, 128, 0
            // becomes "tint-ff8000" with the factors 1, 0.5020 and 0.
            if (tints.insert(id).second) {
                // A tint multiplies the picture's colours, in sRGB as the game blends.
                out += std::string("<filter id=\"") + id + "\" color-interpolation-filters=\"sRGB\">" +
                       "<feColorMatrix type=\"matrix\" values=\"" + fixed(tint.r / 255.0f, 4) + " 0 0 0 0 0 " +
                       fixed(tint.g / 255.0f, 4) + " 0 0 0 0 0 " + fixed(tint.b / 255.0f, 4) +
                       " 0 0 0 0 0 1 0\"/></filter>\n";
            }
            body += std::string(" filter=\"url(#") + id + ")\"";
        }
        body += ">" + it->second.element + "</g>\n";
    }
    // The filters went straight to `out` during the loop, so they stand ahead of the groups that
    // use them.
    out += body;
    return true;
}

}  // namespace stills
