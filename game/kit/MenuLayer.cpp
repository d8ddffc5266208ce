/*
 * Opens popups on behalf of its parent layer and takes one attribute of its own, passing other
 * names on to Layer.
 */
#include "game/kit/MenuLayer.h"

namespace sparkle {

std::shared_ptr<MenuLayer> MenuLayer::create(const Attributes& attrs) {
    auto layer = std::make_shared<MenuLayer>();
    layer->applyAttributes(attrs);
    return layer;
}

MenuLayer::MenuLayer() {
    touchThroughTransparent = true;
}

void MenuLayer::showPopup(const PopupFactory& popupCreateFunc) {
    // The popup goes over the parent, not over this layer; without a parent that is a Layer the
    // request is dropped.
    auto* parent = dynamic_cast<Layer*>(getParent());
    if (!parent) {
        return;
    }
    __G__showPopup(popupCreateFunc, std::static_pointer_cast<Layer>(parent->shared_from_this()),
                   needHideBannerAdOnPopup);
}

bool MenuLayer::setAttribute(const std::string& name, const AttributeValue& value) {
    if (name == "needHideBannerAdOnPopup") {
        return attributeAs(value, needHideBannerAdOnPopup) || rejectAttribute(name);
    }
    return Layer::setAttribute(name, value);
}

} // namespace sparkle
