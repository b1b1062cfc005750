/*
 * Draws a frame's draw list with an SDL renderer. Each item's geometry is brought to pixels by the
 * viewport's transform, then goes out as a plain copy or fill where its axes stay straight, and as
 * triangles where they do not. Pictures and text both end in drawQuad, with textures from the two
 * caches. Blend mode, tint and alpha stay set on a texture or renderer after a draw, so each path
 * sets what it needs before drawing.
 */
#include "engine/sdl/scene_painter.h"

#include <algorithm>
#include <cmath>

#include "engine/texture_cache.h"

namespace engine::sdl {
namespace {}  // namespace

// The picture cache writes its placeholder labels through the same text cache that serves the
// scene's text.
ScenePainter::ScenePainter(SDL_Renderer* renderer, const FileUtils& files)
    : renderer_(renderer), fonts_(files), text_(renderer, fonts_), pictures_(renderer, text_) {}

// list_ is a member that buildFrame fills again for each frame.
void ScenePainter::paint(Scene* scene, const Viewport& viewport) {
    render::buildFrame(scene, list_);
    paint(list_, viewport);
}

void ScenePainter::paint(const render::DrawList& list, const Viewport& viewport) {
    // Kept for drawText, which needs the scale to choose font sizes.
    viewport_ = viewport;
    // The clear runs with no clip, so the bars around the viewport turn black too. The clip set
    // after it keeps items that reach past the design area off those bars.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_Rect clip{viewport.x, viewport.y, viewport.width, viewport.height};
    SDL_RenderSetClipRect(renderer_, &clip);
    const Affine base = viewport.designToPixels();
    // List order is paint order: later items cover earlier ones.
    for (const render::DrawItem& item : list.items()) drawItem(list, item, base);
    SDL_RenderSetClipRect(renderer_, nullptr);
    text_.endFrame();
}

void ScenePainter::drawItem(const render::DrawList& list, const render::DrawItem& item, const Affine& base) {
    switch (item.kind) {
    case render::ItemKind::Quad: {
        // The item's own transform applies first, then design units become pixels.
        const Affine m = base * item.transform;
        if (item.texture)
            drawQuad(pictures_.get(*item.texture), m, item.local, item.uv, item.tint, item.alpha);
        else
            fillQuad(m, item.local, item.tint, item.alpha);
        return;
    }
    case render::ItemKind::Text:
        drawText(list.texts()[item.text], base * item.transform, item.local, item.alpha);
        return;
    case render::ItemKind::Triangles:
    case render::ItemKind::Polygon: {
        const bool textured = item.kind == render::ItemKind::Triangles && item.texture;
        SDL_Texture* tex = textured ? pictures_.get(*item.texture).texture : nullptr;
        // A textured item whose picture could not be made is skipped, as going on would draw it as
        // plain coloured triangles.
        if (textured && !tex) return;
        vertices_.clear();
        for (std::uint32_t i = 0; i < item.vertexCount; ++i) {
            const render::Vertex& v = list.vertices()[item.firstVertex + i];
            // Only the base transform is applied here, so these vertices must already be in design
            // units, unlike a quad's local box.
            const Vec2 p = base.apply(v.pos);
            vertices_.push_back({{p.x, p.y}, {v.r, v.g, v.b, v.a}, {v.uv.x, v.uv.y}});
        }
        if (tex) {
            // drawQuad may have left this texture unblended, so blending is set again. The tint
            // comes from the vertex colours.
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
            SDL_SetTextureColorMod(tex, 255, 255, 255);
            SDL_SetTextureAlphaMod(tex, 255);
        } else {
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        }
        if (item.kind == render::ItemKind::Polygon) {
            // A convex fan.
            std::vector<int> fan;
            // Every triangle shares vertex 0: five vertices give 0 1 2, 0 2 3 and 0 3 4. Fewer
            // than three give none.
            for (int i = 1; i + 1 < static_cast<int>(item.vertexCount); ++i) fan.insert(fan.end(), {0, i, i + 1});
            SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), fan.data(),
                               static_cast<int>(fan.size()));
            return;
        }
        // vertices_ holds this item's vertices alone, so the indices count from the item's first
        // vertex, not from the start of the list.
        SDL_RenderGeometry(renderer_, tex, vertices_.data(), static_cast<int>(vertices_.size()),
                           list.indices().data() + item.firstIndex, static_cast<int>(item.indexCount));
        return;
    }
    }
}

