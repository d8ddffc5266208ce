#pragma once
// Picture and frame names with one number placeholder ("makeup/icons/lipstick/%d.png"). The
// placeholder is filled by hand, not by printf: the patterns come from data tables, and a
// pattern without a placeholder is a fixed name that comes back unchanged.

#include <string>

namespace sparkle {

inline std::string formatPathPattern(const std::string& pattern, int number) {
    const auto at = pattern.find("%d");
    if (at == std::string::npos) {
        return pattern;
    }
    return pattern.substr(0, at) + std::to_string(number) + pattern.substr(at + 2);
}

} // namespace sparkle
