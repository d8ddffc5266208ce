// The whole game played through as the window plays it, a frame drawn on every tick: the
// longest frame of each scene (the frame that builds a scene counts for it) and the frames per
// CPU-second of the whole run, threads included. Pin it to one core to see what a phone's one
// busy core sees. Road 1 is the game as it is; road 0 the frame loop as it was (scaled pictures
// drawn direct, a handful of damage areas each drawn in its own walk, the preload in one go).

#include "engine/director/Director.h"
#include "engine/render/Compositor.h"
#include "engine/render/PictureLoader.h"
#include "engine/scene/Scene.h"
#include "host/common/GameLink.h"
#include "host/common/HostOptions.h"
#include "host/headless/HeadlessRunner.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

namespace sparkle::bench {
namespace {

void takeRoad(int road) {
    setCompositorScaledCopies(road != 0);
    Director::setDamageRegions(road != 0);
    PictureLoader::setSpread(road != 0);
}

// The play-through scenario without its screenshots and dumps, which are no part of playing.
std::string playThroughScript() {
    std::ifstream in(std::string(SPARKLE_BENCH_SCENARIOS) + "/play-through.txt");
    std::ostringstream out;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("screenshot ", 0) != 0 && line.rfind("dump ", 0) != 0) {
            out << line << '\n';
        }
    }
    return out.str();
}

double cpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

void BM_PlayThrough(benchmark::State& state) {
    const auto device = HostDevice(state.range(0));
    takeRoad(int(state.range(1)));
    std::string pattern = (std::filesystem::temp_directory_path() / "play-bench-XXXXXX").string();
    const std::filesystem::path folder(::mkdtemp(pattern.data()));
    const std::filesystem::path script = folder / "play-through.txt";
    std::ofstream(script) << playThroughScript();
    std::map<std::string, double> worst;
    double frames = 0, cpu = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(folder / "writable");
        HostOptions options;
        options.headless = true;
        options.device = device;
        options.platform = HostPlatform::IOS;
        options.assets = SPARKLE_BENCH_ASSETS;
        options.writable = (folder / "writable").string();
        options.screenshots = (folder / "shots").string();
        options.album = (folder / "album").string();
        options.script = script.string();
        options.drawEveryFrame = true;
        // A frame's length in the processor time of the whole process, every thread's: on one core
        // that is its length on the clock, without what other programs took from that core.
        std::optional<double> last;
        options.afterEachFrame = [&] {
            const double now = cpuSeconds();
            if (last) {
                const auto scene = Director::instance().getRunningScene();
                const std::string name = scene ? scene->getName() : "none";
                worst[name] = std::max(worst[name], (now - *last) * 1000);
                ++frames;
            }
            last = cpuSeconds();
        };
        const double cpuBefore = cpuSeconds();
        HeadlessRunner runner(options);
        if (runner.run(linkedGameEntry()) != 0) {
            state.SkipWithError("the play-through did not finish");
            break;
        }
        cpu += cpuSeconds() - cpuBefore;
    }
    takeRoad(1);
    std::filesystem::remove_all(folder);
    for (const auto& [scene, ms] : worst) {
        state.counters["worst_ms_" + scene] = ms;
    }
    state.counters["frames_per_cpu_second"] = cpu > 0 ? frames / cpu : 0;
}

BENCHMARK(BM_PlayThrough)
    ->ArgNames({"device", "road"})
    ->ArgsProduct({{int(HostDevice::IPhone4), int(HostDevice::IPhone5), int(HostDevice::IPad)}, {1, 0}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
} // namespace sparkle::bench
