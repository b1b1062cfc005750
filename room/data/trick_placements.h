/*
 * Turns a number r into one of five equally wide places, then that place into a point from the
 * trick's own row.
 */
#pragma once

#include <cstddef>

#include "game/bands.h"
#include "game/design_point.h"
#include "room/data/trick_catalogue.h"

namespace tables {

// Bands include their upper end: r = 0.4 still gives 1.
inline constexpr Band placementBands[] = {
    {0.2f, true, 0}, {0.4f, true, 1}, {0.6f, true, 2}, {0.8f, true, 3}, {1.0f, true, 4},
};

}  // namespace tables

// 0 is P1 (the window's centre) ... 4 is P5.
constexpr int placementIndex(float r)
{
    return pickBand(r, tables::placementBands);
}

// An index outside 1 to 4 gives the centre, without reading the row.
constexpr Placement placementPoint(const TrickInfo& trick, int index, bool shortScreen)
{
    switch (index) {
    case 1: return {false, trick.places.p2.pick(shortScreen)};
    case 2: return {false, trick.places.p3.pick(shortScreen)};
    case 3: return {false, trick.places.p4.pick(shortScreen)};
    case 4: return {false, trick.places.p5.pick(shortScreen)};
    default: return {true, {}};
    }
}