// Renders the text at a whole pixel size, then works out how large that texture is in the node's
// local units, so that the transform in drawQuad brings it back to the screen.
void ScenePainter::drawText(const render::TextRun& run, const Affine& m, const Rect& box, std::uint8_t alpha) {
    TextStyle style;
    style.font = run.font;
    style.color = run.color;
    style.align = run.align;
    if (run.screenSized) {
        // Text sized for the screen never goes below 6 pixels: size 8 at scale 0.5 would be 4 and
        // becomes 6. Other text may shrink to 1. An outline that is asked for keeps at least one
        // pixel in both cases.
        style.px = std::max(6, static_cast<int>(std::lround(run.size * viewport_.scale)));
        if (run.outline > 0)
            style.outlinePx = std::max(1, static_cast<int>(std::lround(run.outline * viewport_.scale)));
    } else {
        style.px = std::max(1, static_cast<int>(std::lround(run.size * viewport_.scale)));
        if (run.outline > 0)
            style.outlinePx = std::max(1, static_cast<int>(std::lround(run.outline * viewport_.scale)));
    }
    style.outlineColor = run.outlineColor;
    const TextTexture t = text_.get(run.text, style);
    if (!t.texture) return;
    float w = 0, h = 0;
    if (run.screenSized) {
        // Sized in frame pixels: undo the node's own scale so the text stays
        // readable however small the node is drawn.
        const float sx = std::sqrt(m.a * m.a + m.b * m.b), sy = std::sqrt(m.c * m.c + m.d * m.d);
        // A node scaled to nothing shows no text, and dividing by its scale would fail. Otherwise,
        // with an overall scale of 0.5, a texture 60 pixels wide becomes 120 local units and
        // covers 60 pixels again.
        if (sx <= 0 || sy <= 0) return;
        w = static_cast<float>(t.width) / sx;
        h = static_cast<float>(t.height) / sy;
    } else {
        // Only the viewport's scale is undone, so the node's own scale still enlarges or shrinks
        // this text.
        w = static_cast<float>(t.width) / viewport_.scale;
        h = static_cast<float>(t.height) / viewport_.scale;
    }
    const Size cs = box.size;
    // The box is the engine's estimate; the real text sits in it by alignment.
    float x0 = (cs.width - w) / 2;
    // In a box 100 wide, text 60 wide starts at 0, 20 or 40 for left, centre and right. Text wider
    // than the box starts below 0 when centred or right-aligned, and spills over.
    if (run.align == TextAlign::Left) x0 = 0;
    if (run.align == TextAlign::Right) x0 = cs.width - w;
    Picture text;
    text.texture = t.texture;
    // White leaves the texture's colours alone, as style already carried the text colour.
    // Picture's opaque flag is false by default, so the glyph edges blend.
    drawQuad(text, m, {box.minX() + x0, box.minY() + (cs.height - h) / 2, w, h}, {0, 0, 1, 1}, Color3B::white(), alpha);
}

