#include "game/widgets/NativeHooks.h"

namespace sparkle {

WidgetNativeHooks& widgetNativeHooks() {
    static WidgetNativeHooks hooks;
    return hooks;
}

bool widgetTransparentHitTest(const Node& node, Vec2 worldPoint) {
    const auto& hook = widgetNativeHooks().transparentHitTest;
    return hook ? hook(node, worldPoint) : false;
}

void widgetSetColorDim(const std::shared_ptr<Node>& node, bool dim) {
    const auto& hook = widgetNativeHooks().setColorDim;
    if (hook && node) {
        hook(node, dim);
    }
}

} // namespace sparkle
