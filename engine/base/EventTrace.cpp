/*
 * Keeps one sink for the whole process, guarded by a mutex, and passes each recorded line to it.
 * Writing to a file and capturing lines are both just sinks installed through setSink(), so only
 * one of them receives lines at a time.
 */
#include "engine/base/EventTrace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <utility>

namespace sparkle {
namespace {

struct TraceSlot {
    std::mutex mutex;
    EventTrace::Sink sink;
};

TraceSlot& slot() {
    static TraceSlot instance;
    return instance;
}

} // namespace

void EventTrace::setSink(Sink sink) {
    std::lock_guard lock(slot().mutex);
    slot().sink = std::move(sink);
}

Status EventTrace::openFile(const std::string& path) {
    std::FILE* raw = std::fopen(path.c_str(), "w");
    if (!raw) {
        return Error{"cannot write event trace " + path + ": " + std::strerror(errno)};
    }
    // The sink owns the file; it is closed when the sink is replaced.
    std::shared_ptr<std::FILE> file(raw, [](std::FILE* f) { std::fclose(f); });
    setSink([file](std::string_view line) {
        std::fwrite(line.data(), 1, line.size(), file.get());
        std::fputc('\n', file.get());
        std::fflush(file.get());
    });
    return Status::success();
}

void EventTrace::close() {
    // Dropping the sink also drops its hold on the file opened by openFile(), which closes it.
    setSink({});
}

bool EventTrace::enabled() {
    std::lock_guard lock(slot().mutex);
    return static_cast<bool>(slot().sink);
}

void EventTrace::record(std::string_view word, std::string_view details) {
    // The lock is held while the sink runs, which keeps lines from different threads apart. A sink
    // must therefore not call back into EventTrace, as this mutex cannot be locked twice by one
    // thread.
    std::lock_guard lock(slot().mutex);
    if (!slot().sink) {
        return;
    }
    std::string line(word);
    if (!details.empty()) {
        line += ' ';
        line += details;
    }
    slot().sink(line);
}

std::string EventTrace::quoted(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (char c : text) {
        // For example, the text a"b comes out as "a\"b".
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    out += '"';
    return out;
}

EventTraceCapture::EventTraceCapture() {
    {
        // This lock has to end with its block, because setSink() takes the same mutex.
        std::lock_guard lock(slot().mutex);
        previous_ = std::move(slot().sink);
    }
    EventTrace::setSink([this](std::string_view line) { lines_.emplace_back(line); });
}

EventTraceCapture::~EventTraceCapture() {
    // Captures that overlap must end in reverse order of creation, or a sink pointing at a
    // destroyed capture could be put back.
    EventTrace::setSink(std::move(previous_));
}

} // namespace sparkle
