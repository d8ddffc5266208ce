#pragma once
// MenuLayer: a scene's popup host. An invisible layer without children or touches, found by
// its tag; it opens popups over the layer it is a child of and decides whether the banner
// advertisement hides meanwhile.

#include "game/kit/config_popup.h"
#include "game/widgets/Layer.h"

#include <memory>

namespace sparkle {

class MenuLayer : public Layer {
public:
    // Attributes may set needHideBannerAdOnPopup and any Layer member.
    static std::shared_ptr<MenuLayer> create(const Attributes& attrs = {});
    MenuLayer();

    bool needHideBannerAdOnPopup = true;

    void showPopup(const PopupFactory& popupCreateFunc);
    bool setAttribute(const std::string& name, const AttributeValue& value) override;
};

} // namespace sparkle
