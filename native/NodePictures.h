#pragma once
// Questions and changes about the pictures a node holds: whether its rendered picture is
// transparent at a world point (sampled from the sprites of its subtree, not rendered), and
// dimming the pictures darker and back.

#include "engine/math/Vec2.h"
#include "engine/scene/Node.h"

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace sparkle {

class Sprite;

// The alpha (0-255) of the pixel a sprite shows at a world point; none where the sprite's
// picture does not reach.
std::optional<uint8_t> spriteAlphaAt(const Sprite& sprite, Vec2 worldPoint);

// True unless a visible picture of the subtree shows a pixel with some alpha at the point. The
// sprites are asked topmost first, in the order opposite to drawing.
bool isTransparentAt(const Node& node, Vec2 worldPoint);

// Darkens the sprites of subtrees and puts their own colours back.
class ColorDimmer {
public:
    // The share of each colour channel a dimmed picture keeps, out of 255.
    static constexpr uint8_t kDimLevel = 128;

    void setDim(const std::shared_ptr<Node>& root, bool on);
    bool isDimmed(const std::shared_ptr<Node>& root) const;

private:
    using Saved = std::vector<std::pair<std::weak_ptr<Node>, Color3B>>;
    std::map<std::weak_ptr<Node>, Saved, std::owner_less<std::weak_ptr<Node>>> dimmed_;
};

} // namespace sparkle
