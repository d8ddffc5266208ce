#pragma once
// AdsPopupManager, the advertising manager the game calls: banner, interstitial, news blast and
// cross-promotion interstitial, with one shared instance chosen by the host. The desktop has a
// placeholder that shows nothing; headless iOS and Android runs have a simulated manager that
// traces every call and hands the script's advertising events to the game's callback.

#include <functional>
#include <memory>
#include <string>

namespace sparkle {

class AdsPopupManager {
public:
    // The event's name (an interstitial or news blast opening or closing...) and the manager.
    using ScriptCallback = std::function<void(const std::string& eventName, AdsPopupManager& sender)>;

    virtual ~AdsPopupManager() = default;

    static AdsPopupManager& sharedManager();
    // Replaces the shared manager; null puts the placeholder back.
    static void install(std::unique_ptr<AdsPopupManager> manager);

    virtual void configNormalAds(const std::string& bannerId, const std::string& interstitialId) = 0;
    virtual void configCrossPromote(const std::string& crossPromotionId) = 0;
    virtual void registerScriptCallback(ScriptCallback callback) = 0;
    virtual void setBannerAdPosition(int position) = 0;
    virtual void preloadAllAds() = 0;
    virtual void showInterstitial() = 0;
    virtual void showNewsBlast() = 0;
    // Harmless when no banner shows.
    virtual void hideBannerAd() = 0;
    virtual bool bannerIsShowing() = 0;
};

// Every operation does nothing and no banner ever shows.
class PlaceholderAdsPopupManager final : public AdsPopupManager {
public:
    void configNormalAds(const std::string&, const std::string&) override {}
    void configCrossPromote(const std::string&) override {}
    void registerScriptCallback(ScriptCallback) override {}
    void setBannerAdPosition(int) override {}
    void preloadAllAds() override {}
    void showInterstitial() override {}
    void showNewsBlast() override {}
    void hideBannerAd() override {}
    bool bannerIsShowing() override { return false; }
};

// Traces each call as "ad <operation> <arguments>". The banner shows once the advertisements
// are preloaded and until it is hidden. Advertising events the host delivers to the
// application reach the registered callback.
class SimulatedAdsPopupManager final : public AdsPopupManager {
public:
    SimulatedAdsPopupManager();
    ~SimulatedAdsPopupManager() override;

    void configNormalAds(const std::string& bannerId, const std::string& interstitialId) override;
    void configCrossPromote(const std::string& crossPromotionId) override;
    void registerScriptCallback(ScriptCallback callback) override;
    void setBannerAdPosition(int position) override;
    void preloadAllAds() override;
    void showInterstitial() override;
    void showNewsBlast() override;
    void hideBannerAd() override;
    bool bannerIsShowing() override;

private:
    ScriptCallback callback_;
    bool bannerShowing_ = false;
};

// The usage-analytics session: here only a log line, as no analytics service runs.
void startAnalyticsSession(const std::string& key);

} // namespace sparkle
