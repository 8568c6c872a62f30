// The system's random generator (the installation code).
#pragma once

#include <random>

namespace vp {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A uniform number from 0 to n - 1 (n > 0).
    virtual int Below(int n) = 0;
};

class SystemRandom final : public RandomSource {
public:
    int Below(int n) override { return std::uniform_int_distribution<int>(0, n - 1)(device_); }

private:
    std::random_device device_;
};

} // namespace vp
