/*
 * Drives the popups through a live scene: a builder callback receives a dismiss function and
 * returns the popup, which is then shown over `root`. The tests tap the scene, advance time with
 * `step()` and check the trace, the log, the drawn pixels or whether the popup node still exists.
 * Animations, button bounces and delays finish only as time is stepped, so the length of each step
 * is part of what is tested. A button lies under the popup to show whether touches get through.
 * The later fixtures add banner cases, a menu host and a captured picture to save.
 */
#include "game/kit/config_popup.h"

#include "KitFixture.h"
#include "engine/scene/RenderTexture.h"
#include "game/kit/MenuLayer.h"
#include "game/widgets/ButtonLayer.h"

#include <fstream>

namespace sparkle {
namespace {

using kittest::KitWorld;

class Popup : public KitWorld {
protected:
    void SetUp() override {
        KitWorld::SetUp();
        picture("menu/rateus/i4.png", 400, 300, {255, 255, 0, 255});
        picture("menu/rateus/i5.png", 400, 300, {255, 255, 0, 255});
        picture("menu/rateus/1.png", 100, 50, {0, 0, 255, 255});
        picture("menu/rateus/3.png", 40, 40, {0, 0, 255, 255});
        picture("menu/share/i4.png", 300, 400, {255, 255, 0, 255});
        picture("menu/share/i5.png", 300, 400, {255, 255, 0, 255});
        picture("menu/share/ipad.png", 300, 400, {255, 255, 0, 255});
        picture("menu/share/1.png", 40, 40, {0, 0, 255, 255});
        picture("menu/share/2.png", 100, 50, {0, 0, 255, 255});
        // The watermark is the one red picture. Frames are yellow and buttons blue, so a pixel of
        // the saved file tells which of them was drawn there.
        picture("menu/share/3.png", 20, 10, {255, 0, 0, 255});
        // A button of the scene under any popup, over the lower-left corner.
        below = ButtonLayer::create();
        below->setContentSize({100, 100});
        below->setPosition(50, 50);
        // With the touch animation off, a click counts during the tap itself, so `belowClicks` can
        // be checked without stepping time.
        below->enableOnTouchAnimation = false;
        below->clickHandler = [this](ButtonLayer&) { ++belowClicks; };
        root->addChild(below);
        root->addToTouchResponders(below);
    }

    // Shows a plain overlay popup and keeps its dismiss function.
    std::shared_ptr<SpriteLayer> showOverlay(std::optional<bool> hideBanner) {
        std::shared_ptr<SpriteLayer> shown;
        __G__showPopup(
            [&](PopupDismiss close) {
                // Kept in the fixture so that it outlives the popup and can be called again once
                // the popup is gone.
                dismiss = close;
                shown = config_popup::createDarkOverlay();
                return shown;
            },
            root, hideBanner);
        return shown;
    }

    // Taps the centre of the child in world coordinates, so the touch takes the scene's normal
    // route and follows the popup's current scale. A failed ASSERT here leaves only this helper,
    // and the calling test goes on.
    void pressChild(const std::shared_ptr<SpriteLayer>& popup, int tag) {
        auto button = popup->getChildByTag(tag);
        ASSERT_TRUE(button);
        tap(button->convertToWorldSpace(
            {button->getContentSize().width / 2, button->getContentSize().height / 2}));
    }

