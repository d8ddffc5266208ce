#pragma once
// A picture in the scene: a texture, or a rectangle or sheet frame of one, placed by its centre,
// drawn with the node's opacity and colour (a tint multiplies the picture), flipped on request,
// with a blend function.

#include "engine/render/Compositor.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Node.h"

#include <memory>
#include <string>

namespace sparkle {

class Sprite : public Node {
public:
    // An empty sprite: no picture, size zero; it draws nothing.
    static std::shared_ptr<Sprite> create();
    // From a picture file found through the search paths. A file that does not load gives an
    // empty sprite (the texture cache logs the path), so a missing picture never stops a scene.
    static std::shared_ptr<Sprite> create(const std::string& filename);
    static std::shared_ptr<Sprite> createWithTexture(std::shared_ptr<Texture> texture);
    static std::shared_ptr<Sprite> createWithTexture(std::shared_ptr<Texture> texture, Rect rect);
    static std::shared_ptr<Sprite> createWithSpriteFrame(std::shared_ptr<SpriteFrame> frame);
    // A frame of the frame cache; an unknown name is logged and gives an empty sprite.
    static std::shared_ptr<Sprite> createWithSpriteFrameName(const std::string& name);

    Sprite();

    // Shows the whole texture; the content size becomes its size.
    void setTexture(std::shared_ptr<Texture> texture);
    const std::shared_ptr<Texture>& getTexture() const { return texture_; }
    // Shows a rectangle of the texture (pixels, origin at its top-left); the content size becomes
    // the rectangle's size.
    void setTextureRect(Rect rect);
    Rect getTextureRect() const { return rect_; }
    // Shows a frame; the content size becomes the frame's untrimmed size.
    void setSpriteFrame(std::shared_ptr<SpriteFrame> frame);
    void setDisplayFrame(std::shared_ptr<SpriteFrame> frame) { setSpriteFrame(std::move(frame)); }
    // The frame now shown (made from the texture and rectangle when none was set).
    std::shared_ptr<SpriteFrame> getDisplayFrame() const;
    bool isFrameDisplayed(const std::shared_ptr<SpriteFrame>& frame) const {
        return frame && frame == frame_;
    }
    bool hasPicture() const { return texture_ && texture_->image; }

    void setFlipX(bool flip) { flipX_ = flip; }
    void setFlipY(bool flip) { flipY_ = flip; }
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }

    // Pictures are premultiplied: the default is (one, one-minus-source-alpha).
    void setBlendFunc(BlendFunc func) { blendFunc_ = func; }
    BlendFunc getBlendFunc() const { return blendFunc_; }

    void draw(RenderContext& context, const DrawState& state) override;
    void describe(NodeFacts& facts) const override;

private:
    std::shared_ptr<Texture> texture_;
    std::shared_ptr<SpriteFrame> frame_;
    Rect rect_;
    bool rotated_ = false;
    // From the centre of the content box to the centre of the drawn rectangle, y up.
    Vec2 offset_;
    bool flipX_ = false;
    bool flipY_ = false;
    BlendFunc blendFunc_;
};

} // namespace sparkle
