/*
 * Holds the one shared advertising manager and implements the simulated one. Each simulated
 * operation writes an "ad" line to the event trace, and a flag remembers whether the banner shows.
 * The simulated manager's constructor sets an application hook that passes event names to the
 * registered callback, and its destructor removes the hook if it still owns it.
 */
#include "native/AdsPopupManager.h"

#include "engine/base/EventTrace.h"
#include "engine/base/Log.h"
#include "engine/platform/Application.h"

namespace sparkle {
namespace {

// Made on first use with the placeholder inside. install() never stores null, so sharedManager()
// can dereference it without a check.
std::unique_ptr<AdsPopupManager>& sharedSlot() {
    static std::unique_ptr<AdsPopupManager> shared = std::make_unique<PlaceholderAdsPopupManager>();
    return shared;
}

void trace(const std::string& details) {
    EventTrace::record("ad", details);
}

// The manager whose hook is installed: a replaced manager dies after its successor was made,
// and must not take the successor's hook with it.
const SimulatedAdsPopupManager* hookOwner = nullptr;

} // namespace

AdsPopupManager& AdsPopupManager::sharedManager() {
    return *sharedSlot();
}

void AdsPopupManager::install(std::unique_ptr<AdsPopupManager> manager) {
    // The assignment destroys the previous manager, so references obtained from sharedManager()
    // earlier must not be used afterwards.
    sharedSlot() = manager ? std::move(manager) : std::make_unique<PlaceholderAdsPopupManager>();
}

SimulatedAdsPopupManager::SimulatedAdsPopupManager() {
    hookOwner = this;
    // The hook captures `this`, which is why the destructor has to clear it.
    Application::getInstance().hooks.advertisingEvent = [this](const std::string& eventName) {
        if (callback_) {
            // A copy: the callback may register another one while it runs.
            ScriptCallback callback = callback_;
            callback(eventName, *this);
        }
    };
}

SimulatedAdsPopupManager::~SimulatedAdsPopupManager() {
    // If B is made while A is installed, the owner is B, and A's destructor leaves B's hook in
    // place.
    if (hookOwner == this) {
        hookOwner = nullptr;
        Application::getInstance().hooks.advertisingEvent = nullptr;
    }
}

void SimulatedAdsPopupManager::configNormalAds(const std::string& bannerId,
                                               const std::string& interstitialId) {
    trace("configNormalAds " + EventTrace::quoted(bannerId) + " " + EventTrace::quoted(interstitialId));
}

void SimulatedAdsPopupManager::configCrossPromote(const std::string& crossPromotionId) {
    trace("configCrossPromote " + EventTrace::quoted(crossPromotionId));
}

void SimulatedAdsPopupManager::registerScriptCallback(ScriptCallback callback) {
    trace("registerScriptCallback");
    callback_ = std::move(callback);
}

void SimulatedAdsPopupManager::setBannerAdPosition(int position) {
    trace("setBannerAdPosition " + std::to_string(position));
}

void SimulatedAdsPopupManager::preloadAllAds() {
    trace("preloadAllAds");
    bannerShowing_ = true;
}

void SimulatedAdsPopupManager::showInterstitial() {
    trace("showInterstitial");
}

void SimulatedAdsPopupManager::showNewsBlast() {
    trace("showNewsBlast");
}

void SimulatedAdsPopupManager::hideBannerAd() {
    trace("hideBannerAd");
    bannerShowing_ = false;
}

bool SimulatedAdsPopupManager::bannerIsShowing() {
    // The query itself leaves a trace line, so an added or removed call changes the trace.
    trace(std::string("bannerIsShowing ") + (bannerShowing_ ? "true" : "false"));
    return bannerShowing_;
}

void startAnalyticsSession(const std::string& key) {
    log("analytics session started with key \"%s\" (no analytics service on this platform)", key.c_str());
}

} // namespace sparkle
