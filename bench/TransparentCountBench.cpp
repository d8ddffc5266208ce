// The scratch canvas's transparent share, asked at the end of every stroke, on a canvas of the
// screen's size, against a memcpy of the same pixels (the bandwidth bound).

#include "engine/render/Image.h"
#include "native/EnhancedRenderTexture.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace sparkle::bench {
namespace {

constexpr int CANVAS_WIDTH = 640;
constexpr int CANVAS_HEIGHT = 1136;

// Half painted, in bands, so neither answer is trivial.
const std::shared_ptr<EnhancedRenderTexture>& scratchCanvas() {
    static const auto canvas = [] {
        auto c = EnhancedRenderTexture::create(CANVAS_WIDTH, CANVAS_HEIGHT);
        auto& image = *c->image();
        for (int y = 0; y < CANVAS_HEIGHT; ++y) {
            uint32_t* row = image.row(y);
            for (int x = 0; x < CANVAS_WIDTH; ++x) {
                row[x] = ((x / 7 + y / 5) % 2) ? 0xff336699u : 0u;
            }
        }
        return c;
    }();
    return canvas;
}

void BM_TransparentShare(benchmark::State& state) {
    const auto& canvas = scratchCanvas();
    for (auto _ : state) {
        benchmark::DoNotOptimize(canvas->getPercentageTransparent());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * CANVAS_WIDTH * CANVAS_HEIGHT * 4);
}
BENCHMARK(BM_TransparentShare)->Unit(benchmark::kMicrosecond);

void BM_TransparentShareMemcpy(benchmark::State& state) {
    const auto& canvas = scratchCanvas();
    auto copy = Image::create(CANVAS_WIDTH, CANVAS_HEIGHT);
    const size_t bytes = size_t(CANVAS_WIDTH) * CANVAS_HEIGHT * 4;
    const Image& source = *canvas->image();
    for (auto _ : state) {
        std::memcpy(copy->pixels(), source.pixels(), bytes);
        benchmark::DoNotOptimize(copy->pixels());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(BM_TransparentShareMemcpy)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace sparkle::bench
