#pragma once
// A text label: rendered once into a picture by the text rasteriser and drawn like a sprite,
// tinted with the node's colour. It renders again only when its text or style changes.

#include "engine/scene/Sprite.h"
#include "engine/text/TextRasterizer.h"

#include <memory>
#include <string>

namespace sparkle {

class Label : public Sprite {
public:
    // `box` 0 x 0 sizes the label to its text; a width wraps words to it.
    static std::shared_ptr<Label> create(const std::string& text, const std::string& family, float size,
                                         Size box = {},
                                         HorizontalAlignment horizontal = HorizontalAlignment::Left,
                                         VerticalAlignment vertical = VerticalAlignment::Top);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setStyle(const TextStyle& style);
    const TextStyle& getStyle() const { return style_; }
    // How many times the text was rasterised, so callers can see that nothing is redone.
    int renderCount() const { return renders_; }

private:
    void renderIfNeeded();

    std::string text_;
    TextStyle style_;
    bool dirty_ = true;
    int renders_ = 0;
};

} // namespace sparkle
