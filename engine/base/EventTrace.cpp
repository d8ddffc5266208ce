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

// The length of the UTF-8 sequence at `at`, or 0 when the bytes there are not one (a stray
// continuation byte, a cut or overlong sequence, a surrogate, past U+10FFFF).
size_t utf8Length(std::string_view text, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xbf;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        low = lead == 0xe0 ? 0xa0 : 0x80;
        high = lead == 0xed ? 0x9f : 0xbf;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        low = lead == 0xf0 ? 0x90 : 0x80;
        high = lead == 0xf4 ? 0x8f : 0xbf;
    } else {
        return 0;
    }
    if (at + length > text.size() || byte(at + 1) < low || byte(at + 1) > high) {
        return 0;
    }
    for (size_t i = 2; i < length; ++i) {
        if (byte(at + i) < 0x80 || byte(at + i) > 0xbf) {
            return 0;
        }
    }
    return length;
}

void appendHex(std::string& out, unsigned value, int digits) {
    static const char hex[] = "0123456789abcdef";
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) {
        out += hex[(value >> shift) & 0xf];
    }
}

// Appends the text with every byte that could break a line, or that is no UTF-8, escaped.
// Escaping only what cannot stand in a line leaves a quoted text's escapes as they are.
void appendEscaped(std::string& out, std::string_view text, bool quoting) {
    for (size_t at = 0; at < text.size();) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (c < 0x80) {
            if (quoting && (c == '"' || c == '\\')) {
                out += '\\';
                out += static_cast<char>(c);
            } else if (c == '\n') {
                out += "\\n";
            } else if (c == '\r') {
                out += "\\r";
            } else if (c == '\t') {
                out += "\\t";
            } else if (c < 0x20 || c == 0x7f) {
                out += "\\x";
                appendHex(out, c, 2);
            } else {
                out += static_cast<char>(c);
            }
            ++at;
            continue;
        }
        const size_t length = utf8Length(text, at);
        if (length == 0) {
            out += "\\x";
            appendHex(out, c, 2);
            ++at;
            continue;
        }
        const std::string_view sequence = text.substr(at, length);
        if (c == 0xc2 && static_cast<unsigned char>(text[at + 1]) < 0xa0) {
            // The C1 controls, "next line" among them.
            out += "\\u00";
            appendHex(out, static_cast<unsigned char>(text[at + 1]), 2);
        } else if (sequence == "\xe2\x80\xa8" || sequence == "\xe2\x80\xa9") {
            // The line and paragraph separators: line breaks to many readers.
            out += sequence.back() == '\xa8' ? "\\u2028" : "\\u2029";
        } else {
            out += sequence;
        }
        at += length;
    }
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
    std::lock_guard lock(slot().mutex);
    if (!slot().sink) {
        return;
    }
    std::string line;
    line.reserve(word.size() + details.size() + 1);
    appendEscaped(line, word, false);
    if (!details.empty()) {
        line += ' ';
        appendEscaped(line, details, false);
    }
    slot().sink(line);
}

std::string EventTrace::quoted(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    appendEscaped(out, text, true);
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
