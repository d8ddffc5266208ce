#pragma once
// The frame scaled into a window's own pixels, for a window drawn without a GPU: only the parts
// of the window a frame's changes reach are worked out again. Each window pixel depends on the
// frame alone, never on which part is being drawn, so drawing a part gives exactly what drawing
// the whole would give there.

#include "engine/render/Image.h"

#include <cstdint>
#include <vector>

namespace sparkle {

// Where the frame goes, in whole pixels, in an output of this size: letterboxed and centred, as
// the renderer draws it.
IntRect frameRectangle(int frameWidth, int frameHeight, int outputWidth, int outputHeight);

// The output pixels that a changed area of the frame can reach once scaled into `box`.
IntRect reachOf(const IntRect& area, const IntRect& box, int frameWidth, int frameHeight);

// Whether paintScaled() can write pixels of this SDL pixel format.
bool canPaintScaled(uint32_t sdlFormat);

// Draws `rects` (output pixels, inside `box`) of the frame scaled into `box` of an output of
// `width` x `height` pixels, `pitch` bytes a row, smoothly (bilinear, as the renderer's linear
// filter does).
void paintScaled(const Image& frame, const IntRect& box, const std::vector<IntRect>& rects,
                 uint32_t sdlFormat, void* pixels, int width, int height, int pitch);

} // namespace sparkle
