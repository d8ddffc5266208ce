// Tool pictures: the spa tools with their scenery, the makeup brushes, the lipstick tubes, the
// dye brush, and the eleven tip badges. Each tool with a working tip is drawn in an "axis" space
// that starts exactly at its tool point (from the shared tool point table) and runs along the
// tool's body, so the tip lands on the point by construction.

#include "LipstickShades.h"
#include "Scenery.h"
#include "Symbols.h"

#include "core/Draw.h"

#include "ToolPoints.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <tuple>

namespace art::scenery {

using namespace art::draw;

namespace {

constexpr Rgb steel = rgb(0xc8d2dc);
constexpr Rgb steelDeep = rgb(0x8a96a8);
constexpr Rgb cucumber = rgb(0x58b048);
constexpr Rgb cucumberLight = rgb(0xd8f0a0);
// Shared by the loaded brush and the paste in maskBowl, so what sits on the bristles matches what
// they were dipped in.
constexpr Rgb maskGreen = rgb(0x9ad870);
// Used for the steamer's tank and the basin. steamerNozzle spells the same value out for its tank
// window, so a change here has to be repeated there to keep machine and wand alike.
constexpr Rgb water = rgb(0xbfe8ff);

// Looks a picture up by its asset name and hands back a copy of the row. An unknown name throws,
// so a drawing never goes on with a made-up tip position. Both the registering code and the
// drawing functions come through here.
placements::ToolPicture point(const char* name) {
    auto row = placements::toolPicture(name);
    if (!row) {
        throw std::runtime_error(std::string("no tool point for ") + name);
    }
    return *row;
}

// Opens the axis space: origin at the tip, +x along the body towards (endX, endY). Returns the
// body's length. Close it with cairo_restore.
double axis(cairo_t* cr, double tipX, double tipY, double endX, double endY) {
    cairo_save(cr);
    cairo_translate(cr, tipX, tipY);
    const double dx = endX - tipX, dy = endY - tipY;
    // atan2 picks the right quadrant for a body running in any direction, vertical included. A tip
    // at (10, 10) with its end at (40, 50) gives dx 30 and dy 40: the axes turn by about 53
    // degrees and the length is 50, so (50, 0) in axis space is the far end. Nothing is scaled, so
    // line widths stay in picture points.
    cairo_rotate(cr, std::atan2(dy, dx));
    return std::hypot(dx, dy);
}

// A body segment along the axis from x0 to x1 with half-widths h0 and h1, shaded across.
void segment(cairo_t* cr, double x0, double x1, double h0, double h1, Rgb color, double lineWidth = 2.5,
             double round = 0) {
    cairo_new_path(cr);
    // Only the far end, at x1, is rounded; the end towards the tip stays square so that it butts
    // against the next piece. The radius must not exceed h1 or the segment's length, or the
    // outline folds over itself. A half-width of 11 with round 10 leaves a flat of 2 points at the
    // end.
    if (round > 0) {
        cairo_move_to(cr, x0, -h0);
        cairo_line_to(cr, x1 - round, -h1);
        cairo_curve_to(cr, x1, -h1, x1, -h1, x1, -h1 + round);
        cairo_line_to(cr, x1, h1 - round);
        cairo_curve_to(cr, x1, h1, x1, h1, x1 - round, h1);
        cairo_line_to(cr, x0, h0);
    } else {
        cairo_move_to(cr, x0, -h0);
        cairo_line_to(cr, x1, -h1);
        cairo_line_to(cr, x1, h1);
        cairo_line_to(cr, x0, h0);
    }
    cairo_close_path(cr);
    // The shading spans the larger half-width, so a tapering segment shows less of the dark edge
    // at its narrow end. With half-widths 15 and 12 it runs from -15 to 15, and the lightest stop
    // at 0.65 falls at 4.5, a little off the axis.
    const double h = std::max(h0, h1);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, -h, 0, h);
    const Rgb dark = darker(color, 0.25), light = lighter(color, 0.4);
    cairo_pattern_add_color_stop_rgb(p, 0, dark.r, dark.g, dark.b);
    cairo_pattern_add_color_stop_rgb(p, 0.65, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(p, 1, color.r, color.g, color.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    // The context holds its own reference to its source, so this drops only ours; leaving it out
    // would leak one pattern per segment. The path survives the fill for the outline that follows.
    cairo_pattern_destroy(p);
    outline(cr, lineWidth);
}

// ---- spa tools ----

void showerHead(cairo_t* cr, double w, double h, bool spraying) {
    // Both shower pictures read the row of 4a, so the head stays put when the water is switched
    // on. Two anchors are in play: the tool point is the top of the dome, the spray point is the
    // centre of the plate.
    const auto t = point("spa/tools/4a.png");
    const double sx = placements::showerSprayX, sy = placements::showerSprayY;
    // Hose: a thick ribbed silver tube from the handle down to the bottom edge.
    cairo_new_path(cr);
    cairo_move_to(cr, 118, 880);
    cairo_curve_to(cr, 136, 760, 40, 640, 80, 470);
    cairo_curve_to(cr, 120, 300, 30, 180, 75, 0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    setColor(cr, palette::outline);
    cairo_set_line_width(cr, 36);
    // The hose is one curve stroked four times, each stroke keeping the path for the next. The
    // 36-point dark stroke under the 29-point steel one leaves an edge of 3.5 points on both
    // sides; the ribs and the narrow highlight go on top.
    cairo_stroke_preserve(cr);
    setColor(cr, steel);
    cairo_set_line_width(cr, 29);
    cairo_stroke_preserve(cr);
    const double ribs[2] = {4, 7};
    // 4 points on and 7 off put a rib every 11 points along the curve.
    cairo_set_dash(cr, ribs, 2, 0);
    setColor(cr, steelDeep);
    cairo_set_line_width(cr, 29);
    cairo_stroke_preserve(cr);
    // The dash pattern stays in the context until it is changed; without this reset the white
    // highlight would come out as dashes too.
    cairo_set_dash(cr, nullptr, 0, 0);
    setColor(cr, palette::white, 0.65);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    // Handle, a broad grip rising from the hose to the head.
    cairo_new_path(cr);
    cairo_move_to(cr, 96, 872);
    cairo_line_to(cr, 140, 884);
    cairo_line_to(cr, 118, 972);
    cairo_line_to(cr, 78, 958);
    cairo_close_path(cr);
    fillShaded(cr, palette::sky, 872, 972, 3.5);
    cairo_move_to(cr, 112, 884);
    cairo_line_to(cr, 100, 958);
    setColor(cr, palette::white, 0.6);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    // The head: a wide dome on top, the spray plate facing down around the spray point.
    const double rx = 68;
    cairo_new_path(cr);
    cairo_move_to(cr, sx - rx, sy);
    // The two halves of the dome meet at the tool point, each arriving level because its last
    // control point has the same height. Moving the tool point in the table therefore reshapes the
    // dome, while the plate follows the spray point.
    cairo_curve_to(cr, sx - rx, sy + 34, sx - 36, t.toolY, t.toolX, t.toolY);
    cairo_curve_to(cr, sx + 36, t.toolY, sx + rx, sy + 34, sx + rx, sy);
    cairo_close_path(cr);
    fillShaded(cr, palette::skyDeep, sy, t.toolY, 3.5);
    gloss(cr, t.toolX - 16, sy + 26, 32, 9, 0.65);
    ellipse(cr, sx, sy, rx + 2, 15);
    fillShaded(cr, steel, sy - 15, sy + 15, 3.5);
    for (int row = 0; row < 2; ++row) {
        for (int i = -4; i <= 4; ++i) {
            // The second row drops its outermost holes, leaving seven below the first row's nine,
            // and is shifted by 6, about half the spacing of 13, so that its holes fall between
            // the others. All sixteen gather in one path and are filled together after the loops.
            if (row == 1 && std::abs(i) > 3) {
                continue;
            }
            ellipse(cr, sx + i * 13 + row * 6, sy + (row == 0 ? 4 : -5), 3, 2.2);
        }
    }
    setColor(cr, steelDeep);
    cairo_fill(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (spraying) {
        // A full fan of water: streams of drops and a mist below the plate.
        softShadow(cr, sx, sy - 80, 70, 60, 0.35, palette::sky);
        for (int i = -5; i <= 5; ++i) {
            // Streams leave the plate 11 points apart and end 20 apart, which opens the fan: the
            // outermost go from 55 to 100 points off centre. The clamp below keeps their ends 6
            // points inside the picture, and the outer ones stop 40 points higher than the middle
            // one, so the fan has a curved lower edge.
            const double x0 = sx + i * 11, x1 = sx + i * 20;
            cairo_move_to(cr, x0, sy - 18);
            cairo_line_to(cr, std::clamp(x1, 6.0, w - 6), sy - 150 + std::abs(i) * 8);
        }
        setColor(cr, palette::skyDeep, 0.9);
        cairo_set_line_width(cr, 7);
        const double drops[2] = {12, 10};
        // Round caps add half the line width at both ends of a dash, so a 12-point dash in the
        // 7-point stroke becomes a 19-point drop with gaps of 3. The thinner white stroke reuses
        // the path and pattern, which places its highlights inside the same drops.
        cairo_set_dash(cr, drops, 2, 0);
        cairo_stroke_preserve(cr);
        setColor(cr, palette::white, 0.8);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
    } else {
        // Resting: one drip hangs from the plate.
        cairo_new_path(cr);
        cairo_move_to(cr, sx, sy - 16);
        cairo_curve_to(cr, sx - 7, sy - 28, sx - 7, sy - 36, sx, sy - 36);
        cairo_curve_to(cr, sx + 7, sy - 36, sx + 7, sy - 28, sx, sy - 16);
        cairo_close_path(cr);
        fillShaded(cr, palette::sky, sy - 36, sy - 16, 2);
    }
    (void)h;
}

void maskBrush(cairo_t* cr, bool loaded) {
    // Both states take their tip from the row of 2b, while addTool sizes 2c's canvas from 2c's own
    // row. The two rows have to agree, or the loaded brush would no longer line up with the dry
    // one.
    const auto t = point("spa/tools/2b.png");
    const double len = axis(cr, t.toolX, t.toolY, t.width - 8, t.height - 8);
    // Wide flat bristles: the working edge starts at the tip.
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, -2, -10, 4, -18, 12, -19);
    cairo_line_to(cr, 44, -15);
    cairo_line_to(cr, 44, 15);
    cairo_line_to(cr, 12, 19);
    cairo_curve_to(cr, 4, 18, -2, 10, 0, 0);
    cairo_close_path(cr);
    fillShaded(cr, loaded ? maskGreen : palette::cream, -19, 19, 2.5);
    // Five bristle lines, 6 points apart near the tip and 5 at the ferrule, so they follow the
    // taper. They form one path and are stroked once, which keeps the translucent colour even.
    for (int i = -2; i <= 2; ++i) {
        cairo_move_to(cr, 8, i * 6.0);
        cairo_line_to(cr, 40, i * 5.0);
    }
    setColor(cr, loaded ? darker(maskGreen, 0.3) : palette::outlineLight, 0.6);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    if (loaded) {
        for (auto [x, y, r] :
             {std::tuple{6.0, -6.0, 7.0}, std::tuple{10.0, 7.0, 8.0}, std::tuple{20.0, 0.0, 6.0}}) {
            ellipse(cr, x, y, r, r * 0.8);
            fillFlat(cr, lighter(maskGreen, 0.15), 2);
        }
    }
    segment(cr, 44, 62, 15, 12, steel);
    segment(cr, 62, len, 8, 11, palette::mintDeep, 2.5, 10);
    cairo_restore(cr);
}

void tweezers(cairo_t* cr, bool pinched) {
    // The pinched picture uses this row as well, although addTool takes its canvas size from the
    // row of 5b, so the rows of 5a and 5b must match.
    const auto t = point("spa/tools/5a.png");
    const double len = axis(cr, t.toolX, t.toolY, t.width - 14, t.height - 8);
    // Open, the arms stand apart in a wide V; pinched, the tips meet on the tool point and hold
    // a plucked hair, with a gap left between the bowed arms.
    const double spread = pinched ? 0.0 : 0.075;
    for (double side : {-1.0, 1.0}) {
        cairo_save(cr);
        // Move to the joint, turn, move back: the arm swings about a point 8 points short of the
        // far end instead of about the tip. For a length of 200 the spread of 0.075 radians
        // carries a tip about 14 points sideways, with the tool point midway between the two. The
        // save and restore around it keep the second arm from inheriting the first one's turn.
        cairo_translate(cr, len - 8, 0);
        cairo_rotate(cr, side * spread);
        cairo_translate(cr, -(len - 8), 0);
        // Each arm: a flat blade, narrow and slanted at the tip, broad towards the joint.
        const double inner = pinched ? 5.0 : 1.5;
        cairo_new_path(cr);
        // Multiplying each height by side mirrors one outline across the axis, so both arms come
        // from the same numbers. The half point left here keeps the blades from crossing when
        // pinched.
        cairo_move_to(cr, 0, side * 0.5);
        cairo_line_to(cr, 4, side * 5.5);
        cairo_line_to(cr, 60, side * (inner + 8));
        cairo_line_to(cr, len, side * 12);
        cairo_line_to(cr, len, side * 1);
        cairo_line_to(cr, 60, side * inner);
        cairo_line_to(cr, 8, side * 0.8);
        cairo_close_path(cr);
        fillShaded(cr, side < 0 ? steelDeep : steel, -12, 12, 2.5);
        cairo_move_to(cr, 74, side * (inner + 4));
        cairo_line_to(cr, 124, side * 7.5);
        setColor(cr, palette::pink);
        cairo_set_line_width(cr, 4.5);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    if (pinched) {
        // The plucked hair, held between the tips.
        cairo_new_path(cr);
        cairo_move_to(cr, 1, 0);
        // The hair runs to negative x, ahead of the tool point, and so needs free canvas beyond
        // the tip, about 16 points along the axis and 16 across.
        cairo_curve_to(cr, -6, 8, -10, 14, -16, 16);
        setColor(cr, rgb(0x5a3020));
        cairo_set_line_width(cr, 3);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    // Drawn last and from len - 14 to len + 2, so the joint hides both arm ends and the pivot at
    // len - 8.
    roundedRect(cr, len - 14, -13, 16, 26, 6);
    fillShaded(cr, palette::pinkDeep, -13, 13, 2.5);
    cairo_restore(cr);
}

void darkCircleTool(cairo_t* cr) {
    const auto t = point("spa/tools/7a.png");
    const double len = axis(cr, t.toolX, t.toolY, t.width - 14, 8);
    // An under-eye roll-on: a cool steel ball whose front is the tool point, in a glass pen of
    // serum with a cap at the far end.
    segment(cr, 10, 24, 8, 11, palette::gold);
    cairo_new_path(cr);
    cairo_move_to(cr, 24, -11);
    cairo_line_to(cr, len - 46, -13);
    cairo_line_to(cr, len - 46, 13);
    cairo_line_to(cr, 24, 11);
    cairo_close_path(cr);
    setColor(cr, palette::mint, 0.55);
    cairo_fill_preserve(cr);
    outline(cr, 2.5);
    // The serum starts 16 points inside the glass and ends 4 points short of the cap at len - 46.
    // Its width is len - 90, so the pen has to be longer than 90 points.
    cairo_rectangle(cr, 40, -10, len - 90, 20);
    cairo_pattern_t* serum = cairo_pattern_create_linear(0, -10, 0, 10);
    cairo_pattern_add_color_stop_rgba(serum, 0, 0.55, 0.75, 1.0, 0.9);
    cairo_pattern_add_color_stop_rgba(serum, 1, 0.8, 0.9, 1.0, 0.9);
    cairo_set_source(cr, serum);
    cairo_fill(cr);
    cairo_pattern_destroy(serum);
    cairo_move_to(cr, 30, -6);
    cairo_line_to(cr, len - 52, -7);
    setColor(cr, palette::white, 0.7);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    segment(cr, len - 46, len, 13, 13, palette::pinkDeep, 2.5, 8);
    // Half a point wider than the cap it wraps, so the gold reads as a raised ring.
    segment(cr, len - 40, len - 34, 13.5, 13.5, palette::gold, 1.5);
    // Centre 7 and radius 7 put the ball's front exactly at x 0. It comes after the gold collar,
    // which starts at x 10, and so covers the collar's near edge up to x 14. The gradient's small
    // inner circle is off centre, which gives the steel its highlight.
    ellipse(cr, 7, 0, 7, 7);
    cairo_pattern_t* ball = cairo_pattern_create_radial(4, 3, 1, 7, 0, 7);
    cairo_pattern_add_color_stop_rgb(ball, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(ball, 1, steelDeep.r, steelDeep.g, steelDeep.b);
    cairo_set_source(cr, ball);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(ball);
    outline(cr, 2);
    cairo_restore(cr);
}

void pimpleTool(cairo_t* cr) {
    const auto t = point("spa/tools/9a.png");
    // The handle ends in the lower left part of the picture; the rest is the finger's margin.
    const double len = axis(cr, t.toolX, t.toolY, 62, 8);
    // A small wire loop whose far edge is the tool point.
    cairo_new_path(cr);
    ellipse(cr, 7, 0, 7, 5.5);
    setColor(cr, palette::outline);
    cairo_set_line_width(cr, 5);
    cairo_stroke_preserve(cr);
    setColor(cr, steel);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    segment(cr, 14, 40, 1.8, 3.5, steel, 2);
    segment(cr, 40, len - 30, 6, 6, steelDeep, 2.5);
    // Slanted grip lines on the part from x 40 to len - 30. Starting at 50 and stopping before len
    // - 40, with a lean of 4, the last one ends short of len - 36 and none runs past the grip.
    for (double x = 50; x < len - 40; x += 9) {
        cairo_move_to(cr, x, -5);
        cairo_line_to(cr, x + 4, 5);
    }
    setColor(cr, steel);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    segment(cr, len - 30, len, 3.5, 1.2, steel, 2);
    cairo_restore(cr);
}

void bbCream(cairo_t* cr, double w, double h, bool open) {
    const auto t = point("spa/tools/14a.png");
    // The tube stands upright, so it is drawn straight in canvas points around this centre line
    // and needs no axis space. Open and closed share the point and the canvas size, so the body
    // does not jump when the cap comes off.
    const double cx = t.toolX;
    // The tube stands on its cap end up: crimped seal below, shoulder and nozzle at the top.
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 27, 12);
    cairo_curve_to(cr, cx - 24, 50, cx - 22, 70, cx - 16, 88);
    cairo_line_to(cr, cx + 16, 88);
    cairo_curve_to(cr, cx + 22, 70, cx + 24, 50, cx + 27, 12);
    cairo_close_path(cr);
    fillShaded(cr, palette::cream, 12, 88, 2.5);
    roundedRect(cr, cx - 28, 2, 56, 12, 3);
    fillShaded(cr, palette::peach, 2, 14, 2.5);
    // Eight crimp lines, from cx - 22 to cx + 20 in steps of 6, inside the 56-point seal.
    for (double x = cx - 22; x < cx + 24; x += 6) {
        cairo_move_to(cr, x, 4);
        cairo_line_to(cr, x, 12);
    }
    setColor(cr, palette::outlineLight, 0.6);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    roundedRect(cr, cx - 19, 34, 38, 30, 6);
    fillFlat(cr, palette::peach, 2);
    lettering(cr, "BB", cx, 41, 17, palette::coral, palette::pinkDeep, 0);
    gloss(cr, cx - 12, 60, 5, 22, 0.5);
    if (open) {
        roundedRect(cr, cx - 8, 88, 16, 18, 3);
        fillShaded(cr, palette::white, 88, 106, 2.5);
        cairo_new_path(cr);
        // The bead of cream peaks at the tool point, with both sides meeting there. The nozzle
        // below it ends at a fixed 106, so the row's toolY has to lie above that.
        cairo_move_to(cr, cx - 9, 106);
        cairo_curve_to(cr, cx - 11, 112, cx - 4, t.toolY + 1, cx, t.toolY);
        cairo_curve_to(cr, cx + 4, t.toolY + 1, cx + 11, 112, cx + 9, 106);
        cairo_close_path(cr);
        fillShaded(cr, rgb(0xf0c8a0), 106, t.toolY, 2);
    } else {
        // The cap's height is worked out from the tool point, so closed and open tubes reach the
        // same height: for a toolY of 120 the cap is 34 points tall.
        roundedRect(cr, cx - 14, 86, 28, t.toolY - 86, 5);
        fillShaded(cr, palette::coral, 86, t.toolY, 2.5);
        gloss(cr, cx - 5, 104, 4, 8, 0.6);
    }
    (void)w;
    (void)h;
}

void steamer(cairo_t* cr) {
    const auto t = point("spa/tools/18a.png");
    // The base, the tank and the foot of the neck take their heights from the tool point, the
    // funnel from the steam point. The neck fills what is left, sy - 32 less toolY + 112, so the
    // steam point must lie more than 144 points above the tool point.
    const double sx = placements::steamX, sy = placements::steamY;
    softShadow(cr, 95, t.toolY + 4, 90, 12, 0.25);
    // Base unit with buttons; its lower-left is the tool point.
    roundedRect(cr, t.toolX, t.toolY, 170, 68, 18);
    fillShaded(cr, palette::pinkLight, t.toolY, t.toolY + 68, 3);
    for (int i = 0; i < 3; ++i) {
        ellipse(cr, t.toolX + 108 + i * 20, t.toolY + 34, 6.5, 6.5);
        fillShaded(cr, i == 0 ? palette::mintDeep : palette::pinkDeep, t.toolY + 28, t.toolY + 40, 2);
    }
    // Water tank.
    ellipse(cr, sx - 8, t.toolY + 88, 52, 34);
    fillShaded(cr, water, t.toolY + 54, t.toolY + 122, 3);
    gloss(cr, sx - 24, t.toolY + 100, 14, 10, 0.7);
    // Neck and the funnel opening upwards at the steam point.
    roundedRect(cr, sx - 8, t.toolY + 112, 16, sy - 32 - (t.toolY + 112), 4);
    fillShaded(cr, palette::white, t.toolY + 112, sy - 32, 2.5);
    // The funnel begins 2 points below the neck's end and is one point wider on each side there,
    // which hides the join.
    cairo_new_path(cr);
    cairo_move_to(cr, sx - 9, sy - 34);
    cairo_curve_to(cr, sx - 20, sy - 20, sx - 34, sy - 8, sx - 36, sy);
    cairo_line_to(cr, sx + 36, sy);
    cairo_curve_to(cr, sx + 34, sy - 8, sx + 20, sy - 20, sx + 9, sy - 34);
    cairo_close_path(cr);
    fillShaded(cr, palette::pink, sy - 34, sy, 3);
    // The dark ellipse over the funnel's flat upper edge turns it into an opening seen from
    // slightly above, centred on the steam point.
    ellipse(cr, sx, sy, 36, 7);
    fillFlat(cr, darker(palette::pink, 0.35), 2.5);
    // A few soft puffs above the opening.
    for (auto [x, y, r] : {std::tuple{sx - 12, sy + 16, 11.0}, std::tuple{sx + 8, sy + 26, 13.0},
                           std::tuple{sx - 4, sy + 40, 9.0}}) {
        softShadow(cr, x, y, r * 1.4, r, 0.9, palette::white);
        ellipse(cr, x, y, r, r * 0.8);
        setColor(cr, palette::white, 0.85);
        cairo_fill(cr);
    }
}

// The steamer in use: only its hand-held wand, a grip with a little water tank under the funnel,
// so that nothing but the nozzle and its steam comes near her face.
void steamerNozzle(cairo_t* cr) {
    // Uses the machine's steam point, so the steam leaves both pictures at the same place. The
    // grip has fixed heights; the neck takes up the difference to the funnel, sy - 182, and the
    // steam point therefore has to lie above 182.
    const double sx = placements::steamX, sy = placements::steamY;
    softShadow(cr, sx, 84, 30, 8, 0.2);
    // The grip, rounded at the bottom, with the tank window and a button.
    roundedRect(cr, sx - 20, 86, 40, 66, 18);
    fillShaded(cr, palette::pinkLight, 86, 152, 3);
    ellipse(cr, sx, 112, 12, 16);
    fillShaded(cr, rgb(0xbfe8ff), 96, 128, 2);
    gloss(cr, sx - 4, 118, 4, 6, 0.7);
    ellipse(cr, sx, 140, 5, 5);
    fillShaded(cr, palette::mintDeep, 135, 145, 2);
    // The neck up to the funnel.
    roundedRect(cr, sx - 8, 150, 16, sy - 32 - 150, 4);
    fillShaded(cr, palette::white, 150, sy - 32, 2.5);
    // The funnel has the same coordinates as the one in steamer. Change both together, or the
    // nozzle changes shape when the machine is swapped for its wand.
    cairo_new_path(cr);
    cairo_move_to(cr, sx - 9, sy - 34);
    cairo_curve_to(cr, sx - 20, sy - 20, sx - 34, sy - 8, sx - 36, sy);
    cairo_line_to(cr, sx + 36, sy);
    cairo_curve_to(cr, sx + 34, sy - 8, sx + 20, sy - 20, sx + 9, sy - 34);
    cairo_close_path(cr);
    fillShaded(cr, palette::pink, sy - 34, sy, 3);
    ellipse(cr, sx, sy, 36, 7);
    fillFlat(cr, darker(palette::pink, 0.35), 2.5);
}

void noseStripPack(cairo_t* cr, double w, double h, bool used) {
    // Drawn at half the size it is seen at.
    cairo_new_path(cr);
    // An opened pack is 10 points shorter: in the 100-point picture its edge lies around 84
    // instead of 94.
    const double top = used ? h - 16 : h - 6;
    cairo_move_to(cr, 6, 8);
    for (double x = 6; x < w - 6; x += 8) {
        cairo_line_to(cr, x + 4, 4);
        cairo_line_to(cr, x + 8, 8);
    }
    cairo_line_to(cr, w - 6, top - 4);
    if (used) {
        // The torn edge swings 3 points to either side of top. Since x falls by 9 each time,
        // int(x) / 9 drops by one per step and its parity alternates: 74 gives 8 and a dip, 65
        // gives 7 and a peak. A different step would break the alternation.
        for (double x = w - 6; x > 6; x -= 9) {
            cairo_line_to(cr, x - 4, top + ((int(x) / 9) % 2 ? 3 : -3));
        }
    } else {
        for (double x = w - 6; x > 6; x -= 8) {
            cairo_line_to(cr, x - 4, top);
            cairo_line_to(cr, x - 8, top - 4);
        }
    }
    cairo_close_path(cr);
    fillShaded(cr, palette::sky, 4, top, 2);
    roundedRect(cr, 14, 22, w - 28, h - 50, 8);
    fillFlat(cr, palette::white, 1.5);
    if (!used) {
        // The strip on the label: a bow-tie shape.
        const double cx = w / 2, cy = 22 + (h - 50) / 2;
        cairo_new_path(cr);
        cairo_move_to(cr, cx - 22, cy + 10);
        cairo_curve_to(cr, cx - 8, cy + 6, cx + 8, cy + 6, cx + 22, cy + 10);
        cairo_line_to(cr, cx + 22, cy - 10);
        cairo_curve_to(cr, cx + 8, cy - 6, cx - 8, cy - 6, cx - 22, cy - 10);
        cairo_close_path(cr);
        fillShaded(cr, palette::peach, cy - 10, cy + 10, 1.5);
    } else {
        ellipse(cr, w / 2, 22 + (h - 50) / 2, 14, 8);
        setColor(cr, palette::sky, 0.5);
        cairo_fill(cr);
    }
    ellipse(cr, w / 2, 14, 6, 3);
    setColor(cr, palette::skyDeep);
    cairo_fill(cr);
    gloss(cr, w * 0.3, h * 0.6, 6, 16, 0.5);
}

void towel(cairo_t* cr, double w, double h, bool inUse) {
    const Rgb towelPink = palette::pink;
    softShadow(cr, w / 2, 10, w * 0.45, 9, 0.25);
    if (!inUse) {
        // Two folded layers with a rounded fold in front.
        for (int layer = 0; layer < 2; ++layer) {
            // The layers start at 8 and 50 and are 46 tall, so they overlap by 4 points; the upper
            // one is drawn later and covers the seam.
            const double y = 8 + layer * 42;
            roundedRect(cr, 10, y, w - 20, 46, 16);
            fillShaded(cr, layer == 0 ? towelPink : palette::pinkLight, y, y + 46, 3);
            cairo_move_to(cr, 24, y + 14);
            cairo_line_to(cr, w - 24, y + 14);
            setColor(cr, palette::white, 0.8);
            cairo_set_line_width(cr, 4);
            cairo_stroke(cr);
        }
        gloss(cr, w / 2, h - 22, w * 0.3, 7, 0.6);
        heart(cr, w - 36, 30, 16);
        fillFlat(cr, palette::white, 1.5);
    } else {
        // The towel unfolded in the hand: a soft wavy cloth with the striped bands and fringes
        // that every bath towel has.
        const double left = 14, right = w - 14, low = 14, high = h - 14;
        // Shifts an edge by up to 5 points either way, with a full wave about every 113 points.
        // The upper edge and the ends of the bands call it with x + 20, so the two long edges are
        // not parallel and the cloth looks loose.
        auto wave = [](double x) { return 5 * std::sin(x / 18); };
        cairo_new_path(cr);
        cairo_move_to(cr, left, low + wave(left));
        // Along the lower edge to the right, then back along the upper one to the left, which
        // makes a single closed outline. In the 160-point picture the steps of 4 run from 14 to
        // 146 and land on the corner exactly.
        for (double x = left; x <= right; x += 4) {
            cairo_line_to(cr, x, low + wave(x));
        }
        for (double x = right; x >= left; x -= 4) {
            cairo_line_to(cr, x, high + wave(x + 20));
        }
        cairo_close_path(cr);
        fillShaded(cr, towelPink, low, high, 3);
        for (double bx : {left + 16, left + 26, right - 26, right - 16}) {
            // The bands reuse the edges' own wave, drawn in by 3 points, so they end just inside
            // the cloth wherever it rises or dips.
            cairo_move_to(cr, bx, low + wave(bx) + 3);
            cairo_line_to(cr, bx, high + wave(bx + 20) - 3);
        }
        setColor(cr, palette::white, 0.9);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        // Fringes stick out 9 points from each side, which is what the 14-point margin is for:
        // with the 3-point line and its cap they stop about 3.5 points inside the picture.
        for (double fy = low + 6; fy < high - 2; fy += 8) {
            for (double side : {-1.0, 1.0}) {
                const double x = side < 0 ? left : right;
                cairo_move_to(cr, x, fy);
                cairo_line_to(cr, x + side * 9, fy - 1);
            }
        }
        setColor(cr, darker(towelPink, 0.2));
        cairo_set_line_width(cr, 3);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        // Soft folds across the middle.
        for (double fx : {62.0, 98.0}) {
            // Fixed positions, 18 points to either side of the middle of a 160-point picture;
            // another width would leave the folds off centre.
            cairo_move_to(cr, fx, low + 10);
            cairo_curve_to(cr, fx - 6, h / 2, fx + 6, h / 2, fx, high - 10);
        }
        setColor(cr, darker(towelPink, 0.25), 0.6);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        heart(cr, w / 2, h / 2 - 2, 16);
        fillFlat(cr, palette::white, 1.5);
        gloss(cr, w / 2, high - 14, w * 0.28, 6, 0.5);
    }
}

void bubble(cairo_t* cr, double x, double y, double r) {
    ellipse(cr, x, y, r, r);
    setColor(cr, palette::sky, 0.3);
    cairo_fill_preserve(cr);
    outline(cr, 2, palette::skyDeep);
    // The highlight's place and size are fractions of the radius, so bubbles of any size look
    // alike. With y up, the signs put it at the upper left.
    ellipse(cr, x - r * 0.35, y + r * 0.35, r * 0.28, r * 0.2);
    setColor(cr, palette::white, 0.9);
    cairo_fill(cr);
}

void soapBar(cairo_t* cr, double w, double h) {
    softShadow(cr, w / 2, 12, w * 0.45, 10, 0.3);
    roundedRect(cr, 8, 10, w - 16, h - 26, 22);
    fillShaded(cr, palette::pinkLight, 10, h - 16, 3);
    roundedRect(cr, 18, 22, w - 36, h - 46, 14);
    setColor(cr, palette::pink, 0.45);
    cairo_fill(cr);
    heart(cr, w / 2, h / 2 - 4, 26);
    fillFlat(cr, palette::white, 2);
    gloss(cr, w / 2, h - 26, w * 0.32, 6, 0.7);
    bubble(cr, w - 20, h - 14, 10);
    // This bubble reaches height h itself, its centre being 6 below with radius 6, and its outline
    // goes a point further. In 1c.png the bar is drawn 86 tall and raised by 3, so the bubble tops
    // out at about 90 of the 92 points.
    bubble(cr, w - 38, h - 6, 6);
}

void soapDish(cairo_t* cr, double w, double h) {
    // A shallow shell-edged dish, seen from the front.
    cairo_new_path(cr);
    cairo_move_to(cr, 6, h - 26);
    cairo_curve_to(cr, 20, 8, w - 20, 8, w - 6, h - 26);
    cairo_close_path(cr);
    fillShaded(cr, palette::sky, 8, h - 26, 3);
    ellipse(cr, w / 2, h - 26, w / 2 - 6, 16);
    fillVertical(cr, palette::skyDeep, palette::sky, h - 42, h - 10);
    outline(cr, 3);
    ellipse(cr, w / 2, h - 28, w / 2 - 22, 9);
    setColor(cr, darker(palette::sky, 0.2), 0.6);
    cairo_fill(cr);
    for (double x = 40; x < w - 30; x += 30) {
        cairo_move_to(cr, x, 18);
        cairo_line_to(cr, x + 6, h - 46);
    }
    setColor(cr, palette::white, 0.5);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

void soapFoamMat(cairo_t* cr, double w, double h) {
    // The scenery under the dish: a heap of soap foam, round bubbles big and small.
    softShadow(cr, w / 2, 16, w * 0.5, 14, 0.25);
    // Centre and radius of each bubble, lowest row first, because later ones paint over earlier
    // ones and the heap should build upwards. The numbers suit the 240 x 110 picture: the last
    // bubble reaches 90 + 16.2, just below the upper edge.
    const std::tuple<double, double, double> heap[] = {
        {40, 30, 24},  {78, 34, 30},  {122, 32, 34}, {166, 34, 28}, {204, 30, 22}, {62, 58, 22},
        {104, 64, 28}, {146, 62, 26}, {186, 54, 18}, {86, 86, 16},  {126, 90, 18},
    };
    for (auto [x, y, r] : heap) {
        ellipse(cr, x, y, r, r * 0.9);
        fillVertical(cr, rgb(0xe4f2ff), palette::white, y - r, y + r);
        outline(cr, 2.5, palette::skyDeep);
    }
    // Highlights wait for a second pass; drawn together with their bubbles, some would be covered
    // by the neighbours painted afterwards.
    for (auto [x, y, r] : heap) {
        ellipse(cr, x - r * 0.35, y + r * 0.35, r * 0.25, r * 0.16);
        setColor(cr, palette::white);
        cairo_fill(cr);
    }
    bubble(cr, 24, h - 20, 10);
    bubble(cr, w - 26, h - 30, 12);
    bubble(cr, w - 52, h - 12, 7);
}

void maskBowl(cairo_t* cr, double w, double h) {
    softShadow(cr, w / 2, 12, w * 0.44, 10, 0.3);
    // The green paste heaped above the rim.
    cairo_new_path(cr);
    cairo_move_to(cr, 26, h - 44);
    cairo_curve_to(cr, 40, h - 6, w - 40, h - 6, w - 26, h - 44);
    cairo_close_path(cr);
    fillShaded(cr, maskGreen, h - 44, h - 10, 3);
    ellipse(cr, w / 2 - 14, h - 26, 16, 6);
    setColor(cr, palette::white, 0.45);
    cairo_fill(cr);
    // The bowl.
    cairo_new_path(cr);
    cairo_move_to(cr, 8, h - 44);
    cairo_curve_to(cr, 14, 10, w - 14, 10, w - 8, h - 44);
    cairo_close_path(cr);
    fillShaded(cr, palette::cream, 10, h - 44, 3);
    // The rim spans h - 52 to h - 38 and so covers the line at h - 44 where paste and bowl meet.
    // That is why it follows both.
    roundedRect(cr, 4, h - 52, w - 8, 14, 7);
    fillShaded(cr, palette::mintDeep, h - 52, h - 38, 3);
    // A leaf on the bowl.
    cairo_new_path(cr);
    cairo_move_to(cr, w / 2 - 20, 40);
    cairo_curve_to(cr, w / 2 - 10, 62, w / 2 + 14, 60, w / 2 + 22, 46);
    cairo_curve_to(cr, w / 2 + 8, 30, w / 2 - 12, 30, w / 2 - 20, 40);
    cairo_close_path(cr);
    fillShaded(cr, palette::mintDeep, 30, 62, 2);
}

// Sizes are fractions of r apart from the line widths, so the same slice serves both the 110-point
// picture and the smaller pair on the tip badge.
void cucumberSlice(cairo_t* cr, double cx, double cy, double r) {
    ellipse(cr, cx, cy, r, r);
    fillShaded(cr, cucumber, cy - r, cy + r, 3);
    ellipse(cr, cx, cy, r * 0.86, r * 0.86);
    fillVertical(cr, rgb(0xb8e078), cucumberLight, cy - r, cy + r);
    cairo_new_path(cr);
    ellipse(cr, cx, cy, r * 0.42, r * 0.42);
    setColor(cr, rgb(0xf4ffd8), 0.8);
    cairo_fill(cr);
    // Eight seeds, 45 degrees apart on a circle of half the radius; i = 2 lies straight above the
    // centre. They share one path, filled first and then outlined in a single stroke.
    for (int i = 0; i < 8; ++i) {
        const double a = i * pi / 4;
        ellipse(cr, cx + r * 0.5 * std::cos(a), cy + r * 0.5 * std::sin(a), r * 0.07, r * 0.12);
    }
    setColor(cr, rgb(0xe8f8c0));
    cairo_fill_preserve(cr);
    setColor(cr, cucumber, 0.7);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    gloss(cr, cx - r * 0.2, cy + r * 0.45, r * 0.4, r * 0.16, 0.6);
}

// The basin of the cucumber slices: the back with its water (behind the slices) and the low
// front rim (over them), drawn on one canvas size so that both line up when centred together.
constexpr int basinWidth = 320, basinHeight = 170;

void basinBack(cairo_t* cr, double w, double h) {
    softShadow(cr, w / 2, 14, w * 0.46, 12, 0.3);
    ellipse(cr, w / 2, h - 60, w / 2 - 8, 52);
    fillShaded(cr, water, h - 112, h - 8, 3.5);
    ellipse(cr, w / 2, h - 62, w / 2 - 26, 38);
    fillVertical(cr, palette::sky, lighter(water, 0.4), h - 100, h - 24);
    cairo_new_path(cr);
    for (auto [x, y] : {std::pair{70.0, h - 54}, std::pair{w - 80, h - 70}}) {
        roundedRect(cr, x, y, 22, 18, 5);
        setColor(cr, palette::white, 0.75);
        cairo_fill_preserve(cr);
        outline(cr, 1.5, palette::skyDeep);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, 8, h - 60);
    cairo_curve_to(cr, 12, 10, w - 12, 10, w - 8, h - 60);
    cairo_close_path(cr);
    fillShaded(cr, palette::mint, 10, h - 60, 3.5);
}

void basinFront(cairo_t* cr, double w, double h) {
    // Only the front of the bowl below its rim: the slices stay visible above it.
    cairo_new_path(cr);
    cairo_move_to(cr, 8, h - 60);
    // The front lip sags between the corners at h - 60: the curve's middle lies at h - 90, or 80
    // in the 170-point picture, and the slices show above it.
    cairo_curve_to(cr, 40, h - 100, w - 40, h - 100, w - 8, h - 60);
    // The same curve as the lower outline in basinBack, run from right to left. Keep the two
    // equal, or an edge of the back shows under the front when they are stacked.
    cairo_curve_to(cr, w - 12, 10, 12, 10, 8, h - 60);
    cairo_close_path(cr);
    fillShaded(cr, palette::mint, 10, h - 80, 3.5);
    gloss(cr, w / 2 - 40, 60, 60, 12, 0.5);
    for (int i = 0; i < 5; ++i) {
        // The dots follow the curve of the bowl: heights 60, 63, 66, 63 and 60 from left to right,
        // 40 points apart.
        ellipse(cr, w / 2 + (i - 2) * 40, 66 - std::abs(i - 2) * 3, 6, 6);
        fillFlat(cr, palette::white, 1.5);
    }
}

// ---- makeup and dress-up tools ----

void browPencil(cairo_t* cr) {
    const auto t = point("makeup/2b.png");
    // The far end is set 8 points inside the right edge and 10 above the bottom. The point and the
    // cap have fixed lengths and the shaft takes the rest, so a larger canvas gives a longer
    // pencil with the same tip.
    const double len = axis(cr, t.toolX, t.toolY, t.width - 8, 10);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, 22, -8);
    cairo_line_to(cr, 22, 8);
    cairo_close_path(cr);
    fillShaded(cr, palette::peach, -8, 8, 2.5);
    cairo_new_path(cr);
    // The lead follows the sharpened wood: the cone widens to 8 over 22 points, which makes about
    // 2.9 at x 8, and the lead is 3 there.
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, 8, -3);
    cairo_line_to(cr, 8, 3);
    cairo_close_path(cr);
    fillFlat(cr, rgb(0x6a3e28), 1.5);
    segment(cr, 22, len - 16, 8, 8, rgb(0x9a6038));
    cairo_move_to(cr, 26, -2.5);
    cairo_line_to(cr, len - 20, -2.5);
    setColor(cr, palette::white, 0.5);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    segment(cr, len - 16, len - 8, 8.5, 8.5, palette::gold);
    segment(cr, len - 8, len, 8.5, 8.5, palette::pink, 2.5, 4);
    cairo_restore(cr);
}

void eyeShadowBrush(cairo_t* cr) {
    const auto t = point("makeup/3b.png");
    const double len = axis(cr, t.toolX, t.toolY, t.width - 8, 10);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 0);
    // Both curves leave the tip straight across the axis, their first control points being at x 0,
    // so the front is round and no bristle lies ahead of the tool point.
    cairo_curve_to(cr, 0, -8, 8, -11, 26, -9);
    cairo_line_to(cr, 26, 9);
    cairo_curve_to(cr, 8, 11, 0, 8, 0, 0);
    cairo_close_path(cr);
    fillShaded(cr, palette::lilac, -11, 11, 2.5);
    ellipse(cr, 6, 0, 5, 5);
    setColor(cr, palette::lilacDeep, 0.6);
    cairo_fill(cr);
    segment(cr, 26, 44, 8, 6, palette::gold);
    segment(cr, 44, len, 4.5, 7, palette::pinkDeep, 2.5, 6);
    cairo_restore(cr);
}

void eyeliner(cairo_t* cr) {
    const auto t = point("makeup/4b.png");
    const double len = axis(cr, t.toolX, t.toolY, t.width - 10, 10);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, 4, -1.5, 10, -2.5, 14, -3);
    cairo_line_to(cr, 14, 3);
    cairo_curve_to(cr, 10, 2.5, 4, 1.5, 0, 0);
    cairo_close_path(cr);
    fillFlat(cr, palette::shadow, 1.5);
    segment(cr, 14, 30, 3.5, 7, steel);
    segment(cr, 30, len, 7, 8, rgb(0x3a2a4a), 2.5, 6);
    // The barrel widens from 7 to 8 along its length, so a half-width of 8.2 makes the ring stand
    // out wherever on the barrel it sits.
    segment(cr, 50, 58, 8.2, 8.2, palette::gold, 1.5);
    cairo_move_to(cr, 64, -3);
    cairo_line_to(cr, len - 10, -3);
    setColor(cr, palette::white, 0.35);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void mascara(cairo_t* cr) {
    const auto t = point("makeup/5b.png");
    const double len = axis(cr, t.toolX, t.toolY, t.width - 8, 10);
    // Spiral bristles around a thin rod.
    segment(cr, 0, 46, 1.5, 1.5, steelDeep, 1);
    for (double x = 2; x < 30; x += 3.2) {
        // Bristles are longest in the middle: about 5.8 at x 2 and 7 at x 15, then shorter again.
        // Each leans 1.5 points along the rod, which gives the look of a spiral.
        const double hw = 5.5 + 1.5 * std::sin(x / 30 * pi);
        cairo_move_to(cr, x, -hw);
        cairo_line_to(cr, x + 1.5, hw);
    }
    setColor(cr, palette::shadow);
    cairo_set_line_width(cr, 2.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    segment(cr, 46, 54, 6, 7, palette::gold);
    segment(cr, 54, len, 9, 9, palette::pinkDeep, 2.5, 6);
    cairo_move_to(cr, 60, -3.5);
    cairo_line_to(cr, len - 10, -3.5);
    setColor(cr, palette::white, 0.5);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void blusherBrush(cairo_t* cr) {
    const auto t = point("makeup/6b.png");
    const double len = axis(cr, t.toolX, t.toolY, t.width - 10, 10);
    // The round fluffy head is centred on the tool point.
    segment(cr, 26, 48, 10, 7, palette::gold);
    segment(cr, 48, len, 5, 8, palette::wood, 2.5, 7);
    cairo_new_path(cr);
    // The head reaches 28 points beyond the tool point, so the table row has to leave that much
    // canvas around it. It comes after the ferrule, whose start at x 26 it covers up to x 30.
    cairo_move_to(cr, 30, -11);
    cairo_curve_to(cr, 20, -26, -24, -30, -28, 0);
    cairo_curve_to(cr, -24, 30, 20, 26, 30, 11);
    cairo_close_path(cr);
    fillShaded(cr, palette::pinkLight, -28, 28, 2.5);
    ellipse(cr, -8, 0, 16, 18);
    setColor(cr, palette::coral, 0.45);
    cairo_fill(cr);
    for (int i = -2; i <= 2; ++i) {
        cairo_move_to(cr, 24, i * 4.0);
        cairo_line_to(cr, -6, i * 9.0);
    }
    setColor(cr, palette::outlineLight, 0.35);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void lipstickTube(cairo_t* cr, Rgb shade) {
    const auto t = point("makeup/7b/1.png");
    // The tube lies in the left 80 points; the rest is the finger's margin.
    const double len = axis(cr, t.toolX, t.toolY, 60, 6);
    // The slanted bullet has its peak on the tool point.
    cairo_new_path(cr);
    // One side reaches the full half-width of 14 at x 10, the other only at x 34; that difference
    // is the slanted cut.
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, 2, -6, 6, -12, 10, -14);
    cairo_line_to(cr, 44, -14);
    cairo_line_to(cr, 44, 14);
    cairo_line_to(cr, 34, 14);
    cairo_curve_to(cr, 24, 10, 6, 5, 0, 0);
    cairo_close_path(cr);
    fillShaded(cr, shade, -14, 14, 2.5);
    cairo_move_to(cr, 14, -8);
    cairo_line_to(cr, 40, -8);
    setColor(cr, palette::white, 0.55);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    segment(cr, 44, 62, 16, 16, palette::gold);
    segment(cr, 62, len, 19, 19, rgb(0x3a2a4a), 2.5, 5);
    // A band of the lipstick's own colour on the dark case, slightly wider than it, so the shade
    // can be told from the case as well as from the bullet.
    segment(cr, 78, 88, 19.5, 19.5, shade, 1.5);
    cairo_move_to(cr, 92, -11);
    cairo_line_to(cr, len - 8, -11);
    setColor(cr, palette::white, 0.35);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void dyeBrush(cairo_t* cr) {
    const auto t = point("dress/2a.png");
    const double len = axis(cr, t.toolX, t.toolY, t.width - 18, 8);
    // Flat bristles dipped in rainbow dye.
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, 0, -10, 6, -15, 14, -16);
    cairo_line_to(cr, 52, -13);
    cairo_line_to(cr, 52, 13);
    cairo_line_to(cr, 14, 16);
    cairo_curve_to(cr, 6, 15, 0, 10, 0, 0);
    cairo_close_path(cr);
    cairo_pattern_t* rainbow = cairo_pattern_create_linear(0, -16, 0, 16);
    const Rgb bands[4] = {palette::pinkDeep, palette::gold, palette::mintDeep, palette::skyDeep};
    // Four colours need three steps, hence the division by 3.0: the stops fall at 0, 1/3, 2/3 and
    // 1, across the bristles from -16 to 16. With an integer 3 the first three would all land on
    // 0.
    for (int i = 0; i < 4; ++i) {
        cairo_pattern_add_color_stop_rgb(rainbow, i / 3.0, bands[i].r, bands[i].g, bands[i].b);
    }
    cairo_set_source(cr, rainbow);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(rainbow);
    outline(cr, 2.5);
    // Covers the rainbow from x 30 to the ferrule, so only the front 30 points look dipped.
    cairo_rectangle(cr, 30, -14, 22, 28);
    setColor(cr, palette::cream, 0.9);
    cairo_fill(cr);
    segment(cr, 52, 72, 14, 10, steel);
    segment(cr, 72, len, 6, 9, palette::lilacDeep, 2.5, 8);
    cairo_restore(cr);
}

// ---- tips ----

// A tip badge shows its tool in a white disc; `region` is the part of the tool's canvas shown.
struct Region {
    // In the tool's own points, with y up. x and y choose what is framed; w and h set the scale
    // and are also passed to the tool as its picture size, so a tool that lays itself out by width
    // and height sees these and not its real canvas.
    double x, y, w, h;
};

// Works in layers: coloured ring, white disc, the tool scaled and clipped to the disc, then a
// gloss over everything. The tool callback is the same kind that addPicture takes, so full
// drawings and the simplified tip scenes both fit.
void tipBadge(cairo_t* cr, double size, Rgb ring, Region region, const Paint& tool) {
    const double c = size / 2;
    ellipse(cr, c, c, c - 3, c - 3);
    fillVertical(cr, darker(ring, 0.1), lighter(ring, 0.3), 0, size);
    outline(cr, 3);
    ellipse(cr, c, c, c - 12, c - 12);
    fillFlat(cr, palette::white, 0);
    // The longer side of the region is fitted into size - 34, 5 points inside the white disc at
    // both ends. A 200 x 230 region in a 134-point badge is scaled by 100 / 230, about 0.43. The
    // corners of a square region still reach past the disc, which is why the clip is needed.
    const double fit = (size - 34) / std::max(region.w, region.h);
    cairo_save(cr);
    ellipse(cr, c, c, c - 12, c - 12);
    cairo_clip(cr);
    // Puts the region's centre on the badge's centre. For a region from (0, 880) of 150 x 130 the
    // centre is (75, 945), and scaling then shifting brings it to (c, c). The shift is in badge
    // points, so it has to be set before the scale.
    cairo_translate(cr, c - (region.x + region.w / 2) * fit, c - (region.y + region.h / 2) * fit);
    cairo_scale(cr, fit, fit);
    tool(cr, region.w, region.h);
    cairo_restore(cr);
    // After the restore, so the shine is neither scaled nor clipped with the tool and lies on top
    // of it.
    gloss(cr, c, size * 0.76, c * 0.55, c * 0.16, 0.45);
}

// Tips that show the tool at work on the face, so that a child sees what it does: each is drawn
// in a 100 x 100 space on a patch of skin.
constexpr Rgb tipSkin = rgb(0xffe2cc);

void skinPatch(cairo_t* cr, double x, double y, double w, double h) {
    cairo_rectangle(cr, x, y, w, h);
    setColor(cr, tipSkin);
    cairo_fill(cr);
}

void steamerTip(cairo_t* cr, double, double) {
    // The whole machine in its own canvas points, which works because steamer takes no size. The
    // region given for this tip starts at 30 and goes up to 260, giving up some of the foot for
    // room above the funnel.
    steamer(cr);
    // Big outlined clouds of steam: white on the white disc would not show.
    const double sx = placements::steamX, sy = placements::steamY;
    for (auto [x, y, r] : {std::tuple{sx - 26, sy + 44, 22.0}, std::tuple{sx + 24, sy + 58, 24.0},
                           std::tuple{sx - 4, sy + 84, 20.0}}) {
        ellipse(cr, x, y, r, r * 0.8);
        setColor(cr, palette::white);
        cairo_fill_preserve(cr);
        outline(cr, 3, palette::skyDeep);
    }
}

void pimpleTip(cairo_t* cr, double, double) {
    skinPatch(cr, 0, 0, 100, 100);
    ellipse(cr, 38, 42, 11, 10);
    fillShaded(cr, rgb(0xf05a5a), 32, 52, 2);
    ellipse(cr, 35, 46, 3.5, 2.5);
    setColor(cr, palette::white, 0.8);
    cairo_fill(cr);
    // The length is not needed, since the pieces below have fixed positions. Both distances are
    // 66, so the tool leans at 45 degrees; its handle runs on past the region and is cut off by
    // the badge's clip. The loop is centred on the spot and wide enough to ring it.
    axis(cr, 38, 42, 104, 108);
    cairo_new_path(cr);
    ellipse(cr, 0, 0, 16, 12);
    setColor(cr, palette::outline);
    cairo_set_line_width(cr, 7);
    cairo_stroke_preserve(cr);
    setColor(cr, steel);
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
    segment(cr, 16, 40, 3, 5, steel, 2.5);
    segment(cr, 40, 100, 8, 8, steelDeep, 2.5);
    cairo_restore(cr);
}

void tweezersTip(cairo_t* cr, double, double) {
    // The region for this tip runs from -20 to 100, so the patch starts at -40 to carry the skin
    // beyond it on all sides.
    skinPatch(cr, -40, -40, 200, 200);
    // The brow, and the stray hair the tweezers reach for.
    cairo_new_path(cr);
    cairo_move_to(cr, -30, -2);
    cairo_curve_to(cr, -10, 22, 30, 30, 60, 8);
    setColor(cr, rgb(0x6a3e28));
    cairo_set_line_width(cr, 12);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    // The hair has fixed coordinates while tweezers places itself from its table row. If that tool
    // point moves, this hair has to move with it. Colour and round caps carry over from the brow.
    cairo_move_to(cr, 12, 6);
    cairo_line_to(cr, 18, -8);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    tweezers(cr, false);
}

void darkCircleTip(cairo_t* cr, double, double) {
    skinPatch(cr, 0, 0, 100, 100);
    // A closed eye with its dark circle, the roll-on's ball rolling it away.
    ellipse(cr, 46, 50, 30, 10);
    setColor(cr, palette::lilacDeep, 0.45);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 14, 66);
    cairo_curve_to(cr, 30, 54, 62, 54, 78, 66);
    setColor(cr, palette::outline);
    cairo_set_line_width(cr, 4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    for (double x : {26.0, 38.0, 50.0, 62.0}) {
        cairo_move_to(cr, x, 59);
        cairo_line_to(cr, x - 2, 52);
    }
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // This tip draws its own shorter, thicker roll-on, with a ball of radius 9 instead of 7, so
    // changes to darkCircleTool do not show up here. The body points to the lower right, and its
    // end at 80 lies past the 66 points between the two ends given.
    axis(cr, 60, 46, 108, 0);
    segment(cr, 8, 22, 8, 11, palette::gold);
    segment(cr, 22, 56, 12, 12, rgb(0xb8dcff));
    segment(cr, 56, 80, 12, 12, palette::pinkDeep, 2.5, 6);
    ellipse(cr, 6, 0, 9, 9);
    cairo_pattern_t* ball = cairo_pattern_create_radial(3, 3, 1, 6, 0, 9);
    cairo_pattern_add_color_stop_rgb(ball, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(ball, 1, steelDeep.r, steelDeep.g, steelDeep.b);
    cairo_set_source(cr, ball);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(ball);
    outline(cr, 2);
    cairo_restore(cr);
}

void noseStripTip(cairo_t* cr, double, double) {
    skinPatch(cr, 0, 0, 100, 100);
    // A nose seen from the front, the strip across its bridge.
    cairo_new_path(cr);
    cairo_move_to(cr, 44, 96);
    cairo_curve_to(cr, 46, 70, 40, 50, 36, 34);
    // The sides of the nose and the nostrils are pairs mirrored about x 50, such as 44 with 56 and
    // 28 with 72; shift one of a pair and the nose turns crooked. All four curves are stroked as
    // one path.
    cairo_move_to(cr, 56, 96);
    cairo_curve_to(cr, 54, 70, 60, 50, 64, 34);
    cairo_move_to(cr, 28, 28);
    cairo_curve_to(cr, 30, 18, 42, 18, 46, 24);
    cairo_move_to(cr, 72, 28);
    cairo_curve_to(cr, 70, 18, 58, 18, 54, 24);
    setColor(cr, darker(tipSkin, 0.35));
    cairo_set_line_width(cr, 4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_new_path(cr);
    // Drawn after the nose so that it covers the bridge. The strip is 26 points tall at its ends
    // and narrows to 14 in the middle, from 46 to 60, which leaves room for the blue oval centred
    // at 53.
    cairo_move_to(cr, 12, 66);
    cairo_curve_to(cr, 32, 58, 68, 58, 88, 66);
    cairo_line_to(cr, 88, 40);
    cairo_curve_to(cr, 68, 48, 32, 48, 12, 40);
    cairo_close_path(cr);
    fillShaded(cr, palette::white, 40, 66, 2.5);
    ellipse(cr, 50, 53, 14, 6);
    setColor(cr, palette::sky, 0.6);
    cairo_fill(cr);
}

// For tools that need only the context: the canvas size comes from the tool's table row, and the
// drawing looks its tip up again by itself. A missing row throws while registering. The function
// is copied into the callback, as the reference may be gone by the time the picture is drawn.
void addTool(Registry& registry, const char* name, const std::function<void(cairo_t*)>& draw) {
    const auto t = point(name);
    addPicture(registry, name, t.width, t.height, [draw](cairo_t* cr, double, double) { draw(cr); });
}

} // namespace

// Names and states go in pairs or runs here: pictures that replace one another on screen get the
// same canvas size, so their tips and bodies coincide. The row lookups made directly in this
// function throw on a missing name before the picture concerned is registered.
void addTools(Registry& registry) {
    // Spa tools with tool points.
    const auto shower = point("spa/tools/4a.png");
    addPicture(registry, "spa/tools/4a.png", shower.width, shower.height,
               [](cairo_t* cr, double w, double h) { showerHead(cr, w, h, false); });
    addPicture(registry, "spa/tools/4b.png", shower.width, shower.height,
               [](cairo_t* cr, double w, double h) { showerHead(cr, w, h, true); });
    addTool(registry, "spa/tools/2b.png", [](cairo_t* cr) { maskBrush(cr, false); });
    addTool(registry, "spa/tools/2c.png", [](cairo_t* cr) { maskBrush(cr, true); });
    addTool(registry, "spa/tools/5a.png", [](cairo_t* cr) { tweezers(cr, false); });
    addTool(registry, "spa/tools/5b.png", [](cairo_t* cr) { tweezers(cr, true); });
    addTool(registry, "spa/tools/7a.png", darkCircleTool);
    addTool(registry, "spa/tools/9a.png", pimpleTool);
    addTool(registry, "spa/tools/18a.png", steamer);
    // The wand alone, on the machine's canvas, so that the steam leaves it at the same point.
    addPicture(registry, "spa/tools/18b.png", 200, 230,
               [](cairo_t* cr, double, double) { steamerNozzle(cr); });
    const auto cream = point("spa/tools/14a.png");
    addPicture(registry, "spa/tools/14a.png", cream.width, cream.height,
               [](cairo_t* cr, double w, double h) { bbCream(cr, w, h, false); });
    addPicture(registry, "spa/tools/14e.png", cream.width, cream.height,
               [](cairo_t* cr, double w, double h) { bbCream(cr, w, h, true); });

    // Spa tools that work at their centre, and the scenery of the bench pages.
    addPicture(registry, "spa/tools/3a.png", 160, 120,
               [](cairo_t* cr, double w, double h) { towel(cr, w, h, false); });
    addPicture(registry, "spa/tools/3b.png", 160, 120,
               [](cairo_t* cr, double w, double h) { towel(cr, w, h, true); });
    // The bar is 86 points tall in a 92-point picture, for the finger.
    addPicture(registry, "spa/tools/1c.png", 130, 92, [](cairo_t* cr, double w, double h) {
        cairo_translate(cr, 0, (h - 86) / 2);
        soapBar(cr, w, 86);
    });
    addPicture(registry, "spa/tools/1a.png", 200, 80, soapDish);
    addPicture(registry, "spa/tools/1b.png", 240, 110, soapFoamMat);
    addPicture(registry, "spa/tools/2a.png", 180, 120, maskBowl);
    addPicture(registry, "spa/tools/10b.png", 80, 100,
               [](cairo_t* cr, double w, double h) { noseStripPack(cr, w, h, false); });
    addPicture(registry, "spa/tools/10c.png", 80, 100,
               [](cairo_t* cr, double w, double h) { noseStripPack(cr, w, h, true); });
    addPicture(registry, "spa/tools/15a.png", 110, 110,
               [](cairo_t* cr, double w, double h) { cucumberSlice(cr, w / 2, h / 2, w / 2 - 4); });
    addPicture(registry, "spa/tools/15e.png", basinWidth, basinHeight, basinBack);
    addPicture(registry, "spa/tools/15b.png", basinWidth, basinHeight, basinFront);

    // The eleven tips, one size, in the order of the tools.
    const double s = placements::tipSize;
    struct Tip {
        Rgb ring;
        Region region;
        Paint tool;
    };
    // Frames a tool's full canvas, for tips where nothing has to be cropped; the size follows the
    // table row.
    const auto at = [](const char* name) {
        const auto t = point(name);
        return Region{0, 0, double(t.width), double(t.height)};
    };
    // The position decides the file name: the first entry becomes 1.png and the eleventh 11.png,
    // so inserting or reordering entries renames the tips. The array size and the loop bound below
    // must change together, and each entry needs a drawing, as calling an empty function throws.
    const Tip tips[11] = {
        {palette::pink, {0, 0, 160, 120}, [](cairo_t* cr, double w, double h) { towel(cr, w, h, false); }},
        {palette::pinkLight, {0, 0, 130, 86}, soapBar},
        {palette::sky,
         {0, 880, 150, 130},
         [](cairo_t* cr, double w, double h) { showerHead(cr, w, h, true); }},
        {palette::mint, at("spa/tools/2b.png"), [](cairo_t* cr, double, double) { maskBrush(cr, true); }},
        {palette::mint,
         {0, 0, 110, 110},
         [](cairo_t* cr, double w, double h) {
             // Two overlapping slices, the second in front. In the 110-point region their radius
             // is 37.4 and their centres are about 38 points apart, so roughly half of the rear
             // one stays visible.
             cucumberSlice(cr, w * 0.36, h * 0.6, w * 0.34);
             cucumberSlice(cr, w * 0.64, h * 0.4, w * 0.34);
         }},
        {palette::pinkLight, {0, 30, 200, 230}, steamerTip},
        {palette::lilac, {0, 0, 100, 100}, pimpleTip},
        {palette::lilac, {-20, -20, 120, 120}, tweezersTip},
        {palette::sky, {0, 0, 100, 100}, darkCircleTip},
        {palette::sky, {0, 0, 100, 100}, noseStripTip},
        {palette::peach, at("spa/tools/14a.png"),
         [](cairo_t* cr, double w, double h) { bbCream(cr, w, h, false); }},
    };
    for (int i = 0; i < 11; ++i) {
        // Copied so that the callback can capture it by value; the array is local and ends with
        // this function. The badge takes its size from the picture's width alone, which relies on
        // the picture being square.
        const Tip tip = tips[i];
        addPicture(registry, "spa/tools/" + std::to_string(i + 1) + ".png", int(s), int(s),
                   [tip](cairo_t* cr, double w, double) { tipBadge(cr, w, tip.ring, tip.region, tip.tool); });
    }

    // Makeup brushes, lipstick tubes and the dye brush.
    addTool(registry, "makeup/2b.png", browPencil);
    addTool(registry, "makeup/3b.png", eyeShadowBrush);
    addTool(registry, "makeup/4b.png", eyeliner);
    addTool(registry, "makeup/5b.png", mascara);
    addTool(registry, "makeup/6b.png", blusherBrush);
    const auto tube = point("makeup/7b/1.png");
    // File names count from 1 and the shade table from 0, so 1.png gets entry 0 and 20.png entry
    // 19; the table needs at least twenty shades. All tubes share the canvas and tip of the first,
    // so changing the shade does not move the tube.
    for (int k = 1; k <= 20; ++k) {
        const Rgb shade = lipstickShades[k - 1];
        addPicture(registry, "makeup/7b/" + std::to_string(k) + ".png", tube.width, tube.height,
                   [shade](cairo_t* cr, double, double) { lipstickTube(cr, shade); });
    }
    addTool(registry, "dress/2a.png", dyeBrush);
}

} // namespace art::scenery
