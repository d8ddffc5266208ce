#pragma once
// What a node is drawn with, passed by value down the tree: the transform from the node's own
// space (points, y up) to target pixels (y down), the opacity and colour inherited so far, and
// the clipping rectangle in target pixels.

#include "engine/math/Vec2.h"
#include "engine/render/Image.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace sparkle {

struct DrawState {
    Affine transform;
    uint8_t opacity = 255;
    Color3B color = Color3B::white();
    // Whole pixels of the target; nothing outside it is touched.
    std::optional<Rect> clip;
    // Redrawing a frame's changed parts: the target pixels to draw, several rectangles that do
    // not overlap, within the clip. Owned by whoever started the drawing.
    const std::vector<IntRect>* region = nullptr;
};

} // namespace sparkle
