/*
 * Formats printf-style messages into strings and sends each one, under a process-wide lock, to the
 * installed sink or to standard output. The calls run in a chain: log() to logv() to
 * formatStringV(), then Log::write().
 */
#include "engine/base/Log.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace sparkle {
namespace {

struct SinkSlot {
    std::mutex mutex;
    Log::Sink sink;
};

SinkSlot& slot() {
    static SinkSlot instance;
    return instance;
}

} // namespace

void Log::setSink(Sink sink) {
    std::lock_guard lock(slot().mutex);
    slot().sink = std::move(sink);
}

void Log::write(std::string_view line) {
    // Worker threads (downloads) log too, so lines are serialised.
    std::lock_guard lock(slot().mutex);
    if (slot().sink) {
        // The sink runs with the lock held, so it must not log anything itself.
        slot().sink(line);
        return;
    }
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

std::string formatStringV(const char* format, va_list arguments) {
    va_list copy;
    // Formatting uses up an argument list, and two passes are needed: the copy serves to measure,
    // the original to write. For "%d" with 42 the first pass returns 2.
    va_copy(copy, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    // A negative length means formatting failed; that gives an empty string, as an empty result
    // does.
    if (length > 0) {
        text.resize(static_cast<size_t>(length));
        // The extra byte is for the terminator, which lands on the one the string already has.
        std::vsnprintf(text.data(), text.size() + 1, format, arguments);
    }
    return text;
}

std::string formatString(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::string text = formatStringV(format, arguments);
    va_end(arguments);
    return text;
}

void logv(const char* format, va_list arguments) {
    Log::write(formatStringV(format, arguments));
}

void log(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    logv(format, arguments);
    va_end(arguments);
}

LogCapture::LogCapture() {
    {
        std::lock_guard lock(slot().mutex);
        // The old sink is taken out under the lock, which must be released before setSink() locks
        // again.
        previous_ = std::move(slot().sink);
    }
    Log::setSink([this](std::string_view line) { lines_.emplace_back(line); });
}

LogCapture::~LogCapture() {
    Log::setSink(std::move(previous_));
}

} // namespace sparkle