    std::shared_ptr<ButtonLayer> below;
    int belowClicks = 0;
    PopupDismiss dismiss;
};

TEST_F(Popup, TakesEveryTouchSoNothingBelowReceivesOne) {
    // The first tap proves that the button works, so an unchanged count later means that the popup
    // took the touch.
    tap({50, 50});
    ASSERT_EQ(belowClicks, 1);
    auto popup = showOverlay(false);
    ASSERT_EQ(root->firstTouchResponder(), popup);
    EXPECT_EQ(popup->getZOrder(), POPUP_ZORDER);
    EXPECT_EQ(popup->getPosition(), Vec2(320, 568));
    tap({50, 50});
    tap({600, 1100});
    EXPECT_EQ(belowClicks, 1);
}

TEST_F(Popup, DarkensTheWholeCanvasAt60Percent) {
    showOverlay(false);
    // The pop-in takes 0.2 s. Before it settles, the scale is not 1 and the corner pixels would
    // not show the final layout.
    step(0.2f);
    // Hidden so that the shot holds the popup and nothing of the scene below it.
    below->setVisible(false);
    auto shot = RenderTexture::create(640, 1136);
    shot->begin();
    shot->drawNode(*root);
    shot->end();
    for (Vec2 p : {Vec2{1, 1}, Vec2{638, 1134}, Vec2{320, 568}}) {
        const Color4B c = unpremultiply(shot->image()->pixel(static_cast<int>(p.x), static_cast<int>(p.y)));
        // 60 percent of 255 is 153. The shot starts out empty, so the alpha read back is that of
        // the overlay alone.
        EXPECT_EQ(c, (Color4B{0, 0, 0, 153})) << p.x << "," << p.y;
    }
}

TEST_F(Popup, PopsInBy10PercentAndSettles) {
    auto popup = showOverlay(false);
    step(0.1f);
    EXPECT_NEAR(popup->getScale(), 1.1f, 1e-4);
    step(0.1f);
    EXPECT_FLOAT_EQ(popup->getScale(), 1.0f);
}

TEST_F(Popup, DismissedTwiceIsRemovedOnceAfterAShortDelay) {
    auto popup = showOverlay(false);
    std::weak_ptr<SpriteLayer> weak = popup;
    // The local reference must go, or the weak pointer could never expire. From here on, the popup
    // lives only as long as the scene and its callbacks hold it.
    popup.reset();
    dismiss();
    dismiss();
    // One frame is shorter than the delay and the next 0.1 s is enough to pass it, so removal must
    // fall between about 0.017 s and 0.117 s after the dismissal.
    step(1.0f / 60);
    EXPECT_FALSE(weak.expired()) << "still shown before the delay";
    step(0.1f);
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(root->firstTouchResponder(), below);
    // A call after the removal must do nothing. The tap that follows shows that the scene still
    // works and that the button below is reachable again.
    dismiss();
    step(0.2f);
    tap({50, 50});
    EXPECT_EQ(belowClicks, 1);
}

// An empty `needHideBannerAd` makes the popup ask whether a banner shows and hide it if so. A
// given value is followed without asking, so `true` hides even when no banner shows.
struct BannerCase {
    const char* name;
    bool bannerShowing;
    std::optional<bool> needHideBannerAd;
    bool hides;
};

class PopupBanner : public Popup, public ::testing::WithParamInterface<BannerCase> {};

TEST_P(PopupBanner, HidesTheBannerAsAskedOrAsItShowsNow) {
    const BannerCase c = GetParam();
    if (c.bannerShowing) {
        AdsPopupManager::sharedManager().preloadAllAds();
    }
    // Drops the lines that preloading wrote, so that only the popup's own ad calls are counted.
    trace.clear();
    showOverlay(c.needHideBannerAd);
    EXPECT_EQ(traced("ad hideBannerAd"), c.hides);
    // The condition tests whether the optional holds a value, not the value itself: a given
    // `false` also expects no question about the banner.
    EXPECT_EQ(tracedCount("ad bannerIsShowing"), c.needHideBannerAd ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, PopupBanner,
                         ::testing::Values(BannerCase{"AbsentNoBanner", false, std::nullopt, false},
                                           BannerCase{"AbsentBannerShowing", true, std::nullopt, true},
                                           BannerCase{"TrueNoBanner", false, true, true},
                                           BannerCase{"FalseBannerShowing", true, false, false}),
                         [](const auto& test) { return std::string(test.param.name); });

struct MenuCase {
    bool flag;
    bool hides;
};

class MenuLayerHost : public Popup, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(MenuLayerHost, OpensOverItsParentWithItsBannerFlag) {
    auto menu = MenuLayer::create({{"needHideBannerAdOnPopup", GetParam().flag}});
    root->addChild(menu, 0, 300);
    tap({50, 50});
    EXPECT_EQ(belowClicks, 1) << "the host takes no touches";
    trace.clear();
    // The menu passes its flag on as a definite value. With `true` the hide call is the only ad
    // line, and with `false` there is none, not even a question about the banner.
    menu->showPopup([](PopupDismiss) { return config_popup::createDarkOverlay(); });
    EXPECT_EQ(traced("ad hideBannerAd"), GetParam().hides);
    EXPECT_EQ(tracedCount("ad "), GetParam().hides ? 1u : 0u);
    EXPECT_EQ(root->firstTouchResponder()->getTouchPriority(), POPUP_TOUCH_PRIORITY);
}

INSTANTIATE_TEST_SUITE_P(Flags, MenuLayerHost,
                         ::testing::Values(MenuCase{true, true}, MenuCase{false, false}));

TEST_F(Popup, RateButtonOpensTheReviewPageEachPressAndStaysOpen) {
    std::shared_ptr<SpriteLayer> popup;
    __G__showPopup(
        [&](PopupDismiss close) {
            popup = config_popup::createRateUs(close);
            return popup;
        },
        root, false);
    step(0.2f);
    const std::string open = "open-url \"itms-apps://itunes.apple.com/WebObjects/MZStore.woa/wa/"
                             "viewContentsUserReviews?type=Purple+Software&id=123456\"";
    pressChild(popup, config_popup::ACTION_TAG);
    EXPECT_TRUE(traced("effect \"sfx/common/bottom icon click.mp3\" loop=0") ||
                tracedCount("effect \"sfx/common/bottom icon click.mp3\"") == 1);
    // The page must open between 0.3 s and 0.45 s after the press: nothing at 0.3 s, and the link
    // once the next 0.15 s have passed.
    step(0.3f);
    EXPECT_EQ(tracedCount("open-url"), 0u) << "only after the bounce and the delay";
    step(0.15f);
    EXPECT_TRUE(traced(open));
    // A second press must open the page again, so the button may not be spent by its first use.
    // Half a second is well past the 0.45 s needed above.
    pressChild(popup, config_popup::ACTION_TAG);
    step(0.5f);
    EXPECT_EQ(tracedCount("open-url"), 2u);
    EXPECT_TRUE(popup->getParent()) << "the popup stays open";
}

TEST_F(Popup, RateButtonOnAndroidAsksForTheNativeRating) {
    kittest::useDevice(TargetDevice::Android);
    UtilsServices services;
    // The services are set before the popup is shown. The opener gets an empty callback, so links
    // are recorded in the trace and lead nowhere.
    services.links = std::make_shared<TracingLinkOpener>([](const std::string&) {});
    services.storeRatingURL = "https://store.test/sparkle";
    Utils::configure(std::move(services));
    std::shared_ptr<SpriteLayer> popup;
    __G__showPopup(
        [&](PopupDismiss close) {
            popup = config_popup::createRateUs(close);
            return popup;
        },
        root, false);
    pressChild(popup, config_popup::ACTION_TAG);
    step(0.5f);
    EXPECT_TRUE(traced("open-url \"https://store.test/sparkle\""));
    EXPECT_EQ(tracedCount("open-url \"itms-apps"), 0u);
}

TEST_F(Popup, RateButtonWithoutAStoreIdOpensNothingAndSaysSo) {
    __G__AppStoreID.clear();
    std::shared_ptr<SpriteLayer> popup;
    __G__showPopup(
        [&](PopupDismiss close) {
            popup = config_popup::createRateUs(close);
            return popup;
        },
        root, false);
    pressChild(popup, config_popup::ACTION_TAG);
    // Waits longer than a successful press needs to open its link, so a count of zero is not
    // merely a link that is still pending.
    step(0.5f);
    EXPECT_EQ(tracedCount("open-url"), 0u);
    EXPECT_TRUE(logged("rate us: no app store id, no review page to open"));
}

TEST_F(Popup, RateUsCloseButtonDismisses) {
    std::shared_ptr<SpriteLayer> popup;
    __G__showPopup(
        [&](PopupDismiss close) {
            popup = config_popup::createRateUs(close);
            return popup;
        },
        root, false);
    std::weak_ptr<SpriteLayer> weak = popup;
    pressChild(popup, config_popup::CLOSE_TAG);
    // Released only after the press, which needs the popup to find its button. The 0.4 s then
    // cover the button's bounce and the dismiss delay.
    popup.reset();
    step(0.4f);
    EXPECT_TRUE(weak.expired());
}

class SaveImage : public Popup {
protected:
    std::shared_ptr<SpriteLayer> showSaveImage() {
        auto capture = RenderTexture::create(640, 1136);
        // The capture is plain green, a colour that no picture of the popup has, so anything drawn
        // over it can be seen in the saved file.
        capture->clear(0, 1, 0, 1);
        std::shared_ptr<SpriteLayer> popup;
        __G__showPopup(
            [&](PopupDismiss close) {
                popup = config_popup::createSaveImage(capture, close);
                return popup;
            },
            root, false);
        step(0.2f);
        return popup;
    }
    std::filesystem::path shotPath() const { return folder / "writable" / "screenshot.jpg"; }
};

TEST_F(SaveImage, SavesTheCaptureWithItsWatermarkOnlyAndSaysSo) {
    auto popup = showSaveImage();
    std::weak_ptr<SpriteLayer> weak = popup;
    pressChild(popup, config_popup::ACTION_TAG);
    step(0.25f);
    auto saved = loadImage(shotPath().string());
    ASSERT_TRUE(saved);
    const auto& image = *saved.value();
    ASSERT_EQ(image.width(), 640);
    ASSERT_EQ(image.height(), 1136);
    // iPhone 5 class: watermark 20 x 10 with its lower-left corner at (400, 12).
    const Color4B mark = unpremultiply(image.pixel(410, 1136 - 17));
    // The pixel is the middle of the watermark: x is 400 + 10, y is 12 + 5 = 17, counted from the
    // top as 1136 - 17. The limits are loose because JPEG does not keep exact colours.
    EXPECT_GT(mark.r, 200);
    EXPECT_LT(mark.g, 60);
    // Where the frame, the buttons and the overlay lie in the popup, the file shows the capture.
    for (Vec2 p : {Vec2{320, 568}, Vec2{30, 30}, Vec2{600, 1100}, Vec2{330, 100}}) {
        const Color4B c = unpremultiply(image.pixel(static_cast<int>(p.x), static_cast<int>(p.y)));
        // A yellow frame would fail on red, a blue button on green and blue, and the 60 percent
        // overlay would darken green from 255 to about 102.
        EXPECT_GT(c.g, 200) << p.x << "," << p.y;
        EXPECT_LT(c.r, 60) << p.x << "," << p.y;
        EXPECT_LT(c.b, 60) << p.x << "," << p.y;
    }
    EXPECT_EQ(tracedCount("album-save"), 1u);
    EXPECT_TRUE(traced("message-box \"Photo Saved!\" \"Your image was saved to your Camera Roll!\" \"Ok\""));
    popup.reset();
    step(0.35f);
    EXPECT_TRUE(weak.expired()) << "Ok dismisses the popup";
}

TEST_F(SaveImage, AFailedWriteShowsNothingAndKeepsThePopup) {
    auto popup = showSaveImage();
    // Set only once the popup is up, so that the popup is built at its normal scale and just the
    // save fails.
    __G__canvasScaleFactor = 0;
    pressChild(popup, config_popup::ACTION_TAG);
    step(0.5f);
    EXPECT_FALSE(std::filesystem::exists(shotPath()));
    EXPECT_EQ(tracedCount("album-save"), 0u);
    EXPECT_EQ(tracedCount("message-box"), 0u);
    EXPECT_TRUE(popup->getParent());
}

TEST_F(SaveImage, AnAlbumThatFailsShowsNoBoxAndKeepsThePopup) {
    // A plain file takes the place of the parent folder, so the album folder below it cannot be
    // created.
    std::ofstream(folder / "not-a-folder") << "x";
    UtilsServices services;
    services.links = std::make_shared<TracingLinkOpener>([](const std::string&) {});
    services.albumFolder = folder / "not-a-folder" / "album";
    Utils::configure(std::move(services));
    auto popup = showSaveImage();
    pressChild(popup, config_popup::ACTION_TAG);
    step(0.5f);
    EXPECT_TRUE(std::filesystem::exists(shotPath()));
    // The file is written before the album is tried, and the trace records the attempt even though
    // it fails. Only a successful attempt brings the message box.
    EXPECT_EQ(tracedCount("album-save"), 1u);
    EXPECT_EQ(tracedCount("message-box"), 0u);
    EXPECT_TRUE(popup->getParent());
}

TEST_F(SaveImage, PreviewIsTheShotScaledAboveTheFrame) {
    auto popup = showSaveImage();
    auto preview = popup->getChildByTag(config_popup::PREVIEW_TAG);
    ASSERT_TRUE(preview);
    // The shot, 640 wide, is shown 477 wide and so about 847 high. Its centre lies 20.5 above 568,
    // the middle of the canvas.
    EXPECT_NEAR(preview->getScale(), 477.0f / 640.0f, 1e-6);
    EXPECT_EQ(preview->getPosition(), Vec2(320, 588.5f));
    EXPECT_GT(preview->getZOrder(), popup->getChildByTag(config_popup::PANEL_TAG)->getZOrder());
}

} // namespace
} // namespace sparkle
