#pragma once
// Small building blocks for synthesised sounds: a seeded noise source, one-pole and biquad
// filters, envelopes and note pitches. Everything is deterministic, so a rebuilt tree sounds the
// same.

#include <cmath>
#include <cstdint>
#include <numbers>

namespace art::sound {

inline constexpr double twoPi = 2.0 * std::numbers::pi;

// White noise in -1..1 from a fixed seed (xorshift).
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 1u) {}
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }
    // Uniform in [0, 1).
    double uniform() { return (next() + 1.0f) * 0.5; }

private:
    uint32_t state_;
};

// A one-pole low-pass; `highPass` gives the complement.
class OnePole {
public:
    OnePole(double cutoff, double rate) { setCutoff(cutoff, rate); }
    void setCutoff(double cutoff, double rate) { a_ = 1.0 - std::exp(-twoPi * cutoff / rate); }
    float lowPass(float x) {
        y_ += a_ * (x - y_);
        return static_cast<float>(y_);
    }
    float highPass(float x) { return x - lowPass(x); }

private:
    double a_ = 0;
    double y_ = 0;
};

// A band-pass biquad (constant peak gain), retunable per sample for sweeps.
class BandPass {
public:
    void set(double centre, double q, double rate) {
        const double w = twoPi * centre / rate;
        const double alpha = std::sin(w) / (2.0 * q);
        const double a0 = 1.0 + alpha;
        b0_ = alpha / a0;
        b2_ = -alpha / a0;
        a1_ = -2.0 * std::cos(w) / a0;
        a2_ = (1.0 - alpha) / a0;
    }
    float process(float x) {
        const double y = b0_ * x + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return static_cast<float>(y);
    }

private:
    double b0_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Attack then exponential decay: 0 at t = 0, 1 at `attack`, falling by e every `decay` seconds.
inline double pluck(double t, double attack, double decay) {
    if (t < 0) {
        return 0;
    }
    if (t < attack) {
        return t / attack;
    }
    return std::exp(-(t - attack) / decay);
}

// A smooth bump from 0 up to 1 and back to 0 over `length` seconds.
inline double bump(double t, double length) {
    if (t <= 0 || t >= length) {
        return 0;
    }
    return 0.5 - 0.5 * std::cos(twoPi * t / length);
}

// Equal-tempered pitch of a MIDI note number (69 = A4 = 440 Hz).
inline double noteHz(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

} // namespace art::sound
