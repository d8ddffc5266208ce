#pragma once
// The makeup items, each drawn in model coordinates on the face it is made for. The pictures of
// the items and their icons are drawn by the same functions, so an icon shows its item.

#include "core/Palette.h"

#include <cairo.h>

namespace art::face {

inline constexpr int irisCount = 16;
inline constexpr int browCount = 16;
inline constexpr int eyeShadowCount = 23;
inline constexpr int eyeLineCount = 23;
inline constexpr int lashCount = 23;
inline constexpr int blusherCount = 16;
inline constexpr int lipCount = 20;
inline constexpr int earringCount = 16;
inline constexpr int necklaceCount = 10;

// Item k of a category (k from 1); a number past the list wraps around. For eyes, brows and lips,
// the numbers after the list are the characters' own (17-19, 17-19 and 24-26).
Rgb irisColor(int k);
void drawBrowItem(cairo_t* cr, int k);
Rgb browColor(int k);
void drawEyeShadowItem(cairo_t* cr, int k);
Rgb eyeShadowColor(int k);
void drawEyeLineItem(cairo_t* cr, int k);
Rgb eyeLineColor(int k);
void drawLashItem(cairo_t* cr, int k);
Rgb lashColor(int k);
void drawBlusherItem(cairo_t* cr, int k);
Rgb blusherColor(int k);
Rgb lipColor(int k);
// Earrings k = 1-16 hang from both lobes; k = -1..-3 are the own earrings of characters 1-3.
void drawEarringItem(cairo_t* cr, int k);
// One earring of item k hanging from (x, y), for icons.
void drawEarring(cairo_t* cr, int k, double x, double y);
void drawNecklaceItem(cairo_t* cr, int k);

} // namespace art::face
