// The game's own scenes drawn as the window draws them, each against a memcpy of its frame, on
// the real resources: the home, the activity choice and the character choice, on a phone and
// on the iPad class. Road 1 is the frame loop as it is; road 0 as it was before the frame
// buffer was kept and turned pictures had their own filter (a new frame cleared to black every
// time, pixman for every turned picture), so both figures come from the same run.

#include "engine/director/Director.h"
#include "engine/render/Compositor.h"
#include "engine/render/Image.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"
#include "host/common/GameLink.h"
#include "host/common/HostOptions.h"
#include "host/headless/HeadlessRunner.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace sparkle::bench {
namespace {

enum SceneKind { HOME, ACTIVITY_CHOICE, CHARACTER_CHOICE };

// Touches addressed to what is on screen, so one script serves every device.
const char* scriptFor(SceneKind kind) {
    switch (kind) {
    case HOME:
        return "wait 2.5\n";
    case ACTIVITY_CHOICE:
        return "wait 2.5\ntap-node class=ButtonLayer,picture=home/2.png\nwait 2\n";
    case CHARACTER_CHOICE:
        return "wait 2.5\ntap-node class=ButtonLayer,picture=home/2.png\nwait 2\n"
               "tap-node picture=characters/scene/3.png\nwait 1.2\ntap-node picture=menu/1b.png\nwait 2\n";
    }
    return "";
}

// Starts the game headless and plays the script up to the scene, once per scene and device:
// the director keeps the scene running after the runner returns.
bool reach(SceneKind kind, HostDevice device) {
    static int current = -1;
    const int key = int(kind) * 10 + int(device);
    if (current == key) {
        return true;
    }
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "scene-bench-XXXXXX").string();
        return std::filesystem::path(::mkdtemp(pattern.data()));
    }();
    const std::filesystem::path script = folder / "script.txt";
    std::ofstream(script) << scriptFor(kind);
    static HostOptions options;
    options = HostOptions{};
    options.headless = true;
    options.device = device;
    options.assets = SPARKLE_BENCH_ASSETS;
    options.writable = (folder / "writable").string();
    options.screenshots = (folder / "shots").string();
    options.script = script.string();
    HeadlessRunner runner(options);
    if (runner.run(linkedGameEntry()) != 0) {
        return false;
    }
    current = key;
    return true;
}

void BM_SceneFrame(benchmark::State& state) {
    const auto kind = SceneKind(state.range(0));
    const auto device = HostDevice(state.range(1));
    const bool now = state.range(2) != 0;
    if (!reach(kind, device)) {
        state.SkipWithError("the script did not reach the scene");
        return;
    }
    Director& director = Director::instance();
    setCompositorAffineKernel(now);
    size_t bytes = 0;
    for (auto _ : state) {
        if (now) {
            auto frame = director.renderFrame();
            bytes = size_t(frame->width()) * size_t(frame->height()) * 4;
            benchmark::DoNotOptimize(frame->pixels());
        } else {
            const Size size = director.getVisibleSize();
            auto frame = Image::create(int(std::lround(size.width)), int(std::lround(size.height)));
            clear(*frame, {0, 0, 0, 255});
            Renderer::drawTree(*director.getRunningScene(), *frame, director.getVisibleOrigin());
            bytes = size_t(frame->width()) * size_t(frame->height()) * 4;
            benchmark::DoNotOptimize(frame->pixels());
        }
    }
    setCompositorAffineKernel(true);
    state.counters["pixels"] = double(bytes / 4);
}

// The bound: a memcpy of a frame of that device's size.
void BM_SceneFrameMemcpy(benchmark::State& state) {
    const auto device = HostDevice(state.range(0));
    if (!reach(HOME, device)) {
        state.SkipWithError("the script did not reach the scene");
        return;
    }
    const Size size = Director::instance().getVisibleSize();
    auto from = Image::create(int(std::lround(size.width)), int(std::lround(size.height)));
    auto to = Image::create(from->width(), from->height());
    const size_t bytes = size_t(from->width()) * size_t(from->height()) * 4;
    for (auto _ : state) {
        std::memcpy(to->pixels(), from->pixels(), bytes);
        benchmark::DoNotOptimize(to->pixels());
        benchmark::ClobberMemory();
    }
}

constexpr int PHONE = int(HostDevice::IPhone5);
constexpr int TABLET = int(HostDevice::IPad);

BENCHMARK(BM_SceneFrame)
    ->ArgNames({"scene", "device", "road"})
    ->ArgsProduct({{HOME, ACTIVITY_CHOICE, CHARACTER_CHOICE}, {PHONE, TABLET}, {1, 0}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneFrameMemcpy)->ArgNames({"device"})->Arg(PHONE)->Arg(TABLET)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace sparkle::bench
