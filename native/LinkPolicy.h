#pragma once
// Which links the game may open, and how. Only http, https and itms-apps addresses are opened,
// always as one argument of the system's URL opener, never through a shell; headless runs only
// trace them.

#include "engine/base/Result.h"

#include <functional>
#include <string>
#include <string_view>

namespace sparkle {

// True for "http://", "https://" or "itms-apps://" (scheme in any case) followed by an address
// without blanks or control characters.
bool isOpenableURL(std::string_view url);

class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    // Opens an address that already passed the policy.
    virtual Status open(const std::string& url) = 0;
};

// Starts the system's URL opener with the address as its only argument.
class SystemLinkOpener final : public LinkOpener {
public:
    enum class ChildWait { Background, UntilExit };

    explicit SystemLinkOpener(std::string program = "xdg-open", ChildWait wait = ChildWait::Background)
        : program_(std::move(program)), wait_(wait) {}
    Status open(const std::string& url) override;

private:
    std::string program_;
    ChildWait wait_;
};

// Hands every address to a trace function instead of opening it.
class TracingLinkOpener final : public LinkOpener {
public:
    explicit TracingLinkOpener(std::function<void(const std::string& url)> trace)
        : trace_(std::move(trace)) {}
    Status open(const std::string& url) override;

private:
    std::function<void(const std::string& url)> trace_;
};

// Checks the address against the policy, then opens it; a refusal or a failure is logged.
Status openURL(LinkOpener& opener, const std::string& url);

} // namespace sparkle
