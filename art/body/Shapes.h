#pragma once
// Path helpers of the body art: smooth closed curves through points, mirrored halves and the
// soft inner shading that gives the flat shapes their volume.

#include "core/Palette.h"

#include <cairo.h>

#include <utility>
#include <vector>

namespace art::body {

using Points = std::vector<std::pair<double, double>>;

// A smooth curve through `points` (Catmull-Rom turned into Béziers); `closed` joins the ends.
void spline(cairo_t* cr, const Points& points, bool closed = true);
// Points given as offsets (dx, y) from x = cx for the right half; returns the whole outline:
// the right half top to bottom, then the left half back up.
Points mirrored(double cx, const Points& rightHalf);
// Fills the current path with `base`, shades its rim darker inside, outlines it, clears it.
void fillSoft(cairo_t* cr, Rgb base, double outlineWidth, double rim = 9, double rimAlpha = 0.28);
// Fills with a vertical gradient (darker below) and shades the rim like fillSoft.
void fillSoftGradient(cairo_t* cr, Rgb base, double y0, double y1, double outlineWidth);
// The right arm from the shoulder round the hand and back up to the armpit, as offsets (dx, y)
// from the centre line; the left arm mirrors it.
Points armOutline();
// A gem: a faceted round stone with a glint.
void gem(cairo_t* cr, double x, double y, double r, Rgb color);
// A pearl or bead with a highlight.
void bead(cairo_t* cr, double x, double y, double r, Rgb color, double outlineWidth = 1.0);

} // namespace art::body
