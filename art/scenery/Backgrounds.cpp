// Full-screen pictures: the dressing room, the spa and beauty room, the show stage, the home
// screen, the choice screens, the spa frame and the loading pictures. Each is drawn from its
// canvas size, so the three device classes share one design.

#include "Scenery.h"
#include "Symbols.h"

#include "core/Draw.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <tuple>

namespace art::scenery {

using namespace art::draw;

namespace {

// A small deterministic generator: the same picture every build.
class Scatter {
public:
    // The seed alone fixes the whole sequence, so each picture passes its own constant. A seed of
    // 0 also works, because the added constant in next() moves the state off zero.
    explicit Scatter(uint32_t seed) : state_(seed) {}
    double next() {
        // Unsigned arithmetic wraps modulo 2^32, which the language defines, so the sequence does
        // not depend on the platform.
        state_ = state_ * 1664525u + 1013904223u;
        // Drops the low 8 bits, which repeat soonest in this kind of generator, and scales the
        // other 24 to a value from 0 up to but not including 1. A state of 0x80000000 gives
        // 8388608 / 16777216 = 0.5.
        return (state_ >> 8) / double(1u << 24);
    }
    // Takes exactly one step of the generator, so adding or removing a call moves everything that
    // is drawn from the same Scatter afterwards.
    double between(double a, double b) { return a + (b - a) * next(); }

private:
    uint32_t state_;
};

// Fills a full-width band. y grows upwards in these pictures, so `low` is the colour at y0, the
// bottom edge, and `high` the one at y1.
void paintVertical(cairo_t* cr, double w, double y0, double y1, Rgb low, Rgb high) {
    cairo_rectangle(cr, 0, y0, w, y1 - y0);
    fillVertical(cr, low, high, y0, y1);
    // fillVertical leaves the path in place, as the callers that outline the same shape afterwards
    // rely on. Without this reset the band would become part of the next shape drawn.
    cairo_new_path(cr);
}

// Gathers all stripes into one path and fills it once, so the fill costs a single call and the
// transparency is even.
void stripes(cairo_t* cr, double w, double y0, double y1, double width, Rgb color, double alpha) {
    // Starts half a stripe in and leaves a gap as wide as a stripe: a width of 28 puts stripes at
    // 14 to 42, 70 to 98 and so on. The last one may run past w, where the canvas cuts it.
    for (double x = width / 2; x < w; x += width * 2) {
        cairo_rectangle(cr, x, y0, width, y1 - y0);
    }
    setColor(cr, color, alpha);
    cairo_fill(cr);
}

// Covers everything from y = 0 to `top`, then lays a skirting board over the join from top - 6 to
// top + 8. Things that should stand on the floor have to be drawn after this call.
void woodFloor(cairo_t* cr, double w, double top, Rgb base) {
    paintVertical(cr, w, 0, top, darker(base, 0.2), lighter(base, 0.1));
    // Planks converge gently towards the wall.
    for (int i = -8; i <= 8; ++i) {
        // Seams lie w / 16 apart at the wall and w / 9 apart at the front. At i = 8 the seam
        // starts exactly at the right edge and ends at w / 2 + 8w / 9, outside the canvas, so the
        // fan leaves no bare corner.
        const double xTop = w / 2 + i * w / 16, xBottom = w / 2 + i * w / 9;
        cairo_move_to(cr, xTop, top);
        cairo_line_to(cr, xBottom, 0);
    }
    // Gives three cross seams, at 0.66, 0.3475 and 0.035 of `top`.
    for (double y = top * 0.66; y > 0; y -= top / 3.2) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, w, y);
    }
    setColor(cr, darker(base, 0.35), 0.35);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_rectangle(cr, 0, top - 6, w, 14);
    fillShaded(cr, palette::cream, top - 6, top + 8, 2);
}

// Layers from the bottom up: shadow, body, then a dashed ring inside the edge. cx and cy are the
// centre, rx and ry the half sizes.
void rug(cairo_t* cr, double cx, double cy, double rx, double ry, Rgb color) {
    softShadow(cr, cx, cy - 4, rx * 1.05, ry * 1.1, 0.25);
    ellipse(cr, cx, cy, rx, ry);
    fillShaded(cr, color, cy - ry, cy + ry, 3);
    ellipse(cr, cx, cy, rx * 0.8, ry * 0.74);
    setColor(cr, palette::white, 0.5);
    cairo_set_line_width(cr, 4);
    const double dash[2] = {10, 8};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_stroke(cr);
    // The dash pattern belongs to the cairo context, not to the path. Left set, it would break up
    // later strokes in the same picture.
    cairo_set_dash(cr, nullptr, 0, 0);
}

// `top` is the height of the rail: the hook hangs from it for 0.12 of `size`, and the dress
// follows below, reaching down to about 1.12 of `size` under the rail.
void hangerWithDress(cairo_t* cr, double x, double top, double size, Rgb color) {
    cairo_move_to(cr, x, top);
    cairo_line_to(cr, x, top - size * 0.12);
    setColor(cr, palette::woodDeep);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_save(cr);
    // From here the dress is drawn in units of `size` around its own middle. Its upper edge at
    // 0.44 lands at top - 0.18 * size, a little under the end of the hook.
    cairo_translate(cr, x, top - size * 0.62);
    cairo_scale(cr, size, size);
    cairo_new_path(cr);
    cairo_move_to(cr, -0.12, 0.44);
    cairo_line_to(cr, -0.16, 0.1);
    cairo_curve_to(cr, -0.22, -0.05, -0.36, -0.3, -0.4, -0.46);
    cairo_curve_to(cr, -0.15, -0.52, 0.15, -0.52, 0.4, -0.46);
    cairo_curve_to(cr, 0.36, -0.3, 0.22, -0.05, 0.16, 0.1);
    cairo_line_to(cr, 0.12, 0.44);
    cairo_close_path(cr);
    fillVertical(cr, darker(color, 0.18), lighter(color, 0.28), -0.5, 0.44);
    // The scale also multiplies line widths, so the width is divided by `size` first: at 100 it is
    // 0.03, which comes out as 3 on the canvas.
    outline(cr, 3 / size);
    cairo_restore(cr);
}

// ---- rooms ----

