#pragma once
// The 20 lipstick shades, in the order of the tubes "makeup/7b/1.png" to "makeup/7b/20.png".

#include "core/Palette.h"

#include <array>

namespace art::scenery {

inline constexpr std::array<Rgb, 20> lipstickShades = {
    rgb(0xe8284a), rgb(0xff5a8a), rgb(0xff8fb8), rgb(0xc8143c), rgb(0xff6a4a), rgb(0xff9a7a), rgb(0xd04a7a),
    rgb(0xa0204a), rgb(0xe85aa8), rgb(0xb85ad8), rgb(0x8a3aa8), rgb(0xff7ac8), rgb(0xe8786a), rgb(0xc85a5a),
    rgb(0xff4a6a), rgb(0xf0a0a0), rgb(0x9a2a3a), rgb(0xff3a9a), rgb(0xd86a9a), rgb(0xff8a5a),
};

} // namespace art::scenery
