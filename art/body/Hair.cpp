/*
 * Draws a figure's hair with cairo in two layers: drawHairBack paints the mass behind the head,
 * drawHairFront the cap, fringe, side pieces and ornaments over it. Both switch on the same style
 * number, so they need the same style and colour, with the back layer painted first and the figure
 * between. Shapes are point lists offset from the head's centre line, often mirrored by a side of
 * 1 or -1, and the large ones go through hairFill. Y grows upwards, so a bottom is the smaller
 * number. Later shapes cover earlier ones, which makes the order of calls part of the picture.
 */
#include "Body.h"
#include "Shapes.h"

#include "core/Draw.h"

#include <cmath>
#include <iterator>

namespace art::body {

namespace {

// Sideways positions are offsets from this centre line, but many heights below are plain numbers
// that do not follow headY, so moving the head means adjusting those too.
constexpr double cx = headX;
constexpr double line = 2.2;

// Hair look: a gradient, a few darker strands along the flow, a soft shine band.
void hairFill(cairo_t* cr, const Points& shape, Rgb colour, double y0, double y1, bool shine = true) {
    spline(cr, shape);
    // Kept for the outline at the end: cairo_clip uses up the current path, and cairo_restore does
    // not bring a path back. The copy belongs to this function and is destroyed below.
    cairo_path_t* path = cairo_copy_path(cr);
    draw::fillVertical(cr, draw::darker(colour, 0.2), draw::lighter(colour, 0.1), y0, y1);
    cairo_save(cr);
    // Clipping to the shape cuts the strands and the shine at its edge. It takes the current path,
    // so it relies on fillVertical leaving the path in place.
    cairo_clip(cr);
    draw::setColor(cr, draw::darker(colour, 0.35), 0.5);
    cairo_set_line_width(cr, 1.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Eleven strands fan out from the crown: the first, at dx = -70, starts 28 left of centre and
    // ends 73.5 left. They are laid out around the head, not the shape, so a side piece shows just
    // those that cross it. Both ends overshoot y0 and y1 by 10.
    for (double dx = -70; dx <= 70; dx += 13) {
        cairo_move_to(cr, cx + dx * 0.4, y1 + 10);
        cairo_curve_to(cr, cx + dx * 0.9, y1 - 20, cx + dx * 1.1, (y0 + y1) / 2, cx + dx * 1.05, y0 - 10);
    }
    cairo_stroke(cr);
    if (shine) {
        // The band follows the upper part of a circle, from 54 to 126 degrees, placed on the head.
        // That is why pieces beside or behind the head pass shine as false and the caps leave it
        // on.
        cairo_arc(cr, cx - 6, headY + 14, headRx, pi * 0.3, pi * 0.7);
        draw::setColor(cr, palette::white, 0.28);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
    }
    // The clip has to go before the outline is drawn, or the outer half of the line would be cut
    // away. This also puts back the earlier line width and cap.
    cairo_restore(cr);
    cairo_append_path(cr, path);
    cairo_path_destroy(path);
    draw::outline(cr, line);
}

// The cap over the skull from temple to temple, with its fringe over the forehead.
enum class Fringe { Swept, Parted, Straight, Back, Curly };

// Builds a closed ring: up from the left temple, over the crown to the right temple, then back
// along the fringe. Volume pushes out the outer edge alone, less towards the upper sides: at 12
// the temples move 12, the next points 9.6 and the upper ones 7.2, while the crown rises 12. The
// fringe stays put against the face.
Points cap(Fringe fringe, double volume) {
    const double top = headY + headRy + 10 + volume;
    Points p = {{cx - headRx - 5 - volume, 812},    {cx - headRx - 7 - volume * 0.8, 856},
                {cx - 32 - volume * 0.6, top - 14}, {cx, top},
                {cx + 32 + volume * 0.6, top - 14}, {cx + headRx + 7 + volume * 0.8, 856},
                {cx + headRx + 5 + volume, 812}};
    // the fringe runs back from the right temple to the left one
    switch (fringe) {
    // The highest point, 866, lies 10 left of centre and the temples end at different heights,
    // which gives the sideways sweep.
    case Fringe::Swept:
        p.insert(p.end(), {{cx + headRx - 2, 826},
                           {cx + 36, 852},
                           {cx + 14, 860},
                           {cx - 10, 866},
                           {cx - 30, 856},
                           {cx - headRx + 2, 836}});
        break;
    // The middle point at 878 stands above its neighbours at 862, cutting the notch of the
    // parting.
    case Fringe::Parted:
        p.insert(p.end(), {{cx + headRx - 2, 828},
                           {cx + 30, 856},
                           {cx + 10, 862},
                           {cx + 2, 878},
                           {cx - 10, 862},
                           {cx - 30, 856},
                           {cx - headRx + 2, 828}});
        break;
    case Fringe::Straight:
        p.insert(p.end(), {{cx + headRx - 1, 830},
                           {cx + 30, 858},
                           {cx + 15, 860},
                           {cx, 858},
                           {cx - 15, 860},
                           {cx - 30, 858},
                           {cx - headRx + 1, 830}});
        break;
    // This fringe line runs highest along the brow, 868 to 874, and leaves the most forehead bare.
    case Fringe::Back:
        p.insert(p.end(),
                 {{cx + headRx - 2, 834}, {cx + 30, 868}, {cx, 874}, {cx - 30, 868}, {cx - headRx + 2, 834}});
        break;
    // Heights alternate between about 852 and 862 to make a scalloped edge, which drawHairFront
    // then overlays with separate curls.
    case Fringe::Curly:
        p.insert(p.end(), {{cx + headRx, 830},
                           {cx + 34, 856},
                           {cx + 20, 852},
                           {cx + 8, 862},
                           {cx - 6, 854},
                           {cx - 20, 862},
                           {cx - 34, 852},
                           {cx - headRx, 830}});
        break;
    }
    return p;
}

// One tapering lock beside the face, mirrored by side. With bottom 640 and width 22 it is widest
// at 660, headRx + 28 from the centre, and its tip is at headRx + 11. Keep bottom below 700, or
// the lower points climb past the fixed one at 720 and the outline folds over itself.
void lock(cairo_t* cr, int side, double bottom, double width, Rgb colour) {
    auto X = [&](double dx) { return cx + side * dx; };
    hairFill(cr,
             {{X(headRx - 4), 852},
              {X(headRx + 10), 830},
              {X(headRx + 12), 780},
              {X(headRx + 12 + width * 0.3), 720},
              {X(headRx + 6 + width), bottom + 20},
              {X(headRx + width * 0.5), bottom},
              {X(headRx + 2), bottom + 40},
              {X(headRx - 2), 760},
              {X(headRx - 6), 812}},
             colour, bottom, 860, false);
}

// Ringlets: springy spiral locks, each one continuous tube wound in turns, side by side from the
// temple out past the back hair, so none of it shows beside them.
void curls(cairo_t* cr, int side, double bottom, Rgb colour) {
    // Outermost first, so the inner ringlets lie on top. They stand 15 or 16 apart while each tube
    // is 25 wide, so neighbours overlap.
    const double offsets[] = {headRx + 38, headRx + 22, headRx + 7};
    for (size_t k = 0; k < std::size(offsets); ++k) {
        const double x0 = cx + side * offsets[k];
        const double top = 830 - double(k) * 12, end = bottom - 10 + double(k) * 8;
        // Shifts the wave so that neighbours do not sway in step. As each top also drops by 12,
        // about 0.6 radian of the 1.7 remains between them at the same height.
        const double phase = double(k) * 1.7;
        // Drops any path left by earlier drawing, which the strokes below would otherwise paint as
        // well.
        cairo_new_path(cr);
        for (double y = top; y >= end; y -= 3) {
            const double x = x0 + side * 5 * std::sin((top - y) / 11 + phase);
            // The exact comparison holds on the first pass, because y starts as a copy of top, and
            // on no later one.
            if (y == top)
                cairo_move_to(cr, x, y);
            else
                cairo_line_to(cr, x, y);
        }
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        draw::setColor(cr, palette::outline);
        cairo_set_line_width(cr, 25);
        // The path is kept so the same curve can be stroked again at 21 over 25, leaving a rim of
        // 2 on each side.
        cairo_stroke_preserve(cr);
        draw::setColor(cr, colour);
        cairo_set_line_width(cr, 21);
        cairo_stroke(cr);
        // The turns of the spiral: a dark crease and a glint on each.
        for (double y = top - 8; y > end + 4; y -= 17) {
            // Must stay the same formula as for the tube, here and in the glint loop, or the marks
            // drift off the hair. A crease reaches 10 to each side, just inside the tube's half
            // width of 10.5.
            const double x = x0 + side * 5 * std::sin((top - y) / 11 + phase);
            cairo_move_to(cr, x - 10, y + 3);
            cairo_curve_to(cr, x - 4, y - 4, x + 4, y - 4, x + 10, y + 3);
        }
        draw::setColor(cr, draw::darker(colour, 0.35), 0.8);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        for (double y = top - 14; y > end + 4; y -= 17) {
            const double x = x0 + side * 5 * std::sin((top - y) / 11 + phase);
            // These offsets are not multiplied by side, so the glints sit left of the tube's
            // middle on both sides of the head.
            cairo_move_to(cr, x - 5, y + 1);
            cairo_line_to(cr, x - 1, y + 4);
        }
        draw::setColor(cr, draw::lighter(colour, 0.45), 0.9);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    }
}

// Six puffs in a ring around the centre, then a lighter middle on top. For r = 10 the puffs have
// radius 5.5 and sit 6 out, so they overlap and reach 11.5, slightly beyond r. All share one
// shading range, which makes them read as a single band.
void scrunchie(cairo_t* cr, double x, double y, double r, Rgb colour) {
    for (int k = 0; k < 6; ++k) {
        const double a = k * pi / 3;
        draw::ellipse(cr, x + r * 0.6 * std::cos(a), y + r * 0.6 * std::sin(a), r * 0.55, r * 0.55);
        draw::fillShaded(cr, colour, y - r, y + r, 1.4);
    }
    draw::ellipse(cr, x, y, r * 0.45, r * 0.45);
    draw::fillFlat(cr, draw::lighter(colour, 0.3), 1.2);
}

} // namespace

// The round line join set here is not put back, so it stays on the context after the call, as it
// does in drawHairBack.
void drawHairFront(cairo_t* cr, int style, int colour) {
    const Rgb c = hairColour(colour);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    switch (style) {
    // The locks come first so that the cap covers their upper ends.
    case 1: // long and straight, swept fringe, locks over the shoulders
        lock(cr, 1, 640, 22, c);
        lock(cr, -1, 640, 22, c);
        hairFill(cr, cap(Fringe::Swept, 4), c, 812, 906);
        break;
    case 2: { // pigtails with bobbles
        // Each scrunchie goes over the root of its pigtail, and the cap comes last, over both
        // where they meet.
        for (int side : {1, -1}) {
            auto X = [&](double dx) { return cx + side * dx; };
            hairFill(cr,
                     {{X(46), 868},
                      {X(70), 872},
                      {X(88), 846},
                      {X(93), 800},
                      {X(86), 748},
                      {X(95), 706},
                      {X(80), 690},
                      {X(72), 730},
                      {X(67), 790},
                      {X(52), 836}},
                     c, 690, 872, false);
            scrunchie(cr, X(58), 862, 10, side > 0 ? rgb(0xff5a8a) : rgb(0xff5a8a));
        }
        hairFill(cr, cap(Fringe::Parted, 2), c, 812, 904);
        break;
    }
    case 3: // a round bob to the chin
        // The side pieces end at 772, the same lower edge as style 3 in drawHairBack, so change
        // the two together.
        for (int side : {1, -1}) {
            auto X = [&](double dx) { return cx + side * dx; };
            hairFill(cr,
                     {{X(40), 850},
                      {X(56), 846},
                      {X(62), 800},
                      {X(60), 776},
                      {X(44), 772},
                      {X(46), 800},
                      {X(40), 828}},
                     c, 772, 850, false);
        }
        hairFill(cr, cap(Fringe::Straight, 8), c, 812, 910);
        break;
    case 4: // swept back into a high ponytail
        hairFill(cr, cap(Fringe::Back, 2), c, 812, 904);
        // Marks where the ponytail is tied. The tail itself is drawn by drawHairBack, rooted at
        // about cx + 30 to cx + 60, so the two positions have to move together.
        scrunchie(cr, cx + 36, 890, 11, rgb(0x8ccfff));
        break;
    case 5: // big curls
        curls(cr, 1, 650, c);
        curls(cr, -1, 650, c);
        hairFill(cr, cap(Fringe::Curly, 12), c, 812, 916);
        // The curly fringe: plump curls overlapping into one soft mass, each with its crease.
        for (int k = 0; k < 9; ++k) {
            // From the sides in towards the middle, so the middle curls lie on top.
            const int m = k % 2 == 0 ? k / 2 : 8 - k / 2;
            // As k counts up, m runs 0, 8, 1, 7, 2, 6, 3, 5, 4. Angles go from 18 to 162 degrees
            // in steps of 18, so m = 4 is drawn last, at the top centre. Neighbours are under 20
            // apart and each curl is about 30 across, so no gaps open.
            const double a = pi * (0.1 + 0.8 * m / 8);
            const double x = cx + 56 * std::cos(a), y = headY + 14 + 62 * std::sin(a);
            draw::ellipse(cr, x, y, 16, 15);
            draw::fillShaded(cr, c, y - 15, y + 15, line);
            // cairo_arc joins itself to an existing current point with a straight line, so the
            // path is emptied first.
            cairo_new_path(cr);
            cairo_arc(cr, x + 1, y - 1, 7, pi * 0.15, pi * 1.1);
            draw::setColor(cr, draw::darker(c, 0.35), 0.75);
            cairo_set_line_width(cr, 1.8);
            cairo_stroke(cr);
            draw::ellipse(cr, x - 5, y + 6, 3.5, 2.2);
            draw::setColor(cr, draw::lighter(c, 0.5), 0.8);
            cairo_fill(cr);
        }
        break;
    // Style numbers outside 1 to 5 all land here. The bun is painted before the cap, which hides
    // its lower part.
    default: { // 6: a top bun with a ribbon and soft tendrils
        draw::ellipse(cr, cx, 918, 30, 24);
        draw::fillShaded(cr, c, 894, 942, line);
        cairo_arc(cr, cx, 918, 18, pi * 0.1, pi * 0.9);
        draw::setColor(cr, draw::darker(c, 0.35), 0.7);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
        hairFill(cr, cap(Fringe::Straight, 2), c, 812, 904);
        for (int side : {1, -1}) {
            cairo_move_to(cr, cx + side * 46, 830);
            cairo_curve_to(cr, cx + side * 54, 810, cx + side * 42, 796, cx + side * 50, 776);
            draw::setColor(cr, palette::outline);
            cairo_set_line_width(cr, 5);
            // Stroking 5 wide and then 3 wide along the same path leaves a thin outline of 1 on
            // each side of the tendril.
            cairo_stroke_preserve(cr);
            draw::setColor(cr, c);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        }
        for (int side : {1, -1}) {
            // Each bow loop starts and ends at the knot's centre, and the knot is drawn afterwards
            // to cover the join.
            cairo_move_to(cr, cx, 900);
            cairo_curve_to(cr, cx + side * 14, 912, cx + side * 24, 904, cx + side * 22, 892);
            cairo_curve_to(cr, cx + side * 18, 884, cx + side * 8, 890, cx, 900);
            cairo_close_path(cr);
            draw::fillShaded(cr, rgb(0xff8fb8), 884, 912, 1.4);
        }
        draw::ellipse(cr, cx, 900, 5, 5);
        draw::fillFlat(cr, rgb(0xe8508a), 1.2);
        break;
    }
    }
}

void drawHairBack(cairo_t* cr, int style, int colour) {
    // Behind the figure the hair is a little in shade, but still plainly the front's colour.
    const Rgb c = draw::darker(hairColour(colour), 0.16);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The crown stays under every front cap, so the back piece never rims the top of the head.
    const Points skull = {{cx - 52, 800}, {cx - 54, 860}, {cx - 30, 886}, {cx, 892},
                          {cx + 30, 886}, {cx + 54, 860}, {cx + 52, 800}, {cx, 780}};
    switch (style) {
    case 1:
        hairFill(cr,
                 // Narrower than the front locks, so that under any front hair of style 1 only
                 // the shade behind the neck shows.
                 {{cx - 48, 856},
                  {cx - 28, 888},
                  {cx, 894},
                  {cx + 28, 888},
                  {cx + 48, 856},
                  {cx + 55, 760},
                  {cx + 58, 660},
                  {cx + 50, 622},
                  {cx + 26, 630},
                  {cx, 624},
                  {cx - 26, 630},
                  {cx - 50, 622},
                  {cx - 58, 660},
                  {cx - 55, 760}},
                 c, 600, 910, false);
        break;
    // The skull piece goes first and the tail over it. The tail hangs on one side only, from the
    // scrunchie of the front layer down to 650.
    case 4:
        hairFill(cr, skull, c, 780, 908, false);
        hairFill(cr,
                 {{cx + 30, 904},
                  {cx + 60, 900},
                  {cx + 80, 850},
                  {cx + 86, 760},
                  {cx + 94, 680},
                  {cx + 82, 650},
                  {cx + 70, 700},
                  {cx + 64, 780},
                  {cx + 50, 850}},
                 c, 650, 904, false);
        break;
    case 3:
        hairFill(cr,
                 {{cx - 58, 800},
                  {cx - 58, 860},
                  {cx - 30, 892},
                  {cx, 898},
                  {cx + 30, 892},
                  {cx + 58, 860},
                  {cx + 58, 800},
                  {cx + 50, 776},
                  {cx, 772},
                  {cx - 50, 776}},
                 c, 772, 916, false);
        break;
    case 5:
        hairFill(cr,
                 {{cx - 64, 860},
                  {cx - 36, 896},
                  {cx, 902},
                  {cx + 36, 896},
                  {cx + 64, 860},
                  {cx + 80, 760},
                  {cx + 86, 660},
                  {cx + 70, 620},
                  {cx + 40, 636},
                  {cx, 626},
                  {cx - 40, 636},
                  {cx - 70, 620},
                  {cx - 86, 660},
                  {cx - 80, 760}},
                 c, 620, 922, false);
        // Four rows, at 640, 680, 720 and 760. The curls reach 88 from the centre, a little beyond
        // the shape's widest points at 86, so they break up its smooth edge.
        for (double y = 640; y < 800; y += 40) {
            for (int side : {1, -1}) {
                draw::ellipse(cr, cx + side * 76, y, 12, 12);
                draw::fillShaded(cr, c, y - 12, y + 12, line);
            }
        }
        break;
    // Unknown styles end up here as well, which matches the default in drawHairFront.
    default: // 2 and 6: just the hair behind the head
        hairFill(cr, skull, c, 780, 908, false);
        break;
    }
}

} // namespace art::body