void dressingRoom(cairo_t* cr, double w, double h) {
    // The wall's lower edge and the floor's upper edge, and the base for the furniture's heights.
    // The room is painted from back to front, so the order of the blocks below decides what covers
    // what.
    const double floorTop = h * 0.24;
    paintVertical(cr, w, floorTop, h, rgb(0xe8d4ff), rgb(0xf8eeff));
    stripes(cr, w, floorTop, h, 28, palette::white, 0.45);
    // A garland of little stars along the top.
    cairo_move_to(cr, 0, h - 22);
    // The line's points fall at x = 20, 66, 112 and so on, with the same sine as the stars below,
    // so each star sits on a corner of the string. Change the step or the formula in both loops
    // together.
    for (double x = 0; x < w; x += 46) {
        cairo_line_to(cr, x + 20, h - 26 - 8 * std::sin((x + 20) / 46));
    }
    setColor(cr, palette::outlineLight, 0.7);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    for (double x = 20; x < w; x += 46) {
        star(cr, x, h - 26 - 8 * std::sin(x / 46), 10, 4.5);
        setColor(cr, palette::gold, 0.9);
        cairo_fill(cr);
    }
    // Clothes rail with dresses on the right, up high.
    const double railX0 = w * 0.6, railX1 = w - 16;
    cairo_move_to(cr, railX0 + 30, h * 0.72);
    cairo_line_to(cr, railX1 - 30, h * 0.72);
    // A free-standing rail: two posts down to the floor, on little feet.
    const double railY = h * 0.72;
    cairo_move_to(cr, railX0 + 8, railY - 22);
    cairo_line_to(cr, railX0 + 8, floorTop - 4);
    cairo_move_to(cr, railX1 - 8, railY - 22);
    cairo_line_to(cr, railX1 - 8, floorTop - 4);
    cairo_move_to(cr, railX0 - 14, floorTop - 4);
    cairo_line_to(cr, railX0 + 30, floorTop - 4);
    cairo_move_to(cr, railX1 - 30, floorTop - 4);
    cairo_line_to(cr, railX1 + 6, floorTop - 4);
    cairo_move_to(cr, railX0 + 8, railY - 22);
    cairo_curve_to(cr, railX0 + 8, railY, railX0 + 8, railY, railX0 + 30, railY);
    cairo_move_to(cr, railX1 - 8, railY - 22);
    cairo_curve_to(cr, railX1 - 8, railY, railX1 - 8, railY, railX1 - 30, railY);
    setColor(cr, palette::outline);
    cairo_set_line_width(cr, 11);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Posts, feet, bends and bar are one path, stroked twice: first 11 wide in the outline colour,
    // then 6 wide in gold, which leaves a 2.5 border on each side. The path must be preserved
    // here, or the gold stroke would have nothing to draw.
    cairo_stroke_preserve(cr);
    setColor(cr, palette::gold);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    const Rgb dresses[5] = {palette::pink, palette::sky, palette::lemon, palette::mint, palette::coral};
    for (int i = 0; i < 5; ++i) {
        // Five dresses make four gaps between railX0 + 44 and railX1 - 44. On a canvas 640 wide
        // that is 428, 466, 504, 542 and 580, while a dress is about 80 wide, so each one overlaps
        // the one before it.
        hangerWithDress(cr, railX0 + 44 + i * (railX1 - railX0 - 88) / 4, h * 0.72, 100, dresses[i]);
    }
    // A tall mirror on the left wall.
    const double mx = w * 0.06, my = floorTop + 40, mw = w * 0.22, mh = h * 0.42;
    softShadow(cr, mx + mw / 2, my + mh / 2 - 6, mw * 0.6, mh * 0.55, 0.2);
    // A corner radius of half the width turns the rectangle into an upright pill. The glass below
    // repeats this with its own reduced width, so the gold rim stays 12 wide all round.
    roundedRect(cr, mx, my, mw, mh, mw / 2);
    fillShaded(cr, palette::gold, my, my + mh, 3);
    roundedRect(cr, mx + 12, my + 12, mw - 24, mh - 24, (mw - 24) / 2);
    fillVertical(cr, palette::sky, rgb(0xeef8ff), my, my + mh);
    outline(cr, 2);
    cairo_move_to(cr, mx + mw * 0.3, my + mh * 0.7);
    cairo_line_to(cr, mx + mw * 0.6, my + mh * 0.82);
    cairo_move_to(cr, mx + mw * 0.3, my + mh * 0.6);
    cairo_line_to(cr, mx + mw * 0.7, my + mh * 0.78);
    setColor(cr, palette::white, 0.8);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    // Shelf of shoe and hat boxes high on the left.
    const double sy = h * 0.78;
    roundedRect(cr, w * 0.04, sy, w * 0.34, 14, 5);
    fillShaded(cr, palette::wood, sy, sy + 14, 2.5);
    const Rgb boxes[3] = {palette::pinkLight, palette::sky, palette::lemon};
    for (int i = 0; i < 3; ++i) {
        // The boxes are 40, 56 and 40 high. They stand at sy + 14 because the shelf board is 14
        // thick.
        const double bx = w * 0.06 + i * w * 0.105, bw = w * 0.09, bh = 40 + (i % 2) * 16;
        roundedRect(cr, bx, sy + 14, bw, bh, 6);
        fillShaded(cr, boxes[i], sy + 14, sy + 14 + bh, 2.5);
        // The lid overhangs the box by 3 on each side and straddles its upper edge, 6 below and 6
        // above, so it must be drawn after the box.
        roundedRect(cr, bx - 3, sy + 8 + bh, bw + 6, 12, 4);
        fillShaded(cr, darker(boxes[i], 0.08), sy + 8 + bh, sy + 20 + bh, 2.5);
        heart(cr, bx + bw / 2, sy + 14 + bh / 2, 14);
        fillFlat(cr, palette::pinkDeep, 1.5);
    }
    // Shoes lined up under the rail, a hat box beside them.
    categorySymbol(cr, railX0 + 60, floorTop + 26, 56, Category::Shoes);
    categorySymbol(cr, railX0 + 110, floorTop + 26, 56, Category::Shoes);
    categorySymbol(cr, railX1 - 60, floorTop + 34, 70, Category::Crown);
    // Painted after the wall and furniture, so the boards and skirting cover whatever reaches
    // below floorTop. The rug lies on the boards and therefore comes last.
    woodFloor(cr, w, floorTop, palette::wood);
    rug(cr, w * 0.42, floorTop * 0.5, w * 0.38, floorTop * 0.3, palette::pink);
}

