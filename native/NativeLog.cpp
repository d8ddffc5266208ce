/*
 * Sends finished lines to one process-wide sink, or to standard output while none is set. Setting
 * and running the sink share one mutex, so a sink is never swapped while it runs. The mutex is not
 * recursive: a sink must not log or call setLogSink itself.
 */
#include "native/NativeLog.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <utility>

namespace sparkle {
namespace {

std::mutex& sinkMutex() {
    static std::mutex mutex;
    return mutex;
}

LogSink& currentSink() {
    static LogSink sink;
    return sink;
}

} // namespace

void setLogSink(LogSink sink) {
    std::lock_guard lock(sinkMutex());
    currentSink() = std::move(sink);
}

void writeLogLine(std::string_view line) {
    // Workers of the HTTP client log too, so lines are serialised.
    std::lock_guard lock(sinkMutex());
    if (currentSink()) {
        currentSink()(line);
        return;
    }
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void logFormatted(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    va_list copy;
    va_copy(copy, arguments);
    // Measures only; this pass uses up its argument list, so it gets the copy and the real pass
    // keeps the original.
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line;
    if (length > 0) {
        line.resize(static_cast<size_t>(length));
        std::vsnprintf(line.data(), line.size() + 1, format, arguments);
    }
    va_end(arguments);
    writeLogLine(line);
}

} // namespace sparkle
