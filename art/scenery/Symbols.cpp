/*
 * Draws buttons and white or coloured symbols as cairo vector paths, with y pointing up. The
 * button functions work in the caller's points, while the symbols open a unit space centred on the
 * given point, draw with coordinates of roughly -0.5 to 0.5 and close it with cairo_restore.
 * Shapes are painted back to front, so the order of calls decides what covers what. The current
 * path is shared state: helpers append to it, and a fill or stroke without "preserve" empties it
 * for the next shape.
 */
#include "Symbols.h"

#include "core/Draw.h"

#include <array>
#include <cmath>
#include <tuple>

namespace art::scenery {

using namespace art::draw;

namespace {

// Fills the current path white inside a soft outline. The outline is stroked first at twice the
// width and the fill laid over it, so overlapping pieces merge into one clean shape.
void whiteShape(cairo_t* cr, double lineWidth, Rgb fill = palette::white) {
    setColor(cr, palette::outline);
    // Cairo centres a stroke on the path, so the fill hides its inner half: 0.05 strokes 0.1 and
    // leaves 0.05 showing. The width is in the current space, so in a symbol of size 60 that is 3
    // points.
    cairo_set_line_width(cr, lineWidth * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The path must survive the stroke because the fill below uses it again.
    cairo_stroke_preserve(cr);
    setColor(cr, fill);
    cairo_fill(cr);
}

// A thick stroke along the current path, white inside a dark edge.
void whiteStroke(cairo_t* cr, double width, double edge, Rgb fill = palette::white) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, palette::outline);
    // The dark stroke goes first and wider, so `edge` shows on both sides and round the caps. A
    // width of 0.13 with an edge of 0.05 is stroked at 0.23 and then covered at 0.13.
    cairo_set_line_width(cr, width + edge * 2);
    cairo_stroke_preserve(cr);
    setColor(cr, fill);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// Appends a closed outline without clearing the path, so several polygons and rectangles can be
// filled as one shape. An empty list adds nothing.
void polygon(cairo_t* cr, std::initializer_list<std::pair<double, double>> points) {
    cairo_new_sub_path(cr);
    bool first = true;
    for (auto [x, y] : points) {
        if (first) {
            cairo_move_to(cr, x, y);
            first = false;
        } else {
            cairo_line_to(cr, x, y);
        }
    }
    cairo_close_path(cr);
}

// Symbols are drawn in a unit space centred on the symbol: this opens it.
void unit(cairo_t* cr, double cx, double cy, double size) {
    // Each call must be matched by a cairo_restore in the caller. Translating before scaling keeps
    // cx and cy in the caller's points; the other way round they would be multiplied by size. With
    // size 80, the point (0.5, 0) lands 40 to the right of cx, and a line of 0.05 is 4 points
    // wide.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, size, size);
}

} // namespace

// All lengths are multiples of the radius, so the button keeps its look at any size. For a radius
// of 38 the disc is 35.72, which leaves room for the outline, and the inner ring is 30.4. The
// shadow sits a tenth of the radius lower, as if lit from above.
void roundButton(cairo_t* cr, double cx, double cy, double radius, Rgb base) {
    softShadow(cr, cx, cy - radius * 0.1, radius * 1.02, radius * 0.98, 0.35);
    ellipse(cr, cx, cy, radius * 0.94, radius * 0.94);
    fillVertical(cr, darker(base, 0.22), lighter(base, 0.25), cy - radius, cy + radius);
    outline(cr, radius * 0.06);
    ellipse(cr, cx, cy, radius * 0.8, radius * 0.8);
    setColor(cr, palette::white, 0.45);
    cairo_set_line_width(cr, radius * 0.05);
    cairo_stroke(cr);
    gloss(cr, cx, cy + radius * 0.42, radius * 0.6, radius * 0.32, 0.5);
}

void tile(cairo_t* cr, double x, double y, double width, double height, Rgb rim) {
    // The shorter side sets the corner radius, so a long tile does not get oversized corners: 100
    // x 60 gives 14.4 outside and about 10.1 inside. The insets are fixed points, so both sides
    // must be greater than 20.
    const double r = std::min(width, height) * 0.24;
    softShadow(cr, x + width / 2, y + height / 2 - 3, width * 0.55, height * 0.55, 0.25);
    roundedRect(cr, x + 3, y + 3, width - 6, height - 6, r);
    fillVertical(cr, darker(rim, 0.1), lighter(rim, 0.2), y, y + height);
    outline(cr, 3);
    roundedRect(cr, x + 10, y + 10, width - 20, height - 20, r * 0.7);
    fillVertical(cr, palette::cream, palette::white, y, y + height);
    // fillVertical leaves its path in place, as the outline calls after it rely on. Here no
    // outline follows, so the path is dropped before the gloss.
    cairo_new_path(cr);
    gloss(cr, x + width / 2, y + height * 0.78, width * 0.34, height * 0.13, 0.6);
}

void pillButton(cairo_t* cr, double x, double y, double width, double height, Rgb base) {
    softShadow(cr, x + width / 2, y + height / 2 - 3, width * 0.52, height * 0.56, 0.3);
    // A corner radius of half the body's height makes the ends full half circles. At 150 x 50 the
    // body is 144 x 43 with a radius of 21.5, set 4 points above the bottom edge and 3 below the
    // top.
    roundedRect(cr, x + 3, y + 4, width - 6, height - 7, (height - 7) / 2);
    fillVertical(cr, darker(base, 0.22), lighter(base, 0.25), y, y + height);
    outline(cr, 3.5);
    gloss(cr, x + width / 2, y + height * 0.7, width * 0.38, height * 0.18, 0.55);
}

void arrowSymbol(cairo_t* cr, double cx, double cy, double size, Direction direction) {
    unit(cr, cx, cy, size);
    // The arrow below points right, and the other directions transform it. Left mirrors it, so the
    // tip (0.48, 0) goes to (-0.48, 0). Down turns it a quarter clockwise, so the tip goes to (0,
    // -0.48).
    if (direction == Direction::Left) {
        cairo_scale(cr, -1, 1);
    } else if (direction == Direction::Down) {
        cairo_rotate(cr, -pi / 2);
    }
    polygon(
        cr,
        {{-0.45, 0.15}, {0.02, 0.15}, {0.02, 0.4}, {0.48, 0}, {0.02, -0.4}, {0.02, -0.15}, {-0.45, -0.15}});
    whiteShape(cr, 0.05);
    cairo_restore(cr);
}

void homeSymbol(cairo_t* cr, double cx, double cy, double size) {
    unit(cr, cx, cy, size);
    polygon(
        cr,
        {{0, 0.48}, {-0.5, 0.04}, {-0.34, 0.04}, {-0.34, -0.44}, {0.34, -0.44}, {0.34, 0.04}, {0.5, 0.04}});
    roundedRect(cr, 0.16, 0.12, 0.12, 0.3, 0.02); // chimney
    // House and chimney share the path, so one call outlines them together and no line cuts across
    // where the chimney meets the roof.
    whiteShape(cr, 0.05);
    roundedRect(cr, -0.1, -0.44, 0.2, 0.3, 0.08);
    fillFlat(cr, palette::pinkDeep, 0.04);
    cairo_restore(cr);
}

void resetSymbol(cairo_t* cr, double cx, double cy, double size) {
    unit(cr, cx, cy, size);
    // A circular arrow: an open ring with the head at its end, pointing on round the ring.
    const double radius = 0.29, a0 = pi * 0.75, a1 = pi * 2.3;
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, radius, a0, a1 - 0.1);
    whiteStroke(cr, 0.13, 0.05);
    const double px = radius * std::cos(a1), py = radius * std::sin(a1);
    const double tx = -std::sin(a1), ty = std::cos(a1); // on round the ring
    const double nx = std::cos(a1), ny = std::sin(a1);  // out of the ring
    // The head is built from the ring's own directions at its end: the tip lies 0.24 ahead along
    // the tangent, and the base 0.04 behind, 0.2 to either side. It therefore follows when a1 or
    // the radius changes.
    polygon(cr, {{px - tx * 0.04 + nx * 0.2, py - ty * 0.04 + ny * 0.2},
                 {px + tx * 0.24, py + ty * 0.24},
                 {px - tx * 0.04 - nx * 0.2, py - ty * 0.04 - ny * 0.2}});
    whiteShape(cr, 0.05);
    cairo_restore(cr);
}

