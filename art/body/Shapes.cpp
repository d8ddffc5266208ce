/*
 * Builds smooth paths from points and paints shapes with soft volume. spline adds a curve to the
 * current cairo path, and mirrored prepares symmetric point lists that can be fed to it. The two
 * fillSoft functions then paint whatever path is current, sharing rimAndOutline for the dark inner
 * edge and the line around it, so the path must be complete before they are called. gem and bead
 * make their own circles and light them from the upper left, which assumes y up.
 */
#include "Shapes.h"

#include "core/Draw.h"

#include <algorithm>
#include <cmath>

namespace art::body {

// Adds a new subpath without clearing what is there; fewer than two points add nothing.
void spline(cairo_t* cr, const Points& p, bool closed) {
    const size_t n = p.size();
    if (n < 2) {
        return;
    }
    // Supplies neighbours beyond the ends. Closed curves wrap round, so with 4 points index -1
    // gives 3 and 5 gives 1; open ones repeat the end point.
    auto at = [&](long i) -> const std::pair<double, double>& {
        if (closed) {
            return p[static_cast<size_t>((i % static_cast<long>(n) + static_cast<long>(n)) %
                                         static_cast<long>(n))];
        }
        return p[static_cast<size_t>(std::clamp(i, 0L, static_cast<long>(n) - 1))];
    };
    cairo_move_to(cr, p[0].first, p[0].second);
    const long segments = closed ? static_cast<long>(n) : static_cast<long>(n) - 1;
    for (long i = 0; i < segments; ++i) {
        const auto& p0 = at(i - 1);
        const auto& p1 = at(i);
        const auto& p2 = at(i + 1);
        const auto& p3 = at(i + 2);
        // Each control point lies a sixth of the neighbours' distance from its end. For (0,0),
        // (6,0), (12,6), (12,12) the middle segment gets controls (8,1) and (11,4). Adjoining
        // segments share the tangent, so no corner shows.
        cairo_curve_to(cr, p1.first + (p2.first - p0.first) / 6, p1.second + (p2.second - p0.second) / 6,
                       p2.first - (p3.first - p1.first) / 6, p2.second - (p3.second - p1.second) / 6,
                       p2.first, p2.second);
    }
    if (closed) {
        cairo_close_path(cr);
    }
}

Points mirrored(double cx, const Points& right) {
    Points out;
    out.reserve(right.size() * 2);
    for (const auto& [dx, y] : right) {
        out.emplace_back(cx + dx, y);
    }
    for (auto it = right.rbegin(); it != right.rend(); ++it) {
        // A point on the axis is its own mirror image; adding it twice would create a zero-length
        // segment and spoil the tangents there.
        if (it->first != 0) {
            out.emplace_back(cx - it->first, it->second);
        }
    }
    return out;
}

namespace {

// Strokes at twice `rim` while clipped to the shape, so just the inner half shows: a rim of 9 is
// an 18-wide line. The path is copied because the stroke consumes it and cairo_restore does not
// bring it back.
void rimAndOutline(cairo_t* cr, Rgb base, double outlineWidth, double rim, double rimAlpha) {
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    draw::setColor(cr, draw::darker(base, 0.35), rimAlpha);
    cairo_set_line_width(cr, rim * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    cairo_path_destroy(path);
    draw::outline(cr, outlineWidth);
}

} // namespace

void fillSoft(cairo_t* cr, Rgb base, double outlineWidth, double rim, double rimAlpha) {
    draw::setColor(cr, base);
    cairo_fill_preserve(cr);
    rimAndOutline(cr, base, outlineWidth, rim, rimAlpha);
}

void fillSoftGradient(cairo_t* cr, Rgb base, double y0, double y1, double outlineWidth) {
    draw::fillVertical(cr, draw::darker(base, 0.18), draw::lighter(base, 0.18), y0, y1);
    rimAndOutline(cr, base, outlineWidth, 8, 0.22);
}

void gem(cairo_t* cr, double x, double y, double r, Rgb color) {
    draw::ellipse(cr, x, y, r, r);
    // The small inner circle sits off centre, which moves the highlight up and left.
    cairo_pattern_t* g = cairo_pattern_create_radial(x - r * 0.3, y + r * 0.3, r * 0.1, x, y, r);
    const Rgb hi = draw::lighter(color, 0.6), lo = draw::darker(color, 0.3);
    cairo_pattern_add_color_stop_rgb(g, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(g, 0.6, color.r, color.g, color.b);
    cairo_pattern_add_color_stop_rgb(g, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    // The lower limit keeps small stones outlined: r = 10 gives 1.8, while r = 3 would give 0.54
    // and gets 0.8.
    draw::outline(cr, std::max(0.8, r * 0.18));
    // facets
    draw::setColor(cr, palette::white, 0.45);
    cairo_set_line_width(cr, std::max(0.5, r * 0.1));
    cairo_move_to(cr, x - r * 0.55, y);
    cairo_line_to(cr, x, y + r * 0.55);
    cairo_line_to(cr, x + r * 0.55, y);
    cairo_line_to(cr, x, y - r * 0.55);
    cairo_close_path(cr);
    cairo_stroke(cr);
    draw::ellipse(cr, x - r * 0.35, y + r * 0.38, r * 0.22, r * 0.16);
    draw::setColor(cr, palette::white, 0.9);
    cairo_fill(cr);
}

void bead(cairo_t* cr, double x, double y, double r, Rgb color, double outlineWidth) {
    draw::ellipse(cr, x, y, r, r);
    // The gradient ends at 1.05 r, just outside the bead, so its edge stops short of the darkest
    // tone.
    cairo_pattern_t* g = cairo_pattern_create_radial(x - r * 0.35, y + r * 0.35, r * 0.05, x, y, r * 1.05);
    const Rgb hi = draw::lighter(color, 0.7), lo = draw::darker(color, 0.2);
    cairo_pattern_add_color_stop_rgb(g, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(g, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    draw::outline(cr, outlineWidth, palette::outlineLight);
}

} // namespace art::body
