#pragma once
// The one generator every random choice of the game draws from, so that a seed set by the host
// replays a run exactly. The draws are computed here from the raw generator output rather than
// by the standard distributions, whose results differ between standard libraries.

#include <cstdint>
#include <random>

namespace sparkle {

class Random {
public:
    static Random& shared();

    explicit Random(uint64_t seedValue = 1) { seed(seedValue); }

    void seed(uint64_t value);
    uint64_t seedValue() const { return seed_; }

    // 64 raw bits.
    uint64_t next();
    // In [0, 1).
    double unit();
    // In [low, high] inclusive; `low` when high < low.
    int64_t between(int64_t low, int64_t high);
    // In [low, high).
    float range(float low, float high);

private:
    std::mt19937_64 engine_;
    uint64_t seed_ = 1;
};

} // namespace sparkle
