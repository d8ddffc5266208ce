// The spa's face pictures: bodies in robes, towel wraps, blemishes, tired eyes, blackheads, foam,
// the clay mask, pimples, water drops, dark circles, cucumber slices, and the sheets of the nose
// strip and the stray brow hairs.

#include "Face.h"
#include "FaceArt.h"
#include "FacePicture.h"
#include "Sheet.h"

#include "core/Canvas.h"
#include "core/Draw.h"

#include "Placements.h"

#include <cmath>
#include <string>
#include <vector>

namespace art::face {

using namespace art::draw;
namespace pl = placements;

namespace {

constexpr Rgb clay = rgb(0x9ad870);
constexpr Rgb waterBlue = rgb(0xbfe8ff);

// A small deterministic random source, so every build draws the same picture.
class Dice {
public:
    // The multiplication may overflow, which is well defined for unsigned values: it wraps. The
    // added 1 gives seed 0 a non-zero start, state 1.
    explicit Dice(unsigned seed) : state_(seed * 2654435761u + 1u) {}
    double next() {
        // One step of a linear congruential generator. The wrap of the unsigned product serves as
        // its modulus, so signed arithmetic must not be used here.
        state_ = state_ * 1664525u + 1013904223u;
        // The low 8 bits are dropped, because in a generator of this kind they repeat after a
        // short cycle. The 24 bits kept are divided by their own maximum, so both 0 and 1 can come
        // out.
        return ((state_ >> 8) & 0xffffff) / double(0xffffff);
    }
    // Takes exactly one number from the sequence. Adding, removing or reordering calls therefore
    // changes whatever the same Dice draws afterwards, even if the ranges stay as they were.
    double range(double low, double high) { return low + (high - low) * next(); }

private:
    unsigned state_;
};

// ---- Body: neck, shoulders and a fluffy robe with the character's trim.

void drawBody(cairo_t* cr, int number) {
    // Layers go from back to front: skin, shading on the skin, then the two robe panels, which
    // hide the sides of the skin shape. Coordinates are y up, so the shape starts at the neck
    // (330) and runs down to the bottom edge (0).
    const Character& c = character(number);
    // Neck and chest, seen in the robe's opening.
    cairo_move_to(cr, 350, 330);
    cairo_line_to(cr, 348, 252);
    cairo_curve_to(cr, 320, 230, 260, 222, 240, 200);
    cairo_line_to(cr, 240, 0);
    cairo_line_to(cr, 540, 0);
    cairo_line_to(cr, 540, 200);
    cairo_curve_to(cr, 520, 222, 460, 230, 432, 252);
    cairo_line_to(cr, 430, 330);
    cairo_close_path(cr);
    setSkinSource(cr, number);
    // The path is kept so that the outline follows the same edge; a plain cairo_fill would clear
    // it.
    cairo_fill_preserve(cr);
    outline(cr, 4);
    softShadow(cr, 390, 296, 60, 22, 0.45, c.skinShade);
    softShadow(cr, 390, 150, 30, 40, 0.18, c.skinShade);

    const Rgb robe = rgb(0xfffaf6);
    const Rgb trim = c.towel;
    // Draws one half of the robe in the coordinates of the left half. The right half is the same
    // drawing mirrored, so a change to these points alters both sides alike.
    auto panel = [&](bool left) {
        cairo_save(cr);
        if (!left) {
            // The translation has to come before the flip: together they map x to 2 * faceCentreX
            // - x. In the other order the panel would land outside the picture on the negative
            // side.
            cairo_translate(cr, 2 * pl::faceCentreX, 0);
            cairo_scale(cr, -1, 1);
        }
        cairo_move_to(cr, 144, 0);
        cairo_line_to(cr, 146, 150);
        cairo_curve_to(cr, 152, 214, 196, 246, 250, 254);
        cairo_curve_to(cr, 300, 262, 330, 266, 346, 262);
        cairo_curve_to(cr, 360, 220, 380, 160, 404, 110);
        cairo_curve_to(cr, 420, 70, 440, 30, 456, 0);
        cairo_close_path(cr);
        fillVertical(cr, rgb(0xf0e4e4), robe, 0, 260);
        outline(cr, 4);
        // The rolled collar.
        cairo_move_to(cr, 346, 262);
        // Repeats the last two curves of the panel, so the collar sits exactly on the robe's inner
        // edge. The two sets of points have to be changed together.
        cairo_curve_to(cr, 360, 220, 380, 160, 404, 110);
        cairo_curve_to(cr, 420, 70, 440, 30, 456, 0);
        // One path is stroked three times, from wide to narrow. Width 30 under width 24 leaves a
        // border of 3 on each side, and the 7 wide light line on top makes the collar look round.
        // The last stroke does not preserve the path, so the folds start afresh.
        setColor(cr, palette::outline);
        cairo_set_line_width(cr, 30);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke_preserve(cr);
        setColor(cr, trim);
        cairo_set_line_width(cr, 24);
        cairo_stroke_preserve(cr);
        setColor(cr, lighter(trim, 0.45));
        cairo_set_line_width(cr, 7);
        cairo_stroke(cr);
        // Soft folds of the terry cloth.
        setColor(cr, rgb(0xe8d4d8));
        cairo_set_line_width(cr, 3.5);
        cairo_move_to(cr, 200, 40);
        cairo_curve_to(cr, 210, 110, 230, 160, 260, 200);
        cairo_move_to(cr, 160, 120);
        cairo_curve_to(cr, 170, 170, 190, 200, 220, 222);
        cairo_stroke(cr);
        cairo_restore(cr);
    };
    // The collar's lower end reaches x = 456, past the body's middle at 390, so the panels overlap
    // low down. Drawing the left one last puts it on top.
    panel(false);
    panel(true);
}

// ---- Towel wrap, with a little of the character's hair showing below it.

void drawHairPeek(cairo_t* cr, int number) {
    const Character& c = character(number);
    // The gradient runs between fixed heights, 600 and 720, not over the height of each lock.
    // Separate locks therefore have the same shade at the same height and look like one head of
    // hair.
    auto fillHair = [&] {
        fillVertical(cr, c.hairShade, c.hair, 600, 720);
        outline(cr, 3.5);
    };
    switch (number) {
    case 1:
        // A golden side-swept fringe and soft wisps at the temples.
        cairo_move_to(cr, 470, 712);
        cairo_curve_to(cr, 420, 700, 360, 690, 310, 676);
        cairo_curve_to(cr, 290, 670, 276, 676, 268, 690);
        cairo_curve_to(cr, 300, 700, 360, 716, 420, 724);
        cairo_close_path(cr);
        fillHair();
        for (int side = 0; side < 2; ++side) {
            // Mirrors the wisp about x = 390: d points towards the face, so adding a multiple of d
            // moves inwards on both sides. For example x - 6 * d gives 190 on the left and 590 on
            // the right.
            const double x = side == 0 ? 196 : 584, d = side == 0 ? 1 : -1;
            cairo_move_to(cr, x - 6 * d, 640);
            cairo_curve_to(cr, x + 6 * d, 610, x + 2 * d, 580, x + 14 * d, 556);
            cairo_curve_to(cr, x + 22 * d, 584, x + 26 * d, 616, x + 22 * d, 650);
            cairo_close_path(cr);
            fillHair();
        }
        break;
    case 2:
        // Straight chestnut bangs, cut in soft rounded locks.
        cairo_move_to(cr, 244, 716);
        for (int i = 0; i < 6; ++i) {
            // Six locks share the width from 244 to 536, each 48.67 wide. Every curve begins where
            // the previous one ended, so there is no move inside the loop, and the last one ends
            // at 244 + 6 * 48.67 = 536.02, where the closing line takes over. Each lock hangs from
            // 716 down to 663.
            const double x0 = 244 + i * 48.67, w = 48.67;
            cairo_curve_to(cr, x0 + 1, 690, x0 + w * 0.2, 663, x0 + w * 0.5, 663);
            cairo_curve_to(cr, x0 + w * 0.8, 663, x0 + w - 1, 690, x0 + w, 716);
        }
        cairo_line_to(cr, 536, 730);
        cairo_line_to(cr, 244, 730);
        cairo_close_path(cr);
        fillHair();
        setColor(cr, lighter(c.hair, 0.3), 0.8);
        cairo_set_line_width(cr, 3);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int i = 0; i < 6; ++i) {
            // The shine sits 20 into the lock, a little left of its lowest point at about 24. The
            // spacing must stay equal to the lock width above.
            const double x = 244 + i * 48.67 + 20;
            cairo_move_to(cr, x, 700);
            cairo_line_to(cr, x - 2, 678);
        }
        cairo_stroke(cr);
        for (int side = 0; side < 2; ++side) {
            const double x = side == 0 ? 192 : 588, d = side == 0 ? 1 : -1;
            cairo_move_to(cr, x - 6 * d, 650);
            cairo_line_to(cr, x - 4 * d, 572);
            cairo_curve_to(cr, x - 2 * d, 556, x + 24 * d, 556, x + 26 * d, 572);
            cairo_line_to(cr, x + 30 * d, 650);
            cairo_close_path(cr);
            fillHair();
        }
        break;
    default:
        // Her long straight black hair, parted in the middle under the towel, and a smooth
        // straight lock at each temple.
        for (int side = 0; side < 2; ++side) {
            // Here d points outwards from the parting at 390: -1 draws the left half and 1 the
            // right. In the next loop the signs are the other way round, because there d points
            // inwards from the temple.
            const double d = side == 0 ? -1 : 1;
            cairo_move_to(cr, 390, 726);
            cairo_curve_to(cr, 390 + d * 50, 716, 390 + d * 110, 700, 390 + d * 148, 668);
            cairo_curve_to(cr, 390 + d * 160, 660, 390 + d * 170, 664, 390 + d * 172, 676);
            cairo_curve_to(cr, 390 + d * 140, 708, 390 + d * 70, 730, 390, 734);
            cairo_close_path(cr);
            fillHair();
        }
        for (int side = 0; side < 2; ++side) {
            const double x = side == 0 ? 192 : 588, d = side == 0 ? 1 : -1;
            cairo_move_to(cr, x - 6 * d, 650);
            cairo_line_to(cr, x - 2 * d, 548);
            cairo_curve_to(cr, x + 4 * d, 538, x + 22 * d, 538, x + 26 * d, 548);
            cairo_line_to(cr, x + 30 * d, 650);
            cairo_close_path(cr);
            fillHair();
            // A single highlight along each lock, added after the lock has been filled and
            // outlined so that it stays on top.
            cairo_move_to(cr, x + 10 * d, 636);
            cairo_line_to(cr, x + 12 * d, 556);
            setColor(cr, lighter(c.hair, 0.35), 0.8);
            cairo_set_line_width(cr, 3);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
        }
        break;
    }
}

// Builds the wrap from back to front: hair, dome, folds, forehead band, knot and dots. The order
// matters because each later piece covers the edges of those before it.
void drawTowel(cairo_t* cr, int number) {
    const Character& c = character(number);
    // The hair has to come first. The fringe reaches above the dome's lower edge, and the dome and
    // band then cover its top, leaving just the part that should peek out.
    drawHairPeek(cr, number);
    const Rgb towel = c.towel;
    // The dome of the wrap.
    cairo_move_to(cr, 168, 610);
    cairo_curve_to(cr, 150, 760, 250, 890, 390, 896);
    cairo_curve_to(cr, 530, 890, 630, 760, 612, 610);
    // The lower edge arches from 610 at the sides to 716 in the middle, which leaves the forehead
    // open.
    cairo_curve_to(cr, 560, 690, 470, 716, 390, 716);
    cairo_curve_to(cr, 310, 716, 220, 690, 168, 610);
    cairo_close_path(cr);
    fillVertical(cr, darker(towel, 0.12), lighter(towel, 0.25), 600, 900);
    outline(cr, 4.5);
    // Folds sweeping up to the knot.
    setColor(cr, darker(towel, 0.2), 0.8);
    cairo_set_line_width(cr, 4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 220, 700);
    cairo_curve_to(cr, 260, 790, 340, 850, 420, 866);
    cairo_move_to(cr, 300, 730);
    cairo_curve_to(cr, 350, 800, 420, 830, 480, 850);
    cairo_move_to(cr, 560, 700);
    cairo_curve_to(cr, 540, 770, 500, 820, 450, 850);
    cairo_stroke(cr);
    // The rolled band across the forehead.
    cairo_move_to(cr, 172, 622);
    cairo_curve_to(cr, 222, 700, 312, 728, 390, 728);
    cairo_curve_to(cr, 468, 728, 558, 700, 608, 622);
    // The band is a thick stroke, not a filled shape. At the middle it is centred on 728 and 40
    // wide, so it covers 708 to 748 and hides the dome's edge at 716. The 33 wide stroke over it
    // leaves a 3.5 border on each side.
    setColor(cr, palette::outline);
    cairo_set_line_width(cr, 40);
    cairo_stroke_preserve(cr);
    setColor(cr, lighter(towel, 0.15));
    cairo_set_line_width(cr, 33);
    cairo_stroke_preserve(cr);
    setColor(cr, lighter(towel, 0.5));
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    // The knot on top.
    cairo_move_to(cr, 380, 860);
    cairo_curve_to(cr, 390, 930, 500, 940, 520, 880);
    cairo_curve_to(cr, 530, 840, 470, 820, 430, 840);
    cairo_close_path(cr);
    fillVertical(cr, darker(towel, 0.1), lighter(towel, 0.3), 830, 930);
    outline(cr, 4.5);
    cairo_move_to(cr, 420, 870);
    cairo_curve_to(cr, 440, 900, 480, 905, 500, 885);
    setColor(cr, darker(towel, 0.2), 0.8);
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
    // A scatter of terry-cloth dots.
    Dice dice{unsigned(number)};
    // The character number is the seed, so each character gets her own scatter, the same on each
    // run. The two draws are separate declarators, which fixes their order: x first, then y.
    for (int i = 0; i < 40; ++i) {
        const double x = dice.range(210, 570), y = dice.range(740, 870);
        cairo_arc(cr, x, y, 2, 0, 2 * pi);
        setColor(cr, lighter(towel, 0.45), 0.7);
        cairo_fill(cr);
    }
}

// ---- Blemishes, tired eyes, blackheads.

void spot(cairo_t* cr, double x, double y, double r, Rgb color) {
    // The halo goes down before the disc, so it shows as a tinted ring around it.
    softShadow(cr, x, y, r * 2.2, r * 2.0, 0.45, color);
    cairo_arc(cr, x, y, r, 0, 2 * pi);
    // The gradient starts from a point up and to the left of the centre, which makes the spot look
    // raised and lit from that side. The lighter tone fades to the plain colour at the rim.
    cairo_pattern_t* p = cairo_pattern_create_radial(x - r * 0.3, y + r * 0.3, 0, x, y, r);
    const Rgb l = lighter(color, 0.3);
    cairo_pattern_add_color_stop_rgb(p, 0, l.r, l.g, l.b);
    cairo_pattern_add_color_stop_rgb(p, 1, color.r, color.g, color.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context holds its own reference to the pattern once it is set as source, so this gives
    // up just the creator's reference. Leaving it out would leak a pattern per spot.
    cairo_pattern_destroy(p);
}

// The uneven skin that the BB cream evens out: redness, shine and shadows, nothing that looks
// like a pimple (every pimple is on the pimples surface, which the pimple tool takes off).
void drawBlemishes(cairo_t* cr, int number) {
    const Character& c = character(number);
    const Rgb red = rgb(0xe0607a);
    // Each character has her own kind of uneven skin: red patches for 1, white shine down the
    // middle of the face for 2, and darker patches for the rest, derived from her own skin shade.
    switch (number) {
    case 1:
        softShadow(cr, 262, 430, 56, 40, 0.35, red);
        softShadow(cr, 520, 434, 56, 40, 0.35, red);
        softShadow(cr, 390, 672, 70, 18, 0.2, red);
        break;
    case 2:
        softShadow(cr, 390, 676, 80, 22, 0.45, palette::white);
        softShadow(cr, 390, 478, 16, 30, 0.4, palette::white);
        softShadow(cr, 390, 330, 40, 16, 0.3, palette::white);
        break;
    default:
        softShadow(cr, 270, 440, 50, 36, 0.4, darker(c.skinShade, 0.2));
        softShadow(cr, 516, 456, 46, 34, 0.4, darker(c.skinShade, 0.2));
        softShadow(cr, 400, 666, 60, 18, 0.35, darker(c.skinShade, 0.2));
        break;
    }
}

void drawTiredEyes(cairo_t* cr, bool strong) {
    // The eye openings become a clip, so veins and lid redness cannot spill onto the skin. A cairo
    // clip can be narrowed but not widened again, hence the save here and the restore further
    // down.
    cairo_save(cr);
    eyeOpenings(cr, 0);
    cairo_clip(cr);
    for (const pl::Point& eye : {pl::leftEye, pl::rightEye}) {
        for (double side : {-1.0, 1.0}) {
            // Veins start at both corners of the eye, 54 from its centre, and run 13 inwards: from
            // +54 to +41 on the right and from -54 to -41 on the left.
            const double x = eye.x + side * 54, y = eye.y - 4;
            // The offset i - 1 gives rows at -8, 0 and 8 for strong eyes, and -8 and 0 for mild
            // ones. The rows end at -12, 0 and 12, so the veins fan out as they run inwards.
            for (int i = 0; i < (strong ? 3 : 2); ++i) {
                cairo_move_to(cr, x, y + (i - 1) * 8);
                cairo_curve_to(cr, x - side * 6, y + (i - 1) * 10 + 3, x - side * 9, y + (i - 1) * 11 - 2,
                               x - side * 13, y + (i - 1) * 12);
            }
            setColor(cr, rgb(0xe04a5a), strong ? 0.75 : 0.6);
            cairo_set_line_width(cr, 1.6);
            cairo_stroke(cr);
        }
        softShadow(cr, eye.x, eye.y - 44, 52, 10, strong ? 0.45 : 0.3, rgb(0xf07a8a));
    }
    cairo_restore(cr);
    if (strong) {
        // The line under each eye is drawn after the restore, because the clip to the eye openings
        // would otherwise cut into it.
        for (const pl::Point& eye : {pl::leftEye, pl::rightEye}) {
            cairo_move_to(cr, eye.x - 34, eye.y - 56);
            cairo_curve_to(cr, eye.x - 12, eye.y - 66, eye.x + 14, eye.y - 66, eye.x + 34, eye.y - 58);
            setColor(cr, rgb(0xb07a8a), 0.6);
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
        }
    }
}

void drawBlackheads(cairo_t* cr) {
    Dice dice(7);
    for (int i = 0; i < 16; ++i) {
        // A random angle and distance scatter the dots around the nose tip. The distance is scaled
        // by 1.2 across and 0.6 upwards, so the dots fill a flat oval at most 16.8 to each side
        // and 8.4 up or down.
        const double a = dice.range(0, 2 * pi), r = dice.range(3, 14);
        const double x = pl::noseTip.x + std::cos(a) * r * 1.2, y = pl::noseTip.y + 2 + std::sin(a) * r * 0.6;
        cairo_arc(cr, x, y, dice.range(1.4, 2.4), 0, 2 * pi);
        setColor(cr, rgb(0x4a3438), 0.85);
        cairo_fill(cr);
    }
}

// ---- Foam, clay mask, pimples, water, dark circles.

void drawFoam(cairo_t* cr) {
    cairo_save(cr);
    facePath(cr);
    cairo_clip(cr);
    // The foam is built in a group of its own, so that clearing the eyes later removes foam alone
    // and not anything already on the canvas.
    cairo_push_group(cr);
    Dice dice(11);
    for (int i = 0; i < 170; ++i) {
        const double x = dice.range(190, 590), y = dice.range(300, 720), r = dice.range(10, 26);
        cairo_arc(cr, x, y, r, 0, 2 * pi);
        // The light spot is off centre, and the outer quarter of the radius turns from near white
        // to blue. That rim is what separates one bubble from the next where they overlap.
        cairo_pattern_t* p = cairo_pattern_create_radial(x - r * 0.3, y + r * 0.35, r * 0.1, x, y, r);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
        cairo_pattern_add_color_stop_rgba(p, 0.75, 0.94, 0.97, 1, 0.95);
        cairo_pattern_add_color_stop_rgba(p, 1, 0.75, 0.85, 0.98, 0.95);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        cairo_arc(cr, x - r * 0.35, y + r * 0.35, r * 0.2, 0, 2 * pi);
        setColor(cr, palette::white);
        cairo_fill(cr);
    }
    // The rings are stroked without a fill, so the foam shows through them. They continue the
    // sequence used by the bubbles, so changing the number of bubbles moves the rings too.
    for (int i = 0; i < 40; ++i) {
        const double x = dice.range(200, 580), y = dice.range(320, 700), r = dice.range(4, 9);
        cairo_arc(cr, x, y, r, 0, 2 * pi);
        setColor(cr, rgb(0xd8b8f0), 0.8);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    // The eyes stay clear of foam.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    // With the CLEAR operator the source colour does not matter: whatever the path covers becomes
    // transparent.
    eyeOpenings(cr, 10);
    cairo_fill(cr);
    // Popping the group also restores the state saved by the push, including the operator. The
    // paint that follows therefore lays the foam down normally instead of clearing.
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    cairo_restore(cr);
}

void drawClayMask(cairo_t* cr) {
    cairo_save(cr);
    facePath(cr);
    cairo_clip(cr);
    cairo_push_group(cr);
    // The rectangle is larger than needed; the clip to the face gives the mask its real outline.
    cairo_rectangle(cr, 180, 290, 420, 440);
    cairo_pattern_t* p = cairo_pattern_create_radial(360, 600, 30, 390, 520, 300);
    const Rgb light = lighter(clay, 0.3), deep = darker(clay, 0.12);
    cairo_pattern_add_color_stop_rgba(p, 0, light.r, light.g, light.b, 0.95);
    cairo_pattern_add_color_stop_rgba(p, 1, deep.r, deep.g, deep.b, 0.95);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    Dice dice(5);
    for (int i = 0; i < 90; ++i) {
        const double x = dice.range(190, 590), y = dice.range(300, 720);
        cairo_arc(cr, x, y, dice.range(1.5, 4), 0, 2 * pi);
        // Specks 0, 3, 6 and so on are light and the others dark, so a third of the 90 are light.
        setColor(cr, i % 3 ? darker(clay, 0.25) : lighter(clay, 0.5), 0.7);
        cairo_fill(cr);
    }
    // Eyes and lips are left free, with a soft rim of paste around them.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    eyeOpenings(cr, 14);
    cairo_fill(cr);
    ellipse(cr, pl::mouth.x, pl::mouth.y - 2, 54, 30);
    cairo_fill(cr);
    // Must be set back before the rims are stroked; with CLEAR still active they would only widen
    // the holes.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    eyeOpenings(cr, 14);
    setColor(cr, darker(clay, 0.3), 0.8);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The ellipse is built again because the fill above used up its path. The numbers must match
    // those of the hole, or the rim would come away from its edge. Colour and line width carry
    // over from the eyes.
    ellipse(cr, pl::mouth.x, pl::mouth.y - 2, 54, 30);
    cairo_stroke(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    cairo_restore(cr);
}

// Every pimple of the three girls, on one surface: cheeks, chin, forehead and beside the nose.
void drawPimples(cairo_t* cr) {
    const Rgb red = rgb(0xe8506a);
    // Each entry is a centre and a radius. The first one spells out the tuple type and the others
    // take it over, so the first must remain a tuple of doubles.
    for (const auto& [x, y, r] : {std::tuple{250.0, 420.0, 7.0},
                                  {286.0, 398.0, 6.0},
                                  {530.0, 430.0, 7.5},
                                  {500.0, 394.0, 5.5},
                                  {540.0, 400.0, 5.0},
                                  {336.0, 668.0, 6.5},
                                  {444.0, 666.0, 6.0},
                                  {300.0, 662.0, 4.5},
                                  {404.0, 326.0, 6.0},
                                  {360.0, 336.0, 4.5},
                                  {456.0, 340.0, 5.0},
                                  {238.0, 474.0, 5.0},
                                  {546.0, 480.0, 5.0}}) {
        spot(cr, x, y, r, red);
        // The white glint sits at the same offset as the light point of the gradient in spot, so
        // the two read as one highlight.
        cairo_arc(cr, x - r * 0.3, y + r * 0.3, r * 0.3, 0, 2 * pi);
        setColor(cr, palette::white, 0.85);
        cairo_fill(cr);
    }
}

void waterDrop(cairo_t* cr, double x, double y, double s) {
    // The size s is the radius of the round part. The tip is 1.6 s above y and the lowest point
    // 1.2 s below it, so a drop with s = 10 is 28 high and 20 wide.
    cairo_move_to(cr, x, y + s * 1.6);
    cairo_curve_to(cr, x + s * 0.4, y + s * 0.8, x + s, y + s * 0.3, x + s, y - s * 0.2);
    // Going from 0 to pi in the negative direction passes through the bottom, as y points up. A
    // plain cairo_arc would go over the top and spoil the drop.
    cairo_arc_negative(cr, x, y - s * 0.2, s, 0, pi);
    cairo_curve_to(cr, x - s, y + s * 0.3, x - s * 0.4, y + s * 0.8, x, y + s * 1.6);
    cairo_close_path(cr);
    // The gradient covers the exact height of the drop, from the bottom of the arc to the tip, and
    // grows more transparent upwards.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y - s * 1.2, 0, y + s * 1.6);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.45, 0.72, 0.95, 0.75);
    cairo_pattern_add_color_stop_rgba(p, 1, waterBlue.r, waterBlue.g, waterBlue.b, 0.55);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColor(cr, rgb(0x4a9ee8), 0.75);
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
    ellipse(cr, x - s * 0.35, y + s * 0.05, s * 0.22, s * 0.38);
    setColor(cr, palette::white, 0.9);
    cairo_fill(cr);
}

void drawWater(cairo_t* cr) {
    const pl::Placement w = pl::place(pl::Group::Water);
    Dice dice(3);
    for (int row = 0; row < 7; ++row) {
        for (int col = 0; col < 5; ++col) {
            // The drops start from a grid of 7 rows by 5 columns. Odd rows shift right by 20 and
            // each drop is moved by a random amount, so the grid does not show.
            const double x = w.x + 26 + col * 53 + dice.range(-14, 14) + (row % 2) * 20;
            const double y = w.y + 26 + row * 48 + dice.range(-10, 10);
            // Skips drops that the shift or the random move has pushed too near the right edge. A
            // skipped drop draws no size from the dice, so changing the area's width can also
            // change the drops that come after.
            if (x > w.x + w.width - 16) {
                continue;
            }
            waterDrop(cr, x, y, dice.range(6, 11));
        }
    }
}

void drawDarkCircles(cairo_t* cr) {
    for (const pl::Point& eye : {pl::leftEye, pl::rightEye}) {
        cairo_save(cr);
        // A crescent hugging the lower lid.
        cairo_move_to(cr, eye.x - 56, eye.y - 2);
        // Both curves join the same two corners below the eye. The first follows the lid and the
        // second returns lower down, so the shape is thin at the ends and widest in the middle.
        cairo_curve_to(cr, eye.x - 46, eye.y - 56, eye.x + 42, eye.y - 62, eye.x + 58, eye.y - 10);
        cairo_curve_to(cr, eye.x + 44, eye.y - 80, eye.x - 50, eye.y - 76, eye.x - 56, eye.y - 2);
        cairo_close_path(cr);
        // The opacity falls from 0.6 at 44 below the eye centre to 0 at 76 below. The crescent's
        // lower edge is about 60 below in the middle, where 0.3 is left; the higher ends keep the
        // full 0.6.
        cairo_pattern_t* p = cairo_pattern_create_linear(0, eye.y - 44, 0, eye.y - 76);
        cairo_pattern_add_color_stop_rgba(p, 0, 0.42, 0.3, 0.5, 0.6);
        cairo_pattern_add_color_stop_rgba(p, 1, 0.42, 0.3, 0.5, 0.0);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        cairo_restore(cr);
    }
}

// ---- Cucumber slice (its own 144 x 144 canvas).

void drawCucumber(cairo_t* cr) {
    // The centre and radii are fixed numbers and do not follow the picture's size. A different
    // size for the eye mask placement would need them changed as well.
    const double c = 72;
    cairo_arc(cr, c, c, 66, 0, 2 * pi);
    setColor(cr, rgb(0x3a8a3a));
    cairo_fill_preserve(cr);
    outline(cr, 4);
    cairo_arc(cr, c, c, 58, 0, 2 * pi);
    setColor(cr, rgb(0x8ad860));
    cairo_fill(cr);
    cairo_arc(cr, c, c, 52, 0, 2 * pi);
    cairo_pattern_t* p = cairo_pattern_create_radial(c, c, 4, c, c, 52);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.92, 0.98, 0.78);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.7, 0.9, 0.5);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    for (int i = 0; i < 9; ++i) {
        // Nine seeds stand 40 degrees apart on a circle of radius 26. Each is turned by its own
        // angle, so its long axis points away from the centre.
        const double a = i * 2 * pi / 9;
        cairo_save(cr);
        cairo_translate(cr, c + std::cos(a) * 26, c + std::sin(a) * 26);
        cairo_rotate(cr, a);
        ellipse(cr, 0, 0, 6, 3.2);
        // Restoring before the fill is fine because cairo does not save the path with the state:
        // the turned ellipse stays, while the next seed starts from the unturned coordinates.
        cairo_restore(cr);
        setColor(cr, rgb(0xf4ffe0));
        cairo_fill_preserve(cr);
        setColor(cr, rgb(0x7ab850));
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    gloss(cr, c - 18, c + 24, 22, 10, 0.5);
}

// ---- The nose strip: frame 1 lies on the nose, frames 2-6 peel it off from the right.

void drawNoseStrip(cairo_t* cr, int frame) {
    // An 80 x 50 strip in the middle of its frame; the margin is there for the finger.
    const double w = 80, h = 50;
    const pl::Placement place = pl::place(pl::Group::NoseStrip);
    // This shift is not undone here. When several frames go onto one canvas, the caller has to
    // save and restore around each, as addSheet does.
    cairo_translate(cr, (place.width - w) / 2, (place.height - h) / 2);
    // Runs from 0 for frame 1 to 1 for frame 6.
    const double peel = (frame - 1) / 5.0;
    // The x up to which the strip still lies flat: 80 for frame 1, about 53.8 for frame 3 and 14.4
    // for frame 6. Even the last frame keeps a small piece attached.
    const double cut = w * (1 - 0.82 * peel);
    auto strip = [&] {
        cairo_move_to(cr, 4, 10);
        cairo_curve_to(cr, 4, 2, 14, 2, 22, 8);
        cairo_curve_to(cr, 32, 14, 48, 14, 58, 8);
        cairo_curve_to(cr, 66, 2, 76, 2, 76, 10);
        cairo_line_to(cr, 76, 40);
        cairo_curve_to(cr, 76, 48, 66, 48, 58, 42);
        cairo_curve_to(cr, 48, 36, 32, 36, 22, 42);
        cairo_curve_to(cr, 14, 48, 4, 48, 4, 40);
        cairo_close_path(cr);
    };
    cairo_save(cr);
    // The full strip is drawn each time and cut off at the peel line, so its shape and dots keep
    // their place from frame to frame.
    cairo_rectangle(cr, 0, 0, cut, h);
    cairo_clip(cr);
    strip();
    fillVertical(cr, rgb(0xf8e8ee), palette::white, 0, h);
    outline(cr, 2.5);
    for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 3; ++j) {
            cairo_arc(cr, 14 + i * 13, 15 + j * 10, 1.6, 0, 2 * pi);
            setColor(cr, palette::pinkLight);
            cairo_fill(cr);
        }
    }
    // The clip has to end here, since the curl is centred on the cut and reaches beyond it.
    cairo_restore(cr);
    if (frame > 1) {
        // The lifted end curls over, showing its back with the grime it took.
        const double curl = 9 + 4 * peel;
        // The curl hides the bare cut edge. Its half width grows from 9.8 in frame 2 to 13 in
        // frame 6 as more of the strip is rolled up.
        ellipse(cr, cut, h / 2, curl, h / 2 - 6);
        fillVertical(cr, rgb(0xe8d8c8), rgb(0xfff4e6), 0, h);
        outline(cr, 2.5);
        Dice dice{unsigned(frame)};
        for (int i = 0; i < 6; ++i) {
            cairo_arc(cr, cut + dice.range(-curl * 0.5, curl * 0.5), dice.range(12, h - 12), 1.5, 0, 2 * pi);
            setColor(cr, rgb(0x4a3438), 0.8);
            cairo_fill(cr);
        }
    }
}

// ---- A stray brow hair (its own 12 x 22 frame): the root touches the brow, the tip strays
// away from it, down for the hairs under the brow and up for those over it.

void drawBrowHair(cairo_t* cr, int number, int index) {
    const Rgb color = character(number).brows;
    // Every fourth hair (4, 8 and so on) lies over the brow and points up; the others hang below
    // it.
    const bool over = index % 4 == 0;
    // Gives a lean of -3.5, 0 or 3.5 in turn. Index 2 leans by 3.5: it starts at x = 4.25, is
    // pulled towards 9.5 and ends at 7.05.
    const double lean = (index % 3 - 1) * 3.5;
    // The ends stay 3 inside the 22 high frame. The wider stroke's round cap adds 2.25, so the
    // hair still fits.
    const double rootY = over ? 3 : 19, tipY = over ? 19 : 3;
    cairo_move_to(cr, 6 - lean * 0.5, rootY);
    cairo_curve_to(cr, 6 + lean, (rootY * 2 + tipY) / 3, 6 + lean, (rootY + tipY * 2) / 3, 6 + lean * 0.3,
                   tipY);
    // A wide dark stroke under a narrower one in the brow colour leaves an edge of about 1 on each
    // side, which keeps the thin hair visible on skin.
    setColor(cr, palette::outline, 0.55);
    cairo_set_line_width(cr, 4.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke_preserve(cr);
    setColor(cr, color);
    cairo_set_line_width(cr, 2.6);
    cairo_stroke(cr);
}

// Writes a row of frames into one sheet picture and its property list.
struct SheetLayout {
    int frameWidth;
    int frameHeight;
    int count;
    // Each cell is 2 wider than its frame, a margin of 1 on either side, so neighbouring frames
    // are 2 pixels apart. With frames 12 wide, x(0) is 1 and x(1) is 15.
    int width() const { return count * (frameWidth + 2); }
    int height() const { return frameHeight + 2; }
    int x(int i) const { return 1 + i * (frameWidth + 2); }
};

// Registers a picture and its property list as two separate outputs. Both work from the same
// layout, which keeps the rectangles in the list in step with the drawing. The names must number
// at least layout.count, as they are indexed without a check.
void addSheet(Registry& registry, const std::string& folder, const std::string& image,
              const std::vector<std::string>& names, SheetLayout layout,
              std::function<void(cairo_t*, int)> drawFrame) {
    // The layout and the drawing function are captured by value, so the callback does not depend
    // on the arguments of this call still being alive.
    registry.add(pictureRoot + folder + image, [layout, drawFrame](const std::filesystem::path& file) {
        Canvas canvas(layout.width(), layout.height());
        // The canvas is y up: a cell whose bottom is at 1 has its top at 1 in the picture too.
        for (int i = 0; i < layout.count; ++i) {
            cairo_save(canvas.cr());
            cairo_translate(canvas.cr(), layout.x(i), 1);
            // Cells count from 0 but frames from 1. Nothing clips a frame to its cell, so a
            // drawing that overruns its size by more than the margin would reach into its
            // neighbour.
            drawFrame(canvas.cr(), i + 1);
            cairo_restore(canvas.cr());
        }
        canvas.savePng(file);
    });
    // Takes off the last four characters, so the image name has to end in an extension such as
    // ".png": "nose.png" gives "nose".
    std::string base = image.substr(0, image.size() - 4);
    registry.add(
        pictureRoot + folder + base + ".plist", [layout, names, image](const std::filesystem::path& file) {
            std::vector<SheetFrame> frames;
            for (int i = 0; i < layout.count; ++i) {
                frames.push_back({names[size_t(i)], layout.x(i), 1, layout.frameWidth, layout.frameHeight});
            }
            // The list names the image without its folder, which fits because both files are
            // registered in the same folder.
            writeSheetPlist(file, frames, image, layout.width(), layout.height());
        });
}

} // namespace

void addSpaFace(Registry& registry) {
    // The lambdas capture c by value, so each keeps its own character number after the loop has
    // moved on.
    for (int c = 1; c <= 3; ++c) {
        const std::string n = std::to_string(c);
        addModelPicture(registry, "spa/model/" + n + ".png", [c](cairo_t* cr) { drawBody(cr, c); });
        addModelPicture(registry, "spa/towel" + n + ".png", [c](cairo_t* cr) { drawTowel(cr, c); });
        addModelPicture(registry, "spa/Features" + n + ".png", [c](cairo_t* cr) { drawBlemishes(cr, c); });
    }
    addModelPicture(registry, "spa/closeeye/FeaturesEye1-1.png",
                    [](cairo_t* cr) { drawTiredEyes(cr, false); });
    addModelPicture(registry, "spa/closeeye/FeaturesEye2-1.png",
                    [](cairo_t* cr) { drawTiredEyes(cr, true); });
    addModelPicture(registry, "spa/nose0.png", [](cairo_t* cr) { drawBlackheads(cr); });
    addModelPicture(registry, "spa/soap.png", [](cairo_t* cr) { drawFoam(cr); });
    addModelPicture(registry, "spa/mask.png", [](cairo_t* cr) { drawClayMask(cr); });
    addModelPicture(registry, "spa/acne.png", [](cairo_t* cr) { drawPimples(cr); });
    addModelPicture(registry, "spa/water.png", [](cairo_t* cr) { drawWater(cr); });
    addModelPicture(registry, "spa/tools/blackeye.png", [](cairo_t* cr) { drawDarkCircles(cr); });
    const pl::Placement mask = pl::place(pl::Group::LeftEyeMask);
    addPicture(registry, "spa/eyeMask1.png", mask.width, mask.height, [](cairo_t* cr) { drawCucumber(cr); });

    const pl::Placement strip = pl::place(pl::Group::NoseStrip);
    // Frames 1 to 5 are also separate pictures, made by the same function as the sheet and so
    // identical in shape; the sixth exists in the sheet alone.
    for (int f = 1; f <= 5; ++f) {
        addPicture(registry, "spa/nose/" + std::to_string(f) + ".png", strip.width, strip.height,
                   [f](cairo_t* cr) { drawNoseStrip(cr, f); });
    }
    addSheet(registry, "spa/", "nose.png", {"1.png", "2.png", "3.png", "4.png", "5.png", "6.png"},
             {strip.width, strip.height, 6}, [](cairo_t* cr, int f) { drawNoseStrip(cr, f); });

    const pl::Placement hair = pl::place(pl::Group::BrowHair);
    // One name pattern per character, picked by c - 1. Hair 1 is called "drop1.png", "drop_1.png"
    // or "drop-1.png", so frame names do not clash between the three sheets.
    const char* patterns[] = {"drop", "drop_", "drop-"};
    for (int c = 1; c <= 3; ++c) {
        std::vector<std::string> names;
        // Counts from 1, like the index addSheet passes to drawBrowHair, so the number in a name
        // is the index that shaped the hair. The upper limit must stay equal to the count in the
        // layout below.
        for (int i = 1; i <= pl::browHairCount; ++i) {
            names.push_back(patterns[c - 1] + std::to_string(i) + ".png");
        }
        addSheet(registry, "spa/", "drop" + std::to_string(c) + ".png", names,
                 {hair.width, hair.height, pl::browHairCount},
                 [c](cairo_t* cr, int i) { drawBrowHair(cr, c, i); });
    }
}

} // namespace art::face
