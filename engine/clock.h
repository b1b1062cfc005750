#pragma once
// The wall clock in whole seconds since the epoch. 64 bits: past 2038 too.
#include <cstdint>
#include <ctime>

namespace engine {

// The farthest a clock may read from the epoch, either way. Stored times are
// pinned at 2^62, so a clock within 2^61 keeps every difference of the two
// inside 64 bits (about 73 billion years: no real date comes near).
inline constexpr std::int64_t kClockLimit = std::int64_t{1} << 61;

constexpr bool clockFits(long double epoch) { return epoch >= -kClockLimit && epoch <= kClockLimit; }

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::int64_t now() const = 0;
};

class SystemClock : public Clock {
public:
    std::int64_t now() const override { return static_cast<std::int64_t>(std::time(nullptr)); }
};

// Simulated time: starts at an epoch and moves only when told.
class ManualClock : public Clock {
public:
    explicit ManualClock(std::int64_t epoch = 0) : epoch_(epoch) {}
    std::int64_t now() const override { return epoch_ + static_cast<std::int64_t>(fraction_); }
    void advance(double seconds) {
        fraction_ += seconds;
        // Keep whole seconds in the integer part to avoid drift in the double.
        auto whole = static_cast<std::int64_t>(fraction_);
        epoch_ += whole;
        fraction_ -= static_cast<double>(whole);
        if (fraction_ < 0) {
            fraction_ += 1;
            epoch_ -= 1;
        }
    }
    void set(std::int64_t epoch) {
        epoch_ = epoch;
        fraction_ = 0;
    }
    // Whether moving by `seconds` keeps the clock within kClockLimit.
    bool canAdvance(long double seconds) const {
        return clockFits(static_cast<long double>(epoch_) + static_cast<long double>(fraction_) + seconds);
    }

private:
    std::int64_t epoch_;
    double fraction_ = 0;
};

}  // namespace engine
