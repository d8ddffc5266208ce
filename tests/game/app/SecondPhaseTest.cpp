/*
 * Starts the game through OpeningFixture on a chosen device and checks what the start-up and later
 * platform events leave behind: log lines, the trace of advertising calls, the running scene, and
 * the pause and touch state. Each test calls start() first, since events, touches and waits act on
 * the game it sets up. The table tests call it again for every row. Log checks that follow an
 * event clear the log after start(), so that only the event's own lines count.
 */
#include "game/app/SecondPhase.h"

#include "../scenes/OpeningFixture.h"

#include <regex>

namespace sparkle {
namespace {

using Lines = std::vector<std::string>;

// True when `expected` appear in `lines` in this order (each a regular expression).
testing::AssertionResult inOrder(const Lines& lines, const Lines& expected) {
    // One cursor moves through `expected` while the lines go by, so unrelated lines in between are
    // allowed. With expected a, b the lines a, x, b succeed; the lines b, a leave the cursor at 1
    // and report b as missing.
    size_t next = 0;
    for (const std::string& line : lines) {
        // The bound is tested first because expected[next] would be out of range once every
        // pattern is found. regex_match needs the whole line to fit, so an empty pattern accepts
        // only an empty line.
        if (next < expected.size() && std::regex_match(line, std::regex(expected[next]))) {
            ++next;
        }
    }
    if (next == expected.size()) {
        return testing::AssertionSuccess();
    }
    // Only the first pattern not found is named; those after it were never tried.
    return testing::AssertionFailure() << "missing, in order: " << expected[next];
}

// Drops the times and keeps the order, which is the form inOrder() takes.
std::vector<std::string> texts(const std::vector<std::pair<int, std::string>>& timed) {
    std::vector<std::string> lines;
    for (const auto& entry : timed) {
        lines.push_back(entry.second);
    }
    return lines;
}

using SecondPhaseTest = OpeningFixture;

TEST_F(SecondPhaseTest, StartUpLogsGeometryDeviceConfigurationAndBothPreloadsInOrder) {
    start();
    const std::string dashes(30, '-');
    // The dots of the numbers are escaped because each entry is a regular expression. Loading
    // times and the CSV line count vary, so they are matched by pattern.
    EXPECT_TRUE(inOrder(log.lines(),
                        {"", dashes, "frame size: 640\\.00, 1136\\.00", "visible size: 640\\.00, 1136\\.00",
                         "canvas origin: 0\\.00, 0\\.00", "canvas size: 640\\.00, 1136\\.00",
                         "canvas scale factor: 1\\.00", dashes, "iOS device: iphone5",
                         "is orientation landscape: false", "", "total [0-9]+ CSV lines in file app\\.csv",
                         "loaded 0 images, 9 sounds and 1 musics in [0-9.]+ seconds",
                         "loaded 5 images, 1 sounds and 1 musics in [0-9.]+ seconds"}));
    EXPECT_EQ(runningName(), "home");
    EXPECT_FALSE(__G__isSoundMute);
    EXPECT_FLOAT_EQ(AudioEngine::getInstance().getBackgroundMusicVolume(), 0.6f);
    EXPECT_FLOAT_EQ(AudioEngine::getInstance().getEffectsVolume(), 1.0f);
}

TEST_F(SecondPhaseTest, SetsUpAdvertisingAndPreloadsAdvertisementsTwoSecondsLater) {
    start();
    // The ids are matched by .* between the quotes, so any value passes, even an empty one; only
    // the calls and their order are fixed.
    EXPECT_TRUE(
        inOrder(texts(timedTrace), {"ad configNormalAds \".*\" \".*\"", "ad configCrossPromote \".*\"",
                                    "ad registerScriptCallback", "ad setBannerAdPosition 0"}));
    // The two waits bracket the two-second mark at 1.9 s and 2.1 s, so the test does not depend on
    // the exact frame of the preload.
    wait(1.9f);
    EXPECT_EQ(count("ad preloadAllAds"), 0u);
    wait(0.2f);
    EXPECT_EQ(count("ad preloadAllAds"), 1u);
}

TEST_F(SecondPhaseTest, AndroidConfiguresNoAdvertisementIds) {
    start(kAndroid);
    EXPECT_EQ(count("ad registerScriptCallback"), 1u);
    EXPECT_EQ(count("ad setBannerAdPosition 0"), 1u);
    for (const auto& [at, line] : timedTrace) {
        // rfind with position 0 can match only at the start of the line, so npos means the line
        // does not begin with this prefix.
        EXPECT_EQ(line.rfind("ad config", 0), std::string::npos) << line;
    }
}

TEST_F(SecondPhaseTest, OnlyDevicesOtherThanAndroidStartTheAnalyticsSessionAtLaunch) {
    struct Case {
        OpeningDevice device;
        bool started;
    };
    // The desktop preview expects no session either, just like Android.
    const Case cases[] = {
        {kIPhone5, true},
        {{TargetDevice::IPad, {1536, 2048}}, true},
        {kAndroid, false},
        {{TargetDevice::DesktopPreview, {640, 1136}}, false},
    };
    for (const Case& c : cases) {
        // Without this, the session line logged for an earlier row would still be found when a row
        // expects none.
        log.clear();
        start(c.device);
        const bool started = std::any_of(log.lines().begin(), log.lines().end(), [](const std::string& line) {
            return line.rfind("analytics session started with key ", 0) == 0;
        });
        EXPECT_EQ(started, c.started) << static_cast<int>(c.device.device);
    }
}

TEST_F(SecondPhaseTest, DesktopPreviewSetsUpNoAdvertising) {
    start({TargetDevice::DesktopPreview, {640, 1136}});
    // Waits past the two-second preload, so a late advertising call would be caught as well as an
    // immediate one.
    wait(2.5f);
    for (const auto& [at, line] : timedTrace) {
        EXPECT_EQ(line.rfind("ad ", 0), std::string::npos) << line;
    }
}

TEST_F(SecondPhaseTest, EveryReturnToTheForegroundAsksForAnInterstitial) {
    start();
    Application& application = Application::getInstance();
    for (int round = 1; round <= 2; ++round) {
        application.enterBackground();
        EXPECT_TRUE(__G__isBackground);
        application.enterForeground();
        EXPECT_FALSE(__G__isBackground);
        // The count must equal the round, 1 and then 2: start-up itself asks for none, and each
        // return asks exactly once.
        EXPECT_EQ(count("ad showInterstitial"), static_cast<size_t>(round));
    }
}

TEST_F(SecondPhaseTest, AndroidDiscardsTouchesInTheBackground) {
    start(kAndroid);
    Application::getInstance().enterBackground();
    log.clear();
    down(centreOf(2));
    EXPECT_TRUE(logged("++++++ discard touch events when application is in background ++++++"));
    // The touch is dropped before it begins, so no finger counts as down afterwards.
    EXPECT_FALSE(touchDown());
}

TEST_F(SecondPhaseTest, AdvertisingEventsPauseAndResumeExceptOnAndroid) {
    struct Case {
        OpeningDevice device;
        const char* event;
        bool pausedAfter;
    };
    const Case cases[] = {
        {kIPhone5, "interstitialDidShow", true},
        {kIPhone5, "newsblastDidShow", true},
        {kIPhone5, "willPresentModalViewForBanner", true},
        {kAndroid, "interstitialDidShow", false},
        {kIPhone5, "someOtherEvent", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        start(c.device);
        log.clear();
        Application::getInstance().deliverAdvertisingEvent(c.event);
        // The event's name is the first line logged for every row, including the unknown event and
        // Android, where nothing is paused.
        EXPECT_EQ(log.lines().front(), std::string("++++++ AdsPopupManager event: ") + c.event + " ++++++");
        EXPECT_EQ(Director::instance().isPaused(), c.pausedAfter);
        // An unknown event is logged and has no further effect on the log.
        if (std::string(c.event) == "someOtherEvent") {
            EXPECT_EQ(log.lines().size(), 1u);
        }
    }
}

TEST_F(SecondPhaseTest, ClosingEventsResumeExceptOnAndroid) {
    struct Case {
        OpeningDevice device;
        const char* event;
        bool pausedAfter;
    };
    const Case cases[] = {
        {kIPhone5, "interstitialDidDismiss", false},
        {kIPhone5, "newsblastDidClickOK", false},
        {kIPhone5, "newsblastDidClickCancel", false},
        {kIPhone5, "didDismissModalViewForBanner", false},
        // The Android host pauses and resumes the game itself.
        {kAndroid, "interstitialDidDismiss", true},
        {kIPhone5, "someOtherEvent", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        start(c.device);
        // Paused by hand, so a row that expects true shows that the event left the pause alone.
        Director::instance().pause();
        Application::getInstance().deliverAdvertisingEvent(c.event);
        EXPECT_EQ(Director::instance().isPaused(), c.pausedAfter);
    }
}

TEST_F(SecondPhaseTest, InterstitialClosingWhileAFingerIsDownEndsThatTouchAtTheCanvasCentre) {
    start();
    // A finger on the background, away from every button.
    const Vec2 onBackground{60, 1100};
    down(onBackground);
    ASSERT_TRUE(touchDown());
    Application::getInstance().deliverAdvertisingEvent("interstitialDidShow");
    ASSERT_TRUE(Director::instance().isPaused());
    // A point off the canvas, which cannot pass for the centre if the handler never runs.
    Vec2 endedAt{-1, -1};
    auto layer = root();
    ASSERT_TRUE(layer);
    // Holds a reference to the local endedAt, which is still alive when the dismissal below calls
    // the handler.
    layer->touchEndedHandler = [&endedAt](Layer&, float x, float y) { endedAt = {x, y}; };
    log.clear();
    Application::getInstance().deliverAdvertisingEvent("interstitialDidDismiss");
    EXPECT_FALSE(Director::instance().isPaused());
    EXPECT_TRUE(logged("++++++ touchEnded sent after interstitial ads / news blast dismissed ++++++"));
    EXPECT_FALSE(touchDown());
    // The centre of the 640 by 1136 canvas is 320, 568, not the 60, 1100 where the finger went
    // down.
    EXPECT_FLOAT_EQ(endedAt.x, 320);
    EXPECT_FLOAT_EQ(endedAt.y, 568);
    // Ending the touch takes the place of the flag; the next test covers the case where the flag
    // is set instead.
    EXPECT_FALSE(Layer::isGlobalTouchIntercepted());
}

TEST_F(SecondPhaseTest, AdvertisementClosingWithNoTouchSetsTheFlagThatTheNextTouchClears) {
    struct Case {
        OpeningDevice device;
        const char* event;
        bool fingerDown;
    };
    const Case cases[] = {
        {kIPhone5, "interstitialDidDismiss", false},
        {kIPhone5, "newsblastDidClickOK", false},
        {kIPhone5, "newsblastDidClickCancel", false},
        {kIPhone5, "didDismissModalViewForBanner", false},
        // Android never touches the scene from the callback, finger or not.
        {kAndroid, "interstitialDidDismiss", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        start(c.device);
        if (c.fingerDown) {
            down({60, 1100});
        }
        log.clear();
        Application::getInstance().deliverAdvertisingEvent(c.event);
        EXPECT_TRUE(
            logged("++++++ global touch intercepted flag set after interstitial ads / news blast dismissed "
                   "++++++"));
        EXPECT_TRUE(Layer::isGlobalTouchIntercepted());
        // On Android the finger stays down through the event; in the other rows there was none to
        // end.
        EXPECT_EQ(touchDown(), c.fingerDown);
        // Lifts the finger first, so that the press below begins a new touch.
        if (c.fingerDown) {
            up({60, 1100});
        }
        // The next touch clears the flag and is handled normally.
        down({60, 1100});
        EXPECT_FALSE(Layer::isGlobalTouchIntercepted());
        EXPECT_TRUE(touchDown());
        up({60, 1100});
    }
}

} // namespace
} // namespace sparkle