// rx and ry are the outer half sizes. The rim takes 30 of each, so both must be larger than 30 for
// any glass to remain.
void bulbMirror(cairo_t* cr, double cx, double cy, double rx, double ry) {
    softShadow(cr, cx, cy - 8, rx * 1.2, ry * 1.15, 0.25);
    ellipse(cr, cx, cy, rx, ry);
    fillShaded(cr, palette::pinkLight, cy - ry, cy + ry, 4);
    ellipse(cr, cx, cy, rx - 30, ry - 30);
    fillVertical(cr, palette::sky, rgb(0xf0faff), cy - ry, cy + ry);
    outline(cr, 3);
    for (double d : {0.0, 30.0}) {
        cairo_move_to(cr, cx - rx * 0.5 + d, cy + ry * 0.15);
        cairo_line_to(cr, cx - rx * 0.15 + d, cy + ry * 0.5);
    }
    setColor(cr, palette::white, 0.8);
    cairo_set_line_width(cr, 10);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    for (int i = 0; i < 18; ++i) {
        const double a = i * 2 * pi / 18;
        // The bulbs follow an ellipse 15 inside the edge, the middle of the 30 wide rim, one every
        // 20 degrees. The lemon softShadow under each bulb serves as its glow.
        const double x = cx + (rx - 15) * std::cos(a), y = cy + (ry - 15) * std::sin(a);
        softShadow(cr, x, y, 26, 26, 0.8, palette::lemon);
        ellipse(cr, x, y, 11, 11);
        fillFlat(cr, rgb(0xfffbe0), 2);
    }
}

// A tall vanity mirror reaching up out of the picture, with a column of bulbs down each side:
// behind a head that fills the oval mirror's place, an oval would ring it like a halo.
void tallMirror(cairo_t* cr, double x0, double x1, double bottom, double top) {
    // Width of the frame. The glass is inset by this much on each side, and the bulbs sit at half
    // of it, so they stay centred on the frame if it changes.
    const double band = 26;
    softShadow(cr, (x0 + x1) / 2, bottom + 20, (x1 - x0) * 0.55, 30, 0.25);
    // `top` may lie above the canvas: spaRoom passes h + 40, which cuts off the upper frame and
    // its rounded corners and makes the mirror seem to go on.
    roundedRect(cr, x0, bottom, x1 - x0, top - bottom, 24);
    fillShaded(cr, palette::pinkLight, bottom, top, 4);
    roundedRect(cr, x0 + band, bottom + band, x1 - x0 - 2 * band, top - bottom - 2 * band, 14);
    fillVertical(cr, palette::sky, rgb(0xf0faff), bottom, top);
    outline(cr, 3);
    // Reflections slanting across the glass.
    for (double d : {0.0, 34.0}) {
        cairo_move_to(cr, x0 + band + 30 + d, bottom + (top - bottom) * 0.45);
        cairo_line_to(cr, x0 + band + 110 + d, bottom + (top - bottom) * 0.7);
    }
    setColor(cr, palette::white, 0.8);
    cairo_set_line_width(cr, 10);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    for (double x : {x0 + band / 2, x1 - band / 2}) {
        // The first bulb sits 46 above the lower edge and the rest follow every 74, stopping short
        // of top - 20. On the iPad this runs from about 250 to 990, eleven bulbs on each side.
        for (double y = bottom + 46; y < top - 20; y += 74) {
            softShadow(cr, x, y, 26, 26, 0.8, palette::lemon);
            ellipse(cr, x, y, 11, 11);
            fillFlat(cr, rgb(0xfffbe0), 2);
        }
    }
}

// x and y are the lower left corner, so y is the surface it stands on. bh measures the body and
// not the full height: with its top the pump reaches 1.28 bh and the flask 1.14 bh, while the jar
// stops at 0.78 bh. Any kind other than 0 or 1 gives the flask.
void bottle(cairo_t* cr, double x, double y, double bw, double bh, Rgb color, int kind) {
    if (kind == 0) { // pump bottle
        roundedRect(cr, x, y, bw, bh, bw * 0.25);
        fillShaded(cr, color, y, y + bh, 2.5);
        roundedRect(cr, x + bw * 0.35, y + bh, bw * 0.3, bh * 0.2, 2);
        fillShaded(cr, palette::white, y + bh, y + bh * 1.2, 2);
        roundedRect(cr, x + bw * 0.35, y + bh * 1.2, bw * 0.55, bh * 0.08, 2);
        fillShaded(cr, palette::white, y + bh * 1.2, y + bh * 1.28, 2);
    } else if (kind == 1) { // round jar
        roundedRect(cr, x, y, bw, bh * 0.6, bw * 0.2);
        fillShaded(cr, color, y, y + bh * 0.6, 2.5);
        roundedRect(cr, x - 2, y + bh * 0.6, bw + 4, bh * 0.18, 4);
        fillShaded(cr, palette::gold, y + bh * 0.6, y + bh * 0.78, 2.5);
    } else { // tall flask
        // Traces the outline up the left side, in to a neck 0.4 bw wide, and down the right side
        // in mirror image. The last curve rounds the base.
        cairo_new_path(cr);
        cairo_move_to(cr, x, y + 4);
        cairo_line_to(cr, x, y + bh * 0.6);
        cairo_curve_to(cr, x, y + bh * 0.8, x + bw * 0.3, y + bh * 0.8, x + bw * 0.3, y + bh);
        cairo_line_to(cr, x + bw * 0.7, y + bh);
        cairo_curve_to(cr, x + bw * 0.7, y + bh * 0.8, x + bw, y + bh * 0.8, x + bw, y + bh * 0.6);
        cairo_line_to(cr, x + bw, y + 4);
        cairo_curve_to(cr, x + bw, y, x, y, x, y + 4);
        cairo_close_path(cr);
        fillShaded(cr, color, y, y + bh, 2.5);
        roundedRect(cr, x + bw * 0.25, y + bh, bw * 0.5, bh * 0.14, 3);
        fillShaded(cr, palette::woodDeep, y + bh, y + bh * 1.14, 2);
    }
    gloss(cr, x + bw * 0.3, y + bh * 0.45, bw * 0.12, bh * 0.22, 0.6);
}

// x is the middle of the pot and y the surface under it. Leaves come first and the pot after, so
// the pot hides the point 0.3 of `size` up where the leaves meet, just under its rim at 0.34.
void plant(cairo_t* cr, double x, double y, double size) {
    for (int i = 0; i < 7; ++i) {
        // Angles fan out from straight up in steps of 0.32 radians, to 0.96 (about 55 degrees) on
        // either side. Taking pi / 2 off again in the rotation lets each leaf be drawn pointing
        // straight up.
        const double a = pi / 2 + (i - 3) * 0.32;
        cairo_save(cr);
        cairo_translate(cr, x, y + size * 0.3);
        cairo_rotate(cr, a - pi / 2);
        cairo_new_path(cr);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, -size * 0.18, size * 0.35, -size * 0.08, size * 0.7, 0,
                       size * (0.75 + 0.1 * (i % 2)));
        cairo_curve_to(cr, size * 0.08, size * 0.7, size * 0.18, size * 0.35, 0, 0);
        fillShaded(cr, i % 2 ? palette::mintDeep : palette::mint, 0, size, 2);
        cairo_restore(cr);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, x - size * 0.28, y + size * 0.34);
    cairo_line_to(cr, x + size * 0.28, y + size * 0.34);
    cairo_line_to(cr, x + size * 0.2, y);
    cairo_line_to(cr, x - size * 0.2, y);
    cairo_close_path(cr);
    fillShaded(cr, palette::coral, y, y + size * 0.34, 2.5);
}