void crossSymbol(cairo_t* cr, double cx, double cy, double size) {
    unit(cr, cx, cy, size);
    for (double angle : {pi / 4, -pi / 4}) {
        // Save and restore undo the rotation but not the path, which is not part of cairo's saved
        // state. Both bars therefore stay on the path, and whiteShape outlines them as one cross.
        cairo_save(cr);
        cairo_rotate(cr, angle);
        roundedRect(cr, -0.45, -0.12, 0.9, 0.24, 0.1);
        cairo_restore(cr);
    }
    whiteShape(cr, 0.05);
    cairo_restore(cr);
}

void speakerSymbol(cairo_t* cr, double cx, double cy, double size, bool on) {
    unit(cr, cx, cy, size);
    // Moves the speaker left to make room for the waves or the small cross. The final
    // cairo_restore undoes this shift along with the unit space.
    cairo_translate(cr, -0.14, 0);
    polygon(cr, {{-0.32, 0.14}, {-0.12, 0.14}, {0.14, 0.38}, {0.14, -0.38}, {-0.12, -0.14}, {-0.32, -0.14}});
    whiteShape(cr, 0.05);
    if (on) {
        for (double r : {0.28, 0.46}) {
            // cairo_arc draws a line from the current point if there is one, so each wave starts
            // on an empty path.
            cairo_new_path(cr);
            cairo_arc(cr, 0.1, 0, r, -pi / 4.2, pi / 4.2);
            whiteStroke(cr, 0.09, 0.045);
        }
    } else {
        // Adds to the earlier shift: -0.14 + 0.43 puts the cross at x = 0.29 in the symbol's
        // space.
        cairo_translate(cr, 0.43, 0);
        for (double angle : {pi / 4, -pi / 4}) {
            cairo_save(cr);
            cairo_rotate(cr, angle);
            roundedRect(cr, -0.19, -0.06, 0.38, 0.12, 0.05);
            cairo_restore(cr);
        }
        whiteShape(cr, 0.045, rgb(0xff5a6e));
    }
    cairo_restore(cr);
}

