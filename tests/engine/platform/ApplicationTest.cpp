/*
 * Calls the application's life-cycle and advertising entry points directly and records which
 * installed hooks run. Hooks are optional: background state is tracked without them, and an
 * advertising event that finds none returns false and is traced as unhandled.
 */
#include "engine/platform/Application.h"

#include "engine/base/EventTrace.h"

#include <gtest/gtest.h>

namespace sparkle {
namespace {

TEST(Application, HooksRunOnlyWhenInstalled) {
    Application application;
    application.enterBackground(); // no hook yet: nothing to call
    EXPECT_TRUE(application.isInBackground());

    std::vector<std::string> calls;
    application.hooks.didFinishLaunching = [&] { calls.push_back("launched"); };
    application.hooks.didEnterBackground = [&] { calls.push_back("background"); };
    application.hooks.willEnterForeground = [&] { calls.push_back("foreground"); };
    application.finishLaunching();
    // The application was sent to the background before any hook existed, so this is a real return
    // and the foreground hook runs.
    application.enterForeground();
    EXPECT_FALSE(application.isInBackground());
    application.enterBackground();
    EXPECT_EQ(calls, (std::vector<std::string>{"launched", "foreground", "background"}));
}

TEST(Application, AdvertisingEventsWithoutAHookAreTracedAsUnhandled) {
    Application application;
    // Captures both deliveries, so the trace shows the same kind of event before and after the
    // hook is installed.
    EventTraceCapture trace;
    EXPECT_FALSE(application.deliverAdvertisingEvent("interstitialDidShow"));
    std::vector<std::string> received;
    application.hooks.advertisingEvent = [&](const std::string& name) { received.push_back(name); };
    EXPECT_TRUE(application.deliverAdvertisingEvent("interstitialDidDismiss"));
    EXPECT_EQ(received, std::vector<std::string>{"interstitialDidDismiss"});
    EXPECT_EQ(trace.lines(), (std::vector<std::string>{"ad-event-unhandled interstitialDidShow",
                                                       "ad-event interstitialDidDismiss"}));
}

TEST(Application, AHookMayReplaceItselfWhileRunning) {
    Application application;
    int calls = 0;
    application.hooks.advertisingEvent = [&](const std::string&) {
        ++calls;
        // Empties the slot in the middle of the hook's own call. That call must still finish
        // normally, and the delivery of "b" then finds no hook, so the count stays at 1.
        application.hooks.advertisingEvent = nullptr;
    };
    application.deliverAdvertisingEvent("a");
    application.deliverAdvertisingEvent("b");
    EXPECT_EQ(calls, 1);
}

} // namespace
} // namespace sparkle
