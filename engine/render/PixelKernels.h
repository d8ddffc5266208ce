#pragma once
// The compositor's own pixel loops, for what pixman does slowly or wrongly: tinted blending and
// bilinear resampling under any affine transform, fused with the blend in one pass.
// Internal to the compositor.

#include "engine/math/Geometry.h"

#include <cstdint>

namespace sparkle::kernels {

enum class Operation { Copy, Over, OutReverse, Add };

struct Surface {
    uint32_t* pixels = nullptr;
    int stridePixels = 0;
};

struct Source {
    const uint32_t* pixels = nullptr; // top-left pixel of the source rectangle
    int stridePixels = 0;
    int width = 0;
    int height = 0;
};

// Per-channel factors applied to every source pixel (tint times opacity, and opacity for alpha).
struct Modulation {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    bool identity() const { return r == 255 && g == 255 && b == 255 && a == 255; }
};

struct Span {
    int x = 0, y = 0, width = 0, height = 0; // target pixels to visit
};

// Source pixel (x - offsetX, y - offsetY) onto target pixel (x, y) for every pixel of the span.
void blendTranslated(Surface target, const Span& span, const Source& source, int offsetX, int offsetY,
                     Modulation modulation, Operation operation);

// Each target pixel centre mapped through targetToSource, sampled bilinearly. Outside the source
// either the edge pixel repeats (clampEdges, for pictures that fill their rectangle) or it is clear.
void blendResampled(Surface target, const Span& span, const Source& source, const Affine& targetToSource,
                    bool clampEdges, Modulation modulation, Operation operation);

} // namespace sparkle::kernels
