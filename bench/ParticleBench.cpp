// A particle emitter's cost per frame: stepping and drawing a few hundred particles over a
// 640x1136 frame, against a memcpy of the frame.

#include "engine/particles/ParticleSystem.h"
#include "engine/render/Image.h"
#include "engine/scene/Renderer.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

using namespace sparkle;

namespace {

std::shared_ptr<Texture> drop() {
    auto image = Image::create(16, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // A squared distance below 56 keeps a hard-edged disc about 7.5 pixels in radius
            // around (8, 8).
            const int dx = x - 8, dy = y - 8;
            const uint32_t a = dx * dx + dy * dy < 56 ? 200u : 0u;
            // The same value in all four bytes is white premultiplied by its alpha, so clear
            // pixels are zero throughout.
            image->setPixel(x, y, (a << 24) | (a << 16) | (a << 8) | a);
        }
    }
    return TextureCache::getInstance().addImage(image, "bench-particle");
}

// A spray like the shower's: a steady stream of `count` particles alive at once.
std::shared_ptr<ParticleSystem> spray(int count, bool additive, int spin = 90) {
    ParticleConfig c;
    c.maxParticles = count;
    c.life = 1.0f;
    // Emission rate times life gives the steady population: 200 a second living one second each
    // keeps about 200 alive.
    c.emissionRate = static_cast<float>(count);
    c.angle = 270;
    c.angleVariance = 25;
    c.speed = 300;
    c.speedVariance = 60;
    c.startSize = 14;
    c.startSizeVariance = 6;
    c.endSize = 6;
    c.startColor = {0.7f, 0.85f, 1, 1};
    c.endColor = {0.7f, 0.85f, 1, 0.2f};
    c.startSpin = 0;
    c.endSpin = static_cast<float>(spin);
    c.gravity = {0, -300};
    if (additive) {
        c.blendDestination = ParticleBlendFactor::One;
    }
    auto system = ParticleSystem::createWithConfig(c, drop());
    system->setPosition(320, 900);
    // Runs 1.5 seconds, longer than the one-second life, so the population has levelled off before
    // timing starts.
    for (int i = 0; i < 90; ++i) {
        system->update(1.0f / 60);
    }
    return system;
}

void BM_ParticlesStep(benchmark::State& state) {
    auto system = spray(static_cast<int>(state.range(0)), false);
    // The spray keeps running across iterations, so each one times a single step with births and
    // deaths going on.
    for (auto _ : state) {
        system->update(1.0f / 60);
    }
    state.counters["particles"] = static_cast<double>(system->getParticleCount());
}
BENCHMARK(BM_ParticlesStep)->Arg(200)->Arg(400);

void BM_ParticlesDraw(benchmark::State& state) {
    auto system = spray(static_cast<int>(state.range(0)), state.range(1) == 1, state.range(1) == 2 ? 0 : 90);
    auto frame = Image::create(640, 1136);
    frame->fill(0xff406080);
    // Nothing steps the system here, so each pass draws the same particles, over what earlier
    // passes left in the frame.
    for (auto _ : state) {
        Renderer::drawTree(*system, *frame);
        benchmark::ClobberMemory();
    }
    state.counters["particles"] = static_cast<double>(system->getParticleCount());
}
// Second argument: 0 turning particles, 1 the same added, 2 particles that do not turn.
BENCHMARK(BM_ParticlesDraw)->Args({200, 0})->Args({400, 0})->Args({200, 1})->Args({200, 2});

void BM_ParticleFrameMemcpy(benchmark::State& state) {
    // Both buffers are allocated and filled before the loop, so only the copy of 640 x 1136 x 4 =
    // 2,908,160 bytes is timed.
    std::vector<uint32_t> from(640 * 1136, 0xff406080), to(640 * 1136);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(uint32_t));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ParticleFrameMemcpy);

} // namespace
