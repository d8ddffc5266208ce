/*
 * Starts a drawing walk by flipping world points into target pixels, and turns the state that
 * reaches a node into whole-pixel clips and placements for the compositor.
 */
#include "engine/scene/Renderer.h"

#include "engine/render/Image.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace sparkle {

DrawState Renderer::rootState(const Image& target, Vec2 origin) {
    DrawState state;
    // With height 100 and origin (10, 20), world point (10, 20) maps to x 0 and y -20 + 120 = 100,
    // the bottom edge.
    state.transform = Affine{1, 0, 0, -1, -origin.x, static_cast<float>(target.height()) + origin.y};
    return state;
}

void Renderer::drawTree(Node& root, Image& target, Vec2 origin, std::optional<Rect> clip) {
    RenderContext context(target);
    DrawState state = rootState(target, origin);
    state.clip = clip;
    root.visit(context, state);
}

void Renderer::drawTree(Node& root, Image& target, Vec2 origin, const std::vector<IntRect>& region) {
    RenderContext context(target);
    DrawState state = rootState(target, origin);
    // The state keeps only the address, so the vector must outlive the walk.
    state.region = &region;
    root.visit(context, state);
}

std::optional<IntRect> Renderer::pixelClip(const DrawState& state) {
    if (!state.clip) {
        return std::nullopt;
    }
    const Rect& clip = *state.clip;
    // Edges are rounded rather than the width, so clips that share an edge still meet: 0.4 to 10.6
    // becomes 0 to 11.
    const int left = static_cast<int>(std::lround(clip.minX()));
    const int top = static_cast<int>(std::lround(clip.minY()));
    const int right = static_cast<int>(std::lround(clip.maxX()));
    const int bottom = static_cast<int>(std::lround(clip.maxY()));
    return IntRect{left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

Affine Renderer::snapped(Affine transform) {
    if (transform.isTranslationOnly()) {
        transform.tx = std::round(transform.tx);
        transform.ty = std::round(transform.ty);
    }
    return transform;
}

} // namespace sparkle
