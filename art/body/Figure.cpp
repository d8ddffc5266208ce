/*
 * Draws the girl herself, her plain top and her makeup, and stacks a whole outfit on her. Skin,
 * eye and lip colours come from the face module, so the body matches the head that the same module
 * draws. Head and makeup share one transform from face coordinates to model points, and the limbs
 * are offsets from centreX that are mirrored for the other side. drawFigure holds the layer order,
 * from the back hair to the earrings, and later layers hide what lies beneath them.
 */
#include "Body.h"
#include "Shapes.h"

#include "core/Draw.h"
#include "face/Face.h"
#include "face/Items.h"

#include "BodyPlacements.h"

#include <algorithm>
#include <array>

namespace art::body {

namespace {
constexpr double line = 2.2; // outline width of the model pictures
}

const Look& look(int character) {
    // Built once, on the first call, and kept for the life of the program, so the returned
    // reference stays valid. Numbers out of range are clamped rather than wrapped: 0 gives
    // character 1 and 9 gives character 3.
    static const std::array<Look, 3> looks = [] {
        const std::array<Rgb, 3> briefs = {rgb(0xff9cc4), rgb(0xa8dcff), rgb(0xc9a8f4)};
        std::array<Look, 3> out{};
        for (int c = 1; c <= 3; ++c) {
            const face::Character& f = face::character(c);
            out[static_cast<size_t>(c - 1)] = {f.skin, f.iris, f.lips, briefs[static_cast<size_t>(c - 1)]};
        }
        return out;
    }();
    return looks[static_cast<size_t>(std::clamp(character, 1, 3) - 1)];
}

Rgb hairColour(int colour) {
    // The girls' own hair colours are 1, 2 and 4 (their default hair); 3 is a copper red.
    static const std::array<Rgb, 4> colours = {face::character(1).hair, face::character(2).hair,
                                               rgb(0xd8643a), face::character(3).hair};
    // Clamped like the characters, but the numbers do not run in step with them: colour 4 is the
    // hair of character 3, because the copper red takes place 3.
    return colours[static_cast<size_t>(std::clamp(colour, 1, 4) - 1)];
}

// The x values are offsets from the centre line and the y values are model heights. The points run
// down the outer edge from the shoulder, round the hand and back up the inside. drawGlove uses the
// same outline, so a change here reshapes the gloves too.
Points armOutline() {
    // Soft, rounded arms and a small plump hand, as children draw them.
    return {{46, 744}, {60, 722}, {66, 680}, {70, 622}, {78, 560}, {81, 522}, {91, 504},
            {90, 478}, {77, 466}, {65, 480}, {65, 522}, {57, 568}, {49, 625}, {40, 690}};
}

void drawBody(cairo_t* cr, int character) {
    const Look& l = look(character);
    const double cx = centreX;
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Arms first: the torso's edge overlaps their tops.
    for (int side : {1, -1}) {
        Points arm = armOutline();
        for (auto& [x, y] : arm) {
            // The outline is a fresh copy for each arm, so it can be turned into model points in
            // place; side -1 flips it to the other side.
            x = cx + side * x;
        }
        spline(cr, arm);
        fillSoft(cr, l.skin, line);
        // the thumb
        cairo_move_to(cr, cx + side * 70, 506);
        cairo_curve_to(cr, cx + side * 64, 498, cx + side * 66, 490, cx + side * 71, 488);
        draw::setColor(cr, palette::outline, 0.6);
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
    }
    // Neck, torso and legs in one outline.
    // clang-format off
    const Points half = {
        {9, 796}, {10, 754}, {24, 746}, {shoulderHalf, 738}, {45, 712}, {39, 690}, {34, 660},
        {waistHalf, waistY}, {37, 605}, {hipHalf + 2, hipY}, {47, 540}, {43, 450}, {35, 368},
        {38, 300}, {29, 210}, {21, 152}, {27, 134}, {29, 120}, {23, soleY}, {7, soleY}, {4, 122}, {6, 152},
        {4, 250}, {5, 365}, {3, 470}, {2, 536}};
    // clang-format on
    Points outline = mirrored(cx, half);
    // The half outline goes from the neck down the outside of the leg, under the foot and up the
    // inside to y 536. Mirroring closes it into one shape, so no outline cuts across the neck or
    // the hips.
    spline(cr, outline);
    fillSoft(cr, l.skin, line);
    // Soft details: collarbones, knees, navel.
    draw::setColor(cr, draw::darker(l.skin, 0.3), 0.7);
    cairo_set_line_width(cr, 1.4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int side : {1, -1}) {
        cairo_move_to(cr, cx + side * 8, 738);
        cairo_curve_to(cr, cx + side * 16, 734, cx + side * 26, 736, cx + side * 32, 738);
        cairo_move_to(cr, cx + side * 24, 372);
        cairo_curve_to(cr, cx + side * 20, 366, cx + side * 16, 366, cx + side * 13, 372);
    }
    cairo_stroke(cr);
    draw::ellipse(cr, cx, 612, 2, 2.6);
    draw::setColor(cr, draw::darker(l.skin, 0.35), 0.7);
    cairo_fill(cr);
    // Briefs with a little bow.
    spline(cr, mirrored(cx, {{0, 598}, {40, 598}, {hipHalf + 1, hipY}, {30, 556}, {12, 538}, {0, 533}}));
    fillSoft(cr, l.briefs, line, 6, 0.25);
    draw::heart(cr, cx, 590, 9);
    draw::fillFlat(cr, draw::darker(l.briefs, 0.25), 1.0);
}

void drawHead(cairo_t* cr, int character) {
    // The same head the makeup scene shows, under the hand-over transform, so that the made-up
    // face covers it exactly.
    cairo_save(cr);
    // Body.h derives centreX, chinY and earY from this same corner with the factor 0.21875, so a
    // change to the transform has to reach those anchors as well, or the jewellery and the body
    // part from the head.
    cairo_translate(cr, faceX, faceY);
    cairo_scale(cr, placements::body::handOverScale, placements::body::handOverScale);
    face::drawHead(cr, character);
    cairo_restore(cr);
}

void drawTop(cairo_t* cr) {
    const double cx = centreX;
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // straps
    draw::setColor(cr, palette::pinkDeep);
    cairo_set_line_width(cr, 3);
    // The straps go first, so that the top's upper edge covers their lower ends at y 700.
    for (int side : {1, -1}) {
        cairo_move_to(cr, cx + side * 25, 700);
        cairo_line_to(cr, cx + side * 28, 742);
    }
    cairo_stroke(cr);
    spline(cr, mirrored(cx, {{0, 690}, {18, 704}, {34, 700}, {40, 684}, {37, 660}, {0, 656}}));
    fillSoft(cr, palette::pinkLight, line, 6, 0.3);
    for (double x : {-22.0, -8.0, 8.0, 22.0}) {
        draw::heart(cr, cx + x, 672, 6);
        draw::setColor(cr, palette::white, 0.9);
        cairo_fill(cr);
    }
    draw::star(cr, cx, 688, 5, 2.2);
    draw::fillFlat(cr, palette::gold, 0.8);
}

// Paints onto a head that drawHead has already drawn under the same transform; painted earlier, it
// would vanish beneath the skin. One shade number selects all five items.
void drawMakeup(cairo_t* cr, int shade) {
    cairo_save(cr);
    cairo_translate(cr, faceX, faceY);
    cairo_scale(cr, placements::body::handOverScale, placements::body::handOverScale);
    face::drawEyeShadowItem(cr, shade);
    face::drawBlusherItem(cr, shade);
    face::drawEyeLineItem(cr, shade);
    face::drawLashItem(cr, shade);
    face::drawLips(cr, face::lipColor(shade));
    cairo_restore(cr);
}

void drawFigure(cairo_t* cr, int character, const Outfit& o) {
    // The pieces behind her come before the body, whose fill then hides their middle parts, such
    // as the collar behind the neck.
    if (o.hairStyle > 0)
        drawHairBack(cr, o.hairStyle, o.hairColour);
    if (o.collar > 0)
        drawCollar(cr, o.collar);
    if (o.cape > 0)
        drawCapeBack(cr, o.cape);
    if (o.staff > 0)
        drawStaffBack(cr, o.staff);
    drawBody(cr, character);
    drawHead(cr, character);
    if (o.makeup > 0) {
        drawMakeup(cr, o.makeup);
    }
    if (o.dress == 0)
        drawTop(cr);
    if (o.gloves > 0)
        drawGloves(cr, o.gloves);
    if (o.shoes > 0)
        drawShoes(cr, o.shoes);
    if (o.staff > 0)
        drawStaff(cr, o.staff);
    // The dress follows the gloves, shoes and wand so that a long skirt falls over them: a hem at
    // y 118 hides nearly the whole of a boot.
    if (o.dress > 0)
        drawDress(cr, o.dress);
    if (o.cape > 0)
        drawCapeFront(cr, o.cape);
    // The necklace has to follow the dress, since its pendant hangs near y 716, within a high
    // bodice. The front hair then falls over the chain, and the crown sits on the hair.
    if (o.necklace > 0)
        drawNecklace(cr, o.necklace);
    if (o.hairStyle > 0)
        drawHairFront(cr, o.hairStyle, o.hairColour);
    if (o.crown > 0)
        drawCrown(cr, o.crown);
    if (o.earrings > 0)
        drawEarrings(cr, o.earrings);
}

} // namespace art::body
