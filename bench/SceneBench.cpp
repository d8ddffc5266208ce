// The game's own scenes drawn as the window draws them, a tick and a frame at a time, each
// against a memcpy of its frame, on the real resources: the home, the activity choice, the
// character choice, the spa with a tool held and moving over the face, the makeup with a
// brush moving, the dress-up and the show with its sparkles, on a phone and on the iPad class.
// Road 2 is the frame loop as it is (damage tracking on); road 1 the same redrawing every frame
// whole; road 0 as it was before the frame buffer was kept and turned pictures had their own
// filter (a new frame cleared to black every time, pixman for every turned picture), so all
// figures come from the same run.

#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Codec.h"
#include "engine/render/Compositor.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"
#include "game/shell/config_preload.h"
#include "host/common/GameLink.h"
#include "host/common/HostOptions.h"
#include "host/headless/HeadlessRunner.h"

#include <benchmark/benchmark.h>
#include <png.h>
#include <spng.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace sparkle::bench {
namespace {

enum SceneKind { HOME, ACTIVITY_CHOICE, CHARACTER_CHOICE, SPA_TOOL, MAKEUP_BRUSH, DRESS, SHOW };

// Through the home and both choices to an activity's scene, with character 2.
#define TO_ACTIVITY(button)                                                                                  \
    "wait 2.5\ntap-node class=ButtonLayer,picture=home/2.png\nwait 2\n"                                      \
    "tap-node picture=characters/scene/" button ".png\nwait 1.2\ntap-node picture=menu/1b.png\nwait 2\n"     \
    "tap-node picture=characters/" button "/2.png\nwait 1.2\ntap-node picture=menu/1b.png\nwait 3.5\n"

// Whether the scene is played with a finger held on a tool that moves every frame.
bool holdsATool(SceneKind kind) {
    return kind == SPA_TOOL || kind == MAKEUP_BRUSH;
}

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
    case SPA_TOOL:
        // The soap, held on the face.
        return TO_ACTIVITY("1") "expect-scene spa\ndown-node picture=spa/tools/1c.png\nwait 0.2\n";
    case MAKEUP_BRUSH:
        // Lipstick 5, held on the face.
        return TO_ACTIVITY(
            "2") "tap-node picture=menu/1b.png\nwait 1.2\ntap-node picture=makeup/7.png\nwait 0.5\n"
                 "tap-node picture=makeup/icons/lipstick/5.png\nwait 0.6\n"
                 "down-node picture=makeup/7b/5.png\nwait 0.2\n";
    case DRESS:
        return TO_ACTIVITY("3") "expect-scene dress\nwait 1\n";
    case SHOW:
        // Through the dress-up to the stage, whose sparkles play on.
        return TO_ACTIVITY("3") "tap-node picture=menu/1b.png\nwait 1.2\ntap-node picture=menu/1b.png\nwait "
                                "1.5\nexpect-scene show\n";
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
    const int road = int(state.range(2));
    if (!reach(kind, device)) {
        state.SkipWithError("the script did not reach the scene");
        return;
    }
    Director& director = Director::instance();
    setCompositorAffineKernel(road != 0);
    Director::setDamageTracking(road == 2);
    const Size size = director.getVisibleSize();
    const Vec2 centre{size.width / 2, size.height / 2};
    size_t bytes = 0;
    double redrawn = 0;
    int64_t frame = 0;
    for (auto _ : state) {
        // The frame alone is timed: the tick's own work (a brush painting) is the same on every road.
        state.PauseTiming();
        director.tick(1.0f / 60);
        if (holdsATool(kind)) {
            // Round the middle of the face, a turn every two seconds.
            const float angle = float(frame) * 6.2831853f / 120;
            director.handleTouch(TouchPhase::Moved,
                                 {centre.x + 80 * std::cos(angle), centre.y + 60 * std::sin(angle)}, 0);
        }
        ++frame;
        state.ResumeTiming();
        if (road != 0) {
            auto image = director.renderFrame();
            bytes = size_t(image->width()) * size_t(image->height()) * 4;
            redrawn += director.lastRedrawnShare();
            benchmark::DoNotOptimize(image->pixels());
        } else {
            auto image = Image::create(int(std::lround(size.width)), int(std::lround(size.height)));
            clear(*image, {0, 0, 0, 255});
            Renderer::drawTree(*director.getRunningScene(), *image, director.getVisibleOrigin());
            bytes = size_t(image->width()) * size_t(image->height()) * 4;
            redrawn += 1;
            benchmark::DoNotOptimize(image->pixels());
        }
    }
    setCompositorAffineKernel(true);
    Director::setDamageTracking(true);
    state.counters["pixels"] = double(bytes / 4);
    // The share of the frame redrawn, on average.
    state.counters["redrawn"] = frame > 0 ? redrawn / double(frame) : 0;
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

// The makeup scene's preload list on the phone, as names and as the files they are found in.
struct Preload {
    std::vector<std::string> names;
    std::vector<std::string> paths;
};

const Preload* makeupPreload() {
    static Preload preload;
    if (!reach(HOME, HostDevice::IPhone5)) {
        return nullptr;
    }
    if (preload.names.empty()) {
        preload.names = *config_preload::makeup().images;
        for (const auto& name : preload.names) {
            preload.paths.push_back(FileUtils::getInstance().fullPathForFilename(name));
        }
    }
    return &preload;
}

std::vector<uint8_t> readWhole(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        std::fseek(file, 0, SEEK_END);
        bytes.resize(size_t(std::ftell(file)));
        std::fseek(file, 0, SEEK_SET);
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
        std::fclose(file);
    }
    return bytes;
}

