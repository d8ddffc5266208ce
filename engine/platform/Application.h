#pragma once
// The application's lifecycle as the host reports it. The game installs its hooks here; the host
// calls them when the event happens, and only when a hook is set.

#include <functional>
#include <string>

namespace sparkle {

struct ApplicationHooks {
    std::function<void()> didFinishLaunching;
    std::function<void()> willEnterForeground;
    std::function<void()> didEnterBackground;
    // Events of the advertising service (an interstitial shown or dismissed...), by name.
    std::function<void(const std::string& eventName)> advertisingEvent;
};

class Application {
public:
    static Application& getInstance();

    ApplicationHooks hooks;

    // Called by the host.
    void finishLaunching();
    void enterBackground();
    void enterForeground();
    // False, and traced as unhandled, while no advertising hook is installed.
    bool deliverAdvertisingEvent(const std::string& eventName);

    bool isInBackground() const { return inBackground_; }
    // Hooks cleared, foreground.
    void reset();

private:
    bool inBackground_ = false;
};

} // namespace sparkle
