#pragma once
// Shared drawing helpers of the generated art: rounded outlined shapes, gradients, gloss, soft
// shadows, stars, sparkles and outlined lettering. All take cairo's current space as it is (the
// canvases are y up), so the same call draws the same shape in every picture.

#include "Palette.h"

#include <cairo.h>

#include <numbers>
#include <string>

namespace art {
inline constexpr double pi = std::numbers::pi;
}

namespace art::draw {

// Colour arithmetic on the palette.
Rgb mix(Rgb a, Rgb b, double t);
Rgb lighter(Rgb c, double t = 0.35);
Rgb darker(Rgb c, double t = 0.25);
void setColor(cairo_t* cr, Rgb c, double alpha = 1.0);

// Paths (nothing is painted).
void roundedRect(cairo_t* cr, double x, double y, double width, double height, double radius);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points = 5,
          double rotationDegrees = 0);
void heart(cairo_t* cr, double cx, double cy, double size);

// Fills the current path with a vertical gradient (`low` at y0, `high` at y1), keeps the path.
void fillVertical(cairo_t* cr, Rgb low, Rgb high, double y0, double y1, double alpha = 1.0);
// Strokes the current path with the soft outline and clears it.
void outline(cairo_t* cr, double width, Rgb color = palette::outline);
// The usual look: a vertical gradient from `base` (darker below) and a soft outline.
void fillShaded(cairo_t* cr, Rgb base, double y0, double y1, double outlineWidth);
void fillFlat(cairo_t* cr, Rgb color, double outlineWidth);

// A soft elliptic shadow or glow: radial falloff from `alpha` in the centre to nothing.
void softShadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha = 0.3,
                Rgb color = palette::shadow);
// A glossy highlight: a white ellipse fading downwards, in the upper part of a shape.
void gloss(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha = 0.55);
// A four-pointed twinkle with a small glow.
void sparkle(cairo_t* cr, double cx, double cy, double size, Rgb color = palette::white, double alpha = 1.0);

// Lettering centred on `cx` with its baseline at `baselineY`, filled with a vertical gradient
// from `low` to `high` and wrapped in an outline of `outlineWidth`. Returns the advance width.
double lettering(cairo_t* cr, const std::string& text, double cx, double baselineY, double size, Rgb low,
                 Rgb high, double outlineWidth, Rgb outlineColor = palette::outline);
// Width of `text` at `size` in the lettering font.
double letteringWidth(cairo_t* cr, const std::string& text, double size);

} // namespace art::draw
