#pragma once
// The two native picture services the widgets call: the pixel hit test of the strict
// transparency mode and the press dimming. They go to Utils unless a hook replaces them (tests
// record the calls this way).

#include "engine/math/Vec2.h"
#include "engine/scene/Node.h"

#include <functional>
#include <memory>

namespace sparkle {

struct WidgetNativeHooks {
    // True when the node's rendered picture is transparent at the world point.
    std::function<bool(const Node& node, Vec2 worldPoint)> transparentHitTest;
    std::function<void(const std::shared_ptr<Node>& node, bool dim)> setColorDim;
};

WidgetNativeHooks& widgetNativeHooks();

bool widgetTransparentHitTest(const Node& node, Vec2 worldPoint);
void widgetSetColorDim(const std::shared_ptr<Node>& node, bool dim);

} // namespace sparkle