void towelRoll(cairo_t* cr, double x, double y, double r, Rgb color) {
    ellipse(cr, x, y, r, r);
    fillShaded(cr, color, y - r, y + r, 2.5);
    cairo_new_path(cr);
    cairo_arc(cr, x, y, r * 0.62, 0, 2 * pi);
    // cairo_arc joins the current point to the start of the arc with a line. Moving to the inner
    // circle's own starting point first keeps a stray spoke out of the roll.
    cairo_move_to(cr, x + r * 0.3, y);
    cairo_arc(cr, x, y, r * 0.3, 0, 2 * pi);
    setColor(cr, darker(color, 0.25), 0.7);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// y is the underside of the board, which is 14 thick, so things on the shelf are placed at y + 14.
void shelf(cairo_t* cr, double x, double y, double width) {
    roundedRect(cr, x, y, width, 14, 5);
    fillShaded(cr, palette::wood, y, y + 14, 2.5);
    // Left edges of the two brackets. Each is 12 wide, so x + width - 30 leaves the same 18 at the
    // right end as at the left.
    for (double bx : {x + 18, x + width - 30}) {
        cairo_new_path(cr);
        cairo_move_to(cr, bx, y);
        cairo_line_to(cr, bx + 12, y);
        cairo_line_to(cr, bx + 12, y - 16);
        cairo_close_path(cr);
        fillFlat(cr, palette::woodDeep, 2);
    }
}

// Paints from back to front: wall, wainscot, mirror, shelves, floor, and last the vanity, which
// overlaps both wainscot and floor.
void spaRoom(cairo_t* cr, double w, double h) {
    const double floorTop = h * 0.16;
    paintVertical(cr, w, floorTop, h, rgb(0xbdeedd), rgb(0xe6fbf3));
    // Soft square tiles.
    const double tileSize = w / 8;
    // Tiling begins at the top of the 60 high wainscot. Eight tiles span the width, each shrunk by
    // 3 on every side to leave joints, and all of them share one path and one fill.
    for (double y = floorTop + 60; y < h; y += tileSize) {
        for (double x = 0; x < w; x += tileSize) {
            roundedRect(cr, x + 3, y + 3, tileSize - 6, tileSize - 6, 10);
        }
    }
    setColor(cr, palette::white, 0.32);
    cairo_fill(cr);
    // Wainscot.
    cairo_rectangle(cr, 0, floorTop, w, 60);
    fillShaded(cr, palette::pinkLight, floorTop, floorTop + 60, 2.5);
    for (double x = 20; x < w; x += 40) {
        cairo_move_to(cr, x, floorTop + 8);
        cairo_line_to(cr, x, floorTop + 52);
    }
    setColor(cr, palette::white, 0.6);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The mirror with bulbs behind the chair: the makeup corner. On the iPad's squarer screen the
    // head fills the oval's place, so a tall mirror stands there instead, between narrower shelves.
    const bool iPad = w == 768 && h == 1024;
    // On the iPad the tall mirror starts at x = 115.2 and the left shelf, at 0.135 of the width,
    // ends at about 111.7. The wider 0.18 shelf would run behind or over the mirror, so the two
    // choices belong together.
    if (iPad) {
        tallMirror(cr, w * 0.15, w * 0.85, floorTop + 40, h + 40);
    } else {
        bulbMirror(cr, w / 2, h * 0.57, w * 0.3, h * 0.3);
    }
    // Shelves at both sides with bottles, jars, towels and a plant.
    const double sw = iPad ? w * 0.135 : w * 0.18;
    for (int side = 0; side < 2; ++side) {
        const double sx = side == 0 ? 8 : w - sw - 8;
        for (int row = 0; row < 3; ++row) {
            const double sy = h * (0.42 + row * 0.17);
            shelf(cr, sx, sy, sw);
            // Adding `side` shifts the sequence by one on the right: the left shelves hold towels,
            // bottles and plant from the bottom up, the right ones bottles, plant and towels. No
            // shelf faces its like.
            if ((row + side) % 3 == 0) {
                towelRoll(cr, sx + sw * 0.3, sy + 14 + sw * 0.15, sw * 0.15, palette::pink);
                towelRoll(cr, sx + sw * 0.62, sy + 14 + sw * 0.15, sw * 0.15, palette::sky);
                // The third roll rests on the other two. Its centre is about 0.297 sw from each of
                // theirs, just under two radii (0.3 sw), so they touch.
                towelRoll(cr, sx + sw * 0.46, sy + 14 + sw * 0.4, sw * 0.15, palette::lemon);
            } else if ((row + side) % 3 == 1) {
                bottle(cr, sx + sw * 0.1, sy + 14, sw * 0.22, sw * 0.5, palette::lilac, 0);
                bottle(cr, sx + sw * 0.42, sy + 14, sw * 0.24, sw * 0.4, palette::pink, 1);
                bottle(cr, sx + sw * 0.72, sy + 14, sw * 0.2, sw * 0.46, palette::sky, 2);
            } else {
                plant(cr, sx + sw * 0.3, sy + 14, sw * 0.5);
                bottle(cr, sx + sw * 0.62, sy + 14, sw * 0.24, sw * 0.34, palette::mint, 1);
            }
        }
    }
    // Tiled floor.
    paintVertical(cr, w, 0, floorTop, rgb(0xe0c8d8), rgb(0xf6eaf0));
    // Each joint ends at 1.6 times its distance from the middle. The one at x = 0 runs out to
    // -0.3w, so the floor appears to widen towards the viewer.
    for (double x = 0; x < w; x += w / 6) {
        cairo_move_to(cr, x, floorTop);
        cairo_line_to(cr, w / 2 + (x - w / 2) * 1.6, 0);
    }
    // Gives two cross joints, at 0.55 and 0.15 of floorTop.
    for (double y = floorTop * 0.55; y > 0; y -= floorTop * 0.4) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, w, y);
    }
    setColor(cr, palette::white, 0.7);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_move_to(cr, 0, floorTop);
    cairo_line_to(cr, w, floorTop);
    outline(cr, 3);
    // The vanity under the mirror, with a few things on it at the sides.
    const double vx = w * 0.08, vw = w * 0.84, vy = floorTop * 0.45, vh = floorTop * 0.55 + 70;
    // The vanity's body runs from 0.45 of floorTop up to floorTop + 70, and its counter ends 12
    // higher. That hides the lower edge of the tall mirror, which starts at floorTop + 40.
    softShadow(cr, w / 2, vy, vw * 0.55, 20, 0.3);
    roundedRect(cr, vx, vy, vw, vh, 12);
    fillShaded(cr, palette::cream, vy, vy + vh, 3);
    roundedRect(cr, vx - 10, vy + vh - 8, vw + 20, 20, 10);
    fillShaded(cr, palette::pink, vy + vh - 8, vy + vh + 12, 3);
    for (int i = 0; i < 3; ++i) {
        // The front inside the 16 margins is split into three equal steps, and each drawer is 12
        // narrower than its step to leave a gap.
        const double dx = vx + 16 + i * (vw - 32) / 3, dw = (vw - 32) / 3 - 12;
        roundedRect(cr, dx, vy + 14, dw, vh - 40, 10);
        fillShaded(cr, palette::pinkLight, vy + 14, vy + vh - 26, 2.5);
        ellipse(cr, dx + dw / 2, vy + 14 + (vh - 40) / 2, 8, 8);
        fillShaded(cr, palette::gold, vy + vh / 2 - 8, vy + vh / 2 + 8, 2);
    }
    categorySymbol(cr, vx + 60, vy + vh + 44, 80, Category::Makeup);
    categorySymbol(cr, vx + vw - 60, vy + vh + 40, 70, Category::Blusher);
}

