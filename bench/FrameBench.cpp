// One whole frame three ways: our compositor (with and without its fast paths), cairo drawing
// the same display list, and a memcpy of the frame, the bound nothing can beat.

#include "FrameScene.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstring>
#include <map>
#include <vector>

namespace sparkle::bench {
namespace {

void drawFrame(Image& target, const FrameScene& scene) {
    for (const auto& call : scene.calls) {
        drawImage(target, *call.image, {0, 0, call.image->width(), call.image->height()}, call.options);
    }
}

void BM_FrameMemcpy(benchmark::State& state) {
    const FrameScene& scene = frameScene();
    auto target = Image::create(FRAME_WIDTH, FRAME_HEIGHT);
    // Four bytes per pixel: 640 * 1136 * 4 = 2,908,160 bytes a frame.
    const size_t bytes = size_t(FRAME_WIDTH) * FRAME_HEIGHT * 4;
    for (auto _ : state) {
        std::memcpy(target->pixels(), scene.background->pixels(), bytes);
        benchmark::DoNotOptimize(target->pixels());
        // Makes the compiler assume the copied memory is read, so it cannot drop the memcpy.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(BM_FrameMemcpy);

// Argument: 1 with the fast paths, 0 with every sprite through pixman's general road.
void BM_FrameCompositor(benchmark::State& state) {
    const FrameScene& scene = frameScene();
    auto target = Image::create(FRAME_WIDTH, FRAME_HEIGHT);
    setCompositorFastPaths(state.range(0) != 0);
    for (auto _ : state) {
        drawFrame(*target, scene);
        benchmark::DoNotOptimize(target->pixels());
    }
    // The switch outlives this benchmark, so it is turned back on for those that run after it.
    setCompositorFastPaths(true);
    state.counters["calls"] = double(scene.calls.size());
}
BENCHMARK(BM_FrameCompositor)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Where the frame's time goes: one kind of call at a time, over the background.
enum Part { BACKGROUND, MOVED, SCALED, TURNED, LAYERS, PARTICLES };

// Sorts a call by its picture first and by its transform only after that, so a scaled layer still
// counts as a layer. Each call falls into exactly one part.
Part partOf(const DrawCall& call, const FrameScene& scene) {
    const Affine& t = call.options.transform;
    if (call.image == scene.background.get()) {
        return BACKGROUND;
    }
    if (call.image == scene.particle.get()) {
        return PARTICLES;
    }
    for (const auto& layer : scene.layers) {
        if (call.image == layer.get()) {
            return LAYERS;
        }
    }
    // A nonzero b or c means the axes are turned or skewed, whatever the scale.
    if (t.b != 0 || t.c != 0) {
        return TURNED;
    }
    // With b and c zero, a = 1.5 gives SCALED and a = d = 1 gives MOVED. A mirrored sprite with a
    // = -1 also counts as SCALED.
    return t.a != 1 || t.d != 1 ? SCALED : MOVED;
}

void BM_FramePart(benchmark::State& state) {
    const FrameScene& scene = frameScene();
    auto target = Image::create(FRAME_WIDTH, FRAME_HEIGHT);
    // The calls are picked out before the loop, so sorting them is not timed.
    std::vector<DrawCall> calls;
    for (const auto& call : scene.calls) {
        if (partOf(call, scene) == Part(state.range(0))) {
            calls.push_back(call);
        }
    }
    for (auto _ : state) {
        for (const auto& call : calls) {
            drawImage(*target, *call.image, {0, 0, call.image->width(), call.image->height()}, call.options);
        }
        benchmark::DoNotOptimize(target->pixels());
    }
    state.counters["calls"] = double(calls.size());
}
// The argument is the enumerator's value, 0 to 5. A part added after PARTICLES would need a new
// upper end here.
BENCHMARK(BM_FramePart)->DenseRange(BACKGROUND, PARTICLES)->Unit(benchmark::kMicrosecond);

// Wraps the image's pixels without copying them, so the image must outlive the surface. cairo asks
// for a writable pointer even for a source that is only read, hence the const_cast, and wants the
// stride in bytes.
cairo_surface_t* surfaceFor(const Image& image) {
    return cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(image.pixels())), CAIRO_FORMAT_ARGB32,
        image.width(), image.height(), image.stridePixels() * 4);
}

cairo_operator_t cairoOperator(BlendMode mode) {
    switch (mode) {
    case BlendMode::Normal:
        return CAIRO_OPERATOR_OVER;
    case BlendMode::Erase:
        // DEST_OUT scales what is there by one minus the source's alpha, so an opaque source pixel
        // erases completely.
        return CAIRO_OPERATOR_DEST_OUT;
    case BlendMode::MaskByDestination:
        // IN keeps the source in proportion to the alpha already in the target.
        return CAIRO_OPERATOR_IN;
    case BlendMode::Additive:
        return CAIRO_OPERATOR_ADD;
    }
    // Reached only by a value outside the enumeration. With no default label above, compilers can
    // warn when a new mode is not handled.
    return CAIRO_OPERATOR_OVER;
}

// The peer: the same calls through cairo, one paint per sprite. cairo has no tint, so tinted
// sprites are drawn untinted; that only flatters cairo.
void BM_FrameCairo(benchmark::State& state) {
    const FrameScene& scene = frameScene();
    auto target = Image::create(FRAME_WIDTH, FRAME_HEIGHT);
    cairo_surface_t* surface = surfaceFor(*target);
    cairo_t* cr = cairo_create(surface);
    std::map<const Image*, cairo_surface_t*> sources;
    for (const auto& call : scene.calls) {
        // One surface per picture, however many calls share it, all made before the timing starts.
        if (!sources.count(call.image)) {
            sources[call.image] = surfaceFor(*call.image);
        }
    }
    for (auto _ : state) {
        for (const auto& call : scene.calls) {
            const Affine& t = call.options.transform;
            // Saving and restoring keeps the matrix, operator and source of one sprite from
            // reaching the next.
            cairo_save(cr);
            cairo_matrix_t matrix;
            cairo_matrix_init(&matrix, t.a, t.b, t.c, t.d, t.tx, t.ty);
            // Must come before the source is set: cairo fixes a source to the matrix in force at
            // that moment, which places the sprite's corner at (tx, ty).
            cairo_set_matrix(cr, &matrix);
            cairo_set_operator(cr, cairoOperator(call.options.blend));
            cairo_set_source_surface(cr, sources[call.image], 0, 0);
            // The filter belongs to the pattern just made, so it has to be set anew after each
            // change of source.
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
            if (call.options.opacity == 255) {
                cairo_paint(cr);
            } else {
                cairo_paint_with_alpha(cr, call.options.opacity / 255.0);
            }
            cairo_restore(cr);
        }
        // Finishes any pending drawing before the pixels are looked at directly.
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(target->pixels());
    }
    // The surfaces only borrowed their pixels, so destroying them leaves the scene's pictures
    // intact for later benchmarks.
    for (auto& [image, source] : sources) {
        cairo_surface_destroy(source);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_FrameCairo)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace sparkle::bench
