#include "engine/sdl/scene_painter.h"

#include <algorithm>
#include <cmath>

#include "engine/armature.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/progress_timer.h"
#include "engine/sprite.h"
#include "engine/ui.h"

namespace engine::sdl {
namespace {

constexpr float kPi = 3.14159265358979f;

Uint8 toByte(float v) { return static_cast<Uint8>(std::clamp(std::lround(v), 0L, 255L)); }

Color3B multiply(Color3B a, Color3B b) {
    return {static_cast<std::uint8_t>(a.r * b.r / 255), static_cast<std::uint8_t>(a.g * b.g / 255),
            static_cast<std::uint8_t>(a.b * b.b / 255)};
}

Color3B shade(Color3B c, float f) {
    return {toByte(c.r * f), toByte(c.g * f), toByte(c.b * f)};
}

Affine translation(float x, float y) {
    Affine t;
    t.tx = x;
    t.ty = y;
    return t;
}

std::vector<Vec2> ellipse(Vec2 c, float rx, float ry) {
    constexpr int kSegments = 28;
    std::vector<Vec2> p;
    p.reserve(kSegments);
    for (int i = 0; i < kSegments; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / kSegments;
        p.push_back({c.x + rx * std::cos(a), c.y + ry * std::sin(a)});
    }
    return p;
}

// Where a ray from `from` along `dir` leaves the unit square.
Vec2 exitOfUnitSquare(Vec2 from, Vec2 dir) {
    float s = 1e9f;
    if (dir.x > 1e-6f) s = std::min(s, (1 - from.x) / dir.x);
    if (dir.x < -1e-6f) s = std::min(s, -from.x / dir.x);
    if (dir.y > 1e-6f) s = std::min(s, (1 - from.y) / dir.y);
    if (dir.y < -1e-6f) s = std::min(s, -from.y / dir.y);
    return from + dir * s;
}

}  // namespace

ScenePainter::ScenePainter(SDL_Renderer* renderer)
    : renderer_(renderer), text_(renderer, fonts_), pictures_(renderer, text_) {}

void ScenePainter::paint(Scene* scene, const Viewport& viewport) {
    viewport_ = viewport;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_Rect clip{viewport.x, viewport.y, viewport.width, viewport.height};
    SDL_RenderSetClipRect(renderer_, &clip);

    const Affine base = viewport.designToPixels();
    auto& d = director();
    Scene* outgoing = d.outgoingScene();
    const Transition* t = d.currentTransition();
    const float p = static_cast<float>(d.transitionProgress());
    const Rect whole{0, 0, viewport.design.width, viewport.design.height};
    if (outgoing && t && t->kind == Transition::Kind::Fade) {
        // Through the colour: the old scene fades out to it, the new one in.
        paintTree(p < 0.5f ? outgoing : scene, base, 1);
        fillQuad(base, whole, t->color, 1 - std::abs(2 * p - 1));
    } else if (outgoing && t && t->kind == Transition::Kind::SlideInRight) {
        paintTree(outgoing, base, 1);
        paintTree(scene, base * translation((1 - p) * viewport.design.width, 0), 1);
    } else if (scene) {
        paintTree(scene, base, 1);
    }
    paintTree(d.overlay(), base, 1);
    SDL_RenderSetClipRect(renderer_, nullptr);
    text_.endFrame();
}

void ScenePainter::paintTree(Node* node, const Affine& parentToPixels, float parentAlpha) {
    if (!node || !node->isVisible()) return;
    const Affine m = parentToPixels * node->nodeToParentTransform();
    const float own = static_cast<float>(node->getOpacity()) / 255.0f;
    // A colour layer's opacity is the alpha of its fill, not of what it holds.
    const bool fillOnly = dynamic_cast<LayerColor*>(node) != nullptr;
    const float alpha = fillOnly ? parentAlpha : parentAlpha * own;
    const auto& kids = node->getChildren();
    std::size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) paintTree(kids[i].get(), m, alpha);
    drawNode(node, m, fillOnly ? parentAlpha * own : alpha);
    for (; i < kids.size(); ++i) paintTree(kids[i].get(), m, alpha);
}

