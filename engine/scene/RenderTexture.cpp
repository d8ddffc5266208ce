/*
 * Keeps one image that drawing writes into and that a child sprite shows through a shared texture.
 * begin and end set a flag on the object and add it to or erase it from one stack shared by all
 * render textures, whose last entry is the current one. drawNode needs that flag, while clearing
 * and saving work on the pixels at any time.
 */
#include "engine/scene/RenderTexture.h"

#include "engine/base/Log.h"
#include "engine/render/Codec.h"
#include "engine/render/Compositor.h"
#include "engine/render/Image.h"
#include "engine/scene/Renderer.h"

#include <algorithm>
#include <vector>

namespace sparkle {

namespace {
// Render textures between begin and end, innermost last.
std::vector<RenderTexture*>& drawingStack() {
    static std::vector<RenderTexture*> stack;
    return stack;
}
} // namespace

std::shared_ptr<RenderTexture> RenderTexture::create(int width, int height) {
    return std::make_shared<RenderTexture>(width, height);
}

RenderTexture::RenderTexture(int width, int height)
    : image_(Image::create(width, height)), texture_(std::make_shared<Texture>()) {
    texture_->image = image_;
    texture_->key = "render texture";
    sprite_ = Sprite::createWithTexture(texture_);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize({static_cast<float>(image_->width()), static_cast<float>(image_->height())});
    sprite_->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    addChild(sprite_);
}

RenderTexture::~RenderTexture() {
    // The stack holds plain pointers, so an object destroyed between begin and end must leave it,
    // or current() would return a dangling one.
    std::erase(drawingStack(), this);
}

RenderTexture* RenderTexture::current() {
    return drawingStack().empty() ? nullptr : drawingStack().back();
}

void RenderTexture::begin() {
    // A repeated begin is ignored, which keeps the object on the stack at most once.
    if (drawing_) {
        return;
    }
    drawing_ = true;
    drawingStack().push_back(this);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    clear(r, g, b, a);
    begin();
}

void RenderTexture::end() {
    drawing_ = false;
    // Erased by value rather than popped, so ends may come in any order: after A and B begin,
    // ending A leaves B current.
    std::erase(drawingStack(), this);
}

void RenderTexture::clear(float r, float g, float b, float a) {
    sparkle::clear(*image_, Color4F{r, g, b, a}.toColor4B());
}

void RenderTexture::drawNode(Node& node) {
    if (!drawing_) {
        log("RenderTexture::drawNode: not between begin and end");
        return;
    }
    if (&node == this) {
        log("RenderTexture::drawNode: a render texture cannot draw itself");
        return;
    }
    Renderer::drawTree(node, *image_);
}

Status RenderTexture::saveToFile(const std::string& path, ImageFormat format, int quality) const {
    Status status = format == ImageFormat::Jpeg ? saveJpeg(*image_, path, quality) : savePng(*image_, path);
    if (!status.ok()) {
        log("RenderTexture::saveToFile: %s", status.error().c_str());
    }
    return status;
}

} // namespace sparkle
