#include "engine/platform/Application.h"

#include "engine/base/EventTrace.h"

namespace sparkle {

// Each hook is called through a copy, so a hook that replaces itself is not destroyed while it runs.

Application& Application::getInstance() {
    static Application instance;
    return instance;
}

void Application::finishLaunching() {
    if (auto hook = hooks.didFinishLaunching) {
        hook();
    }
}

void Application::enterBackground() {
    inBackground_ = true;
    EventTrace::record("background");
    if (auto hook = hooks.didEnterBackground) {
        hook();
    }
}

void Application::enterForeground() {
    inBackground_ = false;
    EventTrace::record("foreground");
    if (auto hook = hooks.willEnterForeground) {
        hook();
    }
}

bool Application::deliverAdvertisingEvent(const std::string& eventName) {
    if (!hooks.advertisingEvent) {
        EventTrace::record("ad-event-unhandled", eventName);
        return false;
    }
    EventTrace::record("ad-event", eventName);
    auto hook = hooks.advertisingEvent;
    hook(eventName);
    return true;
}

void Application::reset() {
    hooks = {};
    inBackground_ = false;
}

} // namespace sparkle
