/*
 * Turns an item number into makeup on the model's face: the number is wrapped into a colour table,
 * and for eye shadow, eye line, lashes and blusher the same index also picks the style by
 * remainder or range. Eye items are drawn around the left eye only and handed to bothSides, while
 * earrings, blusher and necklaces are placed straight at their face points. Jewellery is put
 * together from small helpers such as gem, hoop and chain. The helpers share cairo's current path,
 * which save and restore do not cover, so a step that leaves a path behind affects the next one.
 */
#include "Items.h"

#include "Face.h"

#include "core/Draw.h"
#include "scenery/LipstickShades.h"

#include "Placements.h"

#include <array>
#include <cmath>

namespace art::face {

using namespace art::draw;
namespace pl = placements;

namespace {

// Maps a 1-based item number to a 0-based index for a list of `count` entries, which must be above
// zero. Adding `count` before the second remainder is needed because C++ remainders keep the sign:
// with 16 entries, 17 gives 0, and 0 gives (-1 + 16) % 16 = 15.
int wrap(int k, int count) {
    return ((k - 1) % count + count) % count;
}

// A point of the left eye's upper lid, t = 0 at the inner corner to 1 at the outer corner.
pl::Point upperLid(double t) {
    const double cx = pl::leftEye.x, cy = pl::leftEye.y;
    // The four control points of the curve in upperLidPath. Both must change together, or lashes
    // and glitter dots placed with this function drift off the drawn lid line. The outer corner
    // has the smaller x.
    const double x0 = cx + 56, y0 = cy - 8, x1 = cx + 46, y1 = cy + 62, x2 = cx - 42, y2 = cy + 68,
                 x3 = cx - 56, y3 = cy + 2;
    const double u = 1 - t;
    // The cubic Bezier formula, the same one cairo_curve_to follows. At t = 0.5 it gives (cx +
    // 1.5, cy + 48), near the top of the lid.
    return {u * u * u * x0 + 3 * u * u * t * x1 + 3 * u * t * t * x2 + t * t * t * x3,
            u * u * u * y0 + 3 * u * u * t * y1 + 3 * u * t * t * y2 + t * t * t * y3};
}

// Leaves the lid as an open path for the caller, who either strokes it as a line or extends it
// into a closed area. It does not clear an earlier path, so that one would be drawn along with it.
void upperLidPath(cairo_t* cr) {
    const double cx = pl::leftEye.x, cy = pl::leftEye.y;
    cairo_move_to(cr, cx + 56, cy - 8);
    cairo_curve_to(cr, cx + 46, cy + 62, cx - 42, cy + 68, cx - 56, cy + 2);
}

void glitter(cairo_t* cr, double x0, double y0, double width, double height, int count, unsigned seed) {
    // The dots come from a small generator started by the seed alone, so a picture comes out the
    // same on every run. Unsigned arithmetic wraps on overflow, which the generator relies on.
    unsigned s = seed * 2654435761u + 12345u;
    auto next = [&s] {
        s = s * 1103515245u + 12345u;
        // Takes 16 of the middle bits and scales them to 0 to 1, both ends included.
        return ((s >> 8) & 0xffff) / 65535.0;
    };
    for (int i = 0; i < count; ++i) {
        const double x = x0 + next() * width, y = y0 + next() * height;
        // A dot of its own: joined to a path left open it would fill that path white.
        cairo_new_path(cr);
        // The radius lies between 1.2 and 3.0. Each dot uses three numbers in the order x, y,
        // radius, so adding another draw would move all later dots.
        cairo_arc(cr, x, y, 1.2 + next() * 1.8, 0, 2 * pi);
        setColor(cr, palette::white, 0.75);
        cairo_fill(cr);
    }
}

// The position is the item number less one, so reordering changes which picture gets which colour.
// Entries 16 to 18 are reached with k = 17 to 19. Too many entries fail to compile, but too few
// can pass and leave default colours at the end.
constexpr std::array<Rgb, irisCount + 3> irises{rgb(0x3f9ae8), rgb(0x2a5ed8), rgb(0x1fa8a8), rgb(0x3fae6a),
                                                rgb(0x1e8a4e), rgb(0x9a8a3a), rgb(0xd08a2a), rgb(0x8a5a30),
                                                rgb(0x5a3420), rgb(0x7a8a9a), rgb(0x8a4ad8), rgb(0xb08ae8),
                                                rgb(0xe85aa0), rgb(0x3ad0e0), rgb(0xe0b030), rgb(0xc03a6a),
                                                // The characters' own.
                                                rgb(0x3f9ae8), rgb(0x3fae6a), rgb(0xb06a28)};

// Colour and shape are kept together so that browColor, used for the colour alone, and
// drawBrowItem cannot disagree about an item.
struct Brow {
    Rgb color;
    BrowShape shape;
};
constexpr std::array<Brow, browCount + 3> brows{{
    {rgb(0xd8aa60), {1.0, 1.0}},
    {rgb(0xb07a48), {1.0, 1.2}},
    {rgb(0x8a5432), {1.2, 1.0}},
    {rgb(0x5a3222), {1.0, 0.8}},
    {rgb(0x2a1c20), {1.3, 1.1}},
    {rgb(0xb04a2a), {1.0, 1.0}},
    {rgb(0xd8702a), {0.8, 1.3}},
    {rgb(0x9a9090), {1.0, 1.0}},
    {rgb(0xff6aa8), {1.1, 1.2}},
    {rgb(0x9a5ad8), {1.0, 1.0}},
    {rgb(0x3a8ae8), {0.8, 1.2}},
    {rgb(0x3fb896), {1.0, 1.0}},
    {rgb(0xe0a820), {1.2, 1.1}},
    {rgb(0x6a3a2a), {0.7, 1.4}},
    {rgb(0x3a2a3a), {1.4, 0.7}},
    {rgb(0xe85a6a), {1.0, 1.0}},
    // The characters' own.
    {rgb(0xb07a48), {1.0, 1.0}},
    {rgb(0x5a3222), {1.15, 0.9}},
    {rgb(0x26181c), {1.05, 1.2}},
}};

// The position also decides the finish in drawEyeShadowItem, so moving a colour can give it or
// take from it the second tone or the glitter.
constexpr std::array<Rgb, eyeShadowCount> shadows{
    rgb(0xff8fb8), rgb(0xc8a0f0), rgb(0x8ccfff), rgb(0x7fdcc0), rgb(0xffc83c), rgb(0xff8a70),
    rgb(0xe8508a), rgb(0x9a66d8), rgb(0x4a9ee8), rgb(0x3fb896), rgb(0xe09a1e), rgb(0xc98a5a),
    rgb(0xffc8dc), rgb(0xb8d8ff), rgb(0xd0f0a0), rgb(0xf0c0a0), rgb(0xa05aa0), rgb(0x5a6ad8),
    rgb(0x2aa8b8), rgb(0xd8b8e8), rgb(0xf07aa0), rgb(0x8a7a9a), rgb(0xffe070)};

// The position modulo 4 is the line style in drawEyeLineItem, so neighbouring colours get
// different styles.
constexpr std::array<Rgb, eyeLineCount> liners{
    rgb(0x2a1c24), rgb(0x5a3222), rgb(0x2a4ab8), rgb(0x7a3ab8), rgb(0x1e8a6a), rgb(0xd83a7a),
    rgb(0x2a1c24), rgb(0x3a6ad8), rgb(0xb8902a), rgb(0x9a4ad8), rgb(0x2aa0b8), rgb(0xe85a8a),
    rgb(0x2a1c24), rgb(0x6a3a22), rgb(0x4a2a8a), rgb(0x1e6ab8), rgb(0xc02a4a), rgb(0x3a8a3a),
    rgb(0x2a1c24), rgb(0xe0a020), rgb(0xff6ab0), rgb(0x5ac8e8), rgb(0x8a2a6a)};

// The position also sets the length, look and tip gems in drawLashItem. That function names
// positions 18 and 22 directly, and both hold the near-black 0x2a1c24 here, so inserting a colour
// before them would hand their special looks to other entries.
constexpr std::array<Rgb, lashCount> lashColors{
    rgb(0x2a1c24), rgb(0x5a3222), rgb(0x2a4ab8), rgb(0x7a3ab8), rgb(0xe8508a), rgb(0x1e8a6a),
    rgb(0x2a1c24), rgb(0x4a9ee8), rgb(0x9a66d8), rgb(0xd8902a), rgb(0x2a1c24), rgb(0x8a3a5a),
    rgb(0x3ab8a0), rgb(0x8ac83a), rgb(0x2a1c24), rgb(0x1e6a9a), rgb(0xc83a3a), rgb(0xc0642a),
    rgb(0x2a1c24), rgb(0x5ac8e8), rgb(0xb84ad8), rgb(0xe0a020), rgb(0x2a1c24)};

// Positions 0 to 9 are drawn as soft blush, 10 to 12 as hearts and 13 to 15 as stars.
constexpr std::array<Rgb, blusherCount> blushes{rgb(0xff8fb8), rgb(0xff8a70), rgb(0xffa08a), rgb(0xf06a8a),
                                                rgb(0xe8508a), rgb(0xffb0a0), rgb(0xd86a9a), rgb(0xff7a9a),
                                                rgb(0xc87aa8), rgb(0xf09a6a), rgb(0xff6a8a), rgb(0xff8fb8),
                                                rgb(0xe85aa8), rgb(0xffa0c0), rgb(0xff8a70), rgb(0xc8a0f0)};

// Adds a closed heart to the path without painting it. The tip lies s below the centre and the
// notch 0.45 s above it, while the lobes rise to about 0.64 s and reach about 0.9 s to each side.
void heartPath(cairo_t* cr, double cx, double cy, double s) {
    // A heart in y-up space, point at the bottom.
    cairo_move_to(cr, cx, cy - s);
    cairo_curve_to(cr, cx - s * 1.4, cy - s * 0.1, cx - s * 1.0, cy + s * 1.1, cx, cy + s * 0.45);
    cairo_curve_to(cr, cx + s * 1.0, cy + s * 1.1, cx + s * 1.4, cy - s * 0.1, cx, cy - s);
    cairo_close_path(cr);
}

// ---- Jewellery parts.

void gem(cairo_t* cr, double x, double y, double r, Rgb color) {
    // cairo_arc draws a line from the current point if there is one, so gem needs an empty path on
    // entry or a stray edge joins the stone.
    cairo_arc(cr, x, y, r, 0, 2 * pi);
    // The small bright circle sits up and to the left of the centre, which makes the stone look
    // lit from there. The white spot drawn last lies on the same side.
    cairo_pattern_t* p = cairo_pattern_create_radial(x - r * 0.3, y + r * 0.3, r * 0.1, x, y, r);
    const Rgb l = lighter(color, 0.6), d = darker(color, 0.25);
    cairo_pattern_add_color_stop_rgb(p, 0, l.r, l.g, l.b);
    cairo_pattern_add_color_stop_rgb(p, 1, d.r, d.g, d.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the source pattern, so releasing ours here does not
    // free it too early.
    cairo_pattern_destroy(p);
    // Small stones keep a visible edge: r = 5 would give 0.9 and is raised to 1.2, while r = 11
    // gives 1.98.
    outline(cr, std::max(1.2, r * 0.18));
    cairo_arc(cr, x - r * 0.35, y + r * 0.35, r * 0.25, 0, 2 * pi);
    setColor(cr, palette::white, 0.85);
    cairo_fill(cr);
}

// The drop hangs down from `top`, where it comes to a point. `width` is how far the control points
// reach, not the half width: the curve bulges about 0.49 of it to each side, so a width of 16
// gives a drop about 16 wide.
void dropGem(cairo_t* cr, double x, double top, double length, double width, Rgb color) {
    cairo_move_to(cr, x, top);
    cairo_curve_to(cr, x + width * 0.2, top - length * 0.3, x + width, top - length * 0.55, x, top - length);
    cairo_curve_to(cr, x - width, top - length * 0.55, x - width * 0.2, top - length * 0.3, x, top);
    cairo_close_path(cr);
    fillVertical(cr, darker(color, 0.2), lighter(color, 0.45), top - length, top);
    outline(cr, 2);
    gloss(cr, x - width * 0.25, top - length * 0.55, width * 0.25, length * 0.15, 0.7);
}

void hoop(cairo_t* cr, double x, double y, double r, Rgb color) {
    // The given y is the top of the ring, where it meets the ear, so the centre lies one radius
    // lower.
    cairo_arc(cr, x, y - r, r, 0, 2 * pi);
    setColor(cr, palette::outline);
    cairo_set_line_width(cr, 7.5);
    cairo_stroke_preserve(cr);
    setColor(cr, color);
    // The narrower stroke on the same circle covers the middle of the 7.5 wide outline and leaves
    // 1.5 of it showing on each side.
    cairo_set_line_width(cr, 4.5);
    cairo_stroke(cr);
    // With y up, these angles cover the upper left part of the ring.
    cairo_arc(cr, x, y - r, r, pi * 0.6, pi * 0.9);
    setColor(cr, palette::white, 0.7);
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
}

void link(cairo_t* cr, double x, double y0, double y1) {
    cairo_move_to(cr, x, y0);
    cairo_line_to(cr, x, y1);
    setColor(cr, palette::goldDeep);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
}

void flower(cairo_t* cr, double x, double y, double r, Rgb petals, Rgb middle) {
    for (int i = 0; i < 5; ++i) {
        // Starts with a petal pointing straight up. Each petal is filled and outlined before the
        // next, so later ones overlap earlier ones, and the middle goes last to cover where they
        // meet. The flower reaches 1.1 r from its centre.
        const double a = i * 2 * pi / 5 + pi / 2;
        cairo_arc(cr, x + std::cos(a) * r * 0.6, y + std::sin(a) * r * 0.6, r * 0.5, 0, 2 * pi);
        setColor(cr, petals);
        cairo_fill_preserve(cr);
        outline(cr, 1.5);
    }
    cairo_arc(cr, x, y, r * 0.38, 0, 2 * pi);
    setColor(cr, middle);
    cairo_fill_preserve(cr);
    outline(cr, 1.5);
}

// A crescent moon facing right: a disc with a smaller disc taken out, outlined.
void moon(cairo_t* cr, double x, double y, double r, Rgb color) {
    // The crescent is built in a group of its own because the clearing step erases whatever is
    // beneath it. Without the group it would cut a hole in the face or the chain already drawn.
    cairo_push_group(cr);
    cairo_arc(cr, x, y, r + 2, 0, 2 * pi);
    setColor(cr, palette::outline);
    cairo_fill(cr);
    cairo_arc(cr, x, y, r, 0, 2 * pi);
    fillVertical(cr, darker(color, 0.15), lighter(color, 0.3), y - r, y + r);
    cairo_new_path(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    // The cut-out reaches 0.55 r + 0.78 r = 1.33 r to the right, past the outlined disc at r + 2
    // for the radii used here. With r = 16 that is 21.3 against 18, so no sliver of outline stays
    // on that side.
    cairo_arc(cr, x + r * 0.55, y + r * 0.2, r * 0.78, 0, 2 * pi);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

// ---- Necklace parts.

// The chain's curve around the neck, t from 0 (left end) to 1 (right end).
pl::Point chainPoint(double t, double drop) {
    const double x = 342 + t * 96;
    // Rescales t to -1 to 1 so that the sag is a parabola, zero at both ends and full in the
    // middle. With drop 54 the ends lie at y = 276, t = 0.25 at 235.5 and the middle at (390,
    // 222).
    const double u = 2 * t - 1;
    return {x, 276 - drop * (1 - u * u)};
}

void chain(cairo_t* cr, double drop, Rgb color, double width) {
    // 40 straight pieces stand in for the curve. The path is then stroked twice, first wider in
    // the outline colour, which leaves a 1.25 rim on each side of the chain.
    for (int i = 0; i <= 40; ++i) {
        const pl::Point p = chainPoint(i / 40.0, drop);
        if (i == 0) {
            cairo_move_to(cr, p.x, p.y);
        } else {
            cairo_line_to(cr, p.x, p.y);
        }
    }
    setColor(cr, palette::outline);
    cairo_set_line_width(cr, width + 2.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    setColor(cr, color);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// `count` beads spaced evenly along the chain's length.
void beads(cairo_t* cr, double drop, int count, double r, const Rgb* colors, int colorCount) {
    constexpr int samples = 200;
    std::array<double, samples + 1> length{};
    // Builds a table of the distance along the curve up to each sample. Equal steps of t are not
    // equal distances, since the curve is steeper near its ends, so spacing by t would spread the
    // beads out there.
    for (int i = 1; i <= samples; ++i) {
        const pl::Point a = chainPoint((i - 1) / double(samples), drop),
                        b = chainPoint(i / double(samples), drop);
        length[size_t(i)] = length[size_t(i - 1)] + std::hypot(b.x - a.x, b.y - a.y);
    }
    int at = 0;
    for (int i = 0; i < count; ++i) {
        // Each bead sits in the middle of its equal share of the length, which leaves half a gap
        // at both ends. With 15 beads the first is at 1/30 of the length.
        const double want = length[samples] * (i + 0.5) / count;
        // `at` is never reset because the wanted distance only grows from bead to bead. It stops
        // at the first sample at or past that distance.
        while (at < samples && length[size_t(at)] < want) {
            ++at;
        }
        const pl::Point p = chainPoint(at / double(samples), drop);
        // Colours repeat in order when there are more beads than colours, so colorCount must be
        // above zero and match the array passed in.
        gem(cr, p.x, p.y, r, colors[i % colorCount]);
    }
}

} // namespace

Rgb irisColor(int k) {
    // Wraps over the full list of 19 and not over irisCount, or else k = 17 to 19 would fall back
    // to the first three colours.
    return irises[wrap(k, int(irises.size()))];
}

Rgb browColor(int k) {
    return brows[wrap(k, int(brows.size()))].color;
}

void drawBrowItem(cairo_t* cr, int k) {
    // Wraps over the same full list as browColor, so the picture and the colour reported for k
    // belong to one entry.
    const Brow& b = brows[wrap(k, int(brows.size()))];
    drawBrows(cr, b.color, b.shape);
}

Rgb eyeShadowColor(int k) {
    return shadows[wrap(k, eyeShadowCount)];
}

void drawEyeShadowItem(cairo_t* cr, int k) {
    const Rgb color = eyeShadowColor(k);
    const int i = wrap(k, eyeShadowCount);
    // Items 5, 10, 15 and 20 get the second tone, and 4, 8, 12, 16 and 20 the shimmer, so item 20
    // has both.
    const bool twoTone = i % 5 == 4;
    const bool shimmer = i % 4 == 3;
    const double cx = pl::leftEye.x, cy = pl::leftEye.y;
    bothSides(cr, [&] {
        // The lid from the lash line up toward the brow; its lower edge is the lid line itself, so
        // the colour never covers the eye.
        upperLidPath(cr);
        // Continues from the outer corner, steps outward, then arches back over the lid to the
        // inner side. Closing the path joins it to the lid's starting point.
        cairo_line_to(cr, cx - 68, cy + 14);
        cairo_curve_to(cr, cx - 56, cy + 86, cx + 40, cy + 92, cx + 64, cy + 2);
        cairo_close_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_radial(cx - 10, cy + 36, 10, cx - 6, cy + 44, 74);
        cairo_pattern_add_color_stop_rgba(p, 0, color.r, color.g, color.b, 0.95);
        cairo_pattern_add_color_stop_rgba(p, 0.6, color.r, color.g, color.b, 0.7);
        // Fading to nothing at the outer circle keeps the upper edge of the area from showing as a
        // hard line.
        cairo_pattern_add_color_stop_rgba(p, 1, color.r, color.g, color.b, 0);
        cairo_set_source(cr, p);
        // The path is kept because the second tone fills the same area and the shimmer clips to
        // it.
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        if (twoTone) {
            const Rgb deep = darker(color, 0.35);
            // The deeper tone is centred near the outer corner and fades out within 46 units, so
            // the inner part of the lid keeps the plain colour.
            cairo_pattern_t* q = cairo_pattern_create_radial(cx - 50, cy + 20, 4, cx - 50, cy + 20, 46);
            cairo_pattern_add_color_stop_rgba(q, 0, deep.r, deep.g, deep.b, 0.85);
            cairo_pattern_add_color_stop_rgba(q, 1, deep.r, deep.g, deep.b, 0);
            cairo_set_source(cr, q);
            cairo_fill_preserve(cr);
            cairo_pattern_destroy(q);
        }
        if (shimmer) {
            // Limits the clip to the glitter. The dots are scattered over a 120 by 60 rectangle
            // that is larger than the lid, and the clip cuts off those outside it. The seed is the
            // item number, so each shimmering item has its own pattern.
            cairo_save(cr);
            cairo_clip_preserve(cr);
            glitter(cr, cx - 60, cy + 10, 120, 60, 26, unsigned(k));
            cairo_restore(cr);
        }
        // Without shimmer the lid area is still the current path here, and it would be joined to
        // whatever is drawn next.
        cairo_new_path(cr);
    });
}

Rgb eyeLineColor(int k) {
    return liners[wrap(k, eyeLineCount)];
}

void drawEyeLineItem(cairo_t* cr, int k) {
    const Rgb color = eyeLineColor(k);
    const int style = wrap(k, eyeLineCount) % 4; // thin, bold, winged, winged with glitter
    const double cx = pl::leftEye.x, cy = pl::leftEye.y;
    bothSides(cr, [&] {
        setColor(cr, color);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        upperLidPath(cr);
        cairo_set_line_width(cr, style == 0 ? 7 : 10);
        cairo_stroke(cr);
        if (style >= 2) {
            // The wing: a tapering flick up and out from the outer corner.
            cairo_move_to(cr, cx - 40, cy + 34);
            cairo_curve_to(cr, cx - 56, cy + 22, cx - 70, cy + 20, cx - 84, cy + 30);
            cairo_curve_to(cr, cx - 70, cy + 10, cx - 58, cy + 2, cx - 50, cy + 4);
            cairo_close_path(cr);
            cairo_fill(cr);
        } else {
            // The unwinged styles end in a short flat tail beyond the outer corner. The round cap
            // lengthens it by half the line width.
            cairo_move_to(cr, cx - 52, cy + 14);
            cairo_line_to(cr, cx - 62, cy + 14);
            cairo_set_line_width(cr, style == 0 ? 5 : 7);
            cairo_stroke(cr);
        }
        if (style == 3) {
            for (int i = 0; i < 7; ++i) {
                // Seven dots from t = 0.25 to 0.91, which keeps them clear of both corners.
                const pl::Point p = upperLid(0.25 + i * 0.11);
                cairo_arc(cr, p.x, p.y + 1, 1.6, 0, 2 * pi);
                setColor(cr, palette::white, 0.9);
                cairo_fill(cr);
            }
        }
    });
}

Rgb lashColor(int k) {
    return lashColors[wrap(k, lashCount)];
}

// A point of the left eye's lower lid, t = 0 at the inner corner to 1 at the outer corner.
pl::Point lowerLid(double t) {
    const double cx = pl::leftEye.x, cy = pl::leftEye.y;
    // The end points equal those of upperLid, so the two lids meet at the corners. The middle of
    // this curve lies 33 below the eye's centre.
    const double x0 = cx + 56, y0 = cy - 8, x1 = cx + 36, y1 = cy - 44, x2 = cx - 40, y2 = cy - 42,
                 x3 = cx - 56, y3 = cy + 2;
    const double u = 1 - t;
    return {u * u * u * x0 + 3 * u * u * t * x1 + 3 * u * t * t * x2 + t * t * t * x3,
            u * u * u * y0 + 3 * u * u * t * y1 + 3 * u * t * t * y2 + t * t * t * y3};
}

void drawLashItem(cairo_t* cr, int k) {
    const Rgb color = lashColor(k);
    const int i = wrap(k, lashCount);
    const int style = i % 3; // natural, long, dramatic
    const bool gems = i % 5 == 4;
    // Lashes of one colour and style still differ: alternating long and short, a winged flick
    // at the corner, light dots at the tips, lower lashes too, or lashes clumped into spikes.
    // The six black sets each take a look of their own, so no two of them look alike.
    enum Look { Plain, Alternating, Winged, DotTips, Plain2, Doll, Spikes };
    // The look changes after every three items while the style changes with each one. Item 11 has
    // i = 10, which gives style 1 and look 3, DotTips.
    Look look = static_cast<Look>((i / 3) % 5);
    // These are 0-based positions, so they mean items 19 and 23. By remainder they would be
    // Alternating and Winged, and Winged is already the look of the black set at position 6.
    if (i == 18) {
        look = Doll;
    } else if (i == 22) {
        look = Spikes;
    }
    // The three styles differ at a glance, also in the small icons: few short lashes, a full set
    // of long ones, or a dense sweep of very long, thick ones.
    const int count = look == Spikes ? 5 : 6 + style * 3;
    const double length = (look == Spikes ? 30 : 16) + style * 12;
    bothSides(cr, [&] {
        setColor(cr, color);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        upperLidPath(cr);
        cairo_set_line_width(cr, 4 + style * 1.5);
        cairo_stroke(cr);
        for (int n = 0; n < count; ++n) {
            // Runs from 0.14 to 1, leaving the inner corner bare.
            const double t = 0.14 + 0.86 * n / (count - 1);
            const pl::Point p = upperLid(t);
            const double angle = (10 + 62 * t) * pi / 180; // leaning outward more toward the corner
            // Lashes grow toward the outer corner, from 0.74 of the full length at the first to
            // all of it at the last. In the Alternating look each second lash is cut to 0.45 of
            // that.
            const double len = length * (0.7 + 0.3 * t) * (look == Alternating && n % 2 == 1 ? 0.45 : 1.0);
            const double ex = p.x - std::sin(angle) * len, ey = p.y + std::cos(angle) * len;
            // Moves the tip a little further out and down from the straight line, which makes the
            // lash curl.
            const double tipX = ex - len * 0.14, tipY = ey - len * 0.05;
            if (look == Spikes) {
                // A clump: a wide base on the lid narrowing to one sharp tip.
                const pl::Point a = upperLid(std::max(0.0, t - 0.07)), b = upperLid(std::min(1.0, t + 0.07));
                cairo_new_path(cr);
                cairo_move_to(cr, a.x, a.y);
                cairo_curve_to(cr, a.x, a.y + len * 0.5, tipX + len * 0.1, tipY - len * 0.3, tipX, tipY);
                cairo_curve_to(cr, tipX - len * 0.05, tipY - len * 0.35, b.x, b.y + len * 0.4, b.x, b.y);
                cairo_close_path(cr);
                setColor(cr, color);
                cairo_fill(cr);
                // A clump is finished once filled, so it skips the single lash stroke and the tip
                // dots.
                continue;
            }
            cairo_move_to(cr, p.x, p.y);
            cairo_curve_to(cr, p.x - std::sin(angle) * len * 0.25, p.y + len * 0.45,
                           p.x - std::sin(angle) * len * 0.75, p.y + std::cos(angle) * len * 0.85, tipX,
                           tipY);
            setColor(cr, color);
            cairo_set_line_width(cr, 3.0 + style * 0.9 - 0.8 * t);
            cairo_stroke(cr);
            // Gems sit on each second lash, DotTips on all of them. Position 9 qualifies for both,
            // and the choices below then favour the DotTips size and colour.
            if ((gems && n % 2 == 1) || look == DotTips) {
                cairo_new_path(cr);
                cairo_arc(cr, tipX, tipY, look == DotTips ? 4.2 : 2.6, 0, 2 * pi);
                setColor(cr, look == DotTips ? palette::pinkLight : lighter(color, 0.7));
                cairo_fill_preserve(cr);
                if (look == DotTips) {
                    setColor(cr, darker(palette::pink, 0.3));
                    cairo_set_line_width(cr, 1.2);
                    cairo_stroke(cr);
                }
                // The gem's fill keeps its circle in the path. Left there, it would be outlined
                // together with the next lash.
                cairo_new_path(cr);
            }
        }
        if (look == Winged) {
            // A bold cat-eye flick sweeping up from the outer corner.
            const pl::Point corner = upperLid(1.0);
            cairo_new_path(cr);
            cairo_move_to(cr, corner.x + 18, corner.y + 2);
            cairo_curve_to(cr, corner.x - 10, corner.y + 4, corner.x - 32, corner.y + 18, corner.x - 50,
                           corner.y + 44);
            cairo_curve_to(cr, corner.x - 30, corner.y + 30, corner.x - 10, corner.y + 28, corner.x + 10,
                           corner.y + 26);
            cairo_close_path(cr);
            setColor(cr, color);
            cairo_fill(cr);
        }
        if (look == Doll) {
            // Doll lashes: a row of short ones under the eye as well.
            for (int n = 0; n < 6; ++n) {
                const double t = 0.2 + 0.75 * n / 5;
                const pl::Point p = lowerLid(t);
                const double a = (8 + 40 * t) * pi / 180, len = 14 + 8 * t;
                cairo_new_path(cr);
                cairo_move_to(cr, p.x, p.y);
                // Subtracting the cosine points these lashes down, where the upper ones add it.
                // Their length grows from 15.6 to 21.6 toward the outer corner.
                cairo_line_to(cr, p.x - std::sin(a) * len, p.y - std::cos(a) * len);
                setColor(cr, color);
                cairo_set_line_width(cr, 4);
                cairo_stroke(cr);
            }
        }
    });
}

Rgb blusherColor(int k) {
    return blushes[wrap(k, blusherCount)];
}

void drawBlusherItem(cairo_t* cr, int k) {
    const Rgb color = blusherColor(k);
    const int i = wrap(k, blusherCount);
    // Both cheeks are drawn the same way and not mirrored, so the gloss is on the left of each
    // heart and the sparkle on the right of each star.
    for (const pl::Point& c : {pl::leftCheek, pl::rightCheek}) {
        if (i < 10) {
            // The patch size cycles through 52 by 34, 48 by 32 and 44 by 30, so items with close
            // colours still differ.
            softShadow(cr, c.x, c.y, 52 - (i % 3) * 4, 34 - (i % 3) * 2, 0.75, color);
        } else if (i < 13) {
            softShadow(cr, c.x, c.y, 50, 32, 0.35, color);
            heartPath(cr, c.x, c.y - 2, 22);
            setColor(cr, color, 0.7);
            cairo_fill(cr);
            gloss(cr, c.x - 8, c.y + 6, 6, 4, 0.6);
        } else {
            softShadow(cr, c.x, c.y, 50, 32, 0.35, color);
            star(cr, c.x, c.y, 26, 12, 5, 0);
            setColor(cr, color, 0.72);
            cairo_fill(cr);
            sparkle(cr, c.x + 28, c.y + 20, 10, palette::white, 0.9);
        }
    }
}

Rgb lipColor(int k) {
    // The characters' own lips must be caught before wrapping, or k = 24 would turn into shade 4.
    // Other numbers past the list do wrap, so 21 gives the first shade.
    if (k >= 24 && k <= 26) {
        return character(k - 23).lips;
    }
    return scenery::lipstickShades[wrap(k, lipCount)];
}

void drawEarring(cairo_t* cr, int k, double x, double y) {
    // The negative numbers are handled before wrapping, which would otherwise accept them:
    // wrap(-1, 16) is 14, the tassel earring.
    switch (k) {
    case -1:
        gem(cr, x, y - 2, 7, palette::gold);
        return;
    case -2:
        gem(cr, x, y - 2, 7.5, rgb(0xfff4f0));
        return;
    case -3:
        hoop(cr, x, y, 10, palette::gold);
        return;
    default:
        break;
    }
    // The case labels are the item number less one, and the default is item 16.
    switch (wrap(k, earringCount)) {
    case 0:
        star(cr, x, y - 4, 14, 6.5, 5, 0);
        fillShaded(cr, palette::gold, y - 18, y + 10, 2);
        break;
    case 1:
        heartPath(cr, x, y - 4, 12);
        fillShaded(cr, palette::pink, y - 16, y + 10, 2);
        gloss(cr, x - 4, y, 4, 3);
        break;
    case 2:
        hoop(cr, x, y + 2, 20, rgb(0xdfe6ee));
        break;
    case 3:
        hoop(cr, x, y + 2, 24, palette::gold);
        break;
    case 4:
        gem(cr, x, y - 2, 5, palette::gold);
        // The link starts inside the stud and ends 2 below the top of the drop, so no gap shows.
        // The drop is painted after it and covers its end.
        link(cr, x, y - 6, y - 16);
        dropGem(cr, x, y - 14, 40, 16, rgb(0xe02a4a));
        break;
    case 5:
        gem(cr, x, y - 2, 5, rgb(0xdfe6ee));
        link(cr, x, y - 6, y - 16);
        dropGem(cr, x, y - 14, 40, 16, rgb(0x2a6ae8));
        break;
    case 6:
        gem(cr, x, y - 2, 5, palette::gold);
        link(cr, x, y - 6, y - 16);
        dropGem(cr, x, y - 14, 36, 15, rgb(0x1eb06a));
        break;
    case 7:
        gem(cr, x, y - 2, 5, palette::gold);
        link(cr, x, y - 6, y - 22);
        gem(cr, x, y - 32, 11, rgb(0xfff4f0));
        break;
    case 8:
        flower(cr, x, y - 4, 16, palette::white, palette::gold);
        break;
    case 9:
        cairo_move_to(cr, x, y);
        // Both stems form one path and are stroked at once. They end inside the cherries, which
        // are painted afterwards and hide the ends.
        cairo_curve_to(cr, x - 4, y - 12, x - 12, y - 20, x - 12, y - 30);
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + 4, y - 12, x + 12, y - 22, x + 12, y - 34);
        setColor(cr, rgb(0x3a8a3a));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        gem(cr, x - 12, y - 36, 10, rgb(0xe8283a));
        gem(cr, x + 12, y - 40, 10, rgb(0xe8283a));
        break;
    case 10:
        gem(cr, x, y - 2, 6, palette::lilacDeep);
        for (int i = -1; i <= 1; ++i) {
            // The middle link is 10 longer, so the centre drop hangs below its neighbours.
            link(cr, x + i * 9, y - 8, y - 20 - (i == 0 ? 10 : 0));
            dropGem(cr, x + i * 9, y - 20 - (i == 0 ? 10 : 0), 22, 9, palette::lilacDeep);
        }
        break;
    case 11:
        hoop(cr, x, y + 2, 20, palette::pink);
        // The hoop's lowest point is at y - 38, so the heart overlaps it and seems to hang from
        // it.
        heartPath(cr, x, y - 40, 8);
        fillShaded(cr, palette::pinkDeep, y - 48, y - 34, 1.5);
        break;
    case 12:
        link(cr, x, y, y - 6);
        moon(cr, x, y - 22, 16, palette::gold);
        break;
    case 13:
        gem(cr, x, y - 2, 5, palette::gold);
        link(cr, x, y - 6, y - 14);
        flower(cr, x, y - 24, 12, palette::sky, palette::lemon);
        break;
    case 14:
        gem(cr, x, y - 2, 6, palette::pinkDeep);
        for (int i = 0; i < 5; ++i) {
            // The threads start 3 apart and end 5 apart, which spreads the tassel from 12 wide to
            // 20.
            cairo_move_to(cr, x - 6 + i * 3, y - 8);
            cairo_line_to(cr, x - 10 + i * 5, y - 56);
        }
        setColor(cr, palette::pink);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        break;
    default: {
        gem(cr, x, y - 2, 5, palette::gold);
        const Rgb rainbow[] = {rgb(0xe8283a), palette::gold, palette::mintDeep, palette::skyDeep,
                               palette::lilacDeep};
        for (int i = 0; i < 5; ++i) {
            // The centres are 10 apart with a radius of 5.5, so neighbouring stones overlap
            // slightly and read as one string.
            gem(cr, x, y - 12 - i * 10, 5.5, rainbow[i]);
        }
        break;
    }
    }
}

void drawEarringItem(cairo_t* cr, int k) {
    drawEarring(cr, k, pl::leftEarLobe.x, pl::leftEarLobe.y);
    drawEarring(cr, k, pl::rightEarLobe.x, pl::rightEarLobe.y);
}

void drawNecklaceItem(cairo_t* cr, int k) {
    // Pendants are placed from neckBase, while the chain follows the fixed numbers in chainPoint.
    // Moving the neck means changing both, or the pendants come away from their chains.
    const double x = pl::neckBase.x, y = pl::neckBase.y;
    switch (wrap(k, necklaceCount)) {
    case 0: {
        const Rgb pearl[] = {rgb(0xfff6f2)};
        beads(cr, 50, 15, 6, pearl, 1);
        break;
    }
    case 1:
        chain(cr, 54, palette::gold, 3);
        heartPath(cr, x, y - 14, 18);
        fillShaded(cr, palette::pinkDeep, y - 32, y + 4, 2.5);
        gloss(cr, x - 6, y - 6, 6, 4);
        break;
    case 2:
        chain(cr, 54, rgb(0xdfe6ee), 3);
        star(cr, x, y - 16, 20, 9, 5, 0);
        fillShaded(cr, palette::gold, y - 36, y + 4, 2.5);
        break;
    case 3: {
        const Rgb rainbow[] = {rgb(0xe8283a),     palette::coral,   palette::gold,
                               palette::mintDeep, palette::skyDeep, palette::lilacDeep};
        // Twelve beads run through the six colours exactly twice.
        beads(cr, 50, 12, 7.5, rainbow, 6);
        break;
    }
    case 4:
        chain(cr, 40, palette::pinkDeep, 9);
        cairo_arc(cr, x, y - 2 + 14, 14, 0, 2 * pi);
        fillShaded(cr, palette::cream, y, y + 28, 2.5);
        cairo_arc(cr, x, y + 12, 8, 0, 2 * pi);
        setColor(cr, palette::pink);
        cairo_fill(cr);
        break;
    case 5:
        chain(cr, 54, palette::gold, 3);
        dropGem(cr, x, y + 4, 40, 18, rgb(0x2a6ae8));
        break;
    case 6:
        chain(cr, 50, palette::mintDeep, 3);
        for (int i = 0; i < 5; ++i) {
            // Five flowers at t = 0.1 to 0.9. The drop must be the same 50 as the chain's, or they
            // float off it.
            const pl::Point p = chainPoint(0.1 + i * 0.2, 50);
            flower(cr, p.x, p.y, 11, i % 2 ? palette::pink : palette::white, palette::gold);
        }
        break;
    case 7:
        chain(cr, 54, palette::gold, 3);
        dropGem(cr, x, y + 4, 34, 16, rgb(0xe02a4a));
        gem(cr, x - 20, y + 6, 5, rgb(0xe02a4a));
        gem(cr, x + 20, y + 6, 5, rgb(0xe02a4a));
        break;
    case 8:
        chain(cr, 40, palette::gold, 3);
        chain(cr, 56, palette::gold, 3);
        chain(cr, 72, palette::goldDeep, 3);
        // 276 - 72 is the lowest point of the longest chain, taken from chainPoint at t = 0.5, so
        // it must follow changes to that drop.
        gem(cr, x, 276 - 72, 7, palette::white);
        break;
    default:
        chain(cr, 54, rgb(0xdfe6ee), 3);
        moon(cr, x, y - 16, 18, palette::lemon);
        sparkle(cr, x + 16, y - 24, 8, palette::white);
        break;
    }
}

} // namespace art::face