// The beam is 28 wide at `top` and 2 * spread wide at floorY, so `spread` is half the width of the
// pool of light. Differing x and targetX slant it.
void spotlightBeam(cairo_t* cr, double x, double top, double targetX, double floorY, double spread,
                   Rgb color) {
    cairo_new_path(cr);
    cairo_move_to(cr, x - 14, top);
    cairo_line_to(cr, x + 14, top);
    cairo_line_to(cr, targetX + spread, floorY);
    cairo_line_to(cr, targetX - spread, floorY);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, floorY);
    // Light adds to what it falls on.
    cairo_pattern_add_color_stop_rgba(p, 0, color.r, color.g, color.b, 0.42);
    cairo_pattern_add_color_stop_rgba(p, 1, color.r, color.g, color.b, 0.1);
    cairo_set_source(cr, p);
    // ADD brightens the pixels underneath, and crossing beams build up. The operator stays on the
    // context, so it has to go back to OVER or everything painted later would be added too.
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    // cairo_set_source holds its own reference to the pattern, so this gives up only the one taken
    // at creation.
    cairo_pattern_destroy(p);
}

// x0 is the left edge and x1 the right one on both sides of the stage. `left` only tells which of
// them is the outer edge.
void curtain(cairo_t* cr, double x0, double x1, double y0, double y1, bool left) {
    // Folds gathered towards the outer edge, tied back with a gold cord.
    const double folds = 4;
    cairo_new_path(cr);
    // Every x below is written as outer + (inner - outer) * part. For the right curtain that
    // difference is negative, which mirrors the shape without a second version.
    const double outer = left ? x0 : x1, inner = left ? x1 : x0;
    cairo_move_to(cr, outer, y1);
    cairo_line_to(cr, inner, y1);
    cairo_curve_to(cr, inner, y1 - (y1 - y0) * 0.3, outer + (inner - outer) * 0.2, y0 + (y1 - y0) * 0.45,
                   outer + (inner - outer) * 0.3, y0);
    cairo_line_to(cr, outer, y0);
    cairo_close_path(cr);
    fillShaded(cr, rgb(0xd8305a), y0, y1, 3);
    for (int i = 1; i <= folds; ++i) {
        // `folds` is a double, so this is a real division giving 0.2, 0.4, 0.6 and 0.8. With an
        // integer it would be 0 for every fold.
        const double t = i / (folds + 1);
        cairo_move_to(cr, outer + (inner - outer) * t, y1);
        cairo_curve_to(cr, outer + (inner - outer) * t, y1 - (y1 - y0) * 0.3,
                       outer + (inner - outer) * t * 0.3, y0 + (y1 - y0) * 0.45,
                       outer + (inner - outer) * t * 0.32, y0);
    }
    setColor(cr, rgb(0x9a1a40), 0.6);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    const double tieY = y0 + (y1 - y0) * 0.42, tieX = outer + (inner - outer) * 0.28;
    ellipse(cr, tieX, tieY, 16, 10);
    fillShaded(cr, palette::gold, tieY - 10, tieY + 10, 2.5);
}

