/*
 * Turns a tree of nodes into a flat list of things to draw, in back-to-front order, and holds the
 * emit methods of the drawable nodes. buildFrame clears the list and picks the scenes to show;
 * appendTree walks each one, passing transform, opacity and tint downwards, and calls emit, which
 * adds quads, triangles or text through the DrawList methods. Items refer to shared vertex, index
 * and text arrays by position, so these arrays only grow until clear empties them all together.
 * Equality and hash let two finished lists be compared, and drawnScale reads from an item how much
 * its picture is enlarged.
 */
#include "engine/render/draw_list.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/director.h"
#include "engine/label.h"
#include "engine/progress_timer.h"
#include "engine/sprite.h"
#include "engine/texture_cache.h"
#include "engine/ui.h"

namespace engine::render {
namespace {

constexpr float kPi = 3.14159265358979f;

// Rounds before clamping: an alpha of 0.5 becomes 128, and one below about 0.00196 becomes 0,
// which makes addQuad, addPolygon and addText add nothing.
std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

Color3B shade(Color3B c, float f) { return {toByte(c.r * f), toByte(c.g * f), toByte(c.b * f)}; }

bool sameAffine(const Affine& x, const Affine& y) {
    return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d && x.tx == y.tx && x.ty == y.ty;
}

bool sameRect(const Rect& x, const Rect& y) { return x.origin == y.origin && x.size == y.size; }

Affine translation(float x, float y) {
    Affine t;
    t.tx = x;
    t.ty = y;
    return t;
}

// Where a ray from `from` along `dir` leaves the unit square.
Vec2 exitOfUnitSquare(Vec2 from, Vec2 dir) {
    // Finds the nearest of the sides the ray is heading for; the start must lie within the square.
    // From (0.5, 0.5) along (0, 1) only the top side counts, s is 0.5 and the exit is (0.5, 1).
    // Components close to zero are left out, as dividing by them would give huge or undefined
    // distances.
    float s = 1e9f;
    if (dir.x > 1e-6f) s = std::min(s, (1 - from.x) / dir.x);
    if (dir.x < -1e-6f) s = std::min(s, -from.x / dir.x);
    if (dir.y > 1e-6f) s = std::min(s, (1 - from.y) / dir.y);
    if (dir.y < -1e-6f) s = std::min(s, -from.y / dir.y);
    return from + dir * s;
}

struct Hasher {
    std::uint64_t h = 1469598103934665603ull;
    // The running value is multiplied after each byte, so the order of the bytes counts as well as
    // their values.
    void bytes(const void* p, std::size_t n) {
        const auto* c = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ c[i]) * 1099511628211ull;
    }
    template <class T>
    void value(const T& v) {
        bytes(&v, sizeof v);
    }
};

}  // namespace

// Textures are compared by address, so two copies of one picture differ. The array positions are
// compared too, but the vertices and texts they point to are left to the list's own comparison.
bool DrawItem::operator==(const DrawItem& o) const {
    return kind == o.kind && texture == o.texture && sameAffine(transform, o.transform) && sameRect(local, o.local) &&
           sameRect(uv, o.uv) && tint == o.tint && alpha == o.alpha && firstVertex == o.firstVertex &&
           vertexCount == o.vertexCount && firstIndex == o.firstIndex && indexCount == o.indexCount && text == o.text;
}

void DrawList::clear() {
    items_.clear();
    vertices_.clear();
    indices_.clear();
    texts_.clear();
}

void DrawList::addQuad(std::shared_ptr<const Texture> texture, const Affine& m, const Rect& local, const Rect& uv,
                       Color3B tint, float alpha) {
    const std::uint8_t a = toByte(alpha * 255);
    // Written as negated tests so that a NaN size is turned away too; a plain "<= 0" would let it
    // through.
    if (a == 0 || !(local.size.width > 0) || !(local.size.height > 0)) return;
    DrawItem item;
    item.kind = ItemKind::Quad;
    item.texture = std::move(texture);
    item.transform = m;
    item.local = local;
    item.uv = uv;
    item.tint = tint;
    item.alpha = a;
    items_.push_back(std::move(item));
}

