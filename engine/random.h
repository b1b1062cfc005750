#pragma once
// The one random source of the game: r = lrand48() / 2^31 in single
// precision, so 0 <= r <= 1 (1 itself can come out of the rounding).
// Tests queue exact draws in front of the generator.
#include <deque>
#include <vector>

namespace engine {

class Random {
public:
    float draw();
    void seed(long seed);
    void queue(const std::vector<float>& draws);
    std::size_t queued() const { return queue_.size(); }
    void clearQueue() { queue_.clear(); }

private:
    std::deque<float> queue_;
};

Random& random();
inline float randomDraw() { return random().draw(); }

}  // namespace engine
