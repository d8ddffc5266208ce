#pragma once
// The start-up's error handler. An error raised inside the start-up carries the call trace of
// the place where it was raised; the handler logs it between lines of 40 dashes and the
// start-up stops there.

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace sparkle {

// The calling functions at the moment of capture, innermost first, one text per frame.
struct CallTrace {
    std::vector<std::string> frames;
    // `skip` leaves out that many innermost frames besides capture itself.
    static CallTrace capture(int skip = 0);
};

// An error of the game, with the call trace taken where it was made.
class GameError : public std::runtime_error {
public:
    explicit GameError(const std::string& message);
    const CallTrace& trace() const { return trace_; }

private:
    CallTrace trace_;
};

// Logs the dashes, "STARTUP ERROR: " with the message and an empty line, the call trace and the
// dashes again.
void __G__TRACKBACK__(std::string_view message, const CallTrace& trace);

// Runs `body`; whatever it throws goes to __G__TRACKBACK__. True when `body` ran to its end;
// otherwise `message`, when given, receives the error's text.
bool runUnderTrackback(const std::function<void()>& body, std::string* message = nullptr);

} // namespace sparkle
