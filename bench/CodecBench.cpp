// Saving the frame (JPEG at quality 90, PNG) and loading a full-screen PNG.

#include "FrameScene.h"
#include "engine/render/Codec.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace sparkle::bench {
namespace {

std::string scratchPath(const char* name) {
    return (std::filesystem::temp_directory_path() / (std::string("sparkle-bench-") + name)).string();
}

// Draws the scene's calls in list order into a new image, since later sprites lie over earlier
// ones. The codecs thus work on a composed picture rather than a flat one.
std::shared_ptr<Image> renderedFrame() {
    const FrameScene& scene = frameScene();
    auto target = Image::create(FRAME_WIDTH, FRAME_HEIGHT);
    for (const auto& call : scene.calls) {
        drawImage(*target, *call.image, {0, 0, call.image->width(), call.image->height()}, call.options);
    }
    return target;
}

void BM_SaveJpeg90(benchmark::State& state) {
    // The frame is composed before the loop, so only encoding and writing the file are timed.
    const auto frame = renderedFrame();
    const std::string path = scratchPath("frame.jpg");
    for (auto _ : state) {
        benchmark::DoNotOptimize(saveJpeg(*frame, path, 90).ok());
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_SaveJpeg90)->Unit(benchmark::kMillisecond);

void BM_SavePng(benchmark::State& state) {
    const auto frame = renderedFrame();
    const std::string path = scratchPath("frame.png");
    for (auto _ : state) {
        benchmark::DoNotOptimize(savePng(*frame, path).ok());
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_SavePng)->Unit(benchmark::kMillisecond);

void BM_LoadPng(benchmark::State& state) {
    const std::string path = scratchPath("load.png");
    // Writing the picture is untimed preparation. SkipWithError only marks the run as failed, so
    // the return is needed to keep the loop from starting.
    if (!savePng(*renderedFrame(), path).ok()) {
        state.SkipWithError("cannot write the picture to load");
        return;
    }
    for (auto _ : state) {
        auto loaded = loadImage(path);
        benchmark::DoNotOptimize(loaded.ok());
    }
    // Removed only after the loop, since every iteration reads the same file again.
    std::filesystem::remove(path);
}
BENCHMARK(BM_LoadPng)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace sparkle::bench
