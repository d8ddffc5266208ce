#include "engine/platform/Random.h"

namespace sparkle {

Random& Random::shared() {
    static Random instance;
    return instance;
}

void Random::seed(uint64_t value) {
    seed_ = value;
    engine_.seed(value);
}

uint64_t Random::next() {
    return engine_();
}

double Random::unit() {
    // The top 53 bits fill a double's mantissa exactly.
    return static_cast<double>(next() >> 11) * 0x1.0p-53;
}

int64_t Random::between(int64_t low, int64_t high) {
    if (high <= low) {
        return low;
    }
    const uint64_t span = static_cast<uint64_t>(high) - static_cast<uint64_t>(low) + 1;
    if (span == 0) { // the whole 64-bit range
        return static_cast<int64_t>(next());
    }
    // Rejection keeps every value equally likely.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t draw = next();
    while (draw >= limit) {
        draw = next();
    }
    return static_cast<int64_t>(static_cast<uint64_t>(low) + draw % span);
}

float Random::range(float low, float high) {
    const float value = low + static_cast<float>(unit()) * (high - low);
    // Rounding to float may land on `high`; keep the interval half open.
    return value < high ? value : low;
}

} // namespace sparkle
