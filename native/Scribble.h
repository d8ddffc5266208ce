#pragma once
// Scribble, the brush painter the tools stroke with: one stamp of a brush sprite into a canvas,
// either copying a picture through the brush (the paint brush) or fading the canvas under it
// (the erase brush). The brush's opacity is set by the caller before each stroke.

#include "engine/math/Vec2.h"
#include "engine/render/Compositor.h"

#include <memory>

namespace sparkle {

class RenderTexture;
class Sprite;

enum ScribbleBrushType { eScribbleBrushTypeEaser, eScribbleBrushTypeBrush };

// How the paint brush's stamp meets the canvas. Mix moves the canvas toward the picture by the
// brush's alpha times its opacity: stamps laid over one another close in on the picture itself,
// soft edges and all, where laying the picture over what is there would build every faint edge
// up to a solid one. Add is for a stamp onto a spot that an erase stamp of the same brush has
// just cleared: the share the erase left and the new paint add up to the same straight mix.
enum class ScribblePaintBlend { Mix, Add };

class Scribble {
public:
    // A painter bound to the brush sprite; an empty brush stamps nothing.
    static std::unique_ptr<Scribble> create(std::shared_ptr<Sprite> brush);
    explicit Scribble(std::shared_ptr<Sprite> brush);

    const std::shared_ptr<Sprite>& getBrush() const { return brush_; }
    ScribbleBrushType getBrushType() const { return type_; }
    // `blending` is accepted for the callers' sake; stamps always blend as described below.
    void setBrushType(ScribbleBrushType type, bool blending);
    ScribblePaintBlend getPaintBlend() const { return paintBlend_; }
    void setPaintBlend(ScribblePaintBlend blend) { paintBlend_ = blend; }

    // One stamp centred on the world point. Paint: the canvas takes the pixels of `picture` lying
    // under the brush (the picture centred on the canvas), as far as the brush's alpha times its
    // opacity reaches: a solid brush at full opacity copies them. Erase: the canvas under the brush keeps the
    // share given by the brush's opacity, so opacity 0 clears it and higher opacities fade it over repeated
    // stamps.
    void paint(const Sprite& picture, RenderTexture& canvas, Vec2 worldPoint);

private:
    std::shared_ptr<Sprite> brush_;
    ScribbleBrushType type_ = eScribbleBrushTypeBrush;
    ScribblePaintBlend paintBlend_ = ScribblePaintBlend::Mix;
};

} // namespace sparkle
