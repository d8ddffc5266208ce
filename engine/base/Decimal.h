#pragma once
// Reads a plain decimal number ("12", "-2.5", "1e3": no blanks, no leading "+", no hex, no
// "inf"), the whole text or nothing. One reader for every standard library: where floating-point
// from_chars is missing (the browser build's) strtod stands in, held to the same form.

#include <optional>
#include <string_view>

namespace sparkle {

std::optional<double> parseDecimal(std::string_view text);

} // namespace sparkle