void DrawList::addFill(const Affine& m, const Rect& local, Color3B color, float alpha) {
    addQuad(nullptr, m, local, {0, 0, 1, 1}, color, alpha);
}

void DrawList::addPolygon(const Affine& m, const Vec2* points, std::size_t n, Color3B color, float alpha) {
    const std::uint8_t a = toByte(alpha * 255);
    if (a == 0 || n < 3) return;
    DrawItem item;
    item.kind = ItemKind::Polygon;
    item.tint = color;
    item.alpha = a;
    item.firstVertex = static_cast<std::uint32_t>(vertices_.size());
    item.vertexCount = static_cast<std::uint32_t>(n);
    // The points are moved into design space here, so the item's own transform keeps its default
    // and must not be set to m as well.
    for (std::size_t i = 0; i < n; ++i) vertices_.push_back({m.apply(points[i]), {0, 0}, color.r, color.g, color.b, a});
    items_.push_back(std::move(item));
}

void DrawList::addTriangles(std::shared_ptr<const Texture> texture, const Vertex* vertices, std::size_t nv,
                            const int* indices, std::size_t ni) {
    if (nv < 3 || ni < 3) return;
    DrawItem item;
    item.kind = ItemKind::Triangles;
    item.texture = std::move(texture);
    item.firstVertex = static_cast<std::uint32_t>(vertices_.size());
    item.vertexCount = static_cast<std::uint32_t>(nv);
    // The indices are copied unchanged and go on counting from the item's own first vertex. A
    // reader has to add firstVertex, as drawnScale does.
    item.firstIndex = static_cast<std::uint32_t>(indices_.size());
    item.indexCount = static_cast<std::uint32_t>(ni);
    vertices_.insert(vertices_.end(), vertices, vertices + nv);
    indices_.insert(indices_.end(), indices, indices + ni);
    items_.push_back(std::move(item));
}

void DrawList::addText(const Affine& m, const Rect& box, TextRun run, float alpha) {
    const std::uint8_t a = toByte(alpha * 255);
    if (a == 0 || run.text.empty()) return;
    DrawItem item;
    item.kind = ItemKind::Text;
    item.transform = m;
    item.local = box;
    item.tint = run.color;
    item.alpha = a;
    // Taken before the push, so it is the position the run is about to get. The colour above must
    // likewise be read before the run is moved away.
    item.text = static_cast<std::uint32_t>(texts_.size());
    texts_.push_back(std::move(run));
    items_.push_back(std::move(item));
}

bool DrawList::operator==(const DrawList& o) const {
    return items_ == o.items_ && vertices_ == o.vertices_ && indices_ == o.indices_ && texts_ == o.texts_;
}

