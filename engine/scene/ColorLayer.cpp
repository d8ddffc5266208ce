/*
 * Paints a layer's content box as one solid rectangle, with the colour and opacity of the composed
 * draw state rather than the node's own.
 */
#include "engine/scene/ColorLayer.h"

#include "engine/scene/Renderer.h"

namespace sparkle {

std::shared_ptr<ColorLayer> ColorLayer::create(Color4B color) {
    return std::make_shared<ColorLayer>(color);
}

std::shared_ptr<ColorLayer> ColorLayer::create(Color4B color, float width, float height) {
    auto layer = create(color);
    layer->setContentSize({width, height});
    return layer;
}

ColorLayer::ColorLayer(Color4B color) {
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
}

void ColorLayer::draw(RenderContext& context, const DrawState& state) {
    const Size size = getContentSize();
    const BlendMode mode = blendModeFor(blendFunc_);
    if (size.width <= 0 || size.height <= 0 || Renderer::leavesTargetUnchanged(state, mode)) {
        return;
    }
    DrawOptions options;
    // The fill's space has y down from the layer's upper-left corner.
    options.transform = Renderer::snapped(state.transform * Affine{1, 0, 0, -1, 0, size.height});
    options.blend = mode;
    options.clip = Renderer::pixelClip(state);
    options.region = state.region;
    fillRect(context.target(), size.width, size.height,
             {state.color.r, state.color.g, state.color.b, state.opacity}, options);
}

} // namespace sparkle
