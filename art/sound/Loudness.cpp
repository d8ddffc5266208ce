#include "sound/Loudness.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

namespace art::sound {

namespace {

// The peak ceiling on our own samples: the encoder's filtering adds up to about half a decibel
// to the peaks of what it was given.
constexpr double ENCODER_MARGIN = 1.0;

struct StateDeleter {
    void operator()(ebur128_state* state) const { ebur128_destroy(&state); }
};
using State = std::unique_ptr<ebur128_state, StateDeleter>;

State measure(const Pcm& pcm, int mode) {
    if (pcm.channels < 1 || pcm.rate <= 0) {
        throw std::runtime_error("loudness: a sound without channels or rate");
    }
    State state(
        ebur128_init(static_cast<unsigned>(pcm.channels), static_cast<unsigned long>(pcm.rate), mode));
    if (!state) {
        throw std::runtime_error("loudness: cannot start a measurement");
    }
    if (pcm.channels == 1) {
        ebur128_set_channel(state.get(), 0, EBUR128_DUAL_MONO);
    }
    if (ebur128_add_frames_float(state.get(), pcm.samples.data(), pcm.frames()) != EBUR128_SUCCESS) {
        throw std::runtime_error("loudness: cannot measure the sound");
    }
    // A clip shorter than one block: the rest of the block is the silence after it.
    const size_t block = static_cast<size_t>(pcm.rate) * 4 / 10;
    if (pcm.frames() < block) {
        const std::vector<float> silence((block - pcm.frames()) * static_cast<size_t>(pcm.channels), 0.0f);
        ebur128_add_frames_float(state.get(), silence.data(), block - pcm.frames());
    }
    return state;
}

double decibels(double linear) {
    return linear > 0 ? 20 * std::log10(linear) : -std::numeric_limits<double>::infinity();
}

void scale(Pcm& pcm, double gain) {
    for (float& s : pcm.samples) {
        s = static_cast<float>(s * gain);
    }
}

// Holds every sample's peak at or under `ceiling`. The gain for each frame is the least any
// frame in the next `lookahead` needs, recovering with a `release` time constant, then
// averaged over the look-ahead: it glides down before a peak and is at most what the peak
// needs when it arrives.
void limitPeaks(Pcm& pcm, double ceiling, double lookaheadSeconds = 0.005, double releaseSeconds = 0.06) {
    const size_t frames = pcm.frames();
    const size_t ch = static_cast<size_t>(pcm.channels);
    const size_t ahead = std::max<size_t>(1, static_cast<size_t>(lookaheadSeconds * pcm.rate));
    std::vector<double> needed(frames, 1.0);
    for (size_t i = 0; i < frames; ++i) {
        double peak = 0;
        for (size_t c = 0; c < ch; ++c) {
            peak = std::max(peak, static_cast<double>(std::fabs(pcm.samples[i * ch + c])));
        }
        needed[i] = peak > ceiling ? ceiling / peak : 1.0;
    }
    // The least need over [i, i + ahead], with a queue of candidates.
    std::vector<double> least(frames, 1.0);
    std::deque<size_t> window;
    for (size_t j = 0; j < frames + ahead; ++j) {
        if (j < frames) {
            while (!window.empty() && needed[window.back()] >= needed[j]) {
                window.pop_back();
            }
            window.push_back(j);
        }
        if (j >= ahead) {
            const size_t i = j - ahead;
            while (!window.empty() && window.front() < i) {
                window.pop_front();
            }
            least[i] = window.empty() ? 1.0 : needed[window.front()];
        }
    }
    const double recover = 1.0 - std::exp(-1.0 / (releaseSeconds * pcm.rate));
    double held = 1.0;
    for (size_t i = 0; i < frames; ++i) {
        held = std::min(least[i], held + (1.0 - held) * recover);
        least[i] = held;
    }
    double sum = 0;
    for (size_t i = 0; i < frames; ++i) {
        sum += least[i];
        if (i > ahead) {
            sum -= least[i - ahead - 1];
        }
        const double gain = sum / static_cast<double>(std::min(i + 1, ahead + 1));
        for (size_t c = 0; c < ch; ++c) {
            pcm.samples[i * ch + c] = static_cast<float>(pcm.samples[i * ch + c] * gain);
        }
    }
}

} // namespace

double loudnessOf(const Pcm& pcm) {
    State state = measure(pcm, EBUR128_MODE_I);
    double loudness = 0;
    if (ebur128_loudness_global(state.get(), &loudness) != EBUR128_SUCCESS) {
        throw std::runtime_error("loudness: cannot measure the sound");
    }
    return loudness;
}

double truePeakOf(const Pcm& pcm) {
    State state = measure(pcm, EBUR128_MODE_TRUE_PEAK);
    double peak = 0;
    for (unsigned c = 0; c < static_cast<unsigned>(pcm.channels); ++c) {
        double channelPeak = 0;
        if (ebur128_true_peak(state.get(), c, &channelPeak) != EBUR128_SUCCESS) {
            throw std::runtime_error("loudness: cannot measure the peaks");
        }
        peak = std::max(peak, channelPeak);
    }
    return decibels(peak);
}

void levelTo(Pcm& pcm, double targetLufs) {
    const double ceilingDb = TRUE_PEAK_LIMIT - ENCODER_MARGIN;
    // Sample peaks are held a little lower still: the peaks between samples lie above them.
    double sampleCeilingDb = ceilingDb - 0.5;
    for (int pass = 0; pass < 8; ++pass) {
        const double loudness = loudnessOf(pcm);
        if (!std::isfinite(loudness)) {
            return;
        }
        scale(pcm, std::pow(10.0, (targetLufs - loudness) / 20));
        const double peak = truePeakOf(pcm);
        if (peak <= ceilingDb && std::fabs(targetLufs - loudness) < 0.05) {
            return;
        }
        if (peak > ceilingDb) {
            limitPeaks(pcm, std::pow(10.0, sampleCeilingDb / 20));
            if (truePeakOf(pcm) > ceilingDb) {
                sampleCeilingDb -= truePeakOf(pcm) - ceilingDb + 0.1;
            }
        }
    }
    // Whatever the passes left: the peaks are what must hold.
    const double peak = truePeakOf(pcm);
    if (peak > ceilingDb) {
        scale(pcm, std::pow(10.0, (ceilingDb - peak) / 20));
    }
}

} // namespace art::sound
