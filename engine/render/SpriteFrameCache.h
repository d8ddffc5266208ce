#pragma once
// Named parts of pictures. A sprite frame is a rectangle of a texture, possibly stored turned a
// quarter turn and trimmed of its transparent border; the frame cache finds frames by name.
// Frames of a sheet (a picture with a property list naming its parts) are added by the sheet
// loader through addSpriteFrame, under the names the list gives.

#include "engine/math/Vec2.h"
#include "engine/render/TextureCache.h"

#include <map>
#include <memory>
#include <string>

namespace sparkle {

struct SpriteFrame {
    std::shared_ptr<Texture> texture;
    // The frame's pixels in the texture's image: origin at the image's top-left corner, whole
    // pixels. When rotated, the pixels are stored turned a quarter turn clockwise, so the stored
    // rectangle is the frame's height wide and its width high.
    Rect rect;
    bool rotated = false;
    // From the centre of the untrimmed picture to the centre of the trimmed one, in points, y up.
    Vec2 offset;
    // The untrimmed picture's size; the frame's content size.
    Size originalSize;

    // A frame showing the whole texture.
    static std::shared_ptr<SpriteFrame> create(std::shared_ptr<Texture> texture);
    static std::shared_ptr<SpriteFrame> create(std::shared_ptr<Texture> texture, Rect rect,
                                               bool rotated = false, Vec2 offset = {},
                                               Size originalSize = {});
};

class SpriteFrameCache {
public:
    static SpriteFrameCache& getInstance();

    // A later frame under the same name replaces the earlier one.
    void addSpriteFrame(std::shared_ptr<SpriteFrame> frame, const std::string& name);
    // Null when no frame has that name.
    std::shared_ptr<SpriteFrame> spriteFrameByName(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();
    // Drops the frames nothing but this cache holds.
    void removeUnusedSpriteFrames();

    size_t frameCount() const { return frames_.size(); }

private:
    std::map<std::string, std::shared_ptr<SpriteFrame>> frames_;
};

} // namespace sparkle
