#pragma once
// Sampled sound in memory (float samples, interleaved channels) and the WAV files that carry it
// between our synthesis, the speech program and the MP3 encoder.

#include <filesystem>
#include <vector>

namespace art::sound {

struct Pcm {
    int rate = 44100;
    int channels = 1;
    std::vector<float> samples; // interleaved, nominally -1..1

    size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
    double seconds() const { return rate > 0 ? static_cast<double>(frames()) / rate : 0.0; }
};

// 16-bit PCM WAV; samples are clipped to -1..1. Throws std::runtime_error on failure.
void writeWav(const std::filesystem::path& file, const Pcm& pcm);
// Reads a 16-bit PCM WAV (any rate, 1 or 2 channels). Throws std::runtime_error on failure.
Pcm readWav(const std::filesystem::path& file);

// Scales the sound so that its loudest sample reaches `peak` (nothing for a silent sound).
void normalise(Pcm& pcm, float peak);
// Cuts leading and trailing frames quieter than `threshold`, keeping `lead` and `tail` seconds of
// the original around what is heard.
void trimSilence(Pcm& pcm, float threshold, double lead, double tail);
// Linear fades over the first and last `seconds`, so a one-shot sound never starts or ends on a step.
void fadeEdges(Pcm& pcm, double seconds);

} // namespace art::sound