// The reference: each file read and decoded by libpng on one thread, straight alpha, nothing
// else.
void BM_MakeupPreloadLibpngOneThread(benchmark::State& state) {
    const Preload* preload = makeupPreload();
    if (!preload) {
        state.SkipWithError("no game");
        return;
    }
    std::vector<uint8_t> pixels;
    for (auto _ : state) {
        for (const auto& path : preload->paths) {
            const std::vector<uint8_t> bytes = readWhole(path);
            const size_t got = bytes.size();
            png_image png{};
            png.version = PNG_IMAGE_VERSION;
            if (!png_image_begin_read_from_memory(&png, bytes.data(), got)) {
                continue;
            }
            png.format = PNG_FORMAT_BGRA;
            pixels.resize(PNG_IMAGE_SIZE(png));
            png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr);
            benchmark::DoNotOptimize(pixels.data());
        }
    }
    state.counters["pictures"] = double(preload->paths.size());
}
BENCHMARK(BM_MakeupPreloadLibpngOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();

// The other decoder on the same files, the same way: the faster of the two is the one to keep.
void BM_MakeupPreloadSpngOneThread(benchmark::State& state) {
    const Preload* preload = makeupPreload();
    if (!preload) {
        state.SkipWithError("no game");
        return;
    }
    std::vector<uint8_t> pixels;
    for (auto _ : state) {
        for (const auto& path : preload->paths) {
            const std::vector<uint8_t> bytes = readWhole(path);
            spng_ctx* context = spng_ctx_new(0);
            size_t size = 0;
            if (spng_set_png_buffer(context, bytes.data(), bytes.size()) == 0 &&
                spng_decoded_image_size(context, SPNG_FMT_RGBA8, &size) == 0) {
                pixels.resize(size);
                spng_decode_image(context, pixels.data(), size, SPNG_FMT_RGBA8, 0);
            }
            spng_ctx_free(context);
            benchmark::DoNotOptimize(pixels.data());
        }
    }
}
BENCHMARK(BM_MakeupPreloadSpngOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();

// As the game preloads, into an empty cache: road 1 the whole list at once (decoded on several
// threads), road 0 one picture after another, as the preload did before.
void BM_MakeupPreloadAsTheGame(benchmark::State& state) {
    const Preload* preload = makeupPreload();
    if (!preload) {
        state.SkipWithError("no game");
        return;
    }
    TextureCache& cache = TextureCache::getInstance();
    size_t loaded = 0;
    for (auto _ : state) {
        state.PauseTiming();
        cache.removeUnusedTextures();
        state.ResumeTiming();
        if (state.range(0) != 0) {
            loaded = cache.addImages(preload->names);
        } else {
            loaded = 0;
            for (const auto& name : preload->names) {
                loaded += cache.addImage(name) != nullptr;
            }
        }
    }
    state.counters["pictures"] = double(loaded);
}
BENCHMARK(BM_MakeupPreloadAsTheGame)
    ->ArgName("road")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A JPEG of the phone's frame at quality 90, as the game saves a photo, against a memcpy of it.
void BM_SceneJpeg(benchmark::State& state) {
    if (!reach(HOME, HostDevice::IPhone5)) {
        state.SkipWithError("no game");
        return;
    }
    const auto frame = std::make_shared<Image>(*Director::instance().renderFrame());
    const std::string path = (std::filesystem::temp_directory_path() / "scene-bench-frame.jpg").string();
    for (auto _ : state) {
        if (state.range(0) != 0) {
            benchmark::DoNotOptimize(encodeJpeg(*frame, 90).ok());
        } else {
            benchmark::DoNotOptimize(saveJpeg(*frame, path, 90).ok());
        }
    }
    std::filesystem::remove(path);
}
// 1: encoded into memory only, what the rendering thread now waits for; 0: encoded and written.
BENCHMARK(BM_SceneJpeg)->ArgName("in_memory")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->UseRealTime();

constexpr int PHONE = int(HostDevice::IPhone5);
constexpr int TABLET = int(HostDevice::IPad);

BENCHMARK(BM_SceneFrame)
    ->ArgNames({"scene", "device", "road"})
    ->ArgsProduct({{HOME, ACTIVITY_CHOICE, CHARACTER_CHOICE, SPA_TOOL, MAKEUP_BRUSH, DRESS, SHOW},
                   {PHONE, TABLET},
                   {2, 1, 0}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneFrameMemcpy)->ArgNames({"device"})->Arg(PHONE)->Arg(TABLET)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace sparkle::bench
