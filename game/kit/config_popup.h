#pragma once
// Popups: the one procedure that shows and dismisses any modal panel over a scene, and the
// factories of the dark overlay every popup starts from, the rate-us popup and the save-image
// popup.

#include "game/widgets/SpriteLayer.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace sparkle {

class RenderTexture;

// Removes the popup it was made for (once, 0.1 s after the first call).
using PopupDismiss = std::function<void()>;
// Builds a popup and wires the dismiss function to its close control.
using PopupFactory = std::function<std::shared_ptr<SpriteLayer>(PopupDismiss closeCallback)>;

inline constexpr int POPUP_TOUCH_PRIORITY = 1000000;
inline constexpr int POPUP_ZORDER = 1000000;

// Shows the factory's popup over `parent`, taking every touch while it is open. Without
// `needHideBannerAd` the banner is hidden when it shows now.
void __G__showPopup(const PopupFactory& popupCreateFunc, const std::shared_ptr<Layer>& parent,
                    std::optional<bool> needHideBannerAd = std::nullopt);

namespace config_popup {

// The review page's host and `type` value; the store id comes from __G__AppStoreID.
struct ReviewPageSettings {
    std::string host = "itunes.apple.com";
    std::string type = "Purple+Software";
};
ReviewPageSettings& reviewPageSettings();
// The review page of the app, or none (and a log line) when the store id is empty.
std::optional<std::string> reviewPageURL(const std::string& appStoreId);

// Every link a popup opens goes through here: `leave` opens it, `control` is the button that
// asked. The default opens at once; the parental gate replaces it.
using LinkGuard = std::function<void(Node& control, std::function<void()> leave)>;
LinkGuard& linkGuard();

// A canvas-sized popup holding only its dark overlay (black, 60 %).
std::shared_ptr<SpriteLayer> createDarkOverlay();
std::shared_ptr<SpriteLayer> createRateUs(PopupDismiss closeCallback);
// `texture` holds a capture of the scene at canvas size; the popup shows it and saves it with
// the watermark as "screenshot.jpg".
std::shared_ptr<SpriteLayer> createSaveImage(std::shared_ptr<RenderTexture> texture,
                                             PopupDismiss closeCallback);

// Tags inside the popups, for scenes and tests that look for their parts.
inline constexpr int OVERLAY_TAG = 1;
inline constexpr int PANEL_TAG = 2;
inline constexpr int CLOSE_TAG = 3;
inline constexpr int ACTION_TAG = 4;
inline constexpr int PREVIEW_TAG = 5;
inline constexpr int SHOT_TAG = 6;
inline constexpr int WATERMARK_TAG = 7;

} // namespace config_popup
} // namespace sparkle