void cameraSymbol(cairo_t* cr, double cx, double cy, double size) {
    unit(cr, cx, cy, size);
    // The bump on top reaches down to 0.18 and the body up to 0.26. They overlap and are filled as
    // one shape, so no seam shows.
    roundedRect(cr, -0.2, 0.18, 0.3, 0.14, 0.05);
    roundedRect(cr, -0.48, -0.34, 0.96, 0.6, 0.14);
    whiteShape(cr, 0.05);
    ellipse(cr, 0, -0.04, 0.24, 0.24);
    fillFlat(cr, palette::outline, 0.0);
    ellipse(cr, 0, -0.04, 0.17, 0.17);
    fillVertical(cr, palette::skyDeep, palette::sky, -0.2, 0.13);
    // The lens is still the current path after fillVertical, and cairo_fill paints the whole path.
    // Dropping it keeps the white to the small highlight.
    cairo_new_path(cr);
    ellipse(cr, -0.05, 0.02, 0.06, 0.05);
    setColor(cr, palette::white, 0.9);
    cairo_fill(cr);
    ellipse(cr, 0.34, 0.15, 0.06, 0.05);
    fillFlat(cr, palette::gold, 0.03);
    cairo_restore(cr);
}

void starSymbol(cairo_t* cr, double cx, double cy, double size) {
    unit(cr, cx, cy, size);
    star(cr, 0, -0.02, 0.5, 0.23);
    setColor(cr, palette::outline);
    // Same method as whiteShape, done by hand because the fill is a gradient: half of the 0.1
    // stroke is covered, which leaves 0.05.
    cairo_set_line_width(cr, 0.1);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    fillVertical(cr, palette::goldDeep, palette::lemon, -0.5, 0.5);
    cairo_new_path(cr);
    gloss(cr, -0.06, 0.16, 0.16, 0.1, 0.7);
    cairo_restore(cr);
}

void checkSymbol(cairo_t* cr, double cx, double cy, double size) {
    unit(cr, cx, cy, size);
    cairo_new_path(cr);
    cairo_move_to(cr, -0.32, 0.02);
    cairo_line_to(cr, -0.1, -0.22);
    cairo_line_to(cr, 0.34, 0.28);
    // The tick is an open line, so it must be stroked; a fill would close it into a triangle.
    whiteStroke(cr, 0.16, 0.05);
    cairo_restore(cr);
}

void playSymbol(cairo_t* cr, double cx, double cy, double size) {
    unit(cr, cx, cy, size);
    polygon(cr, {{-0.26, 0.4}, {0.42, 0}, {-0.26, -0.4}});
    setColor(cr, palette::outline);
    // Stroking the triangle rounds and enlarges it. The dark stroke reaches 0.11 beyond the path
    // and the white one 0.06, so a rim of 0.05 shows. The white stroke covers only a band along
    // the edge, so the path is kept for the fill that closes the middle.
    cairo_set_line_width(cr, 0.22);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    setColor(cr, palette::white);
    cairo_set_line_width(cr, 0.12);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    cairo_restore(cr);
}

void noSymbol(cairo_t* cr, double cx, double cy, double size) {
    unit(cr, cx, cy, size);
    const Rgb red = rgb(0xff5a6e);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, 0.36, 0, 2 * pi);
    whiteStroke(cr, 0.12, 0.04, red);
    // The ends lie about 0.354 from the centre, close to the ring's radius of 0.36, so the bar
    // meets the ring without sticking out. Change the two together.
    cairo_move_to(cr, -0.25, -0.25);
    cairo_line_to(cr, 0.25, 0.25);
    whiteStroke(cr, 0.12, 0.04, red);
    cairo_restore(cr);
}

void gamepadSymbol(cairo_t* cr, double cx, double cy, double size) {
    unit(cr, cx, cy, size);
    cairo_new_path(cr);
    cairo_move_to(cr, -0.3, 0.22);
    cairo_line_to(cr, 0.3, 0.22);
    cairo_curve_to(cr, 0.52, 0.22, 0.6, -0.1, 0.5, -0.3);
    cairo_curve_to(cr, 0.42, -0.44, 0.28, -0.34, 0.2, -0.18);
    cairo_line_to(cr, -0.2, -0.18);
    cairo_curve_to(cr, -0.28, -0.34, -0.42, -0.44, -0.5, -0.3);
    cairo_curve_to(cr, -0.6, -0.1, -0.52, 0.22, -0.3, 0.22);
    cairo_close_path(cr);
    whiteShape(cr, 0.045);
    // The two bars of the direction pad are both centred on (-0.28, -0.015) and filled together as
    // a plus sign.
    roundedRect(cr, -0.38, -0.05, 0.2, 0.07, 0.02);
    roundedRect(cr, -0.315, -0.115, 0.07, 0.2, 0.02);
    fillFlat(cr, palette::outline, 0);
    ellipse(cr, 0.26, 0.04, 0.055, 0.055);
    fillFlat(cr, palette::pinkDeep, 0);
    ellipse(cr, 0.37, -0.06, 0.055, 0.055);
    fillFlat(cr, palette::skyDeep, 0);
    cairo_restore(cr);
}

