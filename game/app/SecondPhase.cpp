#include "game/app/SecondPhase.h"

#include "engine/director/Director.h"
#include "engine/platform/Application.h"
#include "engine/scene/Scene.h"
#include "game/crosspromo/MoreGamesUI.h"
#include "game/kit/config_bench.h"
#include "game/scenes/scene_home.h"
#include "game/shell/Cclog.h"
#include "game/shell/Globals.h"
#include "game/shell/config_preload.h"
#include "game/widgets/Layer.h"
#include "native/AdsPopupManager.h"
#include "native/Utils.h"

#include <optional>

namespace sparkle {
namespace {

std::string configValue(const ConfigCSV* config, const std::string& key) {
    if (!config) {
        return {};
    }
    return config->string(key).value_or("");
}

void installLifecycleHooks(const ConfigCSV* config) {
    __G__onApplicationDidFinishLaunching = [config] {
        // On Android the host starts the analytics session itself.
        if (!__G__isDesktopPreview && !__G__isAndroid) {
            startAnalyticsSession(configValue(config, "flurry key"));
        }
    };
    __G__onApplicationWillEnterForeground = [] {
        __G__isBackground = false;
        AdsPopupManager::sharedManager().showInterstitial();
    };
    __G__onApplicationDidEnterBackground = [] { __G__isBackground = true; };

    // The host reports through the application object; it calls a hook only while one is set.
    ApplicationHooks& hooks = Application::getInstance().hooks;
    hooks.didFinishLaunching = [] {
        if (__G__onApplicationDidFinishLaunching) {
            __G__onApplicationDidFinishLaunching();
        }
    };
    hooks.willEnterForeground = [] {
        if (__G__onApplicationWillEnterForeground) {
            __G__onApplicationWillEnterForeground();
        }
    };
    hooks.didEnterBackground = [] {
        if (__G__onApplicationDidEnterBackground) {
            __G__onApplicationDidEnterBackground();
        }
    };
}

// A full-screen advertisement can swallow the end of a touch in progress, which would leave the
// scene's root believing a finger is still down and refusing every new touch.
void repairTouchAfterAdvertisement() {
    if (!__G__isAndroid) {
        auto scene = Director::instance().getRunningScene();
        if (scene && scene->getChildrenCount() == 1) {
            auto root = std::dynamic_pointer_cast<Layer>(scene->getChildren().front());
            if (root && root->touchHasBegan) {
                cclog("++++++ touchEnded sent after interstitial ads / news blast dismissed ++++++");
                root->onTouch(TouchPhase::Ended, __G__canvasSize.width / 2, __G__canvasSize.height / 2);
                return;
            }
        }
    }
    // On Android this may run off the rendering thread: only the atomic flag is touched.
    cclog("++++++ global touch intercepted flag set after interstitial ads / news blast dismissed ++++++");
    Layer::setGlobalTouchIntercepted(true);
}

void setUpAdvertising(const ConfigCSV* config, Scene& home) {
    AdsPopupManager& manager = AdsPopupManager::sharedManager();
    if (!__G__isAndroid) {
        manager.configNormalAds(configValue(config, "banner ad"), configValue(config, "interstitial ad"));
        manager.configCrossPromote(configValue(config, "interstitial cp"));
    }
    manager.registerScriptCallback(onAdvertisingEvent);
    manager.setBannerAdPosition(0);
    // Owned by the home scene: replaced early, it never fires.
    home.scheduleOnce([] { AdsPopupManager::sharedManager().preloadAllAds(); }, PRELOAD_ADS_DELAY);
}

} // namespace

void onAdvertisingEvent(const std::string& eventName, AdsPopupManager& /*sender*/) {
    cclog("++++++ AdsPopupManager event: %s ++++++", eventName.c_str());
    if (eventName == "interstitialDidShow" || eventName == "newsblastDidShow" ||
        eventName == "willPresentModalViewForBanner") {
        if (!__G__isAndroid) {
            Utils::pauseGame();
        }
    } else if (eventName == "interstitialDidDismiss" || eventName == "newsblastDidClickOK" ||
               eventName == "newsblastDidClickCancel" || eventName == "didDismissModalViewForBanner") {
        if (!__G__isAndroid) {
            Utils::resumeGame();
        }
        repairTouchAfterAdvertisement();
    }
}

void secondPhase(const ConfigCSV* config) {
    config_preload::fixDeviceEntries();
    __G__loadResources(config_preload::global());
    __G__loadResources(config_preload::home());

    __G__soundMute(false);

    installLifecycleHooks(config);

    // Made now so that it exists before its first real use.
    (void)Utils::sharedUtils();

    MoreGamesUI::initialise(config);
    // The benches sit below the scenes, so the way home is handed to them rather than named.
    config_bench::setHomeScene([] { return scene_home::create(); });
    auto home = scene_home::create();
    Director::instance().runWithScene(home);

    if (__G__isDesktopPreview) {
        // Every advertising call of the scenes lands on a placeholder that does nothing.
        AdsPopupManager::install(nullptr);
        return;
    }
    setUpAdvertising(config, *home);
}

} // namespace sparkle
