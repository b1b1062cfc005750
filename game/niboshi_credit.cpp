/*
 * Converts seconds away into niboshi, adds them to the stock and passes the sum through a cap
 * table.
 */
#include "game/niboshi_credit.h"

#include <climits>

int niboshiForTimeAway(std::int64_t elapsed) {
    if (elapsed <= 0) return 0;
    const std::int64_t bonus = elapsed / 20;
    return bonus > INT_MAX ? INT_MAX : static_cast<int>(bonus);
}

int applyLumpCap(int total, int level, int zukanAll, int medalAll) {
    const bool none = zukanAll == 0 && medalAll == 0;
    // Order matters: a total of 180 at level 5 with both flags 0 skips this rule and becomes 150
    // at the next.
    if (total > 100 && none && level <= 4) return 100;
    if (total > 150 && none && level >= 5 && level <= 7) return 150;
    if (total > 200 && none && level >= 8) return 200;
    if (total < 0) return 0;
    if (total > 400 && zukanAll == 1 && medalAll == 1 && level >= 8) return 400;
    if (total > 300 && zukanAll == 1 && medalAll != 1 && level >= 8) return 300;
    return total;
}

int creditTimeAway(int stock, std::int64_t elapsed, int level, int zukanAll, int medalAll) {
    // Summed in long long, since stock plus a bonus near INT_MAX would overflow int.
    const long long total = static_cast<long long>(stock) + niboshiForTimeAway(elapsed);
    return applyLumpCap(total > INT_MAX ? INT_MAX : static_cast<int>(total), level, zukanAll, medalAll);
}
