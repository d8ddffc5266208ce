#pragma once
// The event trace: one line per side effect a player could notice (a sound, a scene change, a
// link opened...), a word and then its details, e.g. `effect "sfx/common/arrow.mp3" loop=0`.
// Off until a host gives it a file or a test captures it.

#include "engine/base/Result.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sparkle {

class EventTrace {
public:
    using Sink = std::function<void(std::string_view line)>;

    // An empty sink switches the trace off.
    static void setSink(Sink sink);
    // Writes every later line to this file (created or truncated), flushed line by line.
    static Status openFile(const std::string& path);
    static void close();
    static bool enabled();

    // Writes "word details", or just "word" when there are no details. Whatever would break
    // the line or is no UTF-8 (control characters, line and paragraph separators, stray bytes)
    // is written as an escape (\n, \t, \x7f, \u2028), so every record stays one readable line.
    static void record(std::string_view word, std::string_view details = {});
    // Text in double quotes, with quotes and backslashes inside escaped, and the same escapes
    // as a record.
    static std::string quoted(std::string_view text);
};

// Collects every trace line while it lives, then puts the previous sink back.
class EventTraceCapture {
public:
    EventTraceCapture();
    ~EventTraceCapture();
    EventTraceCapture(const EventTraceCapture&) = delete;
    EventTraceCapture& operator=(const EventTraceCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    void clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
    EventTrace::Sink previous_;
};

} // namespace sparkle
