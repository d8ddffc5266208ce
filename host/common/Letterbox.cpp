/*
 * Fits by the tighter axis, then maps points back as fractions of the resulting rectangle. An
 * empty size gives an empty box, which no point hits.
 */
#include "host/common/Letterbox.h"

#include <algorithm>

namespace sparkle {

Letterbox Letterbox::fit(Size frame, Size window) {
    if (frame.width <= 0 || frame.height <= 0 || window.width <= 0 || window.height <= 0) {
        return {};
    }
    // A 640x1136 frame in a 1280x1136 window: min(2, 1) = 1, leaving bars 320 wide.
    const float scale = std::min(window.width / frame.width, window.height / frame.height);
    Letterbox box;
    box.width = frame.width * scale;
    box.height = frame.height * scale;
    box.x = (window.width - box.width) / 2;
    box.y = (window.height - box.height) / 2;
    return box;
}

std::optional<Vec2> Letterbox::toWorld(Vec2 windowPoint, Size visibleSize, Vec2 visibleOrigin) const {
    if (width <= 0 || height <= 0) {
        return std::nullopt;
    }
    const float u = (windowPoint.x - x) / width;
    const float v = (windowPoint.y - y) / height;
    if (u < 0 || u > 1 || v < 0 || v > 1) {
        return std::nullopt;
    }
    // Flips y: the window's top edge, v = 0, is the highest world y.
    return Vec2(visibleOrigin.x + u * visibleSize.width, visibleOrigin.y + (1 - v) * visibleSize.height);
}

Vec2 Letterbox::toWorldClamped(Vec2 windowPoint, Size visibleSize, Vec2 visibleOrigin) const {
    const Vec2 inside{std::clamp(windowPoint.x, x, x + width), std::clamp(windowPoint.y, y, y + height)};
    // The fallback serves an empty box, where even a clamped point maps to nothing.
    return toWorld(inside, visibleSize, visibleOrigin).value_or(visibleOrigin);
}

} // namespace sparkle
