/*
 * Sends the pixel hit test and the press dimming to a hook, or to Utils while that hook is empty;
 * the shared table is read at each call, so a replacement takes effect at once.
 */
#include "game/widgets/NativeHooks.h"

#include "native/Utils.h"

namespace sparkle {

WidgetNativeHooks& widgetNativeHooks() {
    static WidgetNativeHooks hooks;
    return hooks;
}

bool widgetTransparentHitTest(const Node& node, Vec2 worldPoint) {
    if (const auto& hook = widgetNativeHooks().transparentHitTest) {
        return hook(node, worldPoint);
    }
    return Utils::transparentHitTest(node, worldPoint);
}

void widgetSetColorDim(const std::shared_ptr<Node>& node, bool dim) {
    // A null node stops here and reaches neither the hook nor Utils.
    if (!node) {
        return;
    }
    if (const auto& hook = widgetNativeHooks().setColorDim) {
        hook(node, dim);
        return;
    }
    Utils::sharedUtils().setColorDim(node, dim);
}

} // namespace sparkle
