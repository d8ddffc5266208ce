/*
 * Keeps track of which part of a texture a node shows and turns it into one image draw. The
 * setters keep rectangle, rotation, offset and content size in step, and the factories go through
 * them. Drawing reads that state, places the source rectangle inside the content box, applies the
 * flips and hands the result to drawImage.
 */
#include "engine/scene/Sprite.h"

#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/scene/NodeFacts.h"
#include "engine/scene/Renderer.h"

#include <algorithm>
#include <cmath>

namespace sparkle {

std::shared_ptr<Sprite> Sprite::create() {
    return std::make_shared<Sprite>();
}

std::shared_ptr<Sprite> Sprite::create(const std::string& filename) {
    auto sprite = create();
    sprite->setTexture(TextureCache::getInstance().addImage(filename));
    return sprite;
}

std::shared_ptr<Sprite> Sprite::createWithTexture(std::shared_ptr<Texture> texture) {
    auto sprite = create();
    sprite->setTexture(std::move(texture));
    return sprite;
}

std::shared_ptr<Sprite> Sprite::createWithTexture(std::shared_ptr<Texture> texture, Rect rect) {
    auto sprite = create();
    sprite->setTexture(std::move(texture));
    // Has to follow setTexture, which resets the rectangle to the whole texture.
    sprite->setTextureRect(rect);
    return sprite;
}

std::shared_ptr<Sprite> Sprite::createWithSpriteFrame(std::shared_ptr<SpriteFrame> frame) {
    auto sprite = create();
    sprite->setSpriteFrame(std::move(frame));
    return sprite;
}

std::shared_ptr<Sprite> Sprite::createWithSpriteFrameName(const std::string& name) {
    auto frame = SpriteFrameCache::getInstance().spriteFrameByName(name);
    if (!frame) {
        log("Sprite: no sprite frame named \"%s\"", name.c_str());
    }
    // A null frame is passed on too: setSpriteFrame ignores it, so the new sprite stays empty.
    return createWithSpriteFrame(std::move(frame));
}

Sprite::Sprite() {
    setAnchorPoint({0.5f, 0.5f});
}

void Sprite::setTexture(std::shared_ptr<Texture> texture) {
    texture_ = std::move(texture);
    frame_.reset();
    rotated_ = false;
    offset_ = {};
    // Reads the member because the argument has been moved from; a null texture gives an empty
    // rectangle.
    rect_ = Rect({0, 0}, texture_ ? texture_->size() : Size{});
    setContentSize(rect_.size);
}

void Sprite::setTextureRect(Rect rect) {
    frame_.reset();
    rotated_ = false;
    offset_ = {};
    rect_ = rect;
    setContentSize(rect.size);
}

void Sprite::setSpriteFrame(std::shared_ptr<SpriteFrame> frame) {
    // Null leaves the current picture and size as they were, so it does not clear the sprite.
    if (!frame) {
        return;
    }
    texture_ = frame->texture;
    rect_ = frame->rect;
    rotated_ = frame->rotated;
    offset_ = frame->offset;
    setContentSize(frame->originalSize);
    // Moved last, since the lines above still read through the pointer.
    frame_ = std::move(frame);
}

std::shared_ptr<SpriteFrame> Sprite::getDisplayFrame() const {
    if (frame_) {
        return frame_;
    }
    // Built on request and not kept in frame_, so isFrameDisplayed answers false for it.
    return SpriteFrame::create(texture_, rect_, rotated_, offset_, getContentSize());
}

void Sprite::describe(NodeFacts& facts) const {
    Node::describe(facts);
    if (texture_ && !texture_->name.empty()) {
        facts.picture = texture_->name;
    }
}

void Sprite::draw(RenderContext& context, const DrawState& state) {
    const BlendMode mode = blendModeFor(blendFunc_);
    if (!hasPicture() || Renderer::leavesTargetUnchanged(state, mode)) {
        return;
    }
    const Image& image = *texture_->image;
    IntRect source{static_cast<int>(std::lround(rect_.minX())), static_cast<int>(std::lround(rect_.minY())),
                   static_cast<int>(std::lround(rect_.size.width)),
                   static_cast<int>(std::lround(rect_.size.height))};
    // The drawn rectangle, in points, y up; a rotated frame is stored a quarter turn clockwise.
    const float drawnWidth = static_cast<float>(rotated_ ? source.height : source.width);
    const float drawnHeight = static_cast<float>(rotated_ ? source.width : source.height);
    // Swaps the axes to undo the quarter turn: a stored column becomes a height above the lower
    // edge. A 30 x 50 source is drawn 50 wide and 30 high.
    Affine sourceToDrawn{0, 1, 1, 0, 0, 0};
    if (!rotated_) {
        // A rectangle reaching past the picture shows only the part inside it, in its place.
        const int left = std::max(0, source.x);
        const int top = std::max(0, source.y);
        const int right = std::min(image.width(), source.x + source.width);
        const int bottom = std::min(image.height(), source.y + source.height);
        if (right <= left || bottom <= top) {
            return;
        }
        // The -1 turns rows counted downwards into heights counted upwards. With x = -2 and width
        // 10, columns 0 to 7 remain and shift right by 2, while drawnWidth stays 10.
        sourceToDrawn = Affine{1,
                               0,
                               0,
                               -1,
                               static_cast<float>(left - source.x),
                               drawnHeight - static_cast<float>(top - source.y)};
        source = {left, top, right - left, bottom - top};
    }
    const Size content = getContentSize();
    // Content width 100, offset 5 and drawn width 40 give 50 + 5 - 20 = 35.
    const Vec2 lowerLeft{content.width / 2 + offset_.x - drawnWidth / 2,
                         content.height / 2 + offset_.y - drawnHeight / 2};
    Affine placement = Affine::translation(lowerLeft.x, lowerLeft.y) * sourceToDrawn;
    // Multiplying on the left mirrors after placement, about the content box, so a frame's offset
    // is mirrored too: a span of 35 to 75 in a width of 100 becomes 25 to 65.
    if (flipX_) {
        placement = Affine{-1, 0, 0, 1, content.width, 0} * placement;
    }
    if (flipY_) {
        placement = Affine{1, 0, 0, -1, 0, content.height} * placement;
    }

    DrawOptions options;
    options.transform = Renderer::snapped(state.transform * placement);
    options.opacity = state.opacity;
    options.tint = state.color;
    options.blend = mode;
    options.clip = Renderer::pixelClip(state);
    options.region = state.region;
    drawImage(context.target(), image, source, options);
}

} // namespace sparkle
