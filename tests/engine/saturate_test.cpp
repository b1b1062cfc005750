/*
 * Checks integer arithmetic that stops at INT_MAX and INT_MIN instead of overflowing, through two
 * tables of edge values and a few compile-time asserts.
 */
#include "engine/saturate.h"

#include <climits>
#include <cstdint>

#include <gtest/gtest.h>

namespace {

using engine::clampToInt;
using engine::saturatingAdd;
using engine::saturatingSub;

struct BinaryCase {
    int a;
    int b;
    int sum;
    int difference;
};

// A sum can leave the range only when both signs agree, a difference only when they differ, so the
// rows pair the limits both ways. 0 - INT_MIN is 2147483648, one more than fits, and pins to
// INT_MAX.
constexpr BinaryCase binaryCases[] = {
    {0, 0, 0, 0},
    {100, 23, 123, 77},
    {-5, 7, 2, -12},
    {INT_MAX, 0, INT_MAX, INT_MAX},
    {INT_MAX, 1, INT_MAX, INT_MAX - 1},
    {INT_MAX, INT_MAX, INT_MAX, 0},
    {INT_MAX - 1, 1, INT_MAX, INT_MAX - 2},
    {INT_MAX, -1, INT_MAX - 1, INT_MAX},
    {INT_MIN, 0, INT_MIN, INT_MIN},
    {INT_MIN, -1, INT_MIN, INT_MIN + 1},
    {INT_MIN, 1, INT_MIN + 1, INT_MIN},
    {INT_MIN, INT_MIN, INT_MIN, 0},
    {INT_MIN, INT_MAX, -1, INT_MIN},
    {INT_MAX, INT_MIN, -1, INT_MAX},
    {0, INT_MIN, INT_MIN, INT_MAX},   // -INT_MIN does not fit
    {-1, INT_MIN, INT_MIN, INT_MAX},  // the difference fits exactly
    {1, INT_MAX, INT_MAX, 1 - INT_MAX},
};

TEST(Saturate, AddAndSubPinAtTheEdgesOfTheIntRange) {
    for (const auto& c : binaryCases) {
        SCOPED_TRACE(testing::Message() << c.a << " and " << c.b);
        EXPECT_EQ(saturatingAdd(c.a, c.b), c.sum);
        EXPECT_EQ(saturatingSub(c.a, c.b), c.difference);
    }
}

struct ClampCase {
    std::int64_t value;
    int expected;
};

constexpr ClampCase clampCases[] = {
    {0, 0},
    {-42, -42},
    {INT_MAX, INT_MAX},
    {std::int64_t{INT_MAX} + 1, INT_MAX},
    {INT_MIN, INT_MIN},
    {std::int64_t{INT_MIN} - 1, INT_MIN},
    {INT64_MAX, INT_MAX},
    {INT64_MIN, INT_MIN},
    {std::int64_t{1} << 32, INT_MAX},  // would truncate to 0
};

TEST(Saturate, ClampToIntKeepsInRangeValuesAndPinsTheRest) {
    for (const auto& c : clampCases) {
        SCOPED_TRACE(testing::Message() << c.value);
        EXPECT_EQ(clampToInt(c.value), c.expected);
    }
}

TEST(Saturate, UsableInConstantExpressions) {
    // Signed overflow is not allowed in a constant expression, so these compile only if the
    // functions avoid it inside for such values.
    static_assert(saturatingAdd(INT_MAX, 5) == INT_MAX);
    static_assert(saturatingSub(INT_MIN, 5) == INT_MIN);
    // Widened to 64 bits before the multiplication, as INT_MIN * 4 in int would itself overflow.
    static_assert(clampToInt(std::int64_t{INT_MIN} * 4) == INT_MIN);
    SUCCEED();
}

}  // namespace