namespace {

// An almond eye with an iris of `iris`; `lashes` adds long upper lashes.
void eyeShape(cairo_t* cr, Rgb iris, bool lashes, bool liner) {
    // The corners lie at x = -0.42 and 0.42, and the curves reach about 0.225 above and 0.18 below
    // them. Callers that need room above the eye shift the space down first.
    cairo_new_path(cr);
    cairo_move_to(cr, -0.42, 0);
    cairo_curve_to(cr, -0.2, 0.3, 0.2, 0.3, 0.42, 0);
    cairo_curve_to(cr, 0.2, -0.24, -0.2, -0.24, -0.42, 0);
    cairo_close_path(cr);
    fillFlat(cr, palette::white, 0.035);
    // The almond is traced a second time because the first fill used up its path. The clip holds
    // iris, pupil and highlight within the lids, and only the matching restore lifts it, so the
    // lid line and lashes are drawn after that.
    cairo_save(cr);
    cairo_move_to(cr, -0.42, 0);
    cairo_curve_to(cr, -0.2, 0.3, 0.2, 0.3, 0.42, 0);
    cairo_curve_to(cr, 0.2, -0.24, -0.2, -0.24, -0.42, 0);
    cairo_clip(cr);
    ellipse(cr, 0, 0.01, 0.17, 0.17);
    fillVertical(cr, darker(iris, 0.3), lighter(iris, 0.3), -0.17, 0.17);
    cairo_new_path(cr);
    ellipse(cr, 0, 0.01, 0.08, 0.08);
    setColor(cr, palette::shadow);
    cairo_fill(cr);
    ellipse(cr, 0.05, 0.07, 0.04, 0.04);
    setColor(cr, palette::white);
    cairo_fill(cr);
    cairo_restore(cr);
    // The upper lid line.
    cairo_new_path(cr);
    cairo_move_to(cr, -0.44, 0);
    cairo_curve_to(cr, -0.2, 0.3, 0.2, 0.3, 0.44, 0.02);
    // The liner extends the lid line into a raised wing at the outer corner and thickens it from
    // 0.05 to 0.09.
    if (liner) {
        cairo_line_to(cr, 0.56, 0.12);
    }
    setColor(cr, palette::outline);
    cairo_set_line_width(cr, liner ? 0.09 : 0.05);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    if (lashes) {
        for (int i = 0; i < 5; ++i) {
            // Spreads five roots along the lid, from t = 0.15 to 0.85. The sine approximates the
            // lid's curve: t = 0.5 gives the root (0, 0.22), close to the lid's peak. Tips move
            // outward in proportion to x, so the lashes fan out: a root at x = 0.294 ends near
            // 0.56 and one at -0.294 near -0.44.
            const double t = 0.15 + i * 0.175;
            const double x = -0.42 + 0.84 * t;
            const double y = 0.22 * std::sin(t * pi);
            cairo_move_to(cr, x, y);
            cairo_curve_to(cr, x + (x * 0.3), y + 0.12, x + x * 0.5 + 0.02, y + 0.2, x + x * 0.7 + 0.06,
                           y + 0.24);
        }
        // The five lashes are stroked together and reuse the colour and round caps set for the lid
        // line.
        cairo_set_line_width(cr, 0.045);
        cairo_stroke(cr);
    }
}

void lipstickShape(cairo_t* cr, Rgb shade) {
    cairo_save(cr);
    // With y up, a negative angle turns clockwise, so the tube leans 18 degrees to the right.
    cairo_rotate(cr, -pi / 10);
    cairo_new_path(cr);
    cairo_move_to(cr, -0.1, 0.08);
    cairo_line_to(cr, -0.1, 0.3);
    cairo_curve_to(cr, -0.1, 0.42, -0.02, 0.48, 0.1, 0.5);
    cairo_line_to(cr, 0.1, 0.08);
    cairo_close_path(cr);
    fillShaded(cr, shade, 0.08, 0.5, 0.035);
    // Each part covers the end of the one before by 0.02, which hides the joints: the colour stick
    // starts at 0.08 under a collar that ends at 0.10, and the collar starts at -0.06 under a tube
    // that ends at -0.04.
    roundedRect(cr, -0.14, -0.06, 0.28, 0.16, 0.03);
    fillShaded(cr, palette::gold, -0.06, 0.1, 0.035);
    roundedRect(cr, -0.17, -0.5, 0.34, 0.46, 0.05);
    fillShaded(cr, palette::pinkDeep, -0.5, -0.04, 0.035);
    gloss(cr, -0.07, -0.27, 0.04, 0.18, 0.5);
    cairo_restore(cr);
}

// A diamond 2r high and 1.6r wide with a pale facet in its upper half. The edge width is a fixed
// 0.03, so it suits unit space only and looks heavier on small gems.
void gem(cairo_t* cr, double x, double y, double r, Rgb color) {
    polygon(cr, {{x, y + r}, {x + r * 0.8, y}, {x, y - r}, {x - r * 0.8, y}});
    fillShaded(cr, color, y - r, y + r, 0.03);
    polygon(cr, {{x, y + r * 0.7}, {x + r * 0.3, y + r * 0.1}, {x - r * 0.3, y + r * 0.1}});
    setColor(cr, palette::white, 0.7);
    cairo_fill(cr);
}

void dressShape(cairo_t* cr, Rgb color) {
    cairo_new_path(cr);
    cairo_move_to(cr, -0.12, 0.44);
    cairo_line_to(cr, -0.17, 0.1);
    cairo_curve_to(cr, -0.22, -0.05, -0.38, -0.3, -0.44, -0.46);
    cairo_curve_to(cr, -0.15, -0.52, 0.15, -0.52, 0.44, -0.46);
    cairo_curve_to(cr, 0.38, -0.3, 0.22, -0.05, 0.17, 0.1);
    cairo_line_to(cr, 0.12, 0.44);
    cairo_curve_to(cr, 0.05, 0.36, -0.05, 0.36, -0.12, 0.44);
    cairo_close_path(cr);
    fillShaded(cr, color, -0.5, 0.44, 0.04);
    // The sash covers the waist at y = 0.1, where the straight bodice turns into the skirt's
    // curve.
    roundedRect(cr, -0.2, 0.04, 0.4, 0.09, 0.04); // sash
    fillFlat(cr, palette::lemon, 0.03);
    ellipse(cr, 0, 0.085, 0.06, 0.06);
    fillFlat(cr, palette::pinkLight, 0.025);
    // Skirt folds.
    for (double x : {-0.2, 0.0, 0.2}) {
        cairo_move_to(cr, x * 0.4, 0.0);
        cairo_line_to(cr, x * 1.4, -0.44);
    }
    setColor(cr, darker(color, 0.3), 0.6);
    cairo_set_line_width(cr, 0.025);
    cairo_stroke(cr);
}

// An eye-shadow palette of four pans in a rounded case, in the unit square.
void shadowPalette(cairo_t* cr, Rgb caseColour, const std::array<Rgb, 4>& pans, double caseOutline,
                   double panOutline) {
    roundedRect(cr, -0.46, -0.34, 0.92, 0.68, 0.12);
    fillShaded(cr, caseColour, -0.34, 0.34, caseOutline);
    for (int i = 0; i < 4; ++i) {
        // Remainder and quotient give column and row, so pans fill left to right from the top:
        // index 0 is at (-0.2, 0.14) and index 3 at (0.2, -0.16).
        const double x = -0.2 + (i % 2) * 0.4, y = 0.14 - (i / 2) * 0.3;
        ellipse(cr, x, y, 0.15, 0.12);
        fillShaded(cr, pans[i], y - 0.12, y + 0.12, panOutline);
    }
}

} // namespace