void ScenePainter::drawNode(Node* node, const Affine& m, float alpha) {
    if (alpha <= 0) return;
    const Size cs = node->getContentSize();
    const Rect box{0, 0, cs.width, cs.height};
    const Rect fullUv{0, 0, 1, 1};
    if (dynamic_cast<LayerColor*>(node)) {
        fillQuad(m, box, node->getColor(), alpha);
    } else if (auto* sprite = dynamic_cast<Sprite*>(node)) {
        if (const auto& tex = sprite->getTexture())
            drawQuad(pictures_.get(*tex), m, box, fullUv, sprite->getColor(), alpha);
    } else if (auto* button = dynamic_cast<Button*>(node)) {
        if (const auto& tex = button->getTexture()) {
            const Color3B tint = button->isHighlighted() ? shade(button->getColor(), 0.8f) : button->getColor();
            drawQuad(pictures_.get(*tex), m, box, fullUv, tint, alpha);
        }
    } else if (auto* label = dynamic_cast<Label*>(node)) {
        drawLabel(*label, m, alpha);
    } else if (auto* bar = dynamic_cast<ProgressTimer*>(node)) {
        drawProgress(*bar, m, alpha);
    } else if (auto* cat = dynamic_cast<Armature*>(node)) {
        drawArmature(*cat, m, alpha);
    }
}

void ScenePainter::drawLabel(const Label& label, const Affine& m, float alpha) {
    TextStyle style;
    style.font = label.fontName();
    style.px = std::max(1, static_cast<int>(std::lround(label.fontSize() * viewport_.scale)));
    style.color = label.getColor();
    style.align = label.alignment();
    if (label.outlineWidth() > 0) {
        style.outlinePx = std::max(1, static_cast<int>(std::lround(label.outlineWidth() * viewport_.scale)));
        style.outlineColor = label.outlineColor();
    }
    const TextTexture t = text_.get(label.getString(), style);
    if (!t.texture) return;
    const float w = static_cast<float>(t.width) / viewport_.scale, h = static_cast<float>(t.height) / viewport_.scale;
    const Size cs = label.getContentSize();
    // The box is the engine's estimate; the real text sits in it by alignment.
    float x0 = (cs.width - w) / 2;
    if (label.alignment() == TextAlign::Left) x0 = 0;
    if (label.alignment() == TextAlign::Right) x0 = cs.width - w;
    drawQuad({t.texture}, m, {x0, (cs.height - h) / 2, w, h}, {0, 0, 1, 1}, Color3B::white(), alpha);
}

