/*
 * Checks the ad manager reached through sharedManager(), both as the default placeholder and as a
 * simulated one put in place by install(). Calls on the simulated manager leave lines in an event
 * trace, while events from the host travel the other way, from Application to the script callback
 * registered on the manager. The manager and Application are process-wide, so the fixture resets
 * both after each test. A test has to install its manager before it takes the shared reference or
 * registers a callback.
 */
#include "native/AdsPopupManager.h"

#include "engine/base/EventTrace.h"
#include "engine/base/Log.h"
#include "engine/platform/Application.h"

#include <gtest/gtest.h>

#include <vector>

namespace sparkle {
namespace {

using Strings = std::vector<std::string>;

class AdsPopupManagerTest : public testing::Test {
protected:
    // Runs after the test's locals are gone, including the vectors that registered callbacks hold
    // by reference. Removing the manager here keeps a later test from delivering an event into a
    // dead vector. The trace member is still alive at this point, as members are destroyed after
    // this body.
    ~AdsPopupManagerTest() override {
        AdsPopupManager::install(nullptr);
        Application::getInstance().reset();
    }
    EventTraceCapture trace;
};

// Nothing is installed here, so the test relies on the fixture having put the placeholder back
// after any earlier test.
TEST_F(AdsPopupManagerTest, PlaceholderDoesNothingAndShowsNoBanner) {
    AdsPopupManager& ads = AdsPopupManager::sharedManager();
    ads.configNormalAds("banner", "interstitial");
    ads.preloadAllAds();
    ads.showInterstitial();
    EXPECT_FALSE(ads.bannerIsShowing());
    EXPECT_TRUE(trace.lines().empty());
}

TEST_F(AdsPopupManagerTest, SimulatedManagerTracesEveryCall) {
    AdsPopupManager::install(std::make_unique<SimulatedAdsPopupManager>());
    // Taken after install(), because a reference from before would name the manager that was
    // replaced.
    AdsPopupManager& ads = AdsPopupManager::sharedManager();
    ads.configNormalAds("ban-1", "int-1");
    ads.configCrossPromote("cp-1");
    ads.registerScriptCallback([](const std::string&, AdsPopupManager&) {});
    ads.setBannerAdPosition(0);
    // The query is traced together with its answer, so each of the three checks of the banner adds
    // a line to the expected list. Adding or removing such a check means changing that list.
    EXPECT_FALSE(ads.bannerIsShowing());
    ads.preloadAllAds();
    EXPECT_TRUE(ads.bannerIsShowing());
    ads.hideBannerAd();
    // Hiding a banner that is already hidden is traced again: the trace records calls, not changes
    // of state.
    ads.hideBannerAd();
    EXPECT_FALSE(ads.bannerIsShowing());
    ads.showInterstitial();
    ads.showNewsBlast();
    // The whole list is compared, so order and count matter as well as text. String arguments
    // appear in quotes and numbers do not, hence the raw strings.
    EXPECT_EQ(trace.lines(), (Strings{
                                 R"(ad configNormalAds "ban-1" "int-1")",
                                 R"(ad configCrossPromote "cp-1")",
                                 "ad registerScriptCallback",
                                 "ad setBannerAdPosition 0",
                                 "ad bannerIsShowing false",
                                 "ad preloadAllAds",
                                 "ad bannerIsShowing true",
                                 "ad hideBannerAd",
                                 "ad hideBannerAd",
                                 "ad bannerIsShowing false",
                                 "ad showInterstitial",
                                 "ad showNewsBlast",
                             }));
}

TEST_F(AdsPopupManagerTest, HostEventsReachTheRegisteredCallback) {
    AdsPopupManager::install(std::make_unique<SimulatedAdsPopupManager>());
    Strings events;
    AdsPopupManager::sharedManager().registerScriptCallback(
        [&events](const std::string& name, AdsPopupManager& sender) {
            EXPECT_EQ(&sender, &AdsPopupManager::sharedManager());
            events.push_back(name);
        });
    // The result tells whether anyone was listening, which is what the last check of this test
    // turns around.
    EXPECT_TRUE(Application::getInstance().deliverAdvertisingEvent("interstitialDidShow"));
    EXPECT_TRUE(Application::getInstance().deliverAdvertisingEvent("interstitialDidDismiss"));
    EXPECT_EQ(events, (Strings{"interstitialDidShow", "interstitialDidDismiss"}));
    // With the placeholder back, nobody hears the host's events.
    AdsPopupManager::install(nullptr);
    EXPECT_FALSE(Application::getInstance().deliverAdvertisingEvent("interstitialDidShow"));
}

TEST_F(AdsPopupManagerTest, AReplacedManagerLeavesItsSuccessorsHook) {
    AdsPopupManager::install(std::make_unique<SimulatedAdsPopupManager>());
    // The first manager is replaced by a second of the same kind. If the old one cleared the
    // Application hook unconditionally on its way out, the event below would reach nobody and the
    // delivery would return false.
    AdsPopupManager::install(std::make_unique<SimulatedAdsPopupManager>());
    Strings events;
    AdsPopupManager::sharedManager().registerScriptCallback(
        [&events](const std::string& name, AdsPopupManager&) { events.push_back(name); });
    EXPECT_TRUE(Application::getInstance().deliverAdvertisingEvent("interstitialDidDismiss"));
    EXPECT_EQ(events, (Strings{"interstitialDidDismiss"}));
}

TEST_F(AdsPopupManagerTest, AnalyticsSessionIsOnlyLogged) {
    LogCapture log;
    startAnalyticsSession("KEY-1");
    // An assertion rather than an expectation, since the next line indexes the first entry.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("KEY-1"), std::string::npos);
}

} // namespace
} // namespace sparkle
