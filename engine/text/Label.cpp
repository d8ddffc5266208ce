/*
 * Turns a text and its style into a texture for the sprite base class to draw. create(),
 * setString() and setStyle() all end in renderIfNeeded(), which does nothing unless dirty_ is set;
 * a new label starts dirty, so create() produces the first picture. The rasteriser returns only
 * coverage, which is expanded here into pixels.
 */
#include "engine/text/Label.h"

#include "engine/base/Log.h"
#include "engine/render/Image.h"

namespace sparkle {

std::shared_ptr<Label> Label::create(const std::string& text, const std::string& family, float size, Size box,
                                     HorizontalAlignment horizontal, VerticalAlignment vertical) {
    auto label = std::make_shared<Label>();
    label->text_ = text;
    label->style_.family = family;
    label->style_.size = size;
    label->style_.boxWidth = box.width;
    label->style_.boxHeight = box.height;
    label->style_.horizontal = horizontal;
    label->style_.vertical = vertical;
    label->renderIfNeeded();
    return label;
}

void Label::setString(const std::string& text) {
    if (text != text_) {
        text_ = text;
        dirty_ = true;
        renderIfNeeded();
    }
}

// Styles are not compared, so setting an equal one renders again.
void Label::setStyle(const TextStyle& style) {
    style_ = style;
    dirty_ = true;
    renderIfNeeded();
}

void Label::renderIfNeeded() {
    if (!dirty_) {
        return;
    }
    // Cleared before rendering, so a failed render is not repeated until the text or style is set
    // again.
    dirty_ = false;
    ++renders_;
    Result<CoverageMask> mask = TextRasterizer::instance().render(text_, style_);
    if (!mask) {
        log("label: %s", mask.error().c_str());
        setTexture(nullptr);
        return;
    }
    // White coverage, premultiplied; the node's colour tints it when drawn.
    const CoverageMask& coverage = mask.value();
    auto image = Image::create(coverage.width, coverage.height);
    for (int y = 0; y < coverage.height; ++y) {
        uint32_t* row = image->row(y);
        for (int x = 0; x < coverage.width; ++x) {
            // Coverage 0x80 becomes 0x80808080, half-opaque white; 0 becomes a fully transparent
            // pixel.
            const uint32_t a = coverage.at(x, y);
            row[x] = (a << 24) | (a << 16) | (a << 8) | a;
        }
    }
    auto texture = std::make_shared<Texture>();
    texture->image = std::move(image);
    texture->key = "label:" + text_;
    setTexture(std::move(texture));
}

} // namespace sparkle
