/*
 * Reduces a draw list to a flat run of 64-bit words standing for what of it can be seen. A build
 * walks the items backwards to find those lying wholly under a later opaque quad, then forwards to
 * write the rest in drawing order. An item is dropped only when its bounds are known and one
 * single cover contains them. Each build empties the words first, so values from outside the list
 * must be added after it.
 */
#include "engine/render/frame_key.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

#include "engine/render/draw_list.h"
#include "engine/texture_cache.h"

namespace engine::render {
namespace {

struct KeyWriter {
    std::vector<std::uint64_t>& out;
    void u(std::uint64_t v) { out.push_back(v); }
    // By their bits, so any change at all counts.
    void f(float v) {
        std::uint32_t bits;
        // Copying the bytes avoids an aliasing cast; 0.0 and -0.0 give different words though they
        // compare equal as floats.
        std::memcpy(&bits, &v, sizeof bits);
        out.push_back(bits);
    }
    void s(const std::string& v) { out.push_back(std::hash<std::string>{}(v)); }
    void color(Color3B c) { u((std::uint64_t{c.r} << 16) | (std::uint64_t{c.g} << 8) | c.b); }
    void rect(const Rect& r) { f(r.origin.x), f(r.origin.y), f(r.size.width), f(r.size.height); }
    void transform(const Affine& m) { f(m.a), f(m.b), f(m.c), f(m.d), f(m.tx), f(m.ty); }
};

bool axisAligned(const Affine& m) { return std::abs(m.b) < 1e-6f && std::abs(m.c) < 1e-6f; }

bool contains(const Rect& outer, const Rect& inner) {
    // Touching edges count as inside, so a picture can hide another of exactly its own size.
    return inner.minX() >= outer.minX() && inner.maxX() <= outer.maxX() && inner.minY() >= outer.minY() &&
           inner.maxY() <= outer.maxY();
}

// Where an item may put pixels, in design units; false for text, whose
// glyphs may reach past its box.
bool boundsOf(const DrawList& list, const DrawItem& item, Rect& out) {
    switch (item.kind) {
    case ItemKind::Quad: out = transformRect(item.local, item.transform); return true;
    case ItemKind::Triangles:
    case ItemKind::Polygon: {
        // With no vertices the box would stay inside out, from max to -max, so no bounds are
        // claimed.
        if (item.vertexCount == 0) return false;
        float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
        for (std::uint32_t i = 0; i < item.vertexCount; ++i) {
            const Vec2 p = list.vertices()[item.firstVertex + i].pos;
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
        out = {x0, y0, x1 - x0, y1 - y0};
        return true;
    }
    case ItemKind::Text: return false;
    }
    return false;
}

// The part of the design area an item paints opaque for sure: a fill, or
// what it shows of its picture's opaque area, unrotated and at full opacity.
bool coverOf(const DrawItem& item, Rect& out) {
    if (item.kind != ItemKind::Quad || item.alpha != 255 || !axisAligned(item.transform)) return false;
    if (!item.texture) {
        out = transformRect(item.local, item.transform);
        return true;
    }
    const Rect& uv = item.uv;
    const Rect& o = item.texture->opaqueArea;
    if (uv.size.width <= 0 || uv.size.height <= 0) return false;
    // Only the opaque part that uv also shows counts: u from 0.5 to 1 and an opaque area from 0 to
    // 0.75 leave 0.5 to 0.75, the left half of the box.
    const float u0 = std::max(uv.minX(), o.minX()), u1 = std::min(uv.maxX(), o.maxX());
    const float v0 = std::max(uv.minY(), o.minY()), v1 = std::min(uv.maxY(), o.maxY());
    if (u1 <= u0 || v1 <= v0) return false;
    // uv runs down where the item's box runs up.
    const Rect& l = item.local;
    const float x0 = l.minX() + (u0 - uv.minX()) / uv.size.width * l.size.width;
    const float x1 = l.minX() + (u1 - uv.minX()) / uv.size.width * l.size.width;
    // For a picture opaque only from v 0 to 0.25, shown whole in a box of y 0 to 100, y1 is 100
    // and y0 is 75: the top quarter.
    const float y1 = l.maxY() - (v0 - uv.minY()) / uv.size.height * l.size.height;
    const float y0 = l.maxY() - (v1 - uv.minY()) / uv.size.height * l.size.height;
    out = transformRect({x0, y0, x1 - x0, y1 - y0}, item.transform);
    return true;
}

// The offsets firstVertex, firstIndex and text stay out of the key; the data they point at goes in
// instead. A hidden polygon still takes room in the shared arrays, so writing offsets would make
// equal visible items differ.
void writeItem(KeyWriter& k, const DrawList& list, const DrawItem& item) {
    k.u(static_cast<std::uint64_t>(item.kind));
    k.u(reinterpret_cast<std::uintptr_t>(item.texture.get()));
    k.transform(item.transform);
    k.rect(item.local);
    k.rect(item.uv);
    k.color(item.tint);
    k.u(item.alpha);
    for (std::uint32_t i = 0; i < item.vertexCount; ++i) {
        const Vertex& v = list.vertices()[item.firstVertex + i];
        k.f(v.pos.x), k.f(v.pos.y), k.f(v.uv.x), k.f(v.uv.y);
        k.u((std::uint64_t{v.r} << 24) | (std::uint64_t{v.g} << 16) | (std::uint64_t{v.b} << 8) | v.a);
    }
    for (std::uint32_t i = 0; i < item.indexCount; ++i)
        k.u(static_cast<std::uint64_t>(static_cast<std::uint32_t>(list.indices()[item.firstIndex + i])));
    if (item.kind == ItemKind::Text && item.text < list.texts().size()) {
        const TextRun& t = list.texts()[item.text];
        k.s(t.text), k.s(t.font), k.f(t.size), k.u(static_cast<std::uint64_t>(t.align));
        k.color(t.color), k.u(static_cast<std::uint64_t>(t.outline)), k.color(t.outlineColor), k.u(t.screenSized);
    }
}

}  // namespace

void FrameKey::build(const DrawList& list) {
    words_.clear();
    hidden_ = 0;
    const auto& items = list.items();
    // The covers, latest first, so each item looks only at those after it.
    std::vector<Rect> coversAfter;
    std::vector<bool> hidden(items.size(), false);
    // Each item is tested before its own cover joins the list, or a fill would hide itself.
    for (std::size_t i = items.size(); i-- > 0;) {
        Rect box;
        if (boundsOf(list, items[i], box)) {
            for (const Rect& c : coversAfter)
                if (contains(c, box)) {
                    hidden[i] = true;
                    break;
                }
        }
        Rect cover;
        // A hidden item adds no cover: whatever it would hide already lies inside the cover that
        // hides it.
        if (!hidden[i] && coverOf(items[i], cover)) coversAfter.push_back(cover);
    }
    KeyWriter k{words_};
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (hidden[i]) {
            ++hidden_;
            continue;
        }
        writeItem(k, list, items[i]);
    }
}

void FrameKey::build(const Scene* scene) {
    DrawList list;
    buildFrame(scene, list);
    build(list);
}

}  // namespace engine::render
