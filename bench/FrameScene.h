#pragma once
// The pictures and display list of a typical busy 640x1136 frame, shared by the benchmarks:
// an opaque background, about 40 sprites of 50-400 px (some scaled, turned, faded or dimmed),
// 6 canvas-sized mostly clear layers, and 2 groups of 200 small additive particles.

#include "engine/render/Compositor.h"
#include "engine/render/Image.h"

#include <memory>
#include <vector>

namespace sparkle::bench {

constexpr int FRAME_WIDTH = 640;
constexpr int FRAME_HEIGHT = 1136;

struct DrawCall {
    const Image* image = nullptr;
    DrawOptions options;
};

struct FrameScene {
    std::shared_ptr<Image> background;
    std::vector<std::shared_ptr<Image>> sprites;
    std::vector<std::shared_ptr<Image>> layers;
    std::shared_ptr<Image> particle;
    std::vector<DrawCall> calls;
};

// A soft-edged disc with a coloured gradient, premultiplied.
std::shared_ptr<Image> makeDisc(int width, int height, uint32_t seed);
// An opaque vertical gradient.
std::shared_ptr<Image> makeBackground(int width, int height);
// A canvas-sized layer, clear except for a few painted strokes.
std::shared_ptr<Image> makeLayer(int width, int height, uint32_t seed);

// The same frame on every call: everything comes from a fixed seed.
const FrameScene& frameScene();

} // namespace sparkle::bench
