/*
 * Hands out random numbers, taking queued draws first, in the order they were queued, and
 * otherwise asking lrand48.
 */
#include "engine/random.h"

#include <cstdlib>

namespace engine {

float Random::draw() {
    if (!queue_.empty()) {
        float r = queue_.front();
        queue_.pop_front();
        return r;
    }
    return static_cast<float>(lrand48()) / 2147483648.0f;
}

// Queued draws stay in place and still come first.
void Random::seed(long s) { srand48(s); }

void Random::queue(const std::vector<float>& draws) { queue_.insert(queue_.end(), draws.begin(), draws.end()); }

Random& random() {
    static Random r;
    return r;
}

}  // namespace engine
