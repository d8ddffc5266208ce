#pragma once
// The process's one log line writer below the game: every line of the native part and of the
// game's `cclog` ends here. The sink is replaceable so tests capture lines and a host can redirect.

#include <functional>
#include <string_view>

namespace sparkle {

using LogSink = std::function<void(std::string_view line)>;

// An empty sink restores the default, which writes each line to standard output.
void setLogSink(LogSink sink);

// Writes one line (no line break expected in `line`; the sink adds its own).
void writeLogLine(std::string_view line);

// printf-style formatting into one line.
void logFormatted(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace sparkle