void ScenePainter::drawProgress(const ProgressTimer& bar, const Affine& m, float alpha) {
    const Sprite* sprite = bar.sprite();
    if (!sprite || !sprite->getTexture()) return;
    const Picture picture = pictures_.get(*sprite->getTexture());
    SDL_Texture* tex = picture.texture;
    const float a = bar.getPercentage() / 100.0f;
    const Size cs = bar.getContentSize();
    const Color3B tint = multiply(bar.getColor(), sprite->getColor());
    alpha *= static_cast<float>(sprite->getOpacity()) / 255.0f;
    const Vec2 mid = bar.getMidpoint();
    if (bar.getType() == ProgressTimer::Type::Bar) {
        // Along each axis the shown part grows from the midpoint; a change
        // rate of 0 keeps that axis whole.
        const Vec2 rate = bar.getBarChangeRate();
        const float fx = 1 - rate.x * (1 - a), fy = 1 - rate.y * (1 - a);
        const float x0 = mid.x - mid.x * fx, x1 = mid.x + (1 - mid.x) * fx;
        const float y0 = mid.y - mid.y * fy, y1 = mid.y + (1 - mid.y) * fy;
        if (x1 <= x0 || y1 <= y0) return;
        drawQuad(picture, m, {x0 * cs.width, y0 * cs.height, (x1 - x0) * cs.width, (y1 - y0) * cs.height},
                 {x0, 1 - y1, x1 - x0, y1 - y0}, tint, alpha);
        return;
    }
    // Radial: clockwise from twelve o'clock around the midpoint.
    if (a <= 0 || !tex) return;
    constexpr int kSteps = 64;
    const int steps = std::max(2, static_cast<int>(std::ceil(kSteps * a)));
    vertices_.clear();
    indices_.clear();
    const SDL_Color col{tint.r, tint.g, tint.b, toByte(alpha * 255)};
    auto vertexAt = [&](Vec2 unit) {
        const Vec2 p = m.apply({unit.x * cs.width, unit.y * cs.height});
        vertices_.push_back({{p.x, p.y}, col, {unit.x, 1 - unit.y}});
    };
    vertexAt(mid);
    for (int i = 0; i <= steps; ++i) {
        const float ang = 2 * kPi * a * static_cast<float>(i) / static_cast<float>(steps);
        vertexAt(exitOfUnitSquare(mid, {std::sin(ang), std::cos(ang)}));
    }
    for (int i = 1; i <= steps; ++i) indices_.insert(indices_.end(), {0, i, i + 1});
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    SDL_RenderGeometry(renderer_, tex, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
}

void ScenePainter::drawArmature(const Armature& cat, const Affine& m, float alpha) {
    // No frames to play: a simple cat in the manifest's colour that bobs
    // with the animation and says which animation it plays.
    Color3B fur{235, 235, 235};
    if (auto e = director().textureCache().armatureEntry(cat.armatureName())) fur = e->color;
    fur = multiply(fur, cat.getColor());
    const Color3B ink = shade(fur, 0.45f);
    const Size cs = cat.getContentSize();
    const float W = cs.width, H = cs.height;
    const float t = static_cast<float>(director().totalTime() - cat.startedAt());
    const float bob = std::sin(t * cat.speedScale() * 2 * kPi * 1.5f) * H * 0.02f;
    const float edge = std::max(1.5f, std::min(W, H) * 0.03f);

    auto earL = std::vector<Vec2>{{W * 0.27f, H * 0.74f + bob}, {W * 0.31f, H * 0.98f + bob}, {W * 0.46f, H * 0.84f + bob}};
    auto earR = std::vector<Vec2>{{W * 0.73f, H * 0.74f + bob}, {W * 0.69f, H * 0.98f + bob}, {W * 0.54f, H * 0.84f + bob}};
    const Vec2 body{W * 0.5f, H * 0.32f + bob}, head{W * 0.5f, H * 0.64f + bob};
    fillPolygon(m, ellipse(body, W * 0.38f + edge, H * 0.26f + edge), ink, alpha);
    fillPolygon(m, ellipse(head, W * 0.27f + edge, H * 0.22f + edge), ink, alpha);
    fillPolygon(m, earL, ink, alpha);
    fillPolygon(m, earR, ink, alpha);
    fillPolygon(m, ellipse(body, W * 0.38f, H * 0.26f), fur, alpha);
    fillPolygon(m, ellipse(head, W * 0.27f, H * 0.22f), fur, alpha);
    for (float side : {0.41f, 0.59f})
        fillPolygon(m, ellipse({W * side, H * 0.66f + bob}, W * 0.035f, H * 0.045f), {60, 50, 50}, alpha);

    TextStyle style;
    style.px = std::max(6, static_cast<int>(std::lround(14 * viewport_.scale)));
    style.color = {60, 50, 50};
    style.outlinePx = std::max(1, static_cast<int>(std::lround(viewport_.scale)));
    style.outlineColor = {255, 255, 255};
    const std::string& name = cat.animationName().empty() ? cat.armatureName() : cat.animationName();
    drawText(name, style, m, {W * 0.5f, H * 0.3f + bob}, alpha);
}

void ScenePainter::drawText(const std::string& text, const TextStyle& style, const Affine& m, Vec2 centre, float alpha) {
    const TextTexture t = text_.get(text, style);
    if (!t.texture) return;
    // Sized in frame pixels: undo the node's own scale so the text stays
    // readable however small the node is drawn.
    const float sx = std::sqrt(m.a * m.a + m.b * m.b), sy = std::sqrt(m.c * m.c + m.d * m.d);
    if (sx <= 0 || sy <= 0) return;
    const float w = static_cast<float>(t.width) / sx, h = static_cast<float>(t.height) / sy;
    drawQuad({t.texture}, m, {centre.x - w / 2, centre.y - h / 2, w, h}, {0, 0, 1, 1}, Color3B::white(), alpha);
}

void ScenePainter::drawQuad(const Picture& picture, const Affine& m, const Rect& local, const Rect& uv, Color3B tint,
                            float alpha) {
    SDL_Texture* tex = picture.texture;
    if (!tex || local.size.width <= 0 || local.size.height <= 0) return;
    const Uint8 a = toByte(alpha * 255);
    if (a == 0) return;
    // Blending a fully opaque picture changes no pixel; the software renderer
    // scales an unblended one several times faster.
    SDL_SetTextureBlendMode(tex, picture.opaque && a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    const Vec2 tl = m.apply({local.minX(), local.maxY()}), br = m.apply({local.maxX(), local.minY()});
    if (std::abs(m.b) < 1e-6f && std::abs(m.c) < 1e-6f) {
        // Unrotated: a plain copy, much faster in the software renderer.
        int tw = 0, th = 0;
        SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
        SDL_Rect src{static_cast<int>(std::lround(uv.minX() * static_cast<float>(tw))),
                     static_cast<int>(std::lround(uv.minY() * static_cast<float>(th))), 0, 0};
        src.w = std::max(1, static_cast<int>(std::lround(uv.maxX() * static_cast<float>(tw))) - src.x);
        src.h = std::max(1, static_cast<int>(std::lround(uv.maxY() * static_cast<float>(th))) - src.y);
        SDL_FRect dst{std::min(tl.x, br.x), std::min(tl.y, br.y), std::abs(br.x - tl.x), std::abs(br.y - tl.y)};
        int flip = SDL_FLIP_NONE;
        if (m.a < 0) flip |= SDL_FLIP_HORIZONTAL;
        if (m.d > 0) flip |= SDL_FLIP_VERTICAL;
        SDL_SetTextureColorMod(tex, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(tex, a);
        if (flip == SDL_FLIP_NONE) SDL_RenderCopyF(renderer_, tex, &src, &dst);
        else SDL_RenderCopyExF(renderer_, tex, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
        return;
    }
    const Vec2 tr = m.apply({local.maxX(), local.maxY()}), bl = m.apply({local.minX(), local.minY()});
    const SDL_Color col{tint.r, tint.g, tint.b, a};
    const SDL_Vertex v[4] = {{{tl.x, tl.y}, col, {uv.minX(), uv.minY()}},
                             {{tr.x, tr.y}, col, {uv.maxX(), uv.minY()}},
                             {{br.x, br.y}, col, {uv.maxX(), uv.maxY()}},
                             {{bl.x, bl.y}, col, {uv.minX(), uv.maxY()}}};
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    SDL_RenderGeometry(renderer_, tex, v, 4, kQuad, 6);
}

void ScenePainter::fillQuad(const Affine& m, const Rect& local, Color3B c, float alpha) {
    const Uint8 a = toByte(alpha * 255);
    if (a == 0 || local.size.width <= 0 || local.size.height <= 0) return;
    if (std::abs(m.b) < 1e-6f && std::abs(m.c) < 1e-6f) {
        const Vec2 p = m.apply(local.origin), q = m.apply({local.maxX(), local.maxY()});
        const SDL_FRect r{std::min(p.x, q.x), std::min(p.y, q.y), std::abs(q.x - p.x), std::abs(q.y - p.y)};
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, a);
        SDL_RenderFillRectF(renderer_, &r);
        return;
    }
    fillPolygon(m, {local.origin, {local.maxX(), local.minY()}, {local.maxX(), local.maxY()}, {local.minX(), local.maxY()}},
                c, alpha);
}

void ScenePainter::fillPolygon(const Affine& m, const std::vector<Vec2>& points, Color3B c, float alpha) {
    if (points.size() < 3) return;
    const SDL_Color col{c.r, c.g, c.b, toByte(alpha * 255)};
    vertices_.clear();
    indices_.clear();
    for (const Vec2& p : points) {
        const Vec2 q = m.apply(p);
        vertices_.push_back({{q.x, q.y}, col, {0, 0}});
    }
    for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i) indices_.insert(indices_.end(), {0, i, i + 1});
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
}

}  // namespace engine::sdl
