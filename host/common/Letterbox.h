#pragma once
// Where the frame sits in a window of another shape: scaled to fit, centred, the rest black.
// Window points map back to world points through the same rectangle.

#include "engine/math/Vec2.h"

#include <optional>

namespace sparkle {

struct Letterbox {
    // The frame's rectangle in window coordinates (origin top-left, y down).
    float x = 0, y = 0, width = 0, height = 0;

    static Letterbox fit(Size frame, Size window);
    // The world point under a window point, or nothing on the black bars. The visible area is
    // `visibleSize` points from `visibleOrigin` (world, y up).
    std::optional<Vec2> toWorld(Vec2 windowPoint, Size visibleSize, Vec2 visibleOrigin) const;
    // The same, held to the frame's edge: a finger that slides onto the bars stays on the frame.
    Vec2 toWorldClamped(Vec2 windowPoint, Size visibleSize, Vec2 visibleOrigin) const;
};

} // namespace sparkle
