#pragma once
// The wall clock in whole seconds since the epoch. 64 bits: past 2038 too.
#include <cstdint>
#include <ctime>

namespace engine {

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
        if (fraction_ < 0) { fraction_ += 1; epoch_ -= 1; }
    }
    void set(std::int64_t epoch) { epoch_ = epoch; fraction_ = 0; }

private:
    std::int64_t epoch_;
    double fraction_ = 0;
};

}  // namespace engine
