/*
 * Shows modal popups over a layer and builds two of them, the rating request and the photo preview
 * with its save button. __G__showPopup makes a dismiss function, hands it to a factory, then
 * places, registers and animates the popup that comes back. The factories pass that function to
 * their buttons, so a popup closes through it rather than removing itself. Buttons and callbacks
 * hold weak references to the popup, which is owned by its parent layer.
 */
#include "game/kit/config_popup.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/RenderTexture.h"
#include "game/shell/Cclog.h"
#include "game/shell/Globals.h"
#include "game/widgets/ButtonLayer.h"
#include "native/AdsPopupManager.h"
#include "native/PhotoAlbum.h"
#include "native/Utils.h"

namespace sparkle {

namespace {

constexpr float DISMISS_DELAY = 0.1f;
constexpr float RATE_DELAY = 0.2f;
constexpr float SAVED_BOX_DELAY = 0.2f;

// A button of a popup: picture, touch sound, priority 1 among the popup's responders.
std::shared_ptr<ButtonLayer> addButton(SpriteLayer& popup, const std::string& image, const std::string& sound,
                                       Vec2 lowerLeft, int tag) {
    // The position passed in is the button's lower-left corner; half the picture's size is added
    // because a node is placed by its centre.
    auto button = ButtonLayer::create(image);
    button->touchSound = sound;
    const Size size = button->getContentSize();
    button->setPosition(lowerLeft.x + size.width / 2, lowerLeft.y + size.height / 2);
    popup.addChild(button, 10, tag);
    button->setTouchPriority(1);
    popup.addToTouchResponders(button);
    return button;
}

// The close button in the panel's top right corner: it calls the dismissal the popup was given.
void addCloseButton(SpriteLayer& popup, const std::string& image, const Rect& panel,
                    PopupDismiss closeCallback) {
    // The 90 by 90 offset from the panel's top right corner gives the button's lower-left corner,
    // so a panel ending at (600, 800) puts it at (510, 710).
    auto close = addButton(popup, image, "sfx/common/share close.mp3", {panel.maxX() - 90, panel.maxY() - 90},
                           config_popup::CLOSE_TAG);
    close->clickHandler = [closeCallback = std::move(closeCallback)](ButtonLayer&) {
        if (closeCallback) {
            closeCallback();
        }
    };
}

std::shared_ptr<Sprite> addPicture(Node& parent, const std::string& image, Vec2 lowerLeft, int z, int tag) {
    auto picture = Sprite::create(image);
    const Size size = picture->getContentSize();
    picture->setPosition(lowerLeft.x + size.width / 2, lowerLeft.y + size.height / 2);
    parent.addChild(picture, z, tag);
    return picture;
}

} // namespace

void __G__showPopup(const PopupFactory& popupCreateFunc, const std::shared_ptr<Layer>& parent,
                    std::optional<bool> needHideBannerAd) {
    if (!popupCreateFunc || !parent) {
        return;
    }
    // Asked only when the caller did not say.
    const bool hideBanner =
        needHideBannerAd.has_value() ? *needHideBannerAd : AdsPopupManager::sharedManager().bannerIsShowing();
    // The dismiss function reaches its popup through a slot filled once the factory returns;
    // it holds neither the popup nor the parent, which own it in turn.
    auto slot = std::make_shared<std::weak_ptr<SpriteLayer>>();
    std::weak_ptr<Layer> weakParent = parent;
    // If the factory calls this before it returns, the slot is still empty and nothing happens.
    PopupDismiss dismiss = [slot, weakParent] {
        auto popup = slot->lock();
        if (!popup) {
            return;
        }
        std::weak_ptr<SpriteLayer> weakPopup = popup;
        // The delay is scheduled on the popup itself, so it ends with the popup. The function
        // captures the popup weakly because the popup stores it.
        popup->scheduleOnce(
            [weakPopup, weakParent] {
                auto shown = weakPopup.lock();
                if (!shown) {
                    return;
                }
                // The popup is taken off the touch list before it leaves the tree, so the parent
                // does not go on offering touches to a removed layer.
                if (auto owner = weakParent.lock()) {
                    owner->removeFromTouchResponders(shown);
                }
                // With cleanup: a second dismissal still pending dies with the popup.
                shown->removeFromParent(true);
            },
            DISMISS_DELAY);
    };
    // A factory may return null to decline; the parent and the banner are then left untouched.
    auto popup = popupCreateFunc(dismiss);
    if (!popup) {
        return;
    }
    *slot = popup;
    popup->setPosition(__G__canvasSize.width / 2, __G__canvasSize.height / 2);
    popup->setTouchPriority(POPUP_TOUCH_PRIORITY);
    parent->addChild(popup, POPUP_ZORDER);
    parent->addToTouchResponders(popup);
    if (hideBanner) {
        AdsPopupManager::sharedManager().hideBannerAd();
    }
    // A short pop of 0.2 seconds in all: up to 1.1 times the size, then back to 1.
    popup->runAction(Sequence::create({ScaleTo::create(0.1f, 1.1f), ScaleTo::create(0.1f, 1.0f)}));
}

namespace config_popup {

// One shared object for the whole program. Host and type are read on each call of reviewPageURL,
// so a change applies from the next address built.
ReviewPageSettings& reviewPageSettings() {
    static ReviewPageSettings settings;
    return settings;
}

std::optional<std::string> reviewPageURL(const std::string& appStoreId) {
    if (appStoreId.empty()) {
        cclog("rate us: no app store id, no review page to open");
        return std::nullopt;
    }
    const ReviewPageSettings& settings = reviewPageSettings();
    return "itms-apps://" + settings.host +
           "/WebObjects/MZStore.woa/wa/viewContentsUserReviews?type=" + settings.type + "&id=" + appStoreId;
}

// Empty until someone assigns a guard. Once set, the guard receives the button and the function
// that leaves the app, and leaving then depends on the guard calling that function.
LinkGuard& linkGuard() {
    static LinkGuard guard;
    return guard;
}

// The common base of both popups: a canvas-sized layer with black at 153 of 255, or 60 percent, at
// z -100 so that content added at 0 or above covers it.
std::shared_ptr<SpriteLayer> createDarkOverlay() {
    auto popup = SpriteLayer::create(__G__canvasSize.width, __G__canvasSize.height);
    auto overlay = ColorLayer::create({0, 0, 0, 153}, __G__canvasSize.width, __G__canvasSize.height);
    // A colour layer is normally placed by its lower-left corner; this makes the centred anchor
    // count, so the position below is its middle.
    overlay->ignoreAnchorPointForPosition(false);
    overlay->setAnchorPoint({0.5f, 0.5f});
    overlay->setPosition(__G__canvasSize.width / 2, __G__canvasSize.height / 2);
    popup->addChild(overlay, -100, OVERLAY_TAG);
    return popup;
}

std::shared_ptr<SpriteLayer> createRateUs(PopupDismiss closeCallback) {
    auto popup = createDarkOverlay();
    const Size canvas = __G__canvasSize;
    const std::string panelImage =
        __G__iOSValue(std::string("menu/rateus/i4.png"), std::string("menu/rateus/i5.png"),
                      std::string("menu/rateus/i4.png"));
    auto panel = Sprite::create(panelImage);
    const float shift = __G__iOSValue2(0.0f, 70.0f);
    panel->setPosition(canvas.width / 2 + shift, canvas.height / 2);
    popup->addChild(panel, 0, PANEL_TAG);
    // Taken after the panel is placed, so the box is in the popup's coordinates and includes the
    // sideways shift that the buttons must follow.
    const Rect box = panel->boundingBox();

    addCloseButton(*popup, "menu/rateus/3.png", box, closeCallback);
    auto rate = addButton(*popup, "menu/rateus/1.png", "sfx/common/bottom icon click.mp3",
                          {box.midX() - 110, box.minY() + 40}, ACTION_TAG);
    rate->clickHandler = [](ButtonLayer& button) {
        // The scheduled function is stored by the button, so it holds the button weakly and checks
        // it again when the 0.2 seconds are over.
        std::weak_ptr<Node> weak = button.weak_from_this();
        button.scheduleOnce(
            [weak] {
                // Android goes to its own store call. Elsewhere the review address is opened, and
                // without an app id nothing opens.
                auto leave = [] {
                    if (__G__isAndroid) {
                        Utils::rateUsGP();
                        return;
                    }
                    if (auto url = reviewPageURL(__G__AppStoreID)) {
                        Utils::sharedUtils().openURL(*url);
                    }
                };
                auto control = weak.lock();
                // The guard needs a live button to work with; with no guard set, or the button
                // gone, the app is left directly.
                if (control && linkGuard()) {
                    linkGuard()(*control, leave);
                } else {
                    leave();
                }
            },
            RATE_DELAY);
    };
    return popup;
}

// Builds the preview as popup, then preview, then shot. The scale sits on the preview, so the shot
// keeps its full canvas size, and the frame and buttons stay outside what is saved.
std::shared_ptr<SpriteLayer> createSaveImage(std::shared_ptr<RenderTexture> texture,
                                             PopupDismiss closeCallback) {
    auto popup = createDarkOverlay();
    const Size canvas = __G__canvasSize;
    const Vec2 centre{canvas.width / 2, canvas.height / 2};

    const std::string frameImage =
        __G__iOSValue(std::string("menu/share/i4.png"), std::string("menu/share/i5.png"),
                      std::string("menu/share/ipad.png"));
    auto frame = Sprite::create(frameImage);
    frame->setPosition(centre);
    popup->addChild(frame, 0, PANEL_TAG);

    // The shot: capture and watermark alone, which is what the save writes out.
    auto shot = SpriteLayer::create(canvas.width, canvas.height);
    // With no texture the popup still opens, and the shot holds the watermark alone.
    if (texture) {
        auto capture = texture->getSprite();
        // A node can have just one parent, so the sprite is detached from the render texture
        // before it joins the shot. Passing false skips the cleanup, as the sprite is used again
        // straight away.
        capture->removeFromParent(false);
        capture->setPosition(centre);
        // The sprite keeps the captured picture alive on its own.
        shot->addChild(capture, 0);
    }
    addPicture(*shot, "menu/share/3.png",
               {__G__iOSValue2(400.0f, 520.0f), __G__iOSValue(15.0f, 12.0f, 15.0f)}, 1, WATERMARK_TAG);
    shot->setPosition(centre);
    auto preview = LayerNode::create();
    preview->setContentSize(canvas);
    preview->ignoreAnchorPointForPosition(false);
    preview->setAnchorPoint({0.5f, 0.5f});
    // Shrinks the canvas to fit the frame: 540 / 640 is about 0.84, and the iPhone 5 class uses
    // 477 / 640, about 0.75.
    preview->setScale(__G__iOSValue(540.0f / 640.0f, 477.0f / 640.0f, 540.0f / 640.0f));
    preview->setPosition(centre.x, centre.y + 20.5f);
    preview->addChild(shot, 0, SHOT_TAG);
    popup->addChild(preview, 1, PREVIEW_TAG);

    const Rect box = frame->boundingBox();
    addCloseButton(*popup, "menu/share/1.png", box, closeCallback);
    auto save = addButton(*popup, "menu/share/2.png", "sfx/common/bottom icon click.mp3",
                          {box.midX() - 110, box.minY() + 20}, ACTION_TAG);
    // The save button lives inside the popup, so strong references in its handler would keep the
    // popup alive after it is dismissed.
    std::weak_ptr<SpriteLayer> weakShot = shot;
    std::weak_ptr<SpriteLayer> weakPopup = popup;
    save->clickHandler = [weakShot, weakPopup, closeCallback](ButtonLayer&) {
        auto shown = weakShot.lock();
        if (!shown) {
            return;
        }
        const auto path = __G__saveImageFile(*shown, "screenshot.jpg");
        // Without a file there is nothing to hand to the album; the popup stays open and the
        // player can press save again.
        if (!path) {
            return;
        }
        Utils::sharedUtils().saveToPhotosAlbum(*path, [weakPopup, closeCallback](const std::string& event) {
            // Any event other than success ends here without a message, and the popup stays open.
            if (event != kSaveToPhotosAlbumSuccess) {
                return;
            }
            Utils::sharedUtils().messageBox("Photo Saved!", "Your image was saved to your Camera Roll!", "Ok",
                                            [weakPopup, closeCallback] {
                                                // The box may be answered after the popup is gone,
                                                // in which case nothing is scheduled. Otherwise the
                                                // popup closes 0.2 seconds after the answer, plus
                                                // the 0.1 second delay when the callback is the
                                                // dismiss function of __G__showPopup.
                                                if (auto owner = weakPopup.lock()) {
                                                    owner->scheduleOnce(
                                                        [closeCallback] {
                                                            if (closeCallback) {
                                                                closeCallback();
                                                            }
                                                        },
                                                        SAVED_BOX_DELAY);
                                                }
                                            });
        });
    };
    return popup;
}

} // namespace config_popup
} // namespace sparkle