void ScenePainter::drawQuad(const Picture& picture, const Affine& m, const Rect& local, const Rect& uv, Color3B tint,
                            std::uint8_t a) {
    SDL_Texture* tex = picture.texture;
    if (!tex || local.size.width <= 0 || local.size.height <= 0 || a == 0) return;
    // Blending a fully opaque picture changes no pixel; the software renderer
    // scales an unblended one several times faster.
    SDL_SetTextureBlendMode(tex, picture.opaque && a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // Local y runs up while v runs down, so the top left corner takes maxY here and the smallest
    // v.
    const Vec2 tl = m.apply({local.minX(), local.maxY()}), br = m.apply({local.maxX(), local.minY()});
    if (std::abs(m.b) < 1e-6f && std::abs(m.c) < 1e-6f) {
        // Unrotated: a plain copy, much faster in the software renderer.
        int tw = 0, th = 0;
        SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
        SDL_Rect src{static_cast<int>(std::lround(uv.minX() * static_cast<float>(tw))),
                     static_cast<int>(std::lround(uv.minY() * static_cast<float>(th))), 0, 0};
        // Both ends are rounded and then subtracted, so neighbouring parts of a sheet meet at the
        // same texel. A sliver from 0.25 to 0.254 of 100 texels rounds to 25 at both ends and is
        // widened to one.
        src.w = std::max(1, static_cast<int>(std::lround(uv.maxX() * static_cast<float>(tw))) - src.x);
        src.h = std::max(1, static_cast<int>(std::lround(uv.maxY() * static_cast<float>(th))) - src.y);
        SDL_FRect dst{std::min(tl.x, br.x), std::min(tl.y, br.y), std::abs(br.x - tl.x), std::abs(br.y - tl.y)};
        int flip = SDL_FLIP_NONE;
        // dst has lost the signs of the scale, so mirroring is passed as flags. An upright quad
        // has a negative m.d, because pixel y runs down; a half turn sets both flags.
        if (m.a < 0) flip |= SDL_FLIP_HORIZONTAL;
        if (m.d > 0) flip |= SDL_FLIP_VERTICAL;
        SDL_SetTextureColorMod(tex, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(tex, a);
        if (flip == SDL_FLIP_NONE)
            SDL_RenderCopyF(renderer_, tex, &src, &dst);
        else
            SDL_RenderCopyExF(renderer_, tex, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
        return;
    }
    const Vec2 tr = m.apply({local.maxX(), local.maxY()}), bl = m.apply({local.minX(), local.minY()});
    const SDL_Color col{tint.r, tint.g, tint.b, a};
    // Corners go round the edge, so triangles 0 1 2 and 0 2 3 share the diagonal and cover the
    // quad once.
    const SDL_Vertex v[4] = {{{tl.x, tl.y}, col, {uv.minX(), uv.minY()}},
                             {{tr.x, tr.y}, col, {uv.maxX(), uv.minY()}},
                             {{br.x, br.y}, col, {uv.maxX(), uv.maxY()}},
                             {{bl.x, bl.y}, col, {uv.minX(), uv.maxY()}}};
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    SDL_RenderGeometry(renderer_, tex, v, 4, kQuad, 6);
}

void ScenePainter::fillQuad(const Affine& m, const Rect& local, Color3B c, std::uint8_t a) {
    if (a == 0 || local.size.width <= 0 || local.size.height <= 0) return;
    if (std::abs(m.b) < 1e-6f && std::abs(m.c) < 1e-6f) {
        // A mirrored transform swaps the corners, so the smaller coordinates and absolute
        // differences keep the rectangle's size positive.
        const Vec2 p = m.apply(local.origin), q = m.apply({local.maxX(), local.maxY()});
        const SDL_FRect r{std::min(p.x, q.x), std::min(p.y, q.y), std::abs(q.x - p.x), std::abs(q.y - p.y)};
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, a);
        SDL_RenderFillRectF(renderer_, &r);
        return;
    }
    const Vec2 pts[4] = {m.apply(local.origin), m.apply({local.maxX(), local.minY()}),
                         m.apply({local.maxX(), local.maxY()}), m.apply({local.minX(), local.maxY()})};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {{pts[i].x, pts[i].y}, {c.r, c.g, c.b, a}, {0, 0}};
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
    // Without a texture, the geometry call blends by the renderer's draw mode, which paint() set
    // to none for the clear.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, nullptr, v, 4, kQuad, 6);
}

}  // namespace engine::sdl
