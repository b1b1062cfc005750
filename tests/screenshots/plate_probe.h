#pragma once
// Where things are drawn, read from a state dump and the built pictures:
// a node's place on screen, a picture's opaque area there, and a label's
// ink (its drawn pixels, not its line box), drawn off-screen by the engine.
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>
#include <nlohmann/json.hpp>

#include "engine/geometry.h"
#include "engine/label.h"
#include "engine/node.h"
#include "engine/sdl/sdl_renderer.h"
#include "tests/engine/engine_fixture.h"
#include "tests/screenshots/art_probe.h"

namespace plate_probe {

inline constexpr int kAny = std::numeric_limits<int>::min();

// Which node of a dump: every field given must match.
struct Pick {
    int tag = kAny;
    const char* image = nullptr;
    const char* text = nullptr;
    const char* kind = nullptr;
    int z = kAny;
    float x = std::numeric_limits<float>::quiet_NaN();
    // Of several matches, the one drawn last (a picture put up again on top).
    bool topmost = false;
};

inline std::string describe(const Pick& p) {
    std::string s;
    auto add = [&s](const std::string& part) { s += (s.empty() ? "" : ",") + part; };
    if (p.tag != kAny) add("tag=" + std::to_string(p.tag));
    if (p.image) add(std::string("image=") + p.image);
    if (p.text) add(std::string("text=\"") + p.text + "\"");
    if (p.kind) add(std::string("kind=") + p.kind);
    if (p.z != kAny) add("z=" + std::to_string(p.z));
    if (!std::isnan(p.x)) add("x=" + std::to_string(static_cast<int>(p.x)));
    if (p.topmost) add("topmost");
    return s;
}

// A node of the dump with where it is drawn: node space to design space.
struct Placed {
    nlohmann::json node;
    engine::Affine toDesign;
    float width = 0, height = 0;
};

// The same transform the engine gives a node within its parent.
inline engine::Affine localTransform(const nlohmann::json& n) {
    const float rad = -n.value("rotation", 0.0f) * 3.14159265f / 180;
    const float cs = std::cos(rad), sn = std::sin(rad);
    const float sx = n.value("scaleX", 1.0f), sy = n.value("scaleY", 1.0f);
    const float ax = n["anchor"][0].get<float>() * n.value("width", 0.0f);
    const float ay = n["anchor"][1].get<float>() * n.value("height", 0.0f);
    engine::Affine t;
    t.a = cs * sx;
    t.b = sn * sx;
    t.c = -sn * sy;
    t.d = cs * sy;
    t.tx = n.value("x", 0.0f) - (t.a * ax + t.c * ay);
    t.ty = n.value("y", 0.0f) - (t.b * ax + t.d * ay);
    return t;
}

inline bool matches(const nlohmann::json& n, const Pick& p) {
    if (p.tag != kAny && n.value("tag", nlohmann::json()) != nlohmann::json(p.tag)) return false;
    if (p.image && n.value("image", "") != p.image) return false;
    if (p.text && n.value("text", "") != p.text) return false;
    if (p.kind && n.value("kind", "") != p.kind) return false;
    if (p.z != kAny && n.value("z", kAny) != p.z) return false;
    if (!std::isnan(p.x) && std::abs(n.value("x", 0.0f) - p.x) > 0.01f) return false;
    return true;
}

inline void collect(const nlohmann::json& nodes, const engine::Affine& parent, const Pick& p,
                    std::vector<Placed>& out) {
    for (const auto& n : nodes) {
        const engine::Affine t = parent * localTransform(n);
        if (matches(n, p)) {
            nlohmann::json bare = n;
            bare.erase("children");
            out.push_back({bare, t, n.value("width", 0.0f), n.value("height", 0.0f)});
        }
        if (n.contains("children")) collect(n["children"], t, p, out);
    }
}

// Every node of the running layer (children included) that `p` picks.
inline std::vector<Placed> find(const nlohmann::json& state, const Pick& p) {
    std::vector<Placed> out;
    collect(state["nodes"], engine::Affine{}, p, out);
    return out;
}

inline engine::Affine inverse(const engine::Affine& m) {
    const float det = m.a * m.d - m.b * m.c;
    engine::Affine r;
    r.a = m.d / det;
    r.b = -m.b / det;
    r.c = -m.c / det;
    r.d = m.a / det;
    r.tx = -(r.a * m.tx + r.c * m.ty);
    r.ty = -(r.b * m.tx + r.d * m.ty);
    return r;
}

// A region of the screen, in design units: its bounding box and which of
// the points in it it covers.
struct Area {
    engine::Rect box;
    std::function<bool(engine::Vec2)> covers;
};

inline engine::Rect boxOf(const Placed& p) { return engine::transformRect({0, 0, p.width, p.height}, p.toDesign); }

// A picture's opaque part where the node draws it: the built picture's
// pixels with alpha of at least `alpha`; a colour layer is solid.
inline std::optional<Area> opaqueArea(const Placed& p, int alpha = 160) {
    const engine::Rect box = boxOf(p);
    if (p.node.value("kind", "") == "layer") {
        if (p.node.value("opacity", 0) == 0) return std::nullopt;
        const engine::Affine back = inverse(p.toDesign);
        const float w = p.width, h = p.height;
        return Area{box, [back, w, h](engine::Vec2 q) {
                        const engine::Vec2 l = back.apply(q);
                        return l.x >= 0 && l.y >= 0 && l.x < w && l.y < h;
                    }};
    }
    SDL_Surface* picture = art_probe::rendered(p.node.value("image", ""));
    if (!picture) return std::nullopt;
    const engine::Affine back = inverse(p.toDesign);
    const float w = p.width, h = p.height;
    return Area{box, [back, w, h, picture, alpha](engine::Vec2 q) {
                    const engine::Vec2 l = back.apply(q);
                    if (l.x < 0 || l.y < 0 || l.x >= w || l.y >= h) return false;
                    const int px = static_cast<int>(l.x / w * static_cast<float>(picture->w));
                    const int py = static_cast<int>((1 - l.y / h) * static_cast<float>(picture->h));
                    return art_probe::pixel(picture, px, py).a >= alpha;
                }};
}

// The box of a picture's pixels near `colour` (say, the cat's fur in a
// picture that has the cat in it), where the node draws the picture.
inline std::optional<Area> colouredPart(const Placed& p, art_probe::Rgba colour, int tolerance = 6) {
    SDL_Surface* picture = art_probe::rendered(p.node.value("image", ""));
    if (!picture) return std::nullopt;
    int x0 = picture->w, y0 = picture->h, x1 = -1, y1 = -1;
    for (int y = 0; y < picture->h; ++y)
        for (int x = 0; x < picture->w; ++x) {
            const art_probe::Rgba c = art_probe::pixel(picture, x, y);
            if (c.a < 250 || std::abs(c.r - colour.r) > tolerance || std::abs(c.g - colour.g) > tolerance ||
                std::abs(c.b - colour.b) > tolerance)
                continue;
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    if (x1 < 0) return std::nullopt;
    const float fw = p.width / static_cast<float>(picture->w), fh = p.height / static_cast<float>(picture->h);
    const engine::Rect local{static_cast<float>(x0) * fw, p.height - static_cast<float>(y1 + 1) * fh,
                             static_cast<float>(x1 - x0 + 1) * fw, static_cast<float>(y1 - y0 + 1) * fh};
    const engine::Rect box = engine::transformRect(local, p.toDesign);
    return Area{box, [box](engine::Vec2 q) { return box.containsPoint(q); }};
}

// Where a text drawn inside a picture has its ink: of the picture's pixels
// near `colour` within the columns [u0, u1] (fractions of its width), the
// lowest cluster of rows; as a solid box.
inline std::optional<engine::Rect> lowestInk(const Placed& p, art_probe::Rgba colour, float u0, float u1,
                                             int tolerance = 40) {
    SDL_Surface* picture = art_probe::rendered(p.node.value("image", ""));
    if (!picture) return std::nullopt;
    const int c0 = static_cast<int>(u0 * static_cast<float>(picture->w));
    const int c1 = static_cast<int>(u1 * static_cast<float>(picture->w));
    int x0 = picture->w, x1 = -1, yTop = -1, yBottom = -1, gap = 0;
    for (int y = picture->h - 1; y >= 0; --y) {
        bool any = false;
        for (int x = c0; x < c1; ++x) {
            const art_probe::Rgba c = art_probe::pixel(picture, x, y);
            if (c.a < 250 || std::abs(c.r - colour.r) + std::abs(c.g - colour.g) + std::abs(c.b - colour.b) > tolerance)
                continue;
            any = true;
            x0 = std::min(x0, x), x1 = std::max(x1, x);
        }
        if (any) {
            if (yBottom < 0) yBottom = y;
            yTop = y;
            gap = 0;
        } else if (yBottom >= 0 && ++gap > 6) {
            break;
        }
    }
    if (yBottom < 0) return std::nullopt;
    const float fw = p.width / static_cast<float>(picture->w), fh = p.height / static_cast<float>(picture->h);
    const engine::Rect local{static_cast<float>(x0) * fw, p.height - static_cast<float>(yBottom + 1) * fh,
                             static_cast<float>(x1 - x0 + 1) * fw, static_cast<float>(yBottom - yTop + 1) * fh};
    return engine::transformRect(local, p.toDesign);
}

// A label of the dump drawn alone by the engine on a plain ground, at its
// place on a screen of `designHeight`: the box of its drawn pixels, in
// design units, also where they run past the screen's edges; nullopt when
// it draws nothing. The label must not be turned.
inline std::optional<engine::Rect> inkBox(const Placed& label, int designHeight) {
    const nlohmann::json& n = label.node;
    engine_test::reset();
    // The screen in the middle of a frame three times its size.
    const engine::Vec2 offset{640, static_cast<float>(designHeight)};
    engine_test::setView({3 * offset.x, 3 * offset.y}, {3 * offset.x, 3 * offset.y});
    auto renderer = engine::sdl::SdlRenderer::offscreen();
    if (!renderer) return std::nullopt;

    constexpr engine::Color4B ground{255, 0, 255, 255};
    auto scene = engine::Scene::create(engine_test::services());
    scene->addChild(engine::LayerColor::create(engine_test::services(), ground));
    auto text =
        engine::Label::createWithSystemFont(n.value("text", ""), n.value("font", ""), n.value("fontSize", 12.0f));
    text->setColor(
        {n["color"][0].get<std::uint8_t>(), n["color"][1].get<std::uint8_t>(), n["color"][2].get<std::uint8_t>()});
    const std::string align = n.value("align", "center");
    text->setAlignment(align == "left"    ? engine::TextAlign::Left
                       : align == "right" ? engine::TextAlign::Right
                                          : engine::TextAlign::Center);
    if (n["outline"].is_object())
        text->enableOutline({n["outline"]["color"][0].get<std::uint8_t>(), n["outline"]["color"][1].get<std::uint8_t>(),
                             n["outline"]["color"][2].get<std::uint8_t>()},
                            n["outline"]["width"].get<int>());
    const engine::Vec2 anchor{n["anchor"][0].get<float>(), n["anchor"][1].get<float>()};
    text->setAnchorPoint(anchor);
    const engine::Affine& m = label.toDesign;
    text->setScaleX(m.a);
    text->setScaleY(m.d);
    text->setPosition(m.apply({anchor.x * label.width, anchor.y * label.height}) + offset);
    scene->addChild(text);
    renderer->draw(scene.get());
    std::string error;
    auto shot = renderer->captureDesignArea(error);
    renderer.reset();
    engine_test::reset();
    engine_test::clearView();
    if (!shot) return std::nullopt;

    int x0 = shot->w, y0 = shot->h, x1 = -1, y1 = -1;
    for (int y = 0; y < shot->h; ++y)
        for (int x = 0; x < shot->w; ++x) {
            const art_probe::Rgba c = art_probe::pixel(shot.get(), x, y);
            if (std::abs(c.r - ground.r) + std::abs(c.g - ground.g) + std::abs(c.b - ground.b) < 60) continue;
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    if (x1 < 0) return std::nullopt;
    return engine::Rect{static_cast<float>(x0) - offset.x, static_cast<float>(shot->h - 1 - y1) - offset.y,
                        static_cast<float>(x1 - x0 + 1), static_cast<float>(y1 - y0 + 1)};
}

// The widest margin, up to `most`, by which `ink` grown on every side still
// lies inside `plate` and on a screen of `designHeight`; -1 when the ink
// itself does not. Points are the centres of design units. Points outside
// `asked` are not asked (a side where the given positions leave no room).
inline int marginWithin(const engine::Rect& ink, const Area& plate, int designHeight, const engine::Rect& asked,
                        int most = 12) {
    auto inside = [&](int m) {
        const float grow = static_cast<float>(m);
        float x0 = std::floor(ink.minX()) - grow, x1 = std::ceil(ink.maxX()) + grow;
        float y0 = std::floor(ink.minY()) - grow, y1 = std::ceil(ink.maxY()) + grow;
        x0 = std::max(x0, asked.minX()), x1 = std::min(x1, asked.maxX());
        y0 = std::max(y0, asked.minY()), y1 = std::min(y1, asked.maxY());
        if (x0 < 0 || y0 < 0 || x1 > 640 || y1 > static_cast<float>(designHeight)) return false;
        for (float y = y0; y < y1; ++y)
            for (float x = x0; x < x1; ++x)
                if (!plate.covers({x + 0.5f, y + 0.5f})) return false;
        return true;
    };
    int m = -1;
    while (m < most && inside(m + 1)) ++m;
    return m;
}

// Share of the design units in `box` where the picture draws a line in
// `colour` (its outline colour): lines that run through a text.
inline double lineShare(const Placed& p, const engine::Rect& box, art_probe::Rgba colour, int tolerance = 60) {
    SDL_Surface* picture = art_probe::rendered(p.node.value("image", ""));
    if (!picture) return 0;
    const engine::Affine back = inverse(p.toDesign);
    int asked = 0, lines = 0;
    for (float y = std::floor(box.minY()); y < std::ceil(box.maxY()); ++y)
        for (float x = std::floor(box.minX()); x < std::ceil(box.maxX()); ++x) {
            const engine::Vec2 l = back.apply({x + 0.5f, y + 0.5f});
            if (l.x < 0 || l.y < 0 || l.x >= p.width || l.y >= p.height) continue;
            ++asked;
            const art_probe::Rgba c =
                art_probe::pixel(picture, static_cast<int>(l.x / p.width * static_cast<float>(picture->w)),
                                 static_cast<int>((1 - l.y / p.height) * static_cast<float>(picture->h)));
            lines += c.a >= 200 &&
                     std::abs(c.r - colour.r) + std::abs(c.g - colour.g) + std::abs(c.b - colour.b) <= tolerance;
        }
    return asked ? static_cast<double>(lines) / asked : 0;
}

// Design units covered by both areas.
inline int overlap(const Area& a, const Area& b) {
    const float x0 = std::floor(std::max(a.box.minX(), b.box.minX())),
                x1 = std::ceil(std::min(a.box.maxX(), b.box.maxX()));
    const float y0 = std::floor(std::max(a.box.minY(), b.box.minY())),
                y1 = std::ceil(std::min(a.box.maxY(), b.box.maxY()));
    int n = 0;
    for (float y = y0; y < y1; ++y)
        for (float x = x0; x < x1; ++x) n += a.covers({x + 0.5f, y + 0.5f}) && b.covers({x + 0.5f, y + 0.5f});
    return n;
}

// Everything off a screen of `designHeight`.
inline Area offScreen(int designHeight) {
    const float h = static_cast<float>(designHeight);
    return Area{{-2000, -2000, 4640, h + 4000},
                [h](engine::Vec2 q) { return q.x < 0 || q.y < 0 || q.x >= 640 || q.y >= h; }};
}

}  // namespace plate_probe