void showStage(cairo_t* cr, double w, double h) {
    const double floorTop = h * 0.26;
    paintVertical(cr, w, floorTop, h, rgb(0x3a1e5a), rgb(0x6a3a9a));
    // One generator serves the little lights and then the sparkles, so changing the number of
    // lights also moves the sparkles.
    Scatter scatter(7);
    for (int i = 0; i < 60; ++i) {
        const double x = scatter.between(0, w), y = scatter.between(floorTop + 40, h);
        const double r = scatter.between(1.5, 4);
        softShadow(cr, x, y, r * 3, r * 3, 0.4, palette::lemon);
        ellipse(cr, x, y, r, r);
        setColor(cr, palette::white, 0.85);
        cairo_fill(cr);
    }
    for (int i = 0; i < 8; ++i) {
        sparkle(cr, scatter.between(40, w - 40), scatter.between(floorTop + 120, h - 140),
                scatter.between(20, 40), palette::lemon, 0.8);
    }
    // Spotlights from the top, crossing on the stage.
    const Rgb beams[3] = {palette::pinkLight, palette::lemon, palette::sky};
    // The beams aim below the stage's edge, but the floor is painted afterwards and covers that
    // part. The lemon glow on the boards stands in for the light landing there.
    spotlightBeam(cr, w * 0.15, h - 90, w * 0.55, floorTop * 0.6, w * 0.22, beams[0]);
    spotlightBeam(cr, w * 0.5, h - 90, w * 0.5, floorTop * 0.5, w * 0.28, beams[1]);
    spotlightBeam(cr, w * 0.85, h - 90, w * 0.45, floorTop * 0.6, w * 0.22, beams[2]);
    // Stage floor with a lit circle.
    paintVertical(cr, w, 0, floorTop, rgb(0x8a4a3a), rgb(0xc07850));
    for (double y = floorTop * 0.75; y > 0; y -= floorTop * 0.25) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, w, y);
    }
    setColor(cr, rgb(0x6a3a2a), 0.4);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    softShadow(cr, w / 2, floorTop * 0.5, w * 0.42, floorTop * 0.34, 0.7, palette::lemon);
    cairo_rectangle(cr, 0, floorTop - 10, w, 18);
    fillShaded(cr, palette::gold, floorTop - 10, floorTop + 8, 2.5);
    // Footlights.
    for (double x = w / 14; x < w; x += w / 7) {
        // Lamps stand in the middle of seven equal parts of the width, from w / 14 to 13w / 14.
        softShadow(cr, x, 16, 26, 18, 0.7, palette::lemon);
        ellipse(cr, x, 12, 12, 7);
        fillFlat(cr, rgb(0xfffbe0), 2);
    }
    // Curtains and the valance.
    curtain(cr, 0, w * 0.2, floorTop, h - 60, true);
    curtain(cr, w * 0.8, w, floorTop, h - 60, false);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, h);
    cairo_line_to(cr, w, h);
    // The outline goes along the top of the canvas and down the right edge, so the swags must run
    // from right to left to arrive back at the left edge.
    cairo_line_to(cr, w, h - 70);
    const int swags = 5;
    for (int i = swags; i > 0; --i) {
        const double x1 = w * (i - 1) / swags, x0 = w * i / swags;
        // Both control points lie at h - 130 but the curve does not reach them: the lowest point
        // of a swag is at h - 115. The knobs below cover the points where two swags meet at h -
        // 70.
        cairo_curve_to(cr, x0 - (x0 - x1) * 0.2, h - 130, x1 + (x0 - x1) * 0.2, h - 130, x1, h - 70);
    }
    cairo_close_path(cr);
    fillShaded(cr, rgb(0xc02050), h - 130, h, 3);
    for (int i = 0; i <= swags; ++i) {
        ellipse(cr, w * i / swags, h - 72, 12, 12);
        fillShaded(cr, palette::gold, h - 84, h - 60, 2.5);
    }
    // Spotlight cans on the valance.
    for (double x : {w * 0.15, w * 0.5, w * 0.85}) {
        // These x positions repeat the starting points of the beams. The beams begin at h - 90,
        // inside the can's height of h - 110 to h - 80, so the can hides their blunt upper ends.
        // Move both together.
        roundedRect(cr, x - 20, h - 110, 40, 30, 8);
        fillShaded(cr, rgb(0x5a5a6a), h - 110, h - 80, 2.5);
        ellipse(cr, x, h - 110, 16, 6);
        fillFlat(cr, rgb(0xfffbe0), 2);
    }
}

// Works with its own generator, so a call neither uses up nor shifts the caller's random numbers.
// The same seed and canvas size give the same hearts.
void hearts(cairo_t* cr, double w, double h, uint32_t seed, int count, Rgb color, double alpha) {
    Scatter scatter(seed);
    for (int i = 0; i < count; ++i) {
        const double x = scatter.between(0, w), y = scatter.between(0, h), s = scatter.between(14, 34);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, scatter.between(-0.4, 0.4));
        heart(cr, 0, 0, s);
        setColor(cr, color, alpha);
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

// All wedges form one path with one fill. A `count` of 0 adds no wedge. `radius` has to reach past
// the farthest corner, or the ends of the rays would show.
void rays(cairo_t* cr, double cx, double cy, double radius, int count, Rgb color, double alpha) {
    for (int i = 0; i < count; ++i) {
        // A wedge takes half of its share of the circle: with 18 rays the share is 20 degrees, 10
        // of ray and 10 of gap.
        const double a0 = i * 2 * pi / count, a1 = a0 + pi / count;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + radius * std::cos(a0), cy + radius * std::sin(a0));
        cairo_line_to(cr, cx + radius * std::cos(a1), cy + radius * std::sin(a1));
        cairo_close_path(cr);
    }
    setColor(cr, color, alpha);
    cairo_fill(cr);
}

// The three puffs are filled together. Filled one by one, the 0.85 white would show denser patches
// where they overlap.
void cloud(cairo_t* cr, double x, double y, double s) {
    cairo_new_path(cr);
    ellipse(cr, x, y, s, s * 0.5);
    ellipse(cr, x - s * 0.5, y + s * 0.15, s * 0.45, s * 0.45);
    ellipse(cr, x + s * 0.35, y + s * 0.3, s * 0.5, s * 0.5);
    setColor(cr, palette::white, 0.85);
    cairo_fill(cr);
}

// Two strings of little flags swinging across the top.
void bunting(cairo_t* cr, double w, double y, double sag, int flags) {
    const Rgb colors[5] = {palette::pinkDeep, palette::gold, palette::skyDeep, palette::mintDeep,
                           palette::lilacDeep};
    // Height of the string at t from 0 to 1: a parabola that equals y at both ends and y - sag at
    // t = 0.5. The flags use it too, so they hang from the string itself.
    const auto at = [&](double t) { return y - sag * 4 * t * (1 - t); };
    cairo_move_to(cr, 0, at(0));
    for (int i = 1; i <= 40; ++i) {
        cairo_line_to(cr, w * i / 40.0, at(i / 40.0));
    }
    setColor(cr, palette::outline);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    for (int i = 0; i < flags; ++i) {
        // Each flag fills the middle 70 percent of its share of the width. With 9 flags on 640 the
        // share is about 71, so a flag is about 50 wide with its tip about 53 below the string.
        const double t0 = (i + 0.15) / flags, t1 = (i + 0.85) / flags, tm = (i + 0.5) / flags;
        cairo_new_path(cr);
        cairo_move_to(cr, w * t0, at(t0));
        cairo_line_to(cr, w * t1, at(t1));
        cairo_line_to(cr, w * tm, at(tm) - w / flags * 0.75);
        cairo_close_path(cr);
        fillShaded(cr, colors[i % 5], at(tm) - w / flags, at(tm), 2.5);
    }
}

