/*
 * Supplies the value types for positions, sizes, boxes, colours and transforms. Affine maps points
 * and composes with other transforms, and transformRect uses it to turn a box into the upright box
 * that encloses its image. Rect's tests assume that width and height are not negative.
 */
#pragma once
// Plain value types of the 2D layer: design units, origin bottom-left, y up.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // Compares the floats exactly, with no tolerance for rounding.
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
};

struct Size {
    float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size&) const = default;
};

struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr float minX() const { return origin.x; }
    constexpr float minY() const { return origin.y; }
    constexpr float maxX() const { return origin.x + size.width; }
    constexpr float maxY() const { return origin.y + size.height; }
    constexpr bool containsPoint(Vec2 p) const {
        // All four edges count as inside, so a point on the border shared by two boxes is in both.
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    constexpr bool intersectsRect(const Rect& r) const {
        // Boxes that merely touch along an edge or at a corner also intersect.
        return !(maxX() < r.minX() || r.maxX() < minX() || maxY() < r.minY() || r.maxY() < minY());
    }
};

struct Color3B {
    std::uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B&) const = default;
    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
};

struct Color4B {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this * o: apply o first, then this.
    constexpr Affine operator*(const Affine& o) const {
        // Order matters: a move by 10 in x times a scale by 2 takes x = 3 to 16, while the scale
        // times the move takes it to 26.
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
};

// Bounding box of `r` after transform `t`.
inline Rect transformRect(const Rect& r, const Affine& t) {
    // All four corners are needed because rotation can make any of them the extreme. A quarter
    // turn anticlockwise of a 4 by 2 box at the origin gives a box at (-2, 0), 2 wide and 4 high.
    Vec2 p[4] = {t.apply({r.minX(), r.minY()}), t.apply({r.maxX(), r.minY()}), t.apply({r.minX(), r.maxY()}),
                 t.apply({r.maxX(), r.maxY()})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const auto& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine
