#include "game/shell/Trackback.h"

#include "game/shell/Cclog.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <dlfcn.h>
#include <memory>
#include <unwind.h>

namespace sparkle {
namespace {

constexpr int kMaxFrames = 64;
const char* const kDashes = "----------------------------------------";

std::string describeFrame(void* address) {
    char text[64];
    std::snprintf(text, sizeof text, "%p", address);
    std::string frame = text;
    Dl_info info{};
    // Each address is a return address: one byte back stays inside the calling function even
    // when the call was its last instruction.
    const auto lookup = reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(address) - 1);
    if (::dladdr(lookup, &info) == 0) {
        return frame;
    }
    if (info.dli_sname != nullptr) {
        int status = 0;
        std::unique_ptr<char, decltype(&std::free)> demangled(
            abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status), &std::free);
        frame += " in ";
        frame += status == 0 && demangled ? demangled.get() : info.dli_sname;
    }
    if (info.dli_fname != nullptr) {
        frame += " (";
        frame += info.dli_fname;
        frame += ")";
    }
    return frame;
}

struct Unwinding {
    void* addresses[kMaxFrames] = {};
    int count = 0;
};

[[maybe_unused]] _Unwind_Reason_Code collectFrame(_Unwind_Context* context, void* user) {
    auto* unwinding = static_cast<Unwinding*>(user);
    if (unwinding->count == kMaxFrames) {
        return _URC_END_OF_STACK;
    }
    const _Unwind_Ptr address = _Unwind_GetIP(context);
    if (address == 0) {
        return _URC_END_OF_STACK;
    }
    unwinding->addresses[unwinding->count++] = reinterpret_cast<void*>(address);
    return _URC_NO_REASON;
}

} // namespace

// Not inlined, so that the first frame is always this function's own and `skip` counts true
// callers. The unwinder is used rather than backtrace(), which sanitizers wrap in frames of
// their own.
[[gnu::noinline]] CallTrace CallTrace::capture(int skip) {
    Unwinding unwinding;
#ifndef __EMSCRIPTEN__
    // WebAssembly's frames cannot be walked from inside: the browser's console shows them.
    _Unwind_Backtrace(collectFrame, &unwinding);
#endif
    CallTrace trace;
    for (int i = 1 + skip; i < unwinding.count; ++i) {
        trace.frames.push_back(describeFrame(unwinding.addresses[i]));
    }
    return trace;
}

GameError::GameError(const std::string& message)
    : std::runtime_error(message), trace_(CallTrace::capture(1)) {}

void __G__TRACKBACK__(std::string_view message, const CallTrace& trace) {
    cclog("%s", kDashes);
    cclog("STARTUP ERROR: %.*s", static_cast<int>(message.size()), message.data());
    cclog("%s", "");
    cclog("%s", "stack traceback:");
    for (size_t i = 0; i < trace.frames.size(); ++i) {
        cclog("\t#%zu %s", i, trace.frames[i].c_str());
    }
    cclog("%s", kDashes);
}

bool runUnderTrackback(const std::function<void()>& body, std::string* message) {
    std::string text;
    try {
        body();
        return true;
    } catch (const GameError& error) {
        text = error.what();
        __G__TRACKBACK__(text, error.trace());
    } catch (const std::exception& error) {
        // Raised by a library, not by the game: the place it came from is gone, so the trace
        // shows where it was caught.
        text = error.what();
        __G__TRACKBACK__(text, CallTrace::capture());
    } catch (...) {
        text = "unknown error";
        __G__TRACKBACK__(text, CallTrace::capture());
    }
    if (message) {
        *message = text;
    }
    return false;
}

} // namespace sparkle
