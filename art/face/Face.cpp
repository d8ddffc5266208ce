/*
 * Draws a character's face in layers, in the coordinates given by the placements. drawHead sets
 * the order: whites, irises and shade first, then the skin with the eye openings cut out so that
 * they show through, then lids, lashes, brows and lips. Ears, eyes and brows are traced for the
 * left side and repeated through bothSides. leftEyePath is the shape the eye layers share: the
 * holes use it as it is, while whites, shade and lids use it grown by 5 to leave no gap at the
 * rim.
 */
#include "Face.h"

#include "core/Draw.h"

#include "Placements.h"

#include <array>
#include <cmath>

namespace art::face {

using namespace art::draw;
namespace pl = placements;

namespace {

constexpr Rgb lashInk = rgb(0x3a2232);

// The values are matched to the fields of Character by position alone, so a new or moved field
// there must be followed here; all but the last are plain colours that would swap without an
// error.
const std::array<Character, 3> characters{{
    // 1: fair skin, golden hair, sky-blue eyes.
    {rgb(0xffe0cc), rgb(0xfff0e4), rgb(0xf0b49a), rgb(0xff9aa8), rgb(0xf7c552), rgb(0xd8962a), rgb(0x3f9ae8),
     rgb(0xf08098), rgb(0xb07a48), palette::pink},
    // 2: warm tan skin, chestnut hair, green eyes.
    {rgb(0xf1c49c), rgb(0xfbdcc0), rgb(0xd89870), rgb(0xf08a8a), rgb(0x8a4a2c), rgb(0x5e2e1a), rgb(0x3fae6a),
     rgb(0xe0707a), rgb(0x5a3222), palette::mint},
    // 3: deep brown skin, black curls, amber-brown eyes.
    {rgb(0xa86a4c), rgb(0xc48662), rgb(0x7e4a34), rgb(0xd8646e), rgb(0x3a2834), rgb(0x1e141c), rgb(0xb06a28),
     rgb(0xc04a64), rgb(0x26181c), palette::lilac},
}};

// The opening of the left eye: the outer corner on the left, slightly higher than the inner.
void leftEyePath(cairo_t* cr, double g) {
    const double cx = pl::leftEye.x, cy = pl::leftEye.y;
    // Growing by `g` moves each corner out by 0.6 g and the lids by about 0.75 g at the middle, so
    // 5 gives 3 and 3.75. Ungrown, the opening runs from about cy - 42 to cy + 48 there.
    const double hw = pl::eyeWidth / 2 + g * 0.6;
    cairo_move_to(cr, cx + hw, cy - 8);
    cairo_curve_to(cr, cx + 46, cy + 62 + g, cx - 42, cy + 68 + g, cx - hw, cy + 2);
    cairo_curve_to(cr, cx - 46, cy - 52 - g, cx + 42, cy - 58 - g, cx + hw, cy - 8);
    cairo_close_path(cr);
}

// Repeats the upper half of leftEyePath at g = 0 as an open curve, so that only the lid is
// stroked. The two must change together, or the lash line leaves the edge of the opening.
void upperLidCurve(cairo_t* cr) {
    const double cx = pl::leftEye.x, cy = pl::leftEye.y, hw = pl::eyeWidth / 2;
    cairo_move_to(cr, cx + hw, cy - 8);
    cairo_curve_to(cr, cx + 46, cy + 62, cx - 42, cy + 68, cx - hw, cy + 2);
}

// The lid edge of a half-closed eye, inner corner to outer corner.
void halfLidCurve(cairo_t* cr) {
    const double cx = pl::leftEye.x, cy = pl::leftEye.y, hw = pl::eyeWidth / 2;
    // drawEyelids repeats the two middle control points for the lower edge of its half-closed lid,
    // so this line sits on that edge. Its middle is near cy + 7, against cy + 48 for the open lid.
    cairo_move_to(cr, cx + hw, cy - 8);
    cairo_curve_to(cr, cx + 30, cy + 8, cx - 30, cy + 12, cx - hw, cy + 2);
}

// The lash line of a closed eye, sagging like a smile.
void closedLidCurve(cairo_t* cr) {
    const double cx = pl::leftEye.x, cy = pl::leftEye.y, hw = pl::eyeWidth / 2;
    // The middle hangs at about cy - 29, well above the bottom of the open eye near cy - 42.
    cairo_move_to(cr, cx + hw, cy - 8);
    cairo_curve_to(cr, cx + 28, cy - 40, cx - 30, cy - 36, cx - hw, cy + 2);
}

// A lash from (x, y), leaning out by `angle` degrees from straight up, its tip curling outward.
void lash(cairo_t* cr, double x, double y, double length, double angleDegrees, double width) {
    const double a = angleDegrees * pi / 180;
    // Positive angles lean left, which is outward for the left eye. A length of 22 at 62 degrees
    // puts the tip about 21.6 to the left and 9.9 up, the extra tenth of the length being the
    // curl. The colour is whatever source the caller has set.
    const double dx = -std::sin(a), dy = std::cos(a);
    cairo_move_to(cr, x, y);
    cairo_curve_to(cr, x + dx * length * 0.4, y + dy * length * 0.45, x + dx * length * 0.8,
                   y + dy * length * 0.8, x + dx * length - length * 0.1, y + dy * length - length * 0.02);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

} // namespace

const Character& character(int number) {
    return characters[number >= 1 && number <= 3 ? number - 1 : 0];
}

// Puts both eyes into one path and paints nothing, so the caller can fill, clip or stroke the two
// together.
void eyeOpenings(cairo_t* cr, double grow) {
    bothSides(cr, [&] { leftEyePath(cr, grow); });
}

void facePath(cairo_t* cr) {
    const double cx = pl::faceCentreX;
    cairo_move_to(cr, cx - 208, 610);
    // Both curves reach the chin with a control point at chinY, so they meet level and leave no
    // corner there.
    cairo_curve_to(cr, cx - 212, 470, cx - 122, pl::chinY, cx, pl::chinY);
    cairo_curve_to(cr, cx + 122, pl::chinY, cx + 212, 470, cx + 208, 610);
    // The radius is the distance from (cx, 600) to the temples at (cx ± 208, 610), about 208.24,
    // so the arc over the top starts and ends exactly on them. A change to one of these numbers
    // needs the others changed too.
    const double r = std::hypot(208, 10);
    cairo_arc(cr, cx, 600, r, std::atan2(10, 208), pi - std::atan2(10, 208));
    cairo_close_path(cr);
}

void setSkinSource(cairo_t* cr, int number) {
    const Character& c = character(number);
    // The gradient is fixed in face coordinates, not to the shape being filled, so a lid painted
    // with it blends into the skin around it. Cairo places it by the matrix in force when the
    // source is set.
    cairo_pattern_t* p = cairo_pattern_create_radial(360, 600, 20, 390, 540, 300);
    cairo_pattern_add_color_stop_rgb(p, 0, c.skinLight.r, c.skinLight.g, c.skinLight.b);
    cairo_pattern_add_color_stop_rgb(p, 0.55, c.skin.r, c.skin.g, c.skin.b);
    const Rgb edge = mix(c.skin, c.skinShade, 0.55);
    cairo_pattern_add_color_stop_rgb(p, 1, edge.r, edge.g, edge.b);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

void drawHeadSkin(cairo_t* cr, int number, bool eyeHoles) {
    const Character& c = character(number);
    // The skin is drawn on a layer of its own because the eye holes are cut by clearing. Done
    // straight on the canvas, that would also erase the whites and irises drawn before.
    cairo_push_group(cr);
    // Ears, behind the face; the lobe reaches down to where the earrings hang from.
    bothSides(cr, [&] {
        // The centre is the average of the ear's top and bottom edges and the radius half their
        // distance: edges at 600 and 500 would give 550 and 50.
        ellipse(cr, pl::leftEar.x, (pl::leftEar.y + 38 + pl::leftEarLobe.y - 6) / 2, 24,
                (pl::leftEar.y + 38 - (pl::leftEarLobe.y - 6)) / 2);
        setSkinSource(cr, number);
        cairo_fill_preserve(cr);
        outline(cr, 4);
        cairo_move_to(cr, pl::leftEar.x + 8, pl::leftEar.y + 20);
        cairo_curve_to(cr, pl::leftEar.x - 14, pl::leftEar.y + 18, pl::leftEar.x - 12, pl::leftEar.y - 18,
                       pl::leftEar.x + 4, pl::leftEar.y - 20);
        setColor(cr, c.skinShade);
        cairo_set_line_width(cr, 4);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    });
    // The face goes over the ears and hides their inner edges.
    facePath(cr);
    setSkinSource(cr, number);
    cairo_fill_preserve(cr);
    outline(cr, 4.5);

    // Rosy cheeks.
    for (const pl::Point& cheek : {pl::leftCheek, pl::rightCheek}) {
        softShadow(cr, cheek.x, cheek.y, 46, 30, 0.42, c.cheek);
    }
    // Small touches of her own: freckles for the first girl, a glow on the third one's cheekbones.
    if (number == 1) {
        // The freckles are mirror pairs about x = 390, such as 350 and 430.
        for (const auto& [x, y] : {std::pair{350.0, 486.0},
                                   {338.0, 474.0},
                                   {356.0, 470.0},
                                   {326.0, 486.0},
                                   {430.0, 486.0},
                                   {442.0, 474.0},
                                   {424.0, 470.0},
                                   {454.0, 486.0}}) {
            cairo_arc(cr, x, y, 2.6, 0, 2 * pi);
            setColor(cr, rgb(0xd89a78), 0.75);
            cairo_fill(cr);
        }
    } else if (number == 3) {
        for (const pl::Point& cheek : {pl::leftCheek, pl::rightCheek}) {
            // The glow is moved 10 towards the middle of the face on either side, and 34 up from
            // the cheek.
            softShadow(cr, cheek.x + (cheek.x < pl::faceCentreX ? 10 : -10), cheek.y + 34, 30, 12, 0.35,
                       c.skinLight);
        }
    }
    // Nose: a soft tip with a little light and two nostril curves.
    softShadow(cr, pl::noseTip.x + 4, pl::noseTip.y - 6, 22, 12, 0.22, c.skinShade);
    softShadow(cr, pl::noseTip.x - 3, pl::noseTip.y + 4, 9, 6, 0.5, c.skinLight);
    setColor(cr, mix(c.skinShade, palette::outline, 0.35));
    cairo_set_line_width(cr, 3.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, pl::noseTip.x + 6, pl::noseTip.y + 22);
    cairo_curve_to(cr, pl::noseTip.x + 16, pl::noseTip.y + 8, pl::noseTip.x + 12, pl::noseTip.y - 8,
                   pl::noseTip.x - 2, pl::noseTip.y - 8);
    cairo_stroke(cr);

    if (eyeHoles) {
        // Clearing ignores the source colour and leaves full transparency. The operator has to go
        // back to OVER afterwards, or the rim stroke would erase as well.
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        eyeOpenings(cr, 0);
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    }
    // A soft rim around each opening; the upper lid line comes with the lashes.
    eyeOpenings(cr, 0);
    setColor(cr, mix(c.skinShade, palette::outline, 0.5), 0.8);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // The finished layer is laid down in one go, and popping it also restores the line and source
    // settings changed since the push.
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

void drawEyeWhites(cairo_t* cr) {
    // The extra 5 runs under the skin that is drawn later, so no gap shows along the smooth edge
    // of the hole.
    eyeOpenings(cr, 5);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, pl::leftEye.y + 50, 0, pl::leftEye.y - 50);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.93, 0.92, 0.96);
    cairo_pattern_add_color_stop_rgb(p, 0.35, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.97, 0.96, 0.98);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Draws whole circles without a clip and relies on the skin, painted afterwards, to hide what lies
// outside the openings. The eyes are looped over rather than mirrored, so that `dx` turns both the
// same way and the catch-lights fall on the same side.
void drawIrises(cairo_t* cr, Rgb iris, double dx, double dy) {
    for (const pl::Point& eye : {pl::leftEye, pl::rightEye}) {
        const double x = eye.x + dx, y = eye.y - 2 + dy, r = pl::irisRadius;
        cairo_arc(cr, x, y, r, 0, 2 * pi);
        // The inner circle sits 8 below the centre, so the iris is lighter towards the bottom.
        cairo_pattern_t* p = cairo_pattern_create_radial(x, y - 8, 4, x, y, r);
        const Rgb light = lighter(iris, 0.45), deep = darker(iris, 0.35);
        cairo_pattern_add_color_stop_rgb(p, 0, light.r, light.g, light.b);
        cairo_pattern_add_color_stop_rgb(p, 0.6, iris.r, iris.g, iris.b);
        cairo_pattern_add_color_stop_rgb(p, 1, deep.r, deep.g, deep.b);
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        setColor(cr, darker(iris, 0.5));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        // Pupil, then the two catch-lights that make the eyes sparkle.
        cairo_arc(cr, x, y, r * 0.46, 0, 2 * pi);
        setColor(cr, rgb(0x2a1a26));
        cairo_fill(cr);
        cairo_arc(cr, x + r * 0.36, y + r * 0.38, r * 0.27, 0, 2 * pi);
        setColor(cr, palette::white, 0.95);
        cairo_fill(cr);
        cairo_arc(cr, x - r * 0.34, y - r * 0.36, r * 0.13, 0, 2 * pi);
        setColor(cr, palette::white, 0.85);
        cairo_fill(cr);
    }
}

void drawEyeShade(cairo_t* cr, double alpha) {
    cairo_save(cr);
    eyeOpenings(cr, 5);
    cairo_clip(cr);
    const double top = pl::leftEye.y + 54;
    cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, top - 46);
    // With the 0.3 that drawHead passes, the shade is 0.66 at the top, 0.3 at 23 below it and
    // nothing at 46. Cairo limits alpha to 1, so values above about 0.45 no longer darken the top.
    cairo_pattern_add_color_stop_rgba(p, 0, 0.45, 0.3, 0.45, alpha * 2.2);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 0.45, 0.3, 0.45, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.45, 0.3, 0.45, 0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    // A clip can only be narrowed, so restoring is what lifts it.
    cairo_restore(cr);
}

void drawEyelids(cairo_t* cr, int number, EyeState state) {
    if (state == EyeState::Open) {
        return;
    }
    const Character& c = character(number);
    // The skin gradient is set in the unmirrored space, so the right lid matches its face too.
    cairo_matrix_t unmirrored;
    cairo_get_matrix(cr, &unmirrored);
    bothSides(cr, [&] {
        cairo_save(cr);
        // The clip lets the lid shapes below be cut roughly, past the corners and the brow side,
        // and still end at the eye's outline.
        leftEyePath(cr, 5);
        cairo_clip(cr);
        const double cx = pl::leftEye.x, cy = pl::leftEye.y;
        if (state == EyeState::HalfClosed) {
            cairo_move_to(cr, cx + 70, cy - 8);
            cairo_curve_to(cr, cx + 30, cy + 8, cx - 30, cy + 12, cx - 70, cy + 2);
            cairo_line_to(cr, cx - 70, cy + 90);
            cairo_line_to(cr, cx + 70, cy + 90);
            cairo_close_path(cr);
        } else {
            // Spans cy - 80 to cy + 100, more than the whole opening, so the clip alone gives the
            // closed lid its shape.
            cairo_rectangle(cr, cx - 80, cy - 80, 160, 180);
        }
        cairo_save(cr);
        // The path is already fixed in device space, so changing the matrix moves only the
        // gradient that is set next. The path must therefore be built before this line.
        cairo_set_matrix(cr, &unmirrored);
        setSkinSource(cr, number);
        cairo_fill(cr);
        cairo_restore(cr);
        cairo_restore(cr);
        if (state == EyeState::Closed) {
            // The crease of a closed lid peaks near cy + 51, just above where the edge of the open
            // lid would be.
            cairo_move_to(cr, cx + 40, cy + 40);
            cairo_curve_to(cr, cx + 20, cy + 54, cx - 24, cy + 56, cx - 50, cy + 36);
            setColor(cr, c.skinShade, 0.6);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        }
    });
}

// Strokes the lid line for the given state and then the lashes from its outer part. `lower` counts
// only for an open eye.
void drawLidLashes(cairo_t* cr, EyeState state, bool lower) {
    const double cx = pl::leftEye.x, cy = pl::leftEye.y, hw = pl::eyeWidth / 2;
    bothSides(cr, [&] {
        setColor(cr, lashInk);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        switch (state) {
        case EyeState::Open: {
            upperLidCurve(cr);
            cairo_set_line_width(cr, 6);
            cairo_stroke(cr);
            // The outer half of the lid line is bolder.
            cairo_move_to(cr, cx - 4, cy + 48);
            cairo_curve_to(cr, cx - 28, cy + 44, cx - 46, cy + 24, cx - hw - 2, cy + 2);
            cairo_set_line_width(cr, 9);
            cairo_stroke(cr);
            // From the corner towards the top the lashes stand more upright, 62, 48, then 30
            // degrees, which fans them out.
            lash(cr, cx - hw + 2, cy + 8, 22, 62, 4.5);
            lash(cr, cx - hw + 12, cy + 26, 24, 48, 4.5);
            lash(cr, cx - hw + 28, cy + 40, 22, 30, 4);
            if (lower) {
                for (int i = 0; i < 3; ++i) {
                    // The roots step 12 inward and 6 down, at cy - 30, - 36 and - 42, to follow
                    // the lower lid.
                    const double x = cx - hw + 12 + i * 12, y = cy - 30 - i * 6;
                    cairo_move_to(cr, x, y);
                    cairo_line_to(cr, x - 6, y - 9);
                }
                cairo_set_line_width(cr, 2.5);
                cairo_stroke(cr);
            }
            break;
        }
        case EyeState::HalfClosed:
            halfLidCurve(cr);
            cairo_set_line_width(cr, 7);
            cairo_stroke(cr);
            // The lashes root on the lowered lid and lean further out than on the open eye, at 75,
            // 60 and 45 degrees.
            lash(cr, cx - hw + 2, cy + 2, 20, 75, 4.5);
            lash(cr, cx - hw + 14, cy + 8, 20, 60, 4.5);
            lash(cr, cx - hw + 30, cy + 10, 18, 45, 4);
            break;
        case EyeState::Closed:
            closedLidCurve(cr);
            cairo_set_line_width(cr, 6);
            cairo_stroke(cr);
            // Closed lashes point down and out.
            for (int i = 0; i < 4; ++i) {
                const double t = 0.12 + i * 0.16;
                // Places the roots roughly along closedLidCurve: t runs 0.12, 0.28, 0.44, 0.6,
                // giving y from about cy - 5 down to cy - 25. If that curve changes, this must
                // follow.
                const double x = cx - hw + t * 60, y = cy + 2 - t * 62 + t * t * 28;
                cairo_move_to(cr, x, y);
                cairo_curve_to(cr, x - 4, y - 8, x - 10, y - 14, x - 16 + i * 2, y - 16);
            }
            cairo_set_line_width(cr, 4);
            cairo_stroke(cr);
            break;
        }
    });
}

void drawBrows(cairo_t* cr, Rgb color, BrowShape shape) {
    const double cx = pl::leftBrow.x, cy = pl::leftBrow.y;
    const double t = shape.thickness, a = shape.arch;
    bothSides(cr, [&] {
        // The inner end is 14 * thickness high, from cy + 1 to cy - 13 at 1, and the brow tapers
        // to a point at cx - 54. `arch` lifts the upper edge more than the lower.
        cairo_move_to(cr, cx + 52, cy - 6 + 7 * t);
        cairo_curve_to(cr, cx + 24, cy + 10 * a + 8 * t, cx - 12, cy + 18 * a + 5 * t, cx - 54, cy - 4);
        cairo_curve_to(cr, cx - 14, cy + 10 * a - 3 * t, cx + 20, cy + 2 * a - 6 * t, cx + 52,
                       cy - 6 - 7 * t);
        // Rounds off the inner end between the lower and upper edges.
        cairo_curve_to(cr, cx + 58, cy - 6 - 5 * t, cx + 58, cy - 6 + 5 * t, cx + 52, cy - 6 + 7 * t);
        cairo_close_path(cr);
        // Only x matters to this gradient. It is set inside the mirrored drawing, so both brows
        // darken towards the temple.
        cairo_pattern_t* p = cairo_pattern_create_linear(cx + 52, 0, cx - 54, 0);
        const Rgb deep = darker(color, 0.15);
        cairo_pattern_add_color_stop_rgb(p, 0, color.r, color.g, color.b);
        cairo_pattern_add_color_stop_rgb(p, 1, deep.r, deep.g, deep.b);
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        setColor(cr, darker(color, 0.3), 0.6);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    });
}

void drawLips(cairo_t* cr, Rgb color, double glossAlpha) {
    const double x = pl::mouth.x, y = pl::mouth.y;
    // Upper lip with its little bow.
    cairo_move_to(cr, x - 42, y + 5);
    cairo_curve_to(cr, x - 30, y + 14, x - 20, y + 20, x - 11, y + 19);
    cairo_curve_to(cr, x - 5, y + 18, x - 2, y + 14, x, y + 13);
    cairo_curve_to(cr, x + 2, y + 14, x + 5, y + 18, x + 11, y + 19);
    cairo_curve_to(cr, x + 20, y + 20, x + 30, y + 14, x + 42, y + 5);
    // This lower edge is the same curve as the top of the lower lip, run the other way, so the
    // lips meet without a gap. Change both together.
    cairo_curve_to(cr, x + 24, y - 1, x + 12, y - 3, x, y - 2);
    cairo_curve_to(cr, x - 12, y - 3, x - 24, y - 1, x - 42, y + 5);
    cairo_close_path(cr);
    fillVertical(cr, darker(color, 0.12), color, y - 2, y + 19);
    // The outline also clears the path, which keeps the upper lip out of the lower lip's fill.
    outline(cr, 2.5, darker(color, 0.45));
    // Lower lip, fuller.
    cairo_move_to(cr, x - 42, y + 5);
    cairo_curve_to(cr, x - 24, y - 1, x - 12, y - 3, x, y - 2);
    cairo_curve_to(cr, x + 12, y - 3, x + 24, y - 1, x + 42, y + 5);
    cairo_curve_to(cr, x + 32, y - 16, x + 16, y - 24, x, y - 24);
    cairo_curve_to(cr, x - 16, y - 24, x - 32, y - 16, x - 42, y + 5);
    cairo_close_path(cr);
    fillVertical(cr, darker(color, 0.05), lighter(color, 0.15), y - 24, y);
    outline(cr, 2.5, darker(color, 0.45));
    // The line between the lips, smiling up at the corners.
    cairo_move_to(cr, x - 44, y + 7);
    // Drawn last, over the outlines where the lips meet, and 2 past each corner.
    cairo_curve_to(cr, x - 24, y - 2, x + 24, y - 2, x + 44, y + 7);
    setColor(cr, darker(color, 0.5));
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    if (glossAlpha > 0) {
        // Covers y - 16 to y - 6, which lies within the lower lip.
        gloss(cr, x + 6, y - 11, 13, 5, glossAlpha);
    }
}

void drawHead(cairo_t* cr, int number, const FaceStyle& style) {
    const Character& c = character(number);
    if (!style.eyeHoles) {
        drawEyeWhites(cr);
        drawIrises(cr, c.iris, style.lookX, style.lookY);
        drawEyeShade(cr, 0.3);
    }
    // The holes are cut in either case: with `eyeHoles` set they stay empty, otherwise the eyes
    // painted above show through. Painting the skin first would cover nothing of the oversized
    // whites and irises.
    drawHeadSkin(cr, number, true);
    if (!style.eyeHoles) {
        drawEyelids(cr, number, style.eyes);
        // Lids and lashes follow the skin because they lie over the rim, and lower lashes are
        // asked for only on an open eye.
        drawLidLashes(cr, style.eyes, style.eyes == EyeState::Open);
    }
    if (style.brows) {
        drawBrows(cr, c.brows);
    }
    if (style.lips) {
        drawLips(cr, c.lips);
    }
}

} // namespace art::face
