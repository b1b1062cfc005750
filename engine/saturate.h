#pragma once
// Saturating arithmetic for saved values (elapsed times, stock plus bonus):
// a hand-edited file or a clock far off must pin a value at the edge of the
// int range, never wrap it round to the other sign.
#include <climits>
#include <cstdint>

namespace engine {

constexpr int clampToInt(std::int64_t v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

constexpr int saturatingAdd(int a, int b) { return clampToInt(static_cast<std::int64_t>(a) + b); }

constexpr int saturatingSub(int a, int b) { return clampToInt(static_cast<std::int64_t>(a) - b); }

}  // namespace engine
