// Counting the pixels of a 640x1136 canvas whose alpha is below a threshold, as done at the end
// of every stroke: a plain per-pixel loop against the engine's blocked loop and a memcpy.

#include "FrameScene.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace sparkle::bench {
namespace {

const Image& canvas() {
    static const auto image = makeLayer(FRAME_WIDTH, FRAME_HEIGHT, 42);
    return *image;
}

// What one writes first: a bounds-checked read per pixel and a branch.
size_t countNaive(const Image& image, uint8_t threshold) {
    size_t count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (unpremultiply(image.pixel(x, y)).a < threshold) {
                ++count;
            }
        }
    }
    return count;
}

void BM_AlphaCountNaive(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(countNaive(canvas(), 128));
    }
}
BENCHMARK(BM_AlphaCountNaive)->Unit(benchmark::kMicrosecond);

void BM_AlphaCountBlocked(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(countPixelsWithAlphaBelow(canvas(), 128));
    }
}
BENCHMARK(BM_AlphaCountBlocked)->Unit(benchmark::kMicrosecond);

void BM_AlphaCountMemcpy(benchmark::State& state) {
    auto copy = Image::create(FRAME_WIDTH, FRAME_HEIGHT);
    const size_t bytes = size_t(FRAME_WIDTH) * FRAME_HEIGHT * 4;
    for (auto _ : state) {
        std::memcpy(copy->pixels(), canvas().pixels(), bytes);
        benchmark::DoNotOptimize(copy->pixels());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_AlphaCountMemcpy)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace sparkle::bench
