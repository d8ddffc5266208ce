// Each kind of draw on its own: a 256x256 translucent sprite (or an opaque one) into a
// 640x1136 frame. Argument 2 runs with every fast path, 1 with them but pixman's filter for
// turned pictures instead of ours, 0 with none, so each saving shows.

#include "FrameScene.h"

#include <benchmark/benchmark.h>

namespace sparkle::bench {
namespace {

// One case of the table below. The entries fill these fields by position, so their order must
// match the table; `transform` has no default here and comes first.
struct Primitive {
    Affine transform;
    uint8_t opacity = 255;
    Color3B tint = Color3B::white();
    BlendMode blend = BlendMode::Normal;
    bool opaqueSource = false;
    bool fill = false;
};

void runPrimitive(benchmark::State& state, Primitive primitive) {
    // The library may call this function several times per case, so both sources are built once
    // and shared.
    static const auto sprite = makeDisc(256, 256, 5);
    static const auto opaque = makeBackground(256, 256);
    // The target is new for each run but is not reset between iterations: each draw lands on the
    // result of the one before.
    auto target = makeBackground(FRAME_WIDTH, FRAME_HEIGHT);
    const Image& source = primitive.opaqueSource ? *opaque : *sprite;
    DrawOptions options;
    options.transform = primitive.transform;
    options.opacity = primitive.opacity;
    options.tint = primitive.tint;
    options.blend = primitive.blend;
    // Argument 2 turns both switches on, 1 only the fast paths, and 0 neither.
    setCompositorFastPaths(state.range(0) != 0);
    setCompositorAffineKernel(state.range(0) == 2);
    for (auto _ : state) {
        if (primitive.fill) {
            // The fill covers the same 256x256 area with the same options as a sprite, so the
            // figures can be compared.
            fillRect(*target, 256, 256, {20, 20, 20, 255}, options);
        } else {
            drawImage(*target, source, {0, 0, 256, 256}, options);
        }
        benchmark::DoNotOptimize(target->pixels());
    }
    // The switches outlive this function, so they are put back on for whatever draws next in the
    // process; runDab, for one, never sets them.
    setCompositorFastPaths(true);
    setCompositorAffineKernel(true);
}

// Must stay ahead of the constants built from it, because they are initialised in the order they
// are written.
const Affine AT = Affine::translation(100, 200);
// Offsets of 0.3 and 0.6 pixels keep the source pixels from lining up with those of the target.
const Affine AT_FRACTION = Affine::translation(100.3f, 200.6f);
// A scale of 1.5 makes the 256-pixel side 384 pixels long.
const Affine SCALED = AT * Affine::scaling(1.5f, 1.5f);
// 0.866 and 0.5 are the cosine and sine of 30 degrees, so this is a turn without a change of size.
const Affine TURNED = AT * Affine{0.866f, 0.5f, -0.5f, 0.866f, 0, 0};
const Affine TURNED_SCALED = AT * Affine{0.866f, 0.5f, -0.5f, 0.866f, 0, 0} * Affine::scaling(1.3f, 1.3f);

// Variadic because the preprocessor splits arguments at commas even inside braces; __VA_ARGS__
// puts a tint such as Color3B{127, 127, 127} back together. Fields left out keep their defaults.
#define SPARKLE_PRIMITIVE(name, ...)                                                                         \
    BENCHMARK_CAPTURE(runPrimitive, name, Primitive{__VA_ARGS__})                                            \
        ->Arg(2)                                                                                             \
        ->Arg(1)                                                                                             \
        ->Arg(0)                                                                                             \
        ->Unit(benchmark::kMicrosecond)

SPARKLE_PRIMITIVE(plain, AT);
SPARKLE_PRIMITIVE(fractional_position, AT_FRACTION);
// `opaqueSource` is the fifth field, so the defaults before it have to be spelt out.
SPARKLE_PRIMITIVE(opaque, AT, 255, Color3B::white(), BlendMode::Normal, true);
SPARKLE_PRIMITIVE(scaled, SCALED);
SPARKLE_PRIMITIVE(turned, TURNED);
// An opacity of 128 is 128 / 255, or about 0.502.
SPARKLE_PRIMITIVE(opacity, AT, 128);
SPARKLE_PRIMITIVE(tinted_dim, AT, 255, Color3B{127, 127, 127});
SPARKLE_PRIMITIVE(tinted_faded, AT, 128, Color3B{255, 100, 100});
SPARKLE_PRIMITIVE(turned_scaled, TURNED_SCALED);
SPARKLE_PRIMITIVE(turned_scaled_faded, TURNED_SCALED, 128);
SPARKLE_PRIMITIVE(tinted_turned, TURNED, 255, Color3B{127, 127, 127});
SPARKLE_PRIMITIVE(erase, AT, 255, Color3B::white(), BlendMode::Erase);
SPARKLE_PRIMITIVE(mask_by_destination, AT, 255, Color3B::white(), BlendMode::MaskByDestination);
SPARKLE_PRIMITIVE(additive, AT, 255, Color3B::white(), BlendMode::Additive);
// The last two values are `opaqueSource` and `fill`; with `fill` set no source picture is drawn.
SPARKLE_PRIMITIVE(fill_opaque, AT, 255, Color3B::white(), BlendMode::Normal, false, true);
SPARKLE_PRIMITIVE(fill_faded, AT, 128, Color3B::white(), BlendMode::Normal, false, true);

// A 64x64 brush dab into a canvas, the stroke primitives.
void runDab(benchmark::State& state, BlendMode blend) {
    static const auto dab = makeDisc(64, 64, 9);
    auto canvas = makeBackground(FRAME_WIDTH, FRAME_HEIGHT);
    DrawOptions options;
    options.blend = blend;
    options.transform = Affine::translation(300, 400);
    for (auto _ : state) {
        drawImage(*canvas, *dab, {0, 0, 64, 64}, options);
        benchmark::DoNotOptimize(canvas->pixels());
    }
}
BENCHMARK_CAPTURE(runDab, erase, BlendMode::Erase)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(runDab, mask_by_destination, BlendMode::MaskByDestination)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(runDab, normal, BlendMode::Normal)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace sparkle::bench

namespace sparkle::bench {
namespace {

// A picture stamped through a 64x64 dab in one pass.
void BM_DabStampedThroughMask(benchmark::State& state) {
    // The same dab and position as in runDab, so one masked pass can be read against its separate
    // steps.
    static const auto dab = makeDisc(64, 64, 9);
    static const auto picture = makeBackground(FRAME_WIDTH, FRAME_HEIGHT);
    auto canvas = Image::create(FRAME_WIDTH, FRAME_HEIGHT);
    const Affine at = Affine::translation(300, 400);
    for (auto _ : state) {
        // The source rectangle is the whole picture, although the dab has only 64 * 64 = 4096
        // pixels.
        drawImageMasked(*canvas, *picture, {0, 0, FRAME_WIDTH, FRAME_HEIGHT}, *dab, at, DrawOptions{});
        benchmark::DoNotOptimize(canvas->pixels());
    }
}
BENCHMARK(BM_DabStampedThroughMask)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace sparkle::bench
