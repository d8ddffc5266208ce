#include "native/Scribble.h"

#include "engine/render/Image.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>

namespace sparkle {

namespace {

IntRect pixelRect(const Rect& rect) {
    return {static_cast<int>(std::lround(rect.minX())), static_cast<int>(std::lround(rect.minY())),
            static_cast<int>(std::lround(rect.size.width)), static_cast<int>(std::lround(rect.size.height))};
}

IntRect intersect(const IntRect& a, const IntRect& b) {
    const int left = std::max(a.x, b.x);
    const int top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.width, b.x + b.width);
    const int bottom = std::min(a.y + a.height, b.y + b.height);
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

} // namespace

std::unique_ptr<Scribble> Scribble::create(std::shared_ptr<Sprite> brush) {
    return std::make_unique<Scribble>(std::move(brush));
}

Scribble::Scribble(std::shared_ptr<Sprite> brush) : brush_(std::move(brush)) {}

void Scribble::setBrushType(ScribbleBrushType type, bool blending) {
    type_ = type;
}

void Scribble::paint(const Sprite& picture, RenderTexture& canvas, Vec2 worldPoint) {
    if (!brush_ || !brush_->hasPicture() || !canvas.image()) {
        return;
    }
    Image& target = *canvas.image();
    const Image& brushImage = *brush_->getTexture()->image;
    const IntRect brushRect = pixelRect(brush_->getTextureRect());
    if (brushRect.empty()) {
        return;
    }
    // Canvas pixels run down from the top; the canvas node's space runs up from the bottom.
    const Vec2 local = canvas.convertToNodeSpace(worldPoint);
    const Vec2 centre{local.x, static_cast<float>(target.height()) - local.y};
    const float scaleX = brush_->getScaleX();
    const float scaleY = brush_->getScaleY();
    // The dab's corner snaps to a whole pixel: a dab off the pixel grid costs several times
    // more (resampled) and looks no different under a soft brush.
    const float left = std::round(centre.x - brushRect.width * scaleX / 2.0f);
    const float top = std::round(centre.y - brushRect.height * scaleY / 2.0f);
    const Affine brushToCanvas = Affine::translation(left, top) * Affine::scaling(scaleX, scaleY);

    if (type_ == eScribbleBrushTypeEaser) {
        // Erase leaves d * (1 - s.a): an opacity o keeps o of the canvas where the brush is solid.
        DrawOptions options;
        options.transform = brushToCanvas;
        options.opacity = static_cast<uint8_t>(255 - brush_->getOpacity());
        options.blend = BlendMode::Erase;
        if (options.opacity != 0) {
            drawImage(target, brushImage, brushRect, options);
        }
        return;
    }

    if (!picture.hasPicture() || brush_->getOpacity() == 0) {
        return;
    }
    const Image& source = *picture.getTexture()->image;
    const IntRect pictureRect = pixelRect(picture.getTextureRect());
    // The picture is centred on the canvas, as its surface lays both out.
    const int offsetX = (target.width() - pictureRect.width) / 2;
    const int offsetY = (target.height() - pictureRect.height) / 2;
    // Only the part of the picture under the dab is handed on: an opacity below 255 makes the
    // compositor copy its source, and that must stay the size of a dab, not of the picture.
    const Rect dab = brushToCanvas.applyToRect(
        Rect(0, 0, static_cast<float>(brushRect.width), static_cast<float>(brushRect.height)));
    const IntRect dabInPicture{static_cast<int>(std::floor(dab.minX())) - offsetX + pictureRect.x,
                               static_cast<int>(std::floor(dab.minY())) - offsetY + pictureRect.y,
                               static_cast<int>(std::ceil(dab.size.width)) + 2,
                               static_cast<int>(std::ceil(dab.size.height)) + 2};
    const IntRect from = intersect(dabInPicture, pictureRect);
    if (from.empty()) {
        return;
    }
    if (paintBlend_ == ScribblePaintBlend::Mix) {
        // d * (1 - m) here, then + p * m below: the straight mix toward the picture.
        DrawOptions erase;
        erase.transform = brushToCanvas;
        erase.opacity = brush_->getOpacity();
        erase.blend = BlendMode::Erase;
        drawImage(target, brushImage, brushRect, erase);
    }
    DrawOptions options;
    options.transform = Affine::translation(static_cast<float>(from.x - pictureRect.x + offsetX),
                                            static_cast<float>(from.y - pictureRect.y + offsetY));
    options.opacity = brush_->getOpacity();
    options.blend = BlendMode::Additive;
    drawImageMasked(target, source, from, brushImage, brushToCanvas, options);
}

} // namespace sparkle