// Feeds in the members one by one rather than whole structs, whose padding bytes could differ
// between equal items.
std::uint64_t DrawList::hash() const {
    Hasher h;
    for (const DrawItem& i : items_) {
        h.value(i.kind);
        const Texture* t = i.texture.get();
        // This hashes the address, so hashes can be compared only within one run of the program
        // and while the textures stay loaded.
        h.value(t);
        const float f[] = {i.transform.a,  i.transform.b,    i.transform.c,    i.transform.d,      i.transform.tx,
                           i.transform.ty, i.local.origin.x, i.local.origin.y, i.local.size.width, i.local.size.height,
                           i.uv.origin.x,  i.uv.origin.y,    i.uv.size.width,  i.uv.size.height};
        h.bytes(f, sizeof f);
        h.value(i.tint.r);
        h.value(i.tint.g);
        h.value(i.tint.b);
        h.value(i.alpha);
        const std::uint32_t n[] = {i.firstVertex, i.vertexCount, i.firstIndex, i.indexCount, i.text};
        h.bytes(n, sizeof n);
    }
    for (const Vertex& v : vertices_) {
        const float f[] = {v.pos.x, v.pos.y, v.uv.x, v.uv.y};
        h.bytes(f, sizeof f);
        const std::uint8_t c[] = {v.r, v.g, v.b, v.a};
        h.bytes(c, sizeof c);
    }
    if (!indices_.empty()) h.bytes(indices_.data(), indices_.size() * sizeof(int));
    for (const TextRun& r : texts_) {
        h.bytes(r.text.data(), r.text.size());
        // The length marks where the text ends; without it, text "ab" with font "c" would feed in
        // the same bytes as text "a" with font "bc".
        h.value(r.text.size());
        h.bytes(r.font.data(), r.font.size());
        h.value(r.size);
        h.value(r.align);
        h.value(r.color.r);
        h.value(r.color.g);
        h.value(r.color.b);
        h.value(r.outline);
        h.value(r.outlineColor.r);
        h.value(r.outlineColor.g);
        h.value(r.outlineColor.b);
        h.value(r.screenSized);
    }
    return h.h;
}

// Draws children with negative z, then the node itself, then the other children. This relies on
// the child list being sorted by z, since the first loop stops at the first child that is not
// negative. A hidden node hides its whole subtree.
void appendTree(const Node* node, const Affine& parentToDesign, float parentAlpha, Color3B parentTint, DrawList& out) {
    if (!node || !node->isVisible()) return;
    const Affine m = parentToDesign * node->nodeToParentTransform();
    const float own = static_cast<float>(node->getOpacity()) / 255.0f;
    const bool fillOnly = node->opacityIsFillOnly();
    // Opacities multiply on the way down: half inside half gives a quarter. A fill-only node
    // passes on its parent's alpha instead, so its children show in full even over a transparent
    // fill.
    const float kidsAlpha = fillOnly ? parentAlpha : parentAlpha * own;
    // A node is always tinted by its own colour, but its children get that colour only when
    // cascading is on; otherwise they get the tint that came from above.
    const Color3B kidsTint = node->isCascadeColorEnabled() ? multiply(parentTint, node->getColor()) : parentTint;
    const DrawState self{m, parentAlpha * own, multiply(parentTint, node->getColor())};
    const auto& kids = node->getChildren();
    std::size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i)
        appendTree(kids[i].get(), m, kidsAlpha, kidsTint, out);
    // Only the node's own drawing is skipped at zero alpha; the walk goes on to the remaining
    // children.
    if (self.alpha > 0) node->emit(out, self);
    for (; i < kids.size(); ++i) appendTree(kids[i].get(), m, kidsAlpha, kidsTint, out);
}

void buildFrame(const Scene* scene, DrawList& out) {
    out.clear();
    auto& d = director();
    const Scene* outgoing = d.outgoingScene();
    const Transition* t = d.currentTransition();
    const float p = static_cast<float>(d.transitionProgress());
    const Size design = d.getVisibleSize();
    const Affine base;
    if (outgoing && t && t->kind == Transition::Kind::Fade) {
        // Through the colour: the old scene fades out to it, the new one in.
        appendTree(p < 0.5f ? outgoing : scene, base, 1, Color3B::white(), out);
        // The cover is strongest halfway, which hides the change of scene. At p = 0.25 it is at
        // 0.5 over the old scene, at p = 0.5 it is opaque, and at p = 0.75 it is at 0.5 over the
        // new one.
        out.addFill(base, {0, 0, design.width, design.height}, t->color, 1 - std::abs(2 * p - 1));
    } else if (outgoing && t && t->kind == Transition::Kind::SlideInRight) {
        appendTree(outgoing, base, 1, Color3B::white(), out);
        // The new scene starts one full width to the right and is added last, so it covers the old
        // one as it comes in. At p = 0.25 it is still 0.75 of the width away.
        appendTree(scene, translation((1 - p) * design.width, 0), 1, Color3B::white(), out);
    } else if (scene) {
        appendTree(scene, base, 1, Color3B::white(), out);
    }
    // Added after the scenes and any fade colour, so it lies on top and takes no part in the
    // transition.
    if (const Node* overlay = d.overlay()) appendTree(overlay, base, 1, Color3B::white(), out);
}

