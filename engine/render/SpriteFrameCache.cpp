/*
 * Builds sprite frames and keeps them in one process-wide map by name. Frames and textures are
 * held through shared pointers, so removing a name ends only the cache's hold, and a frame still
 * in use elsewhere lives on.
 */
#include "engine/render/SpriteFrameCache.h"

#include <utility>

namespace sparkle {

std::shared_ptr<SpriteFrame> SpriteFrame::create(std::shared_ptr<Texture> texture) {
    // The size is read before the texture is moved away; a null texture gives an empty frame.
    const Size size = texture ? texture->size() : Size{};
    return create(std::move(texture), Rect({0, 0}, size), false, {}, size);
}

// A rotated frame stored 30 wide and 50 high, with no original size given, gets the size 50 by 30.
std::shared_ptr<SpriteFrame> SpriteFrame::create(std::shared_ptr<Texture> texture, Rect rect, bool rotated,
                                                 Vec2 offset, Size originalSize) {
    auto frame = std::make_shared<SpriteFrame>();
    frame->texture = std::move(texture);
    frame->rect = rect;
    frame->rotated = rotated;
    frame->offset = offset;
    // Untrimmed frames are as large as their rectangle (turned back when stored turned).
    frame->originalSize = originalSize == Size{}
                              ? (rotated ? Size{rect.size.height, rect.size.width} : rect.size)
                              : originalSize;
    return frame;
}

SpriteFrameCache& SpriteFrameCache::getInstance() {
    static SpriteFrameCache instance;
    return instance;
}

void SpriteFrameCache::addSpriteFrame(std::shared_ptr<SpriteFrame> frame, const std::string& name) {
    // A null frame is ignored, leaving an earlier one under the name in place.
    if (frame) {
        frames_[name] = std::move(frame);
    }
}

std::shared_ptr<SpriteFrame> SpriteFrameCache::spriteFrameByName(const std::string& name) const {
    const auto found = frames_.find(name);
    return found == frames_.end() ? nullptr : found->second;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    frames_.erase(name);
}

void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
}

// A cached frame holds its texture, so call this before TextureCache::removeUnusedTextures, or the
// textures of unused frames stay.
void SpriteFrameCache::removeUnusedSpriteFrames() {
    for (auto it = frames_.begin(); it != frames_.end();) {
        // One reference from this cache: no sprite shows the frame.
        if (it->second.use_count() == 1) {
            it = frames_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace sparkle
