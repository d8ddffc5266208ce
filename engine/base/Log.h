#pragma once
// The engine's logger: one line per call, printf-style, to standard output. The sink is
// replaceable so that tests capture lines exactly and a host can redirect them.

#include <cstdarg>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sparkle {

class Log {
public:
    using Sink = std::function<void(std::string_view line)>;

    // An empty sink restores the default, standard output.
    static void setSink(Sink sink);
    // Writes one line; the sink adds the line break.
    static void write(std::string_view line);
};

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logv(const char* format, va_list arguments);

// printf-style formatting into a string, shared by the logger and the event trace.
std::string formatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string formatStringV(const char* format, va_list arguments);

// Collects every line while it lives, then puts the previous sink back.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    void clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
    Log::Sink previous_;
};

} // namespace sparkle
