#pragma once
// The one palette of the whole game: warm, bright and friendly. Every area draws from it so the
// pictures belong together.

namespace art {

struct Rgb {
    double r, g, b;
};

constexpr Rgb rgb(unsigned hex) {
    return {((hex >> 16) & 0xff) / 255.0, ((hex >> 8) & 0xff) / 255.0, (hex & 0xff) / 255.0};
}

namespace palette {
// Outlines are soft and dark, never black.
constexpr Rgb outline = rgb(0x5a3a4a);
constexpr Rgb outlineLight = rgb(0x8a6070);
constexpr Rgb white = rgb(0xffffff);
constexpr Rgb cream = rgb(0xfff4e6);
constexpr Rgb pink = rgb(0xff8fb8);
constexpr Rgb pinkLight = rgb(0xffc8dc);
constexpr Rgb pinkDeep = rgb(0xe8508a);
constexpr Rgb coral = rgb(0xff8a70);
constexpr Rgb peach = rgb(0xffc49a);
constexpr Rgb gold = rgb(0xffc83c);
constexpr Rgb goldDeep = rgb(0xe09a1e);
constexpr Rgb mint = rgb(0x7fdcc0);
constexpr Rgb mintDeep = rgb(0x3fb896);
constexpr Rgb sky = rgb(0x8ccfff);
constexpr Rgb skyDeep = rgb(0x4a9ee8);
constexpr Rgb lilac = rgb(0xc8a0f0);
constexpr Rgb lilacDeep = rgb(0x9a66d8);
constexpr Rgb lemon = rgb(0xfff08a);
constexpr Rgb wood = rgb(0xc98a5a);
constexpr Rgb woodDeep = rgb(0x9a6038);
constexpr Rgb shadow = rgb(0x3a2030);
} // namespace palette

} // namespace art
