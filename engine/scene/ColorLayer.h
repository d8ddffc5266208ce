#pragma once
// A plain layer filled with one colour: the node's colour and opacity, cascaded like a sprite's.

#include "engine/render/Compositor.h"
#include "engine/scene/LayerNode.h"

#include <memory>

namespace sparkle {

class ColorLayer : public LayerNode {
public:
    // As large as the visible area.
    static std::shared_ptr<ColorLayer> create(Color4B color);
    static std::shared_ptr<ColorLayer> create(Color4B color, float width, float height);
    explicit ColorLayer(Color4B color);

    void setBlendFunc(BlendFunc func) { blendFunc_ = func; }
    BlendFunc getBlendFunc() const { return blendFunc_; }

    void draw(RenderContext& context, const DrawState& state) override;

private:
    BlendFunc blendFunc_;
};

} // namespace sparkle
