#pragma once
// What every fuzz target shares: the log goes nowhere (a line per input would be most of the
// time spent), and inputs become text.

#include "engine/base/Log.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace sparkle::fuzz {

inline void quietLog() {
    static const bool once = [] {
        Log::setSink([](std::string_view) {});
        return true;
    }();
    (void)once;
}

inline std::string text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

} // namespace sparkle::fuzz