void homeScreen(cairo_t* cr, double w, double h) {
    paintVertical(cr, w, 0, h, rgb(0xffb8d8), rgb(0xffe8f4));
    rays(cr, w / 2, h * 0.55, h, 18, palette::white, 0.22);
    cloud(cr, w * 0.16, h * 0.9, 60);
    cloud(cr, w * 0.86, h * 0.8, 70);
    cloud(cr, w * 0.2, h * 0.6, 44);
    hearts(cr, w, h, 3, 24, palette::white, 0.45);
    // Balloons at the sides, clear of the home's buttons: the iPhone 4's shorter screen puts its
    // sound button where they would float, so they float lower, beside the girls; the iPad's
    // play button stands at the right, so the right pair floats above it, under the title's end.
    const Rgb balloons[4] = {palette::sky, palette::lemon, palette::lilac, palette::mint};
    // The sizes are whole numbers, so comparing doubles exactly is reliable here. A canvas of any
    // other size gets the general layout.
    const bool iPhone4 = w == 640 && h == 960, iPad = w == 768 && h == 1024;
    for (int i = 0; i < 4; ++i) {
        // Balloons 0 and 1 stand 40 and 90 from the left edge, 2 and 3 the same distances from the
        // right.
        const double x = i < 2 ? 40 + i * 50 : w - 40 - (i - 2) * 50;
        double y = h * (0.45 + 0.06 * (i % 2));
        // The general heights are 0.45 and 0.51 of h, in each pair. The iPhone 4 lowers them to
        // 0.34 and 0.40, while the iPad changes only the right pair, to 0.6 and 0.56.
        if (iPhone4) {
            y = h * (0.34 + 0.06 * (i % 2));
        } else if (iPad && i >= 2) {
            y = h * (i == 2 ? 0.6 : 0.56);
        }
        // The string starts 40 below the centre, just under the balloon's half height of 38, and
        // ends 180 below it.
        cairo_move_to(cr, x, y - 40);
        cairo_curve_to(cr, x - 12, y - 90, x + 12, y - 130, x, y - 180);
        setColor(cr, palette::outlineLight);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        ellipse(cr, x, y, 30, 38);
        fillShaded(cr, balloons[i], y - 38, y + 38, 3);
        gloss(cr, x - 8, y + 14, 8, 12, 0.7);
    }
    // A shallow bunting, leaving the title room below it.
    bunting(cr, w, h - 6, 36, 9);
    // A stage of soft pink steps at the bottom where the figures stand.
    const double stageTop = h * 0.16;
    // The back step crests at 1.25 of stageTop and the paler one in front at 1.05, so a rim of the
    // darker pink shows. Both are wider than the canvas and run off at the sides.
    ellipse(cr, w / 2, stageTop * 0.55, w * 0.7, stageTop * 0.7);
    fillShaded(cr, palette::pink, 0, stageTop * 1.2, 3);
    ellipse(cr, w / 2, stageTop * 0.6, w * 0.56, stageTop * 0.45);
    fillShaded(cr, palette::pinkLight, stageTop * 0.15, stageTop * 1.05, 3);
    Scatter scatter(11);
    for (int i = 0; i < 10; ++i) {
        sparkle(cr, scatter.between(30, w - 30), scatter.between(h * 0.3, h - 30), scatter.between(18, 36),
                palette::white, 0.9);
    }
}

void choiceScreen(cairo_t* cr, double w, double h) {
    paintVertical(cr, w, 0, h, rgb(0xd8c0ff), rgb(0xffe0f0));
    Scatter scatter(5);
    for (int i = 0; i < 26; ++i) {
        const double x = scatter.between(0, w), y = scatter.between(0, h), r = scatter.between(20, 70);
        ellipse(cr, x, y, r, r);
        setColor(cr, palette::white, scatter.between(0.12, 0.3));
        cairo_fill(cr);
    }
    // Seeded separately, so these hearts leave the sequence of `scatter` untouched for the stars
    // that follow.
    hearts(cr, w, h, 9, 16, palette::pink, 0.35);
    for (int i = 0; i < 14; ++i) {
        star(cr, scatter.between(0, w), scatter.between(0, h), 12, 5, 5, scatter.between(0, 70));
        setColor(cr, palette::white, 0.6);
        cairo_fill(cr);
    }
    // A soft floor band.
    ellipse(cr, w / 2, 0, w * 0.9, h * 0.16);
    // The ellipse is centred on the bottom edge, so only its upper half shows, rising to 0.16 of h
    // in the middle.
    setColor(cr, palette::white, 0.35);
    cairo_fill(cr);
}

// ---- spa frame and loading pictures ----

void flower(cairo_t* cr, double x, double y, double r, Rgb petals) {
    // Petals stand 72 degrees apart and reach about 1.03 r from the centre. The gold middle is
    // drawn last, over their inner ends.
    for (int i = 0; i < 5; ++i) {
        const double a = i * 2 * pi / 5 + 0.3;
        ellipse(cr, x + r * 0.55 * std::cos(a), y + r * 0.55 * std::sin(a), r * 0.48, r * 0.48);
    }
    fillShaded(cr, petals, y - r, y + r, 2.5);
    ellipse(cr, x, y, r * 0.32, r * 0.32);
    fillFlat(cr, palette::gold, 2);
}

// A garland border around the edges of the canvas, transparent inside. `top` is where the upper
// garland runs (the phone picture serves two heights: it is anchored at the lower left).
void spaFrame(cairo_t* cr, double w, double h, double top) {
    // Thickness of the border. The inner outline, vines and flowers are all placed from it.
    const double band = 22;
    // Bottom, left and right strips; there is none at the top. The zeros are written 0.0 so that
    // all three tuples have the same type, which the braced list needs.
    for (auto [x, y, bw, bh] :
         {std::tuple{0.0, 0.0, w, band}, std::tuple{0.0, 0.0, band, h}, std::tuple{w - band, 0.0, band, h}}) {
        cairo_rectangle(cr, x, y, bw, bh);
    }
    fillVertical(cr, palette::mintDeep, palette::mint, 0, h);
    // Drops the strips' own path, so that only the inner edge is outlined, as one open line down
    // the left, along the bottom and up the right.
    cairo_new_path(cr);
    cairo_move_to(cr, band, h);
    cairo_line_to(cr, band, band);
    cairo_line_to(cr, w - band, band);
    cairo_line_to(cr, w - band, h);
    outline(cr, 3);
    // Vines with leaves up both sides.
    for (int side = 0; side < 2; ++side) {
        const double x = side == 0 ? band / 2 : w - band / 2;
        for (double y = 40; y < h - 10; y += 46) {
            // y steps by 46 from 40, so int(y) / 46 counts 0, 1, 2 and the leaves tilt down and up
            // in turn. The divisor must match the loop's step.
            const double dir = ((int(y) / 46) % 2) ? 1 : -1;
            cairo_save(cr);
            cairo_translate(cr, x, y);
            // Half a turn on the right side makes those leaves point left, so on both sides they
            // grow towards the middle.
            cairo_rotate(cr, dir * 0.7 + (side ? pi : 0));
            ellipse(cr, 12, 0, 13, 6);
            fillShaded(cr, palette::mintDeep, -6, 6, 2);
            cairo_restore(cr);
        }
    }
    for (double x = 60; x < w - 40; x += 90) {
        // The same counting as for the leaves: x = 60, 150, 240 gives 0, 1, 2, so lilac and pink
        // alternate. The 90 must match the step.
        flower(cr, x, band / 2, 16, ((int(x) / 90) % 2) ? palette::pink : palette::lilac);
    }
    // These heights follow `top` and not h. With top = 960 they are 930, about 634 and about 317,
    // so the upper pair still shows when just the lower 960 of the picture are visible.
    for (double y : {top - 30, top * 0.66, top * 0.33}) {
        flower(cr, band / 2, y, 18, palette::pink);
        flower(cr, w - band / 2, y, 18, palette::coral);
    }
    flower(cr, band, band, 30, palette::pinkDeep);
    flower(cr, w - band, band, 30, palette::pinkDeep);
}

