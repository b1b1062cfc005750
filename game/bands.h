#pragma once

#include <cstddef>
#include <span>

// One random decision: a draw r in [0, 1] walked against ascending bounds.
struct Band {
    float bound;
    bool inclusive;  // true: r <= bound closes the band; false: r < bound
    int value;
};

constexpr bool bandHolds(float r, const Band& band) { return band.inclusive ? r <= band.bound : r < band.bound; }

constexpr int pickBand(float r, std::span<const Band> bands) {
    if (bands.empty()) {
        return 0;
    }
    for (const Band& band : bands) {
        if (bandHolds(r, band)) {
            return band.value;
        }
    }
    // lrand48() / 2^31 rounds to 1.0f for the top draws, and a table written
    // as "otherwise" must still answer: the last band takes the rest.
    return bands.back().value;
}

template <std::size_t N>
constexpr int pickBand(float r, const Band (&bands)[N]) {
    static_assert(N > 0, "a band table needs at least one band");
    return pickBand(r, std::span<const Band>(bands));
}
