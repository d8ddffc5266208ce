#pragma once
// An image of its own that nodes are drawn into, shown in the scene by a sprite child. Drawing
// happens between begin (or beginWithClear) and end:
//     texture->beginWithClear(0, 0, 0, 0);
//     texture->drawNode(*picture);   // the node at its own position in the texture's pixels
//     texture->end();
// Between begin and end, picture->visit() does the same as drawNode.

#include "engine/base/Result.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

#include <memory>
#include <string>

namespace sparkle {

class Image;

enum class ImageFormat { Png, Jpeg };

class RenderTexture : public Node {
public:
    // width x height pixels, transparent. Placed by its centre, like the sprite that shows it.
    static std::shared_ptr<RenderTexture> create(int width, int height);
    RenderTexture(int width, int height);
    ~RenderTexture() override;

    void begin();
    // Clears to a straight colour, components 0 to 1, then begins.
    void beginWithClear(float r, float g, float b, float a);
    void end();
    bool isDrawing() const { return drawing_; }
    // The innermost render texture between begin and end, or null.
    static RenderTexture* current();
    // At any time; the pixels only, without begin.
    void clear(float r, float g, float b, float a);
    // Draws the node and its subtree as its parent would, with the texture's lower-left corner as
    // the parent's origin; its ancestors do not count. Drawing outside begin/end is logged and
    // skipped.
    void drawNode(Node& node);

    // The pixels (premultiplied, rows top first); they change as nodes are drawn.
    const std::shared_ptr<Image>& image() const { return image_; }
    const std::shared_ptr<Texture>& getTexture() const { return texture_; }
    const std::shared_ptr<Sprite>& getSprite() const { return sprite_; }

    // Writes the pixels as PNG or JPEG (quality 1 to 100) to the path as given.
    Status saveToFile(const std::string& path, ImageFormat format, int quality = 90) const;

private:
    std::shared_ptr<Image> image_;
    std::shared_ptr<Texture> texture_;
    std::shared_ptr<Sprite> sprite_;
    bool drawing_ = false;
};

} // namespace sparkle
