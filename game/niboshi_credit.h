#pragma once
// Niboshi earned while the game was away: one per whole 20 seconds, capped
// by the lump table (which differs from the room's per-tick caps).
#include <cstdint>

// Never negative (a clock moved back earns nothing), never overflows.
int niboshiForTimeAway(std::int64_t elapsedSeconds);

// The first matching rule of the lump cap table sets the total; none leaves
// it as it is. A stock already above its cap is cut down to it.
int applyLumpCap(int total, int level, int zukanAll, int medalAll);

// Stock plus credit for time away, capped.
int creditTimeAway(int stock, std::int64_t elapsedSeconds, int level, int zukanAll, int medalAll);