// Gives the design units covered by one unit of the picture, taking the direction stretched most,
// or 0 where there is no picture to measure. A 200 by 100 quad showing all of a 100 by 100
// picture, with no further scaling, gives 2.
float drawnScale(const DrawList& list, const DrawItem& item) {
    if (!item.texture) return 0;
    const Size nominal = item.texture->size;
    if (nominal.width <= 0 || nominal.height <= 0) return 0;
    // A length in design units over the same length in the picture's own.
    auto ratio = [](float dx, float dy, float px, float py) {
        const float along = std::hypot(px, py);
        // Points that coincide in the picture give no usable ratio; 0 leaves the maximum
        // unchanged.
        return along > 1e-3f ? std::hypot(dx, dy) / along : 0.0f;
    };
    const Affine& m = item.transform;
    switch (item.kind) {
    case ItemKind::Quad: {
        const float w = item.local.size.width, h = item.local.size.height;
        return std::max(ratio(m.a * w, m.b * w, item.uv.size.width * nominal.width, 0),
                        ratio(m.c * h, m.d * h, 0, item.uv.size.height * nominal.height));
    }
    case ItemKind::Triangles: {
        // The map is affine within a triangle: its edges say how far it
        // stretches, without inverting the thin ones a sweep makes.
        float most = 0;
        const auto& v = list.vertices();
        const auto& idx = list.indices();
        // An incomplete triple at the end is ignored.
        for (std::uint32_t i = 0; i + 2 < item.indexCount; i += 3) {
            for (int e = 0; e < 3; ++e) {
                const std::size_t a = item.firstVertex + static_cast<std::size_t>(idx[item.firstIndex + i + e]);
                // Adding 1 modulo 3 closes the triangle, giving the edges 0-1, 1-2 and 2-0.
                const std::size_t b =
                    item.firstVertex + static_cast<std::size_t>(idx[item.firstIndex + i + (e + 1) % 3]);
                if (a >= v.size() || b >= v.size()) continue;
                most = std::max(
                    most, ratio(v[b].pos.x - v[a].pos.x, v[b].pos.y - v[a].pos.y,
                                (v[b].uv.x - v[a].uv.x) * nominal.width, (v[b].uv.y - v[a].uv.y) * nominal.height));
            }
        }
        return most;
    }
    case ItemKind::Polygon:
    case ItemKind::Text: return 0;
    }
    return 0;
}

}  // namespace engine::render