// Draws one category in a shared unit space. A case must leave by break, not return, so that the
// closing cairo_restore runs. It may shift the space freely, since that restore undoes it, but it
// must balance any cairo_save of its own.
void categorySymbol(cairo_t* cr, double cx, double cy, double size, Category category) {
    unit(cr, cx, cy, size);
    switch (category) {
    case Category::EyeColour:
        eyeShape(cr, palette::skyDeep, false, false);
        ellipse(cr, 0.34, -0.34, 0.1, 0.1);
        fillFlat(cr, palette::mintDeep, 0.03);
        ellipse(cr, 0.12, -0.4, 0.1, 0.1);
        fillFlat(cr, rgb(0x8a5a3a), 0.03);
        ellipse(cr, -0.1, -0.4, 0.1, 0.1);
        fillFlat(cr, palette::lilacDeep, 0.03);
        break;
    case Category::Brows:
        // Lowers the eye to make room for the brow above it.
        cairo_translate(cr, 0, -0.12);
        eyeShape(cr, rgb(0x8a5a3a), false, false);
        cairo_new_path(cr);
        cairo_move_to(cr, -0.46, 0.3);
        cairo_curve_to(cr, -0.25, 0.56, 0.15, 0.58, 0.46, 0.4);
        cairo_curve_to(cr, 0.15, 0.48, -0.2, 0.46, -0.46, 0.3);
        cairo_close_path(cr);
        setColor(cr, rgb(0x6a3e28));
        // The brow's outline is very thin, so stroking it in the fill colour gives it body and
        // rounds its ends.
        cairo_set_line_width(cr, 0.07);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
        break;
    case Category::EyeShadow: {
        shadowPalette(cr, palette::pinkLight, {palette::lilac, palette::sky, palette::gold, palette::pink},
                      0.04, 0.03);
        break;
    }
    case Category::EyeLine:
        eyeShape(cr, palette::mintDeep, false, true);
        break;
    case Category::Lashes:
        cairo_translate(cr, 0, -0.1);
        eyeShape(cr, palette::lilacDeep, true, false);
        break;
    case Category::Blusher: {
        // Two discs on the same centre, 0.38 and 0.29, leave a gold rim of 0.09 round the powder.
        // Move both centres together.
        ellipse(cr, -0.08, -0.06, 0.38, 0.38);
        fillShaded(cr, palette::gold, -0.44, 0.32, 0.04);
        ellipse(cr, -0.08, -0.06, 0.29, 0.29);
        fillVertical(cr, palette::coral, palette::pinkLight, -0.35, 0.23);
        cairo_new_path(cr);
        gloss(cr, -0.14, 0.06, 0.14, 0.08, 0.6);
        // A fluffy brush across it.
        cairo_save(cr);
        cairo_rotate(cr, pi / 5);
        roundedRect(cr, 0.12, -0.05, 0.4, 0.1, 0.05);
        fillShaded(cr, palette::woodDeep, -0.05, 0.05, 0.03);
        // Drawn after the handle to hide its end: the bristles reach x = 0.18 and the handle
        // starts at 0.12.
        ellipse(cr, 0.02, 0, 0.16, 0.11);
        fillShaded(cr, palette::pinkDeep, -0.11, 0.11, 0.03);
        cairo_restore(cr);
        break;
    }
    case Category::Lipstick:
        lipstickShape(cr, rgb(0xe83a6a));
        break;
    case Category::Earrings:
        for (double x : {-0.2, 0.2}) {
            cairo_new_path(cr);
            cairo_arc(cr, x, 0.3, 0.08, 0, 2 * pi);
            setColor(cr, palette::goldDeep);
            cairo_set_line_width(cr, 0.05);
            cairo_stroke(cr);
            // The wire starts at the bottom of the hoop, 0.3 - 0.08 = 0.22, and ends at 0.05. The
            // gem's top is at 0.07 and is drawn last, so it covers the wire's end.
            cairo_move_to(cr, x, 0.22);
            cairo_line_to(cr, x, 0.05);
            cairo_stroke(cr);
            gem(cr, x, -0.15, 0.22, x < 0 ? palette::pinkDeep : palette::skyDeep);
        }
        break;
    case Category::Necklace: {
        cairo_new_path(cr);
        cairo_arc_negative(cr, 0, 0.26, 0.36, pi, 0);
        setColor(cr, palette::outline);
        cairo_set_line_width(cr, 0.03);
        cairo_stroke(cr);
        for (int i = 0; i <= 10; ++i) {
            // Eleven pearls follow the lower half circle from left to right: i = 0 is at (-0.36,
            // 0.26), i = 5 at the bottom (0, -0.10) and i = 10 at (0.36, 0.26). The pendant's top
            // also lies at -0.10, so it hangs from the middle pearl.
            const double a = pi + i * pi / 10;
            ellipse(cr, 0.36 * std::cos(a), 0.26 + 0.36 * std::sin(a), 0.055, 0.055);
            fillShaded(cr, palette::cream, 0, 0.4, 0.025);
        }
        gem(cr, 0, -0.26, 0.16, palette::pinkDeep);
        break;
    }
    case Category::Hairstyle: {
        const Rgb hair = rgb(0xb0643a);
        cairo_new_path(cr);
        cairo_move_to(cr, -0.36, -0.46);
        cairo_curve_to(cr, -0.5, 0.0, -0.46, 0.46, 0, 0.48);
        cairo_curve_to(cr, 0.46, 0.46, 0.5, 0.0, 0.36, -0.46);
        cairo_close_path(cr);
        // The hair is one large shape behind the head. The face covers its middle, and the fringe
        // then covers the forehead in the same colour, so this order must stay.
        fillShaded(cr, hair, -0.46, 0.48, 0.04);
        ellipse(cr, 0, 0.0, 0.25, 0.3);
        fillShaded(cr, palette::peach, -0.3, 0.3, 0.035);
        cairo_new_path(cr);
        cairo_move_to(cr, -0.3, 0.1);
        cairo_curve_to(cr, -0.2, 0.42, 0.2, 0.42, 0.32, 0.12);
        cairo_curve_to(cr, 0.1, 0.26, -0.1, 0.2, -0.3, 0.1);
        fillShaded(cr, hair, 0.1, 0.4, 0.035);
        // A bow.
        polygon(cr, {{0.2, 0.36}, {0.42, 0.5}, {0.42, 0.24}});
        polygon(cr, {{0.2, 0.36}, {0.0, 0.52}, {0.02, 0.24}});
        fillShaded(cr, palette::pinkDeep, 0.24, 0.52, 0.03);
        break;
    }
    case Category::HairColour: {
        const Rgb locks[3] = {palette::pinkDeep, palette::skyDeep, palette::gold};
        for (int i = 0; i < 3; ++i) {
            // Places the three locks at -0.28, 0 and 0.28. Their points are relative to x, so one
            // wavy outline serves for all three.
            const double x = -0.28 + i * 0.28;
            cairo_new_path(cr);
            cairo_move_to(cr, x - 0.1, 0.44);
            cairo_curve_to(cr, x - 0.22, 0.1, x + 0.12, -0.1, x - 0.04, -0.46);
            cairo_curve_to(cr, x + 0.24, -0.1, x + 0.02, 0.1, x + 0.12, 0.44);
            cairo_close_path(cr);
            fillShaded(cr, locks[i], -0.46, 0.44, 0.035);
        }
        break;
    }
    case Category::Dress:
        dressShape(cr, palette::pink);
        break;
    case Category::Cape: {
        cairo_new_path(cr);
        cairo_move_to(cr, -0.14, 0.36);
        cairo_curve_to(cr, -0.3, 0.1, -0.42, -0.2, -0.48, -0.46);
        cairo_curve_to(cr, -0.2, -0.38, 0.2, -0.38, 0.48, -0.46);
        cairo_curve_to(cr, 0.42, -0.2, 0.3, 0.1, 0.14, 0.36);
        cairo_close_path(cr);
        fillShaded(cr, palette::lilacDeep, -0.46, 0.36, 0.04);
        cairo_new_path(cr);
        cairo_move_to(cr, -0.12, 0.36);
        cairo_curve_to(cr, -0.08, -0.1, 0.08, -0.1, 0.12, 0.36);
        fillShaded(cr, palette::pinkLight, -0.1, 0.36, 0.03);
        // The collar spans 0.26 to 0.42 and covers the top edges of cape and lining at y = 0.36,
        // so it must come after both.
        ellipse(cr, 0, 0.34, 0.22, 0.08);
        fillShaded(cr, palette::lilac, 0.26, 0.42, 0.03);
        gem(cr, 0, 0.3, 0.08, palette::gold);
        break;
    }
    case Category::Crown: {
        polygon(
            cr,
            {{-0.42, -0.3}, {-0.46, 0.3}, {-0.22, 0.06}, {0, 0.42}, {0.22, 0.06}, {0.46, 0.3}, {0.42, -0.3}});
        fillShaded(cr, palette::gold, -0.3, 0.42, 0.045);
        roundedRect(cr, -0.44, -0.38, 0.88, 0.16, 0.05);
        fillShaded(cr, palette::goldDeep, -0.38, -0.22, 0.04);
        gem(cr, 0, -0.05, 0.11, palette::pinkDeep);
        gem(cr, -0.26, -0.12, 0.07, palette::skyDeep);
        gem(cr, 0.26, -0.12, 0.07, palette::mintDeep);
        // These are the three tall points of the outline above. If that shape changes, the beads
        // must move with it.
        for (auto [x, y] : {std::pair{-0.46, 0.3}, std::pair{0.0, 0.42}, std::pair{0.46, 0.3}}) {
            ellipse(cr, x, y, 0.055, 0.055);
            fillFlat(cr, palette::cream, 0.03);
        }
        break;
    }
    case Category::Collar: {
        cairo_new_path(cr);
        for (int i = 0; i <= 8; ++i) {
            // Nine scallops stand on an arch, from 9 to 171 degrees in steps of 20.25. Each is a
            // half circle facing outward, and cairo_arc joins it to the one before with a line.
            // For i = 4 the angle is 90 degrees and the centre (0, 0.3), so the top reaches 0.39.
            const double a = pi * 0.05 + i * pi * 0.9 / 8;
            const double x = 0.46 * std::cos(a), y = -0.2 + 0.5 * std::sin(a);
            // Starts the outline once, at the right inner corner. The neck curve after the loop
            // returns to this same point.
            if (i == 0) {
                cairo_move_to(cr, 0.16, -0.3);
                cairo_line_to(cr, x, y);
            }
            cairo_arc(cr, x, y, 0.09, a - pi / 2, a + pi / 2);
        }
        cairo_line_to(cr, -0.16, -0.3);
        cairo_curve_to(cr, -0.1, -0.06, 0.1, -0.06, 0.16, -0.3);
        cairo_close_path(cr);
        fillShaded(cr, palette::cream, -0.3, 0.4, 0.04);
        gem(cr, 0, -0.3, 0.1, palette::skyDeep);
        break;
    }
    case Category::Gloves: {
        cairo_save(cr);
        cairo_rotate(cr, pi / 9);
        cairo_new_path(cr);
        cairo_move_to(cr, -0.14, -0.5);
        cairo_line_to(cr, -0.18, 0.04);
        cairo_curve_to(cr, -0.34, 0.1, -0.36, 0.2, -0.3, 0.24); // thumb
        cairo_curve_to(cr, -0.22, 0.26, -0.2, 0.16, -0.16, 0.14);
        cairo_line_to(cr, -0.17, 0.4);
        // Rounds a fingertip from left to right over the top, as the angle falls from pi to 0. The
        // line before it ends where the arc begins: centre -0.12 less radius 0.05 is -0.17. The
        // other fingers repeat this pattern, with lines down to y = 0.2 between them.
        cairo_arc_negative(cr, -0.12, 0.4, 0.05, pi, 0);
        cairo_line_to(cr, -0.07, 0.2);
        cairo_line_to(cr, -0.06, 0.46);
        cairo_arc_negative(cr, -0.01, 0.46, 0.05, pi, 0);
        cairo_line_to(cr, 0.04, 0.2);
        cairo_line_to(cr, 0.05, 0.44);
        cairo_arc_negative(cr, 0.1, 0.44, 0.05, pi, 0);
        cairo_line_to(cr, 0.15, 0.2);
        cairo_line_to(cr, 0.16, 0.34);
        cairo_arc_negative(cr, 0.2, 0.34, 0.045, pi, 0);
        cairo_curve_to(cr, 0.25, 0.1, 0.2, 0.0, 0.16, -0.04);
        cairo_line_to(cr, 0.14, -0.5);
        cairo_close_path(cr);
        fillShaded(cr, palette::lilac, -0.5, 0.5, 0.04);
        roundedRect(cr, -0.17, -0.5, 0.33, 0.1, 0.03);
        fillFlat(cr, palette::pinkLight, 0.03);
        cairo_restore(cr);
        break;
    }
    case Category::Shoes: {
        cairo_new_path(cr);
        // Runs from the back of the shoe over the top to the toe, then back along the sole to the
        // heel. Closing the path draws the heel's straight rear edge.
        cairo_move_to(cr, -0.46, -0.02);
        cairo_curve_to(cr, -0.46, 0.12, -0.32, 0.2, -0.24, 0.1);
        cairo_curve_to(cr, -0.1, -0.1, 0.12, -0.14, 0.28, -0.16);
        cairo_curve_to(cr, 0.44, -0.18, 0.5, -0.26, 0.46, -0.32);
        cairo_line_to(cr, -0.1, -0.32);
        cairo_curve_to(cr, -0.24, -0.32, -0.3, -0.2, -0.36, -0.12);
        cairo_line_to(cr, -0.38, -0.44); // heel
        cairo_line_to(cr, -0.46, -0.44);
        cairo_close_path(cr);
        fillShaded(cr, rgb(0xff5a8a), -0.44, 0.2, 0.04);
        ellipse(cr, 0.18, -0.16, 0.08, 0.06);
        fillFlat(cr, palette::lemon, 0.025);
        break;
    }
    case Category::Staff: {
        cairo_save(cr);
        cairo_rotate(cr, -pi / 8);
        roundedRect(cr, -0.05, -0.5, 0.1, 0.72, 0.05);
        fillShaded(cr, palette::gold, -0.5, 0.22, 0.035);
        // The star spans 0.08 to 0.52 and hides the top of the rod at 0.22.
        star(cr, 0, 0.3, 0.22, 0.1);
        fillShaded(cr, palette::pink, 0.08, 0.52, 0.04);
        ellipse(cr, 0, 0.16, 0.07, 0.05);
        fillFlat(cr, palette::skyDeep, 0.025);
        cairo_restore(cr);
        // Placed after the restore, so the sparkle's position is not turned with the staff.
        sparkle(cr, 0.3, 0.3, 0.22, palette::lemon);
        break;
    }
    case Category::Spa: {
        // A soap bar with bubbles and a flower.
        roundedRect(cr, -0.38, -0.38, 0.6, 0.34, 0.12);
        fillShaded(cr, palette::pinkLight, -0.38, -0.04, 0.04);
        gloss(cr, -0.12, -0.12, 0.2, 0.06, 0.7);
        for (auto [x, y, r] : {std::tuple{0.2, 0.14, 0.16}, std::tuple{-0.14, 0.16, 0.11},
                               std::tuple{0.34, -0.2, 0.09}, std::tuple{0.02, 0.38, 0.08}}) {
            ellipse(cr, x, y, r, r);
            setColor(cr, palette::sky, 0.35);
            // Keeps the circle on the path so that outline can stroke it.
            cairo_fill_preserve(cr);
            outline(cr, 0.025, palette::skyDeep);
            // The highlight is sized and placed by the radius, up and to the left. The bubble at
            // (0.2, 0.14) with r = 0.16 gets one at (0.144, 0.196).
            ellipse(cr, x - r * 0.35, y + r * 0.35, r * 0.25, r * 0.2);
            setColor(cr, palette::white, 0.9);
            cairo_fill(cr);
        }
        break;
    }
    case Category::Makeup: {
        // Lipstick and palette each get their own save and restore, so the second is placed from
        // the symbol's centre and not from the first one's shrunken space.
        cairo_save(cr);
        cairo_translate(cr, -0.2, 0.02);
        cairo_scale(cr, 0.85, 0.85);
        lipstickShape(cr, rgb(0xe83a6a));
        cairo_restore(cr);
        cairo_save(cr);
        cairo_translate(cr, 0.2, -0.18);
        cairo_scale(cr, 0.5, 0.5);
        // Outlines shrink with the space, so wider ones are passed: 0.07 and 0.05 at half scale
        // show as 0.035 and 0.025, near the 0.04 and 0.03 of the full-size palette.
        shadowPalette(cr, palette::lilac, {palette::pink, palette::sky, palette::gold, palette::mint}, 0.07,
                      0.05);
        cairo_restore(cr);
        sparkle(cr, 0.3, 0.3, 0.24, palette::lemon);
        break;
    }
    case Category::DressUp: {
        // A dress on a hanger.
        cairo_new_path(cr);
        cairo_move_to(cr, -0.3, 0.3);
        cairo_line_to(cr, 0, 0.44);
        cairo_line_to(cr, 0.3, 0.3);
        setColor(cr, palette::woodDeep);
        cairo_set_line_width(cr, 0.05);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        // The hook starts at the bottom, (0, 0.45), just above the hanger's peak at 0.44, and
        // turns counter-clockwise over the top to the left side, which leaves it open at the lower
        // left.
        cairo_arc(cr, 0, 0.5, 0.05, -pi / 2, pi);
        cairo_stroke(cr);
        cairo_save(cr);
        cairo_translate(cr, 0, -0.1);
        // Squeezed and lowered to fit under the hanger: the shoulders at 0.44 come to 0.44 * 0.8 -
        // 0.1 = 0.252.
        cairo_scale(cr, 0.85, 0.8);
        dressShape(cr, palette::lilac);
        cairo_restore(cr);
        break;
    }
    }
    cairo_restore(cr);
}

} // namespace art::scenery
