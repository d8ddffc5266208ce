#pragma once
// The drawing traversal's entry: draws a tree into an image, mapping points (y up) onto pixels
// (y down), one pixel per point. Nodes reach the target and the compositor through the context.

#include "engine/math/Vec2.h"
#include "engine/render/Compositor.h"
#include "engine/scene/DrawState.h"

#include <optional>
#include <vector>

namespace sparkle {

class Image;
class Node;

class RenderContext {
public:
    explicit RenderContext(Image& target) : target_(target) {}
    Image& target() const { return target_; }

private:
    Image& target_;
};

class Renderer {
public:
    // The state of a tree's root: world point `origin` lands on the target's lower-left corner.
    static DrawState rootState(const Image& target, Vec2 origin = {});
    // Draws the node and its subtree; the node's own place counts, its ancestors' do not.
    // With a clip (target pixels) nothing outside it changes, and what is inside comes out as
    // it would without.
    static void drawTree(Node& root, Image& target, Vec2 origin = {}, std::optional<Rect> clip = {});
    // The same through several clips at once (target pixels, not overlapping), in one walk of the
    // tree: what lies under them comes out as a whole drawing would give it.
    static void drawTree(Node& root, Image& target, Vec2 origin, const std::vector<IntRect>& region);
    // What nodes hand the compositor: the clip in whole pixels, and an untransformed placement
    // snapped to whole pixels (a fractional one costs several times as much and looks no better).
    static std::optional<IntRect> pixelClip(const DrawState& state);
    static Affine snapped(Affine transform);
    // A fully transparent draw changes nothing, except a mask, which clears what it covers.
    static bool leavesTargetUnchanged(const DrawState& state, BlendMode mode) {
        return state.opacity == 0 && mode != BlendMode::MaskByDestination;
    }
};

} // namespace sparkle