// Also serves the turned landscape canvas, so nothing here may assume that h is larger than w.
void loadingPicture(cairo_t* cr, double w, double h) {
    paintVertical(cr, w, 0, h, rgb(0xff9ac8), rgb(0xffe0f0));
    rays(cr, w / 2, h * 0.58, std::max(w, h), 20, palette::white, 0.2);
    hearts(cr, w, h, 21, 20, palette::white, 0.4);
    // One centred column: the title, the three activities waiting to be played, "Loading...".
    const double scale = std::min(w * 0.86 / 580, h * 0.4 / 300);
    // Badge radius and letter size come from the shorter side, so they stay equal when the canvas
    // is turned. The title's scale takes the tighter of two limits, 86 percent of the width and 40
    // percent of the height.
    const double badge = std::min(w, h) * 0.09, size = std::min(w, h) * 0.065;
    const double titleHeight = 300 * scale, gap = badge * 0.5;
    // Adds up the whole stack so it can be centred, then raised by 3 percent of h. On 640 by 1136
    // the scale is about 0.949, the title 285 high, the column 516, and `top` comes to about 860.
    const double column = titleHeight + gap + badge * 2 + gap * 1.6 + size;
    const double top = (h + column) / 2 + h * 0.03;
    cairo_save(cr);
    // titleLettering draws in a 580 by 300 box, so the origin is moved to where that box's lower
    // left corner belongs before scaling.
    cairo_translate(cr, (w - 580 * scale) / 2, top - titleHeight);
    cairo_scale(cr, scale, scale);
    titleLettering(cr, 580, 300);
    cairo_restore(cr);
    const double badgeY = top - titleHeight - gap - badge;
    const Rgb rings[3] = {palette::skyDeep, palette::pinkDeep, palette::lilacDeep};
    const Category activities[3] = {Category::Spa, Category::Makeup, Category::DressUp};
    for (int i = 0; i < 3; ++i) {
        // Centres are 2.6 radii apart, which leaves 0.6 of a radius between neighbouring badges.
        const double x = w / 2 + (i - 1) * badge * 2.6;
        roundButton(cr, x, badgeY, badge, rings[i]);
        ellipse(cr, x, badgeY, badge * 0.74, badge * 0.74);
        fillFlat(cr, palette::white, 2.5);
        categorySymbol(cr, x, badgeY, badge * 1.2, activities[i]);
    }
    const double baseline = badgeY - badge - gap * 1.6 - size * 0.75;
    // The word is shifted left by 0.9 of its size to make room for the three dots, which are drawn
    // as ellipses and not as letters.
    lettering(cr, "Loading", w / 2 - size * 0.9, baseline, size, palette::lilacDeep, palette::lilac,
              size * 0.08, palette::white);
    // Half the word's measured width, less 0.5 of the size, puts the first dot 0.4 of the size
    // past the end of the shifted word. Changing the 0.9 shift changes that gap.
    const double dotsX = w / 2 + letteringWidth(cr, "Loading", size) / 2 - size * 0.5;
    for (int i = 0; i < 3; ++i) {
        ellipse(cr, dotsX + i * size * 0.55, baseline + size * 0.15, size * 0.16, size * 0.16);
        fillFlat(cr, i == 0 ? palette::pinkDeep : (i == 1 ? palette::gold : palette::skyDeep), 2);
    }
    Scatter scatter(31);
    for (int i = 0; i < 8; ++i) {
        sparkle(cr, scatter.between(30, w - 30), scatter.between(30, h - 30), scatter.between(20, 44),
                palette::white, 0.9);
    }
}

} // namespace

// Connects each output name with the function that paints it. The painters get only a context and
// a size, so a new device needs no painter of its own unless its layout has to differ.
void addBackgrounds(Registry& registry) {
    for (const Device& d : devices) {
        const std::string tag = d.tag;
        addPicture(registry, "backgrounds/1-" + tag + ".png", d.width, d.height, dressingRoom,
                   Opacity::Opaque);
        addPicture(registry, "backgrounds/2-" + tag + ".png", d.width, d.height, spaRoom, Opacity::Opaque);
        addPicture(registry, "backgrounds/3-" + tag + ".png", d.width, d.height, showStage, Opacity::Opaque);
        addPicture(registry, "home/" + tag + ".png", d.width, d.height, homeScreen, Opacity::Opaque);
        addPicture(registry, "characters/" + tag + "bg.png", d.width, d.height, choiceScreen,
                   Opacity::Opaque);
        // Used for both orientations. A device of 640 by 1136 gives "640x1136" in each name, while
        // the landscape call passes height before width and so paints on 1136 by 640.
        const std::string size = std::to_string(d.width) + "x" + std::to_string(d.height);
        addJpeg(registry, "loadings/VESKOR/portrait/" + size + ".jpg", d.width, d.height, loadingPicture);
        // The landscape names keep the portrait order; the canvas is turned.
        addPicture(registry, "loadings/VESKOR/landscape/" + size + ".png", d.height, d.width, loadingPicture,
                   Opacity::Opaque);
    }
    // The phone frame is anchored at the lower left and serves 960 and 1136 points of height.
    addPicture(registry, "spa/1iPhone.png", 640, 1136,
               [](cairo_t* cr, double w, double h) { spaFrame(cr, w, h, 960); });
    // The iPad has one height, so its upper garland is anchored at the canvas height itself, where
    // the phone passes 960 for a canvas of 1136. Neither frame is registered as opaque, because
    // the middle must stay see-through.
    addPicture(registry, "spa/1iPad.png", 768, 1024,
               [](cairo_t* cr, double w, double h) { spaFrame(cr, w, h, h); });
}

} // namespace art::scenery
