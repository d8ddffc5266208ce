/*
 * Builds shapes as cairo paths and paints them with flat colours or gradients. The shape functions
 * only add to the context's current path; the fill functions paint that path, and outline strokes
 * and clears it, so a shape, its fill and its outline are called in that order. The glow, gloss,
 * sparkle and lettering functions build and paint paths of their own, so they should start with no
 * path pending.
 */
#include "Draw.h"

#include <algorithm>
#include <cmath>

namespace art::draw {

Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb lighter(Rgb c, double t) {
    return mix(c, palette::white, t);
}
Rgb darker(Rgb c, double t) {
    return mix(c, palette::shadow, t);
}

void setColor(cairo_t* cr, Rgb c, double alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void roundedRect(cairo_t* cr, double x, double y, double width, double height, double radius) {
    // The radius is held to half the shorter side, or the corner arcs would overlap: 100 by 20
    // with radius 30 is drawn with radius 10, as a pill.
    const double r = std::min({radius, width / 2, height / 2});
    cairo_new_sub_path(cr);
    // cairo_arc joins each arc to the one before by a straight line, which makes the sides, so the
    // corners must stay in this order.
    cairo_arc(cr, x + width - r, y + r, r, -pi / 2, 0);
    cairo_arc(cr, x + width - r, y + height - r, r, 0, pi / 2);
    cairo_arc(cr, x + r, y + height - r, r, pi / 2, pi);
    cairo_arc(cr, x + r, y + r, r, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * pi);
    // The path is kept in device space, so dropping the scale leaves the ellipse in place and
    // gives a later stroke an even width. rx and ry must not be 0, which cairo refuses as a scale.
    cairo_restore(cr);
}

void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotationDegrees) {
    cairo_new_sub_path(cr);
    const double start = pi / 2 + rotationDegrees * pi / 180;
    for (int i = 0; i < points * 2; ++i) {
        // Corners alternate between the two radii every pi / points: five points give steps of 36
        // degrees.
        const double a = start + i * pi / points;
        const double r = (i % 2 == 0) ? outer : inner;
        const double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0) {
            cairo_move_to(cr, x, y);
        } else {
            cairo_line_to(cr, x, y);
        }
    }
    cairo_close_path(cr);
}

void heart(cairo_t* cr, double cx, double cy, double size) {
    // Two lobes above, the point below: y up.
    const double s = size / 2;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy - s);
    cairo_curve_to(cr, cx - s * 1.3, cy - s * 0.1, cx - s * 1.1, cy + s * 1.05, cx, cy + s * 0.45);
    cairo_curve_to(cr, cx + s * 1.1, cy + s * 1.05, cx + s * 1.3, cy - s * 0.1, cx, cy - s);
    cairo_close_path(cr);
}

void fillVertical(cairo_t* cr, Rgb low, Rgb high, double y0, double y1, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, low.r, low.g, low.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, high.r, high.g, high.b, alpha);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    // cairo_set_source took its own reference, so this gives up only ours.
    cairo_pattern_destroy(p);
}

void outline(cairo_t* cr, double width, Rgb color) {
    if (width <= 0) {
        // Even without a stroke the path must go, or it would join the next shape.
        cairo_new_path(cr);
        return;
    }
    setColor(cr, color);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void fillShaded(cairo_t* cr, Rgb base, double y0, double y1, double outlineWidth) {
    fillVertical(cr, darker(base, 0.18), lighter(base, 0.28), y0, y1);
    outline(cr, outlineWidth);
}

void fillFlat(cairo_t* cr, Rgb color, double outlineWidth) {
    setColor(cr, color);
    cairo_fill_preserve(cr);
    outline(cr, outlineWidth);
}

void softShadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha, Rgb color) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 0, color.r, color.g, color.b, alpha);
    // Half the strength is left at 60% of the radius: 0.3 falls to 0.15 there, then to 0 at the
    // rim.
    cairo_pattern_add_color_stop_rgba(p, 0.6, color.r, color.g, color.b, alpha * 0.5);
    cairo_pattern_add_color_stop_rgba(p, 1, color.r, color.g, color.b, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, 0, 0, 1, 0, 2 * pi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void gloss(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
    cairo_save(cr);
    ellipse(cr, cx, cy, rx, ry);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, cy + ry, 0, cy - ry);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0.0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void sparkle(cairo_t* cr, double cx, double cy, double size, Rgb color, double alpha) {
    // The glow lies under the star, and it fills and clears the current path, so it must come
    // before the star's path is begun.
    softShadow(cr, cx, cy, size * 0.55, size * 0.55, 0.45 * alpha, color);
    const double s = size / 2, w = size * 0.11;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + s);
    cairo_curve_to(cr, cx + w * 0.4, cy + w, cx + w, cy + w * 0.4, cx + s, cy);
    cairo_curve_to(cr, cx + w, cy - w * 0.4, cx + w * 0.4, cy - w, cx, cy - s);
    cairo_curve_to(cr, cx - w * 0.4, cy - w, cx - w, cy - w * 0.4, cx - s, cy);
    cairo_curve_to(cr, cx - w, cy + w * 0.4, cx - w * 0.4, cy + w, cx, cy + s);
    cairo_close_path(cr);
    setColor(cr, color, alpha);
    cairo_fill(cr);
}

namespace {

void setLetteringFont(cairo_t* cr, double size) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    // Glyphs are designed y down; on a flipped (y up) canvas flip them back.
    cairo_matrix_t ctm;
    cairo_get_matrix(cr, &ctm);
    cairo_matrix_t font;
    cairo_matrix_init_scale(&font, size, ctm.yy < 0 ? -size : size);
    cairo_set_font_matrix(cr, &font);
}

} // namespace

double letteringWidth(cairo_t* cr, const std::string& text, double size) {
    cairo_save(cr);
    setLetteringFont(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    cairo_restore(cr);
    return ext.x_advance;
}

double lettering(cairo_t* cr, const std::string& text, double cx, double baselineY, double size, Rgb low,
                 Rgb high, double outlineWidth, Rgb outlineColor) {
    cairo_save(cr);
    setLetteringFont(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    cairo_move_to(cr, cx - ext.x_advance / 2, baselineY);
    cairo_text_path(cr, text.c_str());
    if (outlineWidth > 0) {
        setColor(cr, outlineColor);
        // The stroke is centred on the glyph edge and the fill covers its inner half, so a width
        // of 4 is stroked as 8 to leave 4 showing.
        cairo_set_line_width(cr, outlineWidth * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    fillVertical(cr, low, high, baselineY, baselineY + size * 0.75);
    // fillVertical keeps the path and cairo_restore does not remove it, so it is cleared here.
    cairo_new_path(cr);
    cairo_restore(cr);
    return ext.x_advance;
}

} // namespace art::draw