namespace engine {

using render::DrawList;
using render::DrawState;

void LayerColor::emit(DrawList& out, const DrawState& s) const {
    out.addFill(s.toDesign, {0, 0, contentSize_.width, contentSize_.height}, s.tint, s.alpha);
}

void Sprite::emit(DrawList& out, const DrawState& s) const {
    if (!texture_) return;
    out.addQuad(texture_, s.toDesign, {0, 0, contentSize_.width, contentSize_.height}, {0, 0, 1, 1}, s.tint, s.alpha);
}

void Button::emit(DrawList& out, const DrawState& s) const {
    if (!texture_) return;
    // Darkens the pressed button to four fifths, so white 255 becomes 204; the alpha is untouched.
    const Color3B tint = isHighlighted() ? render::shade(s.tint, 0.8f) : s.tint;
    out.addQuad(texture_, s.toDesign, {0, 0, contentSize_.width, contentSize_.height}, {0, 0, 1, 1}, tint, s.alpha);
}

void Label::emit(DrawList& out, const DrawState& s) const {
    render::TextRun run;
    run.text = text_;
    run.font = font_;
    run.size = fontSize_;
    run.align = align_;
    run.color = s.tint;
    // The outline is chosen by the label's own colour and drawn untinted, while the text takes the
    // tint that includes its parents' colours.
    const TextOutline o = outline();
    run.outline = o.width;
    run.outlineColor = o.color;
    out.addText(s.toDesign, {0, 0, contentSize_.width, contentSize_.height}, std::move(run), s.alpha);
}

void ProgressTimer::emit(DrawList& out, const DrawState& s) const {
    const Sprite* sp = sprite_.get();
    if (!sp || !sp->getTexture()) return;
    const float a = percentage_ / 100.0f;
    const Size cs = contentSize_;
    // The sprite is not walked as a child, so its colour and opacity have to be worked in here.
    // Its position, scale and visibility have no effect.
    const Color3B tint = render::multiply(s.tint, sp->getColor());
    const float alpha = s.alpha * static_cast<float>(sp->getOpacity()) / 255.0f;
    const Vec2 mid = midpoint_;
    if (type_ == Type::Bar) {
        // Along each axis the shown part grows from the midpoint; a change
        // rate of 0 keeps that axis whole.
        const float fx = 1 - changeRate_.x * (1 - a), fy = 1 - changeRate_.y * (1 - a);
        // With midpoint (0, 0.5), change rate (1, 0) and 25 percent, fx is 0.25 and fy is 1, so x
        // runs from 0 to 0.25 and y from 0 to 1: the left quarter at full height.
        const float x0 = mid.x - mid.x * fx, x1 = mid.x + (1 - mid.x) * fx;
        const float y0 = mid.y - mid.y * fy, y1 = mid.y + (1 - mid.y) * fy;
        if (x1 <= x0 || y1 <= y0) return;
        // Picture coordinates run downwards and node coordinates upwards, so the top edge y1
        // becomes 1 - y1. A strip from y 0 to 0.25 reads the picture from 0.75 to 1.
        out.addQuad(sp->getTexture(), s.toDesign,
                    {x0 * cs.width, y0 * cs.height, (x1 - x0) * cs.width, (y1 - y0) * cs.height},
                    {x0, 1 - y1, x1 - x0, y1 - y0}, tint, alpha);
        return;
    }
    // Radial: clockwise from twelve o'clock around the midpoint.
    if (a <= 0) return;
    constexpr int kSteps = 64;
    // A full turn takes 64 slices and a quarter 16, so slices stay about equally wide; a tiny
    // share still gets two.
    const int steps = std::max(2, static_cast<int>(std::ceil(kSteps * std::min(a, 1.0f))));
    std::vector<render::Vertex> v;
    std::vector<int> idx;
    v.reserve(static_cast<std::size_t>(steps) + 2);
    const std::uint8_t al = render::toByte(alpha * 255);
    auto vertexAt = [&](Vec2 unit) {
        v.push_back({s.toDesign.apply({unit.x * cs.width, unit.y * cs.height}),
                     {unit.x, 1 - unit.y},
                     tint.r,
                     tint.g,
                     tint.b,
                     al});
    };
    vertexAt(mid);
    for (int i = 0; i <= steps; ++i) {
        const float ang = 2 * render::kPi * std::min(a, 1.0f) * static_cast<float>(i) / static_cast<float>(steps);
        // Sine for x and cosine for y make angle 0 point up and growing angles turn clockwise. At
        // 25 percent from the centre, the last ray points right and ends at (1, 0.5).
        vertexAt(render::exitOfUnitSquare(mid, {std::sin(ang), std::cos(ang)}));
    }
    // Vertex 0 is the midpoint and the rim takes 1 to steps + 1, so i + 1 stays in range in the
    // last slice.
    for (int i = 1; i <= steps; ++i) idx.insert(idx.end(), {0, i, i + 1});
    out.addTriangles(sp->getTexture(), v.data(), v.size(), idx.data(), idx.size());
}

}  // namespace engine
