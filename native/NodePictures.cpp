#include "native/NodePictures.h"

#include "engine/render/Image.h"
#include "engine/scene/Sprite.h"

#include <cmath>

namespace sparkle {

std::optional<uint8_t> spriteAlphaAt(const Sprite& sprite, Vec2 worldPoint) {
    if (!sprite.hasPicture()) {
        return std::nullopt;
    }
    const Image& image = *sprite.getTexture()->image;
    const std::shared_ptr<SpriteFrame> frame = sprite.getDisplayFrame();
    const long sourceX = std::lround(frame->rect.minX());
    const long sourceY = std::lround(frame->rect.minY());
    const long sourceWidth = std::lround(frame->rect.size.width);
    const long sourceHeight = std::lround(frame->rect.size.height);
    // The same placement the sprite draws with: the drawn rectangle centred on the content box
    // plus the frame's offset; a rotated frame is stored with its axes swapped.
    const float drawnWidth = static_cast<float>(frame->rotated ? sourceHeight : sourceWidth);
    const float drawnHeight = static_cast<float>(frame->rotated ? sourceWidth : sourceHeight);
    const Size content = sprite.getContentSize();
    Vec2 point = sprite.convertToNodeSpace(worldPoint);
    if (sprite.isFlipX()) {
        point.x = content.width - point.x;
    }
    if (sprite.isFlipY()) {
        point.y = content.height - point.y;
    }
    const Vec2 drawn = point - Vec2(content.width / 2 + frame->offset.x - drawnWidth / 2,
                                    content.height / 2 + frame->offset.y - drawnHeight / 2);
    if (drawn.x < 0 || drawn.y < 0 || drawn.x >= drawnWidth || drawn.y >= drawnHeight) {
        return std::nullopt;
    }
    const long column = frame->rotated ? static_cast<long>(drawn.y) : static_cast<long>(drawn.x);
    // Rows are stored top first: the row under y covers [y0, y0 + 1) counted from the bottom,
    // so a point on a pixel's lower edge belongs to that pixel, as the compositor draws it.
    const long row = frame->rotated ? static_cast<long>(drawn.x)
                                    : static_cast<long>(drawnHeight) - 1 - static_cast<long>(drawn.y);
    const long x = sourceX + std::min(column, sourceWidth - 1);
    const long y = sourceY + std::min(row, sourceHeight - 1);
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) {
        return std::nullopt;
    }
    return static_cast<uint8_t>(image.pixel(static_cast<int>(x), static_cast<int>(y)) >> 24);
}

namespace {

// Walks the subtree in the reverse of drawing order: children in front (z >= 0) from the last,
// then the node itself, then the children behind it.
bool showsPixelAt(const Node& node, Vec2 worldPoint) {
    if (!node.isVisible()) {
        return false;
    }
    const auto& children = node.getChildren();
    size_t front = 0;
    while (front < children.size() && children[front]->getZOrder() < 0) {
        ++front;
    }
    for (size_t i = children.size(); i > front; --i) {
        if (showsPixelAt(*children[i - 1], worldPoint)) {
            return true;
        }
    }
    if (const auto* sprite = dynamic_cast<const Sprite*>(&node);
        sprite != nullptr && sprite->getOpacity() > 0) {
        const std::optional<uint8_t> alpha = spriteAlphaAt(*sprite, worldPoint);
        if (alpha && *alpha > 0) {
            return true;
        }
    }
    for (size_t i = front; i > 0; --i) {
        if (showsPixelAt(*children[i - 1], worldPoint)) {
            return true;
        }
    }
    return false;
}

void collectSprites(const std::shared_ptr<Node>& node, std::vector<std::shared_ptr<Node>>& sprites) {
    if (std::dynamic_pointer_cast<Sprite>(node)) {
        sprites.push_back(node);
    }
    for (const auto& child : node->getChildren()) {
        collectSprites(child, sprites);
    }
}

uint8_t dimmed(uint8_t channel) {
    return static_cast<uint8_t>((channel * ColorDimmer::kDimLevel + 127) / 255);
}

} // namespace

bool isTransparentAt(const Node& node, Vec2 worldPoint) {
    return !showsPixelAt(node, worldPoint);
}

void ColorDimmer::setDim(const std::shared_ptr<Node>& root, bool on) {
    if (!root) {
        return;
    }
    const auto found = dimmed_.find(root);
    if (!on) {
        if (found == dimmed_.end()) {
            return;
        }
        for (const auto& [weak, color] : found->second) {
            if (const std::shared_ptr<Node> node = weak.lock()) {
                node->setColor(color);
            }
        }
        dimmed_.erase(found);
        return;
    }
    if (found != dimmed_.end()) {
        return; // already dim: dimming twice would darken twice and lose the colours
    }
    // Forget roots that are gone, so the table does not grow with every scene.
    for (auto it = dimmed_.begin(); it != dimmed_.end();) {
        it = it->first.expired() ? dimmed_.erase(it) : std::next(it);
    }
    std::vector<std::shared_ptr<Node>> sprites;
    collectSprites(root, sprites);
    Saved saved;
    for (const auto& sprite : sprites) {
        const Color3B color = sprite->getColor();
        saved.emplace_back(sprite, color);
        sprite->setColor({dimmed(color.r), dimmed(color.g), dimmed(color.b)});
    }
    dimmed_.emplace(root, std::move(saved));
}

bool ColorDimmer::isDimmed(const std::shared_ptr<Node>& root) const {
    return root && dimmed_.count(root) > 0;
}

} // namespace sparkle
