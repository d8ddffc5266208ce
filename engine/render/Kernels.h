#pragma once
// The compositor's own pixel loops, for what pixman does slowly: turned pictures and counting
// alpha. One source serves every vector width (SSE4, AVX2, NEON); the widest the processor has
// is picked at run time.

#include "engine/render/Compositor.h"

#include <cstddef>
#include <cstdint>

namespace sparkle::kernels {

enum class AffineBlend { Over, Add, OutReverse };

struct AffineDraw {
    const uint32_t* source = nullptr; // premultiplied 0xAARRGGBB, rows top first
    int sourceStride = 0;             // pixels
    int sourceWidth = 0;
    int sourceHeight = 0;
    // Target pixels to source pixels; sampled at pixel centres, bilinear, clear outside.
    Affine inverse;
    // Opacity and tint per channel (x * f / 255), memory order b, g, r, a. All 255 is none.
    uint8_t factors[4] = {255, 255, 255, 255};
    AffineBlend blend = AffineBlend::Over;
    // Neighbours outside the picture take the nearest edge pixel instead of being clear, so every
    // pixel of `changed` is drawn: a scaled picture's edge as solid as its inside.
    bool padded = false;
};

// One row's run of target pixels whose samples may not be clear: the first pixel's sample point
// in 16.16 source pixels.
struct AffineRun {
    uint32_t* pixels = nullptr;
    int count = 0;
    int32_t x = 0, y = 0;
};

// Draws into the target's pixels inside `changed`, which must lie inside the target. It gives
// pixman's bilinear pixels for the same inverse: the same 16.16 sample points, 7-bit weights and
// truncation, an opacity applied to the sample as pixman's solid mask does, a tint to each source
// pixel as the compositor's tinted copy does. Unpadded, only the pixels whose sample is not clear
// are visited. Returns false, drawing nothing, for a placement the fixed-point arithmetic cannot hold
// (a near-flat transform, a picture or target over 16384 pixels).
bool drawAffineBilinear(uint32_t* target, int targetStride, const IntRect& changed, const AffineDraw& draw);

// Straight-alpha pixels of p[0, count) premultiplied in place, each channel rounded to nearest
// (as premultiply); true when every one is opaque.
bool premultiplyPixels(uint32_t* p, size_t count);

// Pixels of p[0, count) whose alpha is below threshold.
size_t countAlphaBelow(const uint32_t* p, size_t count, uint8_t threshold);

} // namespace sparkle::kernels
