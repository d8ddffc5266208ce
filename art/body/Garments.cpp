/*
 * Draws the worn garments and accessories, along with several of their icons, from tables of cuts.
 * A drawing function picks a table row by item number and turns its shape, colours and sizes into
 * cairo paths, placed by the anchors in Body.h. Capes and wands come as a back and a front
 * function, which the caller has to put on either side of the body. Icons read the same rows as
 * the worn pieces, so a changed row alters both. Nothing is kept between calls except what stays
 * set on the cairo context, such as line joins and caps.
 */
#include "Body.h"
#include "Icons.h"
#include "Shapes.h"

#include "core/Draw.h"

#include <array>
#include <cmath>

namespace art::body {

namespace {

constexpr double line = 2.2;

// Item numbers start at 1 and wrap round the table. With ten entries, item 11 gives the first
// again and item 0 the last: (0 - 1) % 10 is -1 in C++, and adding 10 before the second remainder
// brings it to 9. Without that addition a low number would index before the table.
template <typename T, size_t N> const T& pick(const std::array<T, N>& table, int item) {
    return table[static_cast<size_t>(((item - 1) % static_cast<int>(N) + static_cast<int>(N)) %
                                     static_cast<int>(N))];
}

enum class Neck { Straps, Sweetheart, OffShoulder, Halter, Round };
enum class Pattern { None, Dots, Stars, Hearts, Stripes, Sparkles, Flowers };

// One row of the dress table. The matching skirt shape stands in skirtOf, and the two together
// give the outline that skirtPoints builds.
struct DressCut {
    Rgb main;
    Rgb trim;
    // Height of the hem in model points, so a smaller value is a longer dress: 118 ends just above
    // the soles at 112, while 470 ends well above the knees.
    double hemY;
    // Half the width at the hem, measured from the centre line. It must be at least 14, because
    // skirtPoints divides by a scallop count taken from it.
    double hemHalf;
    Neck neck;
    Pattern pattern;
    // Counts the skirt itself, so 1 adds no frill line and 3 adds two.
    int tiers;
    // True puts a band and a bow in the trim colour round the waist; false puts a single gem
    // there.
    bool sash;
};

// The skirt's cut, chosen per dress below.
enum class Skirt { ALine, Ball, Mermaid, Tutu };
// Runs parallel to the dresses table: both are picked with the same item number, so they have to
// keep the same order and length. The cuts also expect fitting hems. The tutus stand at dresses 5,
// 11 and 16, whose hems are at 470, and the mermaid at dress 8, which reaches 118.
constexpr std::array<Skirt, 18> skirtOf = {
    Skirt::Ball,  Skirt::ALine,   Skirt::Ball,  Skirt::ALine, Skirt::Tutu, Skirt::ALine,
    Skirt::ALine, Skirt::Mermaid, Skirt::Ball,  Skirt::ALine, Skirt::Tutu, Skirt::ALine,
    Skirt::ALine, Skirt::Ball,    Skirt::ALine, Skirt::Tutu,  Skirt::Ball, Skirt::Ball};

// Each dress in a colour of its own, none so pale that it fades into the pop-up's cream tiles.
const std::array<DressCut, 18> dresses = {{
    {rgb(0xff9cc8), palette::gold, 118, 140, Neck::Round, Pattern::Sparkles, 3, false},
    {rgb(0x8ccfff), palette::white, 360, 92, Neck::Straps, Pattern::Dots, 1, true},
    {rgb(0xc8a0f0), palette::lemon, 118, 150, Neck::OffShoulder, Pattern::Stars, 1, true},
    {rgb(0x8fe0c4), rgb(0xff8fb8), 280, 98, Neck::Straps, Pattern::Flowers, 1, false},
    {rgb(0xff7f78), palette::white, 470, 86, Neck::Sweetheart, Pattern::None, 2, true},
    {rgb(0xffcf4a), palette::white, 118, 120, Neck::Halter, Pattern::Sparkles, 1, false},
    {rgb(0xfff08a), rgb(0xff8fb8), 360, 96, Neck::Round, Pattern::Dots, 1, true},
    {rgb(0xe8508a), palette::pinkLight, 118, 82, Neck::Sweetheart, Pattern::Sparkles, 2, false},
    {rgb(0xe0303c), palette::gold, 118, 156, Neck::OffShoulder, Pattern::Sparkles, 3, true},
    {rgb(0x4a8ee8), palette::gold, 280, 104, Neck::Round, Pattern::Stars, 1, false},
    {rgb(0xffc49a), palette::white, 470, 92, Neck::Straps, Pattern::Hearts, 3, false},
    {rgb(0x30b4e8), palette::white, 360, 96, Neck::Sweetheart, Pattern::Stripes, 1, true},
    {rgb(0x9a66d8), rgb(0xffc8dc), 360, 90, Neck::Halter, Pattern::Hearts, 1, false},
    {rgb(0x3fc8b0), palette::lemon, 118, 136, Neck::Straps, Pattern::Stars, 2, true},
    {rgb(0xff5ab4), palette::white, 280, 100, Neck::Sweetheart, Pattern::Dots, 1, true},
    {rgb(0xff9a50), palette::lemon, 470, 90, Neck::Round, Pattern::Flowers, 2, false},
    {rgb(0x8a4ed0), rgb(0xffd86a), 118, 146, Neck::Round, Pattern::Stars, 1, true},
    {rgb(0x7cd04a), palette::white, 118, 150, Neck::OffShoulder, Pattern::Sparkles, 2, false},
}};

// Leaves the bodice as the current path and paints nothing; drawDress fills it and also clips with
// it. The points run from the top middle out over the bust and down to the waist, starting and
// ending on the centre line so that the mirrored halves meet. The necklines share their lower end,
// near y 626, which lies below the skirt's top at 636, so bodice and skirt overlap without a gap.
void bodicePath(cairo_t* cr, Neck neck) {
    const double cx = centreX;
    switch (neck) {
    case Neck::Straps:
        spline(cr, mirrored(cx, {{0, 696},
                                 {20, 706},
                                 {37, 702},
                                 {41, 684},
                                 {36, 660},
                                 {waistHalf + 3, waistY - 4},
                                 {0, waistY - 6}}));
        break;
    case Neck::Sweetheart:
        spline(cr, mirrored(cx, {{0, 692},
                                 {14, 708},
                                 {32, 708},
                                 {42, 696},
                                 {38, 664},
                                 {waistHalf + 3, waistY - 4},
                                 {0, waistY - 6}}));
        break;
    case Neck::OffShoulder:
        spline(cr, mirrored(cx, {{0, 706},
                                 {30, 716},
                                 {52, 720},
                                 {56, 706},
                                 {40, 686},
                                 {36, 660},
                                 {waistHalf + 3, waistY - 4},
                                 {0, waistY - 6}}));
        break;
    case Neck::Halter:
        spline(cr, mirrored(cx, {{0, 738},
                                 {9, 752},
                                 {16, 752},
                                 {36, 704},
                                 {40, 684},
                                 {36, 660},
                                 {waistHalf + 3, waistY - 4},
                                 {0, waistY - 6}}));
        break;
    case Neck::Round:
        spline(cr, mirrored(cx, {{0, 730},
                                 {14, 748},
                                 {32, 746},
                                 {50, 740},
                                 {46, 712},
                                 {40, 688},
                                 {36, 660},
                                 {waistHalf + 3, waistY - 4},
                                 {0, waistY - 6}}));
        break;
    }
}

// Builds one closed outline: down the right side, along the hem to the left and up the left side.
// For dress 2, an A-line with hemY 360 and hemHalf 92, the top is 636 and the span 276, so the
// right side passes offsets 29 at 636, 50 at 582, 69 at 456.6 and 92 at 366 before the hem begins.
Points skirtPoints(const DressCut& d, Skirt cut) {
    const double cx = centreX;
    Points right;
    const double top = waistY + 4;
    const double span = top - d.hemY;
    right.emplace_back(waistHalf + 2, top);
    switch (cut) {
    case Skirt::ALine:
        right.emplace_back(hipHalf + 6, hipY + 4);
        // The lower bound keeps a narrow skirt from pinching in below the hips. The narrowest
        // A-line in the table has hemHalf 90, which gives 67.5 and so stays above the bound of 52.
        right.emplace_back(std::max(hipHalf + 8, d.hemHalf * 0.75), d.hemY + span * 0.35);
        break;
    case Skirt::Ball: // a full bell that billows out from the hips
        right.emplace_back(hipHalf + 18, hipY + 6);
        right.emplace_back(d.hemHalf * 0.84, d.hemY + span * 0.5);
        right.emplace_back(d.hemHalf * 0.98, d.hemY + 34);
        break;
    case Skirt::Mermaid: // close to the knees, then a flared tail
        right.emplace_back(hipHalf + 4, hipY);
        // These heights are fixed and do not follow the hem, so a mermaid skirt has to end below y
        // 190 for the points to keep running downwards.
        right.emplace_back(42, 400);
        right.emplace_back(38, 300);
        right.emplace_back(d.hemHalf * 0.75, 190);
        break;
    case Skirt::Tutu: // puffed tulle
        // Reaches 0.8 of the full width only 44 points below the skirt's top, which makes the
        // tulle stand out sideways. The next point lies 30 above the hem, so the hem has to stay
        // below 562 for the outline not to double back.
        right.emplace_back(d.hemHalf * 0.8, waistY - 40);
        right.emplace_back(d.hemHalf * 1.02, d.hemY + 30);
        break;
    }
    right.emplace_back(d.hemHalf, d.hemY + 6);
    Points out;
    for (auto& [dx, y] : right)
        out.emplace_back(cx + dx, y);
    // A scalloped hem, right to left.
    const int scallops = static_cast<int>(d.hemHalf / 14) * 2;
    for (int i = 0; i <= scallops; ++i) {
        const double x = cx + d.hemHalf - i * (2 * d.hemHalf / scallops);
        const double sag = std::sin(i * pi / scallops) * 5; // the middle hangs a little lower
        // Even points rise and odd points dip, more sharply for a tutu. The sag is taken off
        // afterwards because y grows upwards: in the middle of dress 2 the hem is at 360 + 4 - 5 =
        // 359, while at its two ends the sag is 0.
        const double wave = cut == Skirt::Tutu ? (i % 2 == 0 ? 8 : -6) : (i % 2 == 0 ? 4 : -2);
        out.emplace_back(x, d.hemY + wave - (cut == Skirt::Tutu ? 0 : sag));
    }
    // The right side is walked backwards here, so that the outline goes on from the left end of
    // the hem up to the waist instead of jumping across the skirt.
    for (auto it = right.rbegin(); it != right.rend(); ++it)
        out.emplace_back(cx - it->first, it->second);
    return out;
}

// Covers the strip between y0 and y1 with a grid of motifs, starting 18 below y1. The grid reaches
// 170 to either side of the centre line whatever the garment's shape, so the caller has to set a
// clip first; the widest hem in the table, 156, lies within it.
void pattern(cairo_t* cr, Pattern p, Rgb colour, double y0, double y1) {
    const double cx = centreX;
    int row = 0;
    for (double y = y1 - 18; y > y0; y -= 34, ++row) {
        // Odd rows start half a step, 17, further right, so the motifs stand like bricks and do
        // not form columns.
        for (double x = cx - 170 + (row % 2) * 17; x < cx + 170; x += 34) {
            switch (p) {
            case Pattern::Dots:
                draw::ellipse(cr, x, y, 4, 4);
                draw::setColor(cr, colour, 0.9);
                cairo_fill(cr);
                break;
            case Pattern::Stars:
                draw::star(cr, x, y, 6, 2.6);
                draw::setColor(cr, colour, 0.95);
                cairo_fill(cr);
                break;
            case Pattern::Hearts:
                draw::heart(cr, x, y, 9);
                draw::setColor(cr, colour, 0.9);
                cairo_fill(cr);
                break;
            case Pattern::Sparkles:
                // Thins the grid to one place in three. A step of 34 raises the remainder by one,
                // so in the first row x values of 300, 334, 368 and 402 leave 0, 1, 2 and 0, and
                // the first and fourth places get a sparkle. Adding the row moves the choice along
                // from row to row. Sparkles are white and ignore the colour passed in.
                if ((row + static_cast<int>(x)) % 3 == 0)
                    draw::sparkle(cr, x, y, 10, palette::white, 0.9);
                break;
            case Pattern::Flowers:
                for (int k = 0; k < 5; ++k) {
                    const double a = k * 2 * pi / 5;
                    draw::ellipse(cr, x + 3.6 * std::cos(a), y + 3.6 * std::sin(a), 2.8, 2.8);
                }
                draw::setColor(cr, colour, 0.95);
                cairo_fill(cr);
                draw::ellipse(cr, x, y, 2, 2);
                draw::setColor(cr, palette::lemon);
                cairo_fill(cr);
                break;
            case Pattern::Stripes:
            case Pattern::None:
                break;
            }
        }
    }
    // Stripes are bars over the whole strip, 9 wide at steps of 22, so they are drawn once here
    // and the grid loop above adds nothing for them.
    if (p == Pattern::Stripes) {
        for (double x = cx - 170; x < cx + 170; x += 22) {
            cairo_rectangle(cr, x, y0, 9, y1 - y0);
        }
        draw::setColor(cr, colour, 0.55);
        cairo_fill(cr);
    }
}

// Two mirrored loops that start and end at x, y, with the knot drawn last to cover the place where
// they meet. The curves do not reach their control points: halfway along, a loop is 3/8 * (1 +
// 1.2) = 0.825 of size away from the knot, so the sash bow of size 13 is about 21 wide.
void bow(cairo_t* cr, double x, double y, double size, Rgb colour) {
    for (int side : {1, -1}) {
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + side * size, y + size * 0.9, x + side * size * 1.2, y - size * 0.7, x, y);
        cairo_close_path(cr);
        draw::fillShaded(cr, colour, y - size, y + size, 1.4);
    }
    draw::ellipse(cr, x, y, size * 0.28, size * 0.3);
    draw::fillFlat(cr, draw::darker(colour, 0.15), 1.2);
}

} // namespace

// Works from the skirt up: straps, skirt with its decoration, hem band and outline, then sleeves,
// bodice and waist. The bodice comes after the skirt so that its lower edge covers the skirt's
// top, and the sash or gem goes on last, over that overlap.
void drawDress(cairo_t* cr, int item) {
    const DressCut& d = pick(dresses, item);
    const double cx = centreX;
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (d.neck == Neck::Straps) {
        draw::setColor(cr, draw::darker(d.main, 0.15));
        cairo_set_line_width(cr, 4);
        // Drawn before the bodice, whose upper edge then hides the lower ends of the straps at y
        // 700.
        for (int side : {1, -1}) {
            cairo_move_to(cr, cx + side * 24, 700);
            cairo_line_to(cr, cx + side * 28, 743);
        }
        cairo_stroke(cr);
    }
    // Skirt, with its pattern and tiers.
    const Skirt cut = pick(skirtOf, item);
    const Points skirt = skirtPoints(d, cut);
    spline(cr, skirt);
    draw::fillVertical(cr, draw::darker(d.main, 0.16), draw::lighter(d.main, 0.12), d.hemY, waistY);
    cairo_save(cr);
    // The fill above leaves its path in place, and cairo_clip now uses it up as the clip. Pattern,
    // folds and tiers are cut off at the skirt's edge until the matching restore, and the outline
    // has to be built again after it.
    cairo_clip(cr);
    pattern(cr, d.pattern, d.trim, d.hemY, waistY);
    // soft folds
    draw::setColor(cr, draw::darker(d.main, 0.3), 0.35);
    cairo_set_line_width(cr, 2);
    for (double f : {-0.55, -0.2, 0.2, 0.55}) {
        cairo_move_to(cr, cx + f * 30, waistY - 10);
        cairo_curve_to(cr, cx + f * 50, hipY - 40, cx + f * d.hemHalf * 0.9, d.hemY + 60,
                       cx + f * d.hemHalf * 1.05, d.hemY);
    }
    cairo_stroke(cr);
    for (int t = 1; t < d.tiers; ++t) {
        // Spreads the frill lines over the lower 85 percent of the skirt, each narrower than the
        // one below. For dress 1, with hem 118, half width 140 and three tiers, they lie at about
        // y 264 with half width 114.8 and y 409 with half width 89.6.
        const double y = d.hemY + (waistY - d.hemY) * t / d.tiers * 0.85;
        const double half = d.hemHalf * (1.0 - 0.18 * t);
        for (double x = cx - half; x < cx + half; x += 16) {
            // Each arc starts where the previous one ended, 16 further on, so the row is one
            // continuous line. It is stroked twice: a wide light stroke for the frill and a thin
            // dark one on top.
            cairo_arc_negative(cr, x + 8, y + 2, 8, pi, 0);
        }
        draw::setColor(cr, draw::lighter(d.main, 0.35));
        cairo_set_line_width(cr, 4);
        cairo_stroke_preserve(cr);
        draw::setColor(cr, draw::darker(d.main, 0.3), 0.8);
        cairo_set_line_width(cr, 1.3);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    spline(cr, skirt);
    // hem trim
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_save(cr);
    cairo_clip(cr);
    cairo_rectangle(cr, cx - 200, d.hemY - 10, 400, 18);
    draw::setColor(cr, d.trim, 0.85);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    cairo_path_destroy(path);
    draw::outline(cr, line);

    // Bodice over the skirt's top.
    if (d.neck == Neck::OffShoulder || d.neck == Neck::Round) {
        for (int side : {1, -1}) {
            draw::ellipse(cr, cx + side * 54, d.neck == Neck::Round ? 724 : 708, 15, 13);
            fillSoft(cr, draw::lighter(d.main, 0.1), line, 5);
        }
    }
    bodicePath(cr, d.neck);
    // Copied before the bodice is filled, so that the same shape can clip the pattern afterwards.
    // The pattern strip runs up to 760, above the highest neckline point at 752, and the clip
    // trims the rest.
    cairo_path_t* bodice = cairo_copy_path(cr);
    fillSoftGradient(cr, d.main, waistY, 740, line);
    cairo_save(cr);
    cairo_append_path(cr, bodice);
    cairo_clip(cr);
    pattern(cr, d.pattern, d.trim, waistY, 760);
    cairo_restore(cr);
    cairo_path_destroy(bodice);
    // The band spans y 624 to 640 and is a little wider than the bodice's waist, so it hides the
    // seam between the two parts. Without a sash that seam stays visible, with a gem in its
    // middle.
    if (d.sash) {
        spline(cr, mirrored(cx, {{0, waistY + 8},
                                 {waistHalf + 4, waistY + 8},
                                 {waistHalf + 4, waistY - 8},
                                 {0, waistY - 8}}));
        draw::fillShaded(cr, d.trim, waistY - 8, waistY + 8, 1.6);
        bow(cr, cx + 14, waistY, 13, d.trim);
    } else {
        gem(cr, cx, waistY + 2, 5, d.trim);
    }
    if (d.pattern == Pattern::Sparkles) {
        draw::sparkle(cr, cx - 20, 680, 12);
        // Placed by the hem's own measures, so the larger twinkle stays on the lower skirt at any
        // length or width in the table.
        draw::sparkle(cr, cx + d.hemHalf * 0.5, d.hemY + 60, 16);
    }
}

// ---- capes ---------------------------------------------------------------------------------

namespace {
// One row of the cape table, read by the back piece, the front piece and the icon. A lower hemY is
// a longer cape, and hemHalf is half the width of the back piece at the hem.
struct CapeCut {
    Rgb main;
    Rgb lining;
    double hemY;
    double hemHalf;
    bool ermine; // white fur trim with dots
    // A value outside 0 to 3 is drawn as the heart, which is the default case of capeClasp.
    int clasp;   // 0 gem, 1 bow, 2 star, 3 heart
    Rgb claspColour;
};
// Cut narrow enough to fall from her shoulders as a cloak, not to spread round her like a skirt.
const std::array<CapeCut, 10> capes = {{
    {rgb(0xd8304a), rgb(0xffe0a0), 170, 128, true, 0, palette::gold},
    {rgb(0x9a66d8), rgb(0xffc8f0), 200, 122, false, 2, palette::gold},
    {rgb(0x4a9ee8), rgb(0xdff2ff), 230, 118, false, 0, rgb(0xff8fb8)},
    {rgb(0xff8fb8), rgb(0xfff4e6), 300, 112, true, 3, rgb(0xe8508a)},
    {rgb(0x3fb896), rgb(0xfff08a), 180, 128, false, 1, palette::gold},
    {rgb(0xffc83c), rgb(0xfff4e6), 260, 116, true, 0, rgb(0x4a9ee8)},
    {rgb(0x6a4ab8), rgb(0x8ccfff), 170, 130, false, 2, rgb(0xfff08a)},
    {rgb(0xffb0d0), rgb(0xc8a0f0), 380, 104, false, 1, rgb(0xe8508a)},
    {rgb(0xbfe8ff), rgb(0xffffff), 190, 128, true, 2, rgb(0x8ccfff)},
    {rgb(0xe87a30), rgb(0xfff0c0), 240, 120, false, 3, rgb(0xd8304a)},
}};

// A small dark triangle, 4 wide and 6 high with its point upwards, centred on x, y. It is drawn on
// top of fur that has already been filled.
void dotsOfErmine(cairo_t* cr, double x, double y) {
    cairo_move_to(cr, x, y + 3);
    cairo_line_to(cr, x - 2, y - 3);
    cairo_line_to(cr, x + 2, y - 3);
    cairo_close_path(cr);
    draw::setColor(cr, palette::shadow, 0.85);
    cairo_fill(cr);
}
// The factor k scales the shape and the cord about the point x, y, while the outline widths passed
// to the fill calls stay as they are.
void capeClasp(cairo_t* cr, const CapeCut& c, double x, double y, double k) {
    switch (c.clasp) {
    case 0:
        gem(cr, x, y, 8 * k, c.claspColour);
        break;
    case 1:
        // a cord tied at the neck, its two tassels hanging
        for (int side : {1, -1}) {
            cairo_move_to(cr, x, y);
            cairo_curve_to(cr, x + side * 4 * k, y - 8 * k, x + side * 8 * k, y - 14 * k, x + side * 7 * k,
                           y - 22 * k);
            // The same curve is stroked twice, 4 wide in the outline colour and 2.4 wide in the
            // clasp colour, which leaves a dark rim of 0.8 on either side of the cord.
            draw::setColor(cr, palette::outline);
            cairo_set_line_width(cr, 4 * k);
            cairo_stroke_preserve(cr);
            draw::setColor(cr, c.claspColour);
            cairo_set_line_width(cr, 2.4 * k);
            cairo_stroke(cr);
            cairo_move_to(cr, x + side * 7 * k, y - 20 * k);
            cairo_line_to(cr, x + side * 11 * k, y - 32 * k);
            cairo_line_to(cr, x + side * 3 * k, y - 32 * k);
            cairo_close_path(cr);
            draw::fillShaded(cr, c.claspColour, y - 32 * k, y - 20 * k, 1.2);
        }
        bead(cr, x, y, 5 * k, c.claspColour, 1.2);
        break;
    case 2:
        draw::star(cr, x, y, 11 * k, 5 * k);
        draw::fillShaded(cr, c.claspColour, y - 10 * k, y + 10 * k, 1.4);
        break;
    default:
        draw::heart(cr, x, y, 16 * k);
        draw::fillShaded(cr, c.claspColour, y - 8 * k, y + 8 * k, 1.4);
        break;
    }
}
} // namespace

namespace {
// The cape behind her; `lining` false leaves out the inner face that shows between her arms.
void capeBack(cairo_t* cr, int item, bool lining) {
    const CapeCut& c = pick(capes, item);
    const double cx = centreX;
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    Points right = {{0, 752}, {40, 750}, {64, 730}, {c.hemHalf * 0.6, 560}, {c.hemHalf, c.hemY + 10}};
    // The loops below rely on the order of this result: the first right.size() points are the
    // right side from the neck down to the corner, and the rest are the left side coming back up.
    // That lets the hem be inserted between the two corners.
    Points out = mirrored(cx, right);
    // a gently waved hem between the two lower corners
    Points shape;
    for (size_t i = 0; i < right.size(); ++i)
        shape.push_back(out[i]);
    // Seven points between the corners; the corners themselves stand for steps 0 and 8. With
    // hemHalf 128 the points are 32 apart and alternate between 2 below hemY and 8 above it.
    for (int i = 1; i < 8; ++i) {
        const double x = cx + c.hemHalf - i * 2 * c.hemHalf / 8;
        shape.emplace_back(x, c.hemY + (i % 2 == 0 ? 8 : -2));
    }
    for (size_t i = right.size(); i < out.size(); ++i)
        shape.push_back(out[i]);
    spline(cr, shape);
    // Kept for the outline at the end, because the clip below uses up the current path. The fill
    // in between leaves the path where it is, which is what makes the clip work.
    cairo_path_t* path = cairo_copy_path(cr);
    draw::fillVertical(cr, draw::darker(c.main, 0.2), c.main, c.hemY, 750);
    // the lining shows inside the cape, behind the body
    cairo_save(cr);
    cairo_clip(cr);
    if (lining) {
        // Narrower than the cape and starting lower, so a strip of the outer colour remains round
        // it. The subtraction of 16 expects a hem much wider than that, as the rows in the table
        // have.
        spline(cr, mirrored(cx, {{0, 730},
                                 {50, 716},
                                 {c.hemHalf * 0.5, 560},
                                 {c.hemHalf - 16, c.hemY + 24},
                                 {0, c.hemY + 18}}));
        draw::fillVertical(cr, draw::darker(c.lining, 0.15), c.lining, c.hemY, 740);
    }
    // The fill leaves the lining's path in place. Without this call the white fur would be filled
    // together with the lining's shape and would cover the inside of the cape.
    cairo_new_path(cr);
    if (c.ermine) {
        // Ellipses 14 wide set 4 apart overlap into one strip, and the sine moves them up and down
        // by up to 2 to roughen its edge. They form a single path and are filled once, so no seams
        // show. The clip trims what sticks out past the cape.
        for (double x = cx - c.hemHalf - 10; x < cx + c.hemHalf + 10; x += 4) {
            draw::ellipse(cr, x, c.hemY + 4 + std::sin(x) * 2, 7, 9);
        }
        draw::setColor(cr, palette::white);
        cairo_fill(cr);
        for (double x = cx - c.hemHalf + 10; x < cx + c.hemHalf; x += 26)
            dotsOfErmine(cr, x, c.hemY + 6);
    }
    cairo_restore(cr);
    // Drawn outside the clip so that the line keeps its full width, and after the fur so that the
    // edge runs over it.
    cairo_append_path(cr, path);
    cairo_path_destroy(path);
    draw::outline(cr, line);
}

} // namespace

// The worn cape shows its lining, because from the front one looks into it past the body.
void drawCapeBack(cairo_t* cr, int item) {
    capeBack(cr, item, true);
}

// Draws what lies in front of her: a fold over each shoulder, then the neck band over the upper
// ends of both folds, then the clasp on the band. The folds end near y 622 and the rest of the
// cape belongs to the back piece.
void drawCapeFront(cairo_t* cr, int item) {
    const CapeCut& c = pick(capes, item);
    const double cx = centreX;
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (int side : {1, -1}) {
        Points drape = {{12, 756}, {34, 752}, {58, 740}, {68, 716}, {68, 660},
                        {62, 622}, {54, 640}, {50, 690}, {40, 728}, {22, 744}};
        for (auto& [x, y] : drape)
            x = cx + side * x;
        spline(cr, drape);
        fillSoftGradient(cr, c.main, 620, 756, line);
        if (c.ermine) {
            // Six dots from y 628 to 738. The shift of 0.04 for each point of height follows the
            // fold inwards, from offset 60 at the bottom to 55.6 at the top.
            for (double y = 628; y < 740; y += 22) {
                dotsOfErmine(cr, cx + side * (60 - (y - 628) * 0.04), y);
            }
        }
        draw::gloss(cr, cx + side * 54, 718, 6, 14, 0.35);
    }
    // the collar band and the clasp
    spline(cr, mirrored(cx, {{0, 744}, {26, 748}, {30, 760}, {0, 758}}));
    draw::fillShaded(cr, c.ermine ? palette::white : draw::lighter(c.main, 0.2), 744, 760, 1.6);
    capeClasp(cr, c, cx, 744, 1.0);
}

void drawCapeIcon(cairo_t* cr, int item) {
    // Worn on a dress form, as a shop shows a cloak: it falls from the form's shoulders, open in
    // front, so its neck, shoulders and clasp tell it from a skirt.
    const CapeCut& c = pick(capes, item);
    const double cx = centreX;
    // Drawn wider than worn, so that the tile shows the cloak and not a thin stripe.
    cairo_save(cr);
    // Moving to the centre line, scaling and moving back widens the cloak about its own axis: a
    // point 10 to the right of centreX ends up 15 to the right, and the centre line stays put.
    // Line widths stretch sideways as well.
    cairo_translate(cr, cx, 0);
    cairo_scale(cr, 1.5, 1);
    cairo_translate(cr, -cx, 0);
    // Seen from the front on the form, its outside shows, in its own colour.
    capeBack(cr, item, false);
    spline(cr, mirrored(cx, {{0, 800},
                             {10, 796},
                             {11, 764},
                             {26, 750},
                             {50, 740},
                             {46, 700},
                             {34, 650},
                             {waistHalf, waistY},
                             {36, 600},
                             {40, 570},
                             {0, 560}}));
    fillSoft(cr, rgb(0xf3e6dc), line, 6, 0.2);
    draw::ellipse(cr, cx, 802, 9, 5);
    draw::fillFlat(cr, rgb(0xd8b89a), 1.4);
    // The stand reaches from 20 above the cape's hem up to the bottom of the form at 560. For the
    // first cape, with its hem at 170, that is a pole 370 high starting at 190; a shorter cape
    // gets a shorter pole.
    cairo_rectangle(cr, cx - 4, c.hemY + 20, 8, 560 - c.hemY - 20);
    draw::fillFlat(cr, rgb(0xd8b89a), 1.4);
    drawCapeFront(cr, item);
    cairo_restore(cr);
}

// ---- crowns --------------------------------------------------------------------------------

namespace {
enum class CrownShape { Tiara, Points, Hearts, Star, Wreath, Queen, Mini, Circlet };
// One row of the crown table. The metal is also the leaf colour of a wreath. In most shapes gem is
// the main stone and gem2 the smaller ones beside it; a wreath uses the two in turn for its
// blossoms, and the heart crown leaves gem2 out.
struct CrownCut {
    CrownShape shape;
    Rgb metal;
    Rgb gem;
    Rgb gem2;
};
// Shared by the crown, earring, necklace and staff tables below. They have to be defined above
// those tables, because objects in one source file are initialised in the order in which they are
// written.
const Rgb goldMetal = rgb(0xffc83c), silverMetal = rgb(0xdde4f0), roseMetal = rgb(0xffb4a0);
const std::array<CrownCut, 17> crowns = {{
    {CrownShape::Tiara, goldMetal, rgb(0xff5a8a), rgb(0x6ac8ff)},
    {CrownShape::Points, goldMetal, rgb(0xe83050), rgb(0x4a9ee8)},
    {CrownShape::Hearts, roseMetal, rgb(0xff5a8a), rgb(0xffffff)},
    {CrownShape::Star, silverMetal, rgb(0x8ccfff), rgb(0xc8a0f0)},
    {CrownShape::Wreath, rgb(0x7fcf7a), rgb(0xff8fb8), rgb(0xfff08a)},
    {CrownShape::Tiara, silverMetal, rgb(0x9a66d8), rgb(0xff8fb8)},
    {CrownShape::Queen, goldMetal, rgb(0xd8304a), rgb(0x3fb896)},
    {CrownShape::Hearts, goldMetal, rgb(0xe8508a), rgb(0x8ccfff)},
    {CrownShape::Mini, roseMetal, rgb(0x4a9ee8), rgb(0xff5a8a)},
    {CrownShape::Circlet, goldMetal, rgb(0x3fb896), rgb(0xffffff)},
    {CrownShape::Star, goldMetal, rgb(0xff8a30), rgb(0xff5a8a)},
    {CrownShape::Wreath, rgb(0x7fcf7a), rgb(0xc8a0f0), rgb(0xffffff)},
    {CrownShape::Points, silverMetal, rgb(0x9a66d8), rgb(0x3fb896)},
    {CrownShape::Queen, silverMetal, rgb(0x4a9ee8), rgb(0xff8fb8)},
    {CrownShape::Circlet, roseMetal, rgb(0xff5a8a), rgb(0xfff08a)},
    {CrownShape::Mini, goldMetal, rgb(0xe83050), rgb(0x6ac8ff)},
    {CrownShape::Tiara, goldMetal, rgb(0xe8508a), rgb(0xc8a0f0)},
}};

// Shades and outlines the current path, so the caller builds a closed shape first. It gets darker
// towards y0 and lighter towards y1; pass the lower edge first, since y grows upwards.
void metalFill(cairo_t* cr, Rgb metal, double y0, double y1) {
    draw::fillVertical(cr, draw::darker(metal, 0.25), draw::lighter(metal, 0.45), y0, y1);
    draw::outline(cr, 1.8);
}
} // namespace

void drawCrown(cairo_t* cr, int item) {
    const CrownCut& c = pick(crowns, item);
    // The base lies 5 below the top of the head, 835 + 56 = 891, so a crown's band crosses the
    // head instead of resting on its top edge. Shapes are built from this height, and moving it
    // moves them together.
    const double cx = headX, base = 886;
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    switch (c.shape) {
    case CrownShape::Tiara: {
        // a band with five rounded spires, the middle one tallest
        const double peaks[5][2] = {{-30, 14}, {-15, 28}, {0, 46}, {15, 28}, {30, 14}};
        cairo_move_to(cr, cx - 42, base - 6);
        cairo_curve_to(cr, cx - 42, base + 4, cx - 40, base + 8, cx - 38, base + 8);
        // A spire climbs from the band's upper edge to its tip and comes down again 7.5 past its
        // middle. The tips are 15 apart, so the next curve starts right there and the spires join
        // into one line.
        for (const auto& [px, h] : peaks) {
            cairo_curve_to(cr, cx + px - 8, base + 8, cx + px - 4, base + h - 6, cx + px, base + h);
            cairo_curve_to(cr, cx + px + 4, base + h - 6, cx + px + 8, base + 8, cx + px + 7.5, base + 8);
        }
        cairo_curve_to(cr, cx + 40, base + 8, cx + 42, base + 4, cx + 42, base - 6);
        cairo_curve_to(cr, cx + 20, base + 2, cx - 20, base + 2, cx - 42, base - 6);
        cairo_close_path(cr);
        metalFill(cr, c.metal, base - 6, base + 46);
        // filigree hearts in the spires
        for (const auto& [px, h] : peaks) {
            // Leaves out the two outer spires, which are 14 high, so the hearts go into the middle
            // one and its two neighbours. Their size follows the height: about 14.7 for the spire
            // of 46 and 9 for those of 28.
            if (h > 20) {
                draw::heart(cr, cx + px, base + h * 0.45, h * 0.32);
                draw::setColor(cr, draw::darker(c.metal, 0.3), 0.8);
                cairo_set_line_width(cr, 1.2);
                cairo_stroke(cr);
            }
        }
        gem(cr, cx, base + 20, 8, c.gem);
        for (int side : {1, -1}) {
            gem(cr, cx + side * 15, base + 8, 4.5, c.gem2);
            bead(cr, cx + side * 30, base + 15, 2.6, palette::white, 0.6);
            bead(cr, cx + side * 15, base + 30, 2.6, palette::white, 0.6);
        }
        bead(cr, cx, base + 48, 3.6, palette::white, 0.8);
        draw::sparkle(cr, cx + 18, base + 44, 10);
        break;
    }
    // Both are the same zigzag; the queen's is 50 high instead of 42 and gets a star above the
    // middle tip. The side tips reach 0.8 of the height, which is why their beads use the same
    // factor.
    case CrownShape::Points:
    case CrownShape::Queen: {
        const bool queen = c.shape == CrownShape::Queen;
        const double h = queen ? 50 : 42;
        cairo_move_to(cr, cx - 36, base - 4);
        cairo_line_to(cr, cx - 40, base + h * 0.8);
        cairo_line_to(cr, cx - 20, base + h * 0.45);
        cairo_line_to(cr, cx, base + h);
        cairo_line_to(cr, cx + 20, base + h * 0.45);
        cairo_line_to(cr, cx + 40, base + h * 0.8);
        cairo_line_to(cr, cx + 36, base - 4);
        cairo_curve_to(cr, cx + 14, base + 2, cx - 14, base + 2, cx - 36, base - 4);
        cairo_close_path(cr);
        if (queen) {
            draw::setColor(cr, rgb(0xd8304a));
            cairo_fill_preserve(cr);
        }
        metalFill(cr, c.metal, base, base + h);
        for (double x : {-40.0, 0.0, 40.0}) {
            bead(cr, cx + x, base + (x == 0 ? h : h * 0.8) + 3, 4, x == 0 ? c.gem : palette::white, 0.8);
        }
        // The straight band covers the curved lower edge of the zigzag and gives the stones a flat
        // ground.
        cairo_rectangle(cr, cx - 37, base - 4, 74, 12);
        metalFill(cr, draw::darker(c.metal, 0.05), base - 4, base + 8);
        for (double x : {-24.0, 0.0, 24.0})
            gem(cr, cx + x, base + 2, x == 0 ? 6 : 4.5, x == 0 ? c.gem : c.gem2);
        if (queen) {
            draw::star(cr, cx, base + h + 12, 7, 3);
            metalFill(cr, c.metal, base + h + 5, base + h + 19);
        }
        break;
    }
    case CrownShape::Hearts: {
        cairo_move_to(cr, cx - 38, base - 4);
        cairo_curve_to(cr, cx - 20, base + 6, cx + 20, base + 6, cx + 38, base - 4);
        cairo_line_to(cr, cx + 36, base + 6);
        cairo_curve_to(cr, cx + 20, base + 16, cx - 20, base + 16, cx - 36, base + 6);
        cairo_close_path(cr);
        metalFill(cr, c.metal, base - 4, base + 16);
        for (int k = -1; k <= 1; ++k) {
            // The middle heart is larger and set 10 higher than its neighbours. Each heart gets a
            // smaller one in the gem colour at 0.55 of its size, so the metal remains as a rim.
            const double size = k == 0 ? 30 : 20;
            const double y = base + (k == 0 ? 30 : 20);
            draw::heart(cr, cx + k * 24, y, size);
            metalFill(cr, c.metal, y - size / 2, y + size / 2);
            draw::heart(cr, cx + k * 24, y, size * 0.55);
            draw::fillShaded(cr, c.gem, y - size / 3, y + size / 3, 1);
        }
        break;
    }
    case CrownShape::Star: {
        cairo_move_to(cr, cx - 38, base - 4);
        cairo_curve_to(cr, cx - 20, base + 6, cx + 20, base + 6, cx + 38, base - 4);
        cairo_line_to(cr, cx + 36, base + 8);
        cairo_curve_to(cr, cx + 20, base + 16, cx - 20, base + 16, cx - 36, base + 8);
        cairo_close_path(cr);
        metalFill(cr, c.metal, base - 4, base + 16);
        draw::star(cr, cx, base + 36, 26, 11);
        metalFill(cr, c.metal, base + 10, base + 62);
        gem(cr, cx, base + 35, 7, c.gem);
        for (int side : {1, -1}) {
            draw::star(cr, cx + side * 28, base + 20, 11, 4.5);
            metalFill(cr, c.metal, base + 10, base + 32);
            bead(cr, cx + side * 28, base + 20, 3, c.gem2, 0.6);
        }
        draw::sparkle(cr, cx + 24, base + 58, 12);
        break;
    }
    case CrownShape::Wreath: {
        for (int i = 0; i <= 12; ++i) {
            // The angle runs from just above 0 to just below pi, so the leaves go from left to
            // right along a flat arch. At i = 6 the angle is pi / 2, which puts the middle leaf on
            // the head's axis at base + 18. The blossoms use a similar arch and are drawn later,
            // on top of the leaves.
            const double a = pi * (0.05 + 0.9 * i / 12.0);
            const double x = cx - 44 * std::cos(a), y = base + 6 + 12 * std::sin(a);
            draw::ellipse(cr, x, y, 9, 5);
            draw::fillShaded(cr, c.metal, y - 5, y + 5, 1.2);
        }
        for (int i = 0; i <= 6; ++i) {
            const double a = pi * (0.08 + 0.84 * i / 6.0);
            const double x = cx - 42 * std::cos(a), y = base + 8 + 12 * std::sin(a);
            const Rgb petal = i % 2 == 0 ? c.gem : c.gem2;
            for (int k = 0; k < 5; ++k) {
                // Adding i turns each blossom by one radian against its neighbour, so the petals
                // do not line up like copies.
                const double b = k * 2 * pi / 5 + i;
                draw::ellipse(cr, x + 5.5 * std::cos(b), y + 5.5 * std::sin(b), 5, 5);
                draw::fillFlat(cr, petal, 1.0);
            }
            draw::ellipse(cr, x, y, 3.4, 3.4);
            draw::fillFlat(cr, palette::gold, 0.8);
        }
        break;
    }
    case CrownShape::Mini: {
        const double x = cx + 16, y = base + 8;
        cairo_save(cr);
        // From here the crown has its own origin at the middle of its lower edge. It sits 16 to
        // the right of the head's axis and leans to the right by 0.25 radian, about 14 degrees.
        // The restore at the end undoes both, which matters to whatever is drawn next.
        cairo_translate(cr, x, y);
        cairo_rotate(cr, -0.25);
        cairo_move_to(cr, -20, 0);
        cairo_line_to(cr, -24, 30);
        cairo_line_to(cr, -10, 16);
        cairo_line_to(cr, 0, 36);
        cairo_line_to(cr, 10, 16);
        cairo_line_to(cr, 24, 30);
        cairo_line_to(cr, 20, 0);
        cairo_close_path(cr);
        metalFill(cr, c.metal, 0, 36);
        gem(cr, 0, 8, 5, c.gem);
        bead(cr, -24, 32, 3, c.gem2, 0.6);
        bead(cr, 24, 32, 3, c.gem2, 0.6);
        bead(cr, 0, 38, 3.4, palette::white, 0.6);
        cairo_restore(cr);
        break;
    }
    case CrownShape::Circlet: {
        cairo_move_to(cr, cx - 42, base - 8);
        cairo_curve_to(cr, cx - 20, base + 6, cx + 20, base + 6, cx + 42, base - 8);
        cairo_line_to(cr, cx + 42, base - 1);
        cairo_curve_to(cr, cx + 20, base + 13, cx - 20, base + 13, cx - 42, base - 1);
        cairo_close_path(cr);
        metalFill(cr, c.metal, base - 8, base + 13);
        // a teardrop gem hanging at the centre of the band
        cairo_move_to(cr, cx, base + 4);
        cairo_curve_to(cr, cx + 9, base - 6, cx + 6, base - 16, cx, base - 18);
        cairo_curve_to(cr, cx - 6, base - 16, cx - 9, base - 6, cx, base + 4);
        cairo_close_path(cr);
        draw::fillShaded(cr, c.gem, base - 18, base + 4, 1.4);
        draw::gloss(cr, cx - 2, base - 6, 2.5, 4, 0.8);
        for (int side : {1, -1}) {
            // The beads sit lower the further out they are, 2.3 above the base at 14 and 0.6 at
            // 28, to follow the bend of the band.
            for (double x : {14.0, 28.0})
                bead(cr, cx + side * x, base + 4 - x * 0.12, 3, c.gem2, 0.6);
        }
        break;
    }
    }
}

// ---- earrings ------------------------------------------------------------------------------

namespace {
enum class Drop { Stud, Hoop, Pearl, Heart, Star, Chandelier, Beads, Moon, Flower, Cherry, Tear };
// The metal colours the hook or the hoop. Studs, beads, flowers and cherries draw neither and
// ignore it, while a hoop in turn ignores colour.
struct EarringCut {
    Drop drop;
    Rgb colour;
    Rgb metal;
};
const std::array<EarringCut, 16> earrings = {{
    {Drop::Stud, rgb(0xff5a8a), goldMetal},
    {Drop::Hoop, goldMetal, goldMetal},
    {Drop::Pearl, rgb(0xfff8f0), goldMetal},
    {Drop::Heart, rgb(0xe8508a), goldMetal},
    {Drop::Star, rgb(0xffd84a), silverMetal},
    {Drop::Chandelier, rgb(0x8ccfff), silverMetal},
    {Drop::Beads, rgb(0xc8a0f0), goldMetal},
    {Drop::Moon, rgb(0xfff08a), goldMetal},
    {Drop::Flower, rgb(0xff8fb8), goldMetal},
    {Drop::Cherry, rgb(0xe83050), goldMetal},
    {Drop::Tear, rgb(0x3fb896), goldMetal},
    {Drop::Hoop, silverMetal, silverMetal},
    {Drop::Stud, rgb(0x6ac8ff), silverMetal},
    {Drop::Heart, rgb(0xc8a0f0), roseMetal},
    {Drop::Chandelier, rgb(0xff8fb8), goldMetal},
    {Drop::Tear, rgb(0x4a6ee8), silverMetal},
}};

// The point x, y is where the earring meets the lobe, and the jewel hangs down from it towards
// smaller y. Passing false for sparkles leaves out the twinkles of the stud and the star, so that
// they do not enlarge the jewel when it is measured.
void oneEarring(cairo_t* cr, const EarringCut& e, double x, double y, bool sparkles = true) {
    // Draws the wire and the small bead at the lobe. The length has to reach the top of the charm
    // drawn after it: the pearl's wire ends at y - 10, and the pearl, centred at y - 16 with
    // radius 6.5, begins at y - 9.5.
    auto hook = [&](double length) {
        draw::setColor(cr, draw::darker(e.metal, 0.2));
        cairo_set_line_width(cr, 1.6);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x, y - length);
        cairo_stroke(cr);
        bead(cr, x, y, 2.2, e.metal, 0.6);
    };
    switch (e.drop) {
    case Drop::Stud:
        gem(cr, x, y, 5.5, e.colour);
        if (sparkles)
            draw::sparkle(cr, x + 6, y + 6, 9);
        break;
    case Drop::Hoop:
        draw::ellipse(cr, x, y - 12, 11, 13);
        cairo_set_line_width(cr, 5);
        draw::setColor(cr, palette::outline);
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, 3);
        draw::setColor(cr, e.metal);
        cairo_stroke(cr);
        draw::ellipse(cr, x - 6, y - 3, 2, 2);
        draw::setColor(cr, palette::white, 0.9);
        cairo_fill(cr);
        break;
    case Drop::Pearl:
        hook(10);
        bead(cr, x, y - 16, 6.5, e.colour, 1.0);
        break;
    case Drop::Heart:
        hook(10);
        draw::heart(cr, x, y - 18, 16);
        draw::fillShaded(cr, e.colour, y - 26, y - 10, 1.2);
        draw::gloss(cr, x - 2, y - 15, 2.5, 2, 0.8);
        break;
    case Drop::Star:
        hook(10);
        draw::star(cr, x, y - 19, 10, 4.4);
        draw::fillShaded(cr, e.colour, y - 29, y - 9, 1.2);
        if (sparkles)
            draw::sparkle(cr, x + 8, y - 10, 8);
        break;
    case Drop::Chandelier:
        hook(6);
        for (int k = -1; k <= 1; ++k) {
            // The middle strand is longer and carries the larger stone, which hangs 3 below the
            // end of its wire.
            const double len = k == 0 ? 28 : 20;
            draw::setColor(cr, draw::darker(e.metal, 0.2));
            cairo_set_line_width(cr, 1.2);
            cairo_move_to(cr, x, y - 6);
            cairo_line_to(cr, x + k * 8, y - len);
            cairo_stroke(cr);
            gem(cr, x + k * 8, y - len - 3, k == 0 ? 4.5 : 3.5, e.colour);
        }
        break;
    case Drop::Beads:
        for (int k = 0; k < 4; ++k)
            bead(cr, x, y - k * 8, 3.6 - k * 0.2 + (k == 3 ? 1.6 : 0), e.colour, 0.8);
        break;
    case Drop::Moon:
        hook(8);
        draw::ellipse(cr, x, y - 18, 9, 9);
        draw::ellipse(cr, x + 5, y - 16, 7.5, 7.5);
        // With the even-odd rule the area covered by both circles stays empty, which cuts the
        // crescent out of the first one. The rule stays set on the context, so it is put back at
        // once; otherwise later shapes with overlapping parts would get holes.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        draw::fillShaded(cr, e.colour, y - 27, y - 9, 1.2);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        break;
    case Drop::Flower:
        for (int k = 0; k < 5; ++k) {
            const double a = k * 2 * pi / 5;
            draw::ellipse(cr, x + 5 * std::cos(a), y - 4 + 5 * std::sin(a), 4, 4);
            draw::fillFlat(cr, e.colour, 0.9);
        }
        bead(cr, x, y - 4, 2.8, palette::gold, 0.6);
        break;
    case Drop::Cherry:
        draw::setColor(cr, rgb(0x3f8a3a));
        cairo_set_line_width(cr, 1.6);
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x - 2, y - 8, x - 6, y - 12, x - 6, y - 18);
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + 2, y - 8, x + 5, y - 12, x + 5, y - 18);
        cairo_stroke(cr);
        bead(cr, x - 6, y - 22, 5, e.colour, 1.0);
        bead(cr, x + 5, y - 22, 5, e.colour, 1.0);
        break;
    case Drop::Tear:
        hook(10);
        cairo_move_to(cr, x, y - 10);
        cairo_curve_to(cr, x + 9, y - 18, x + 8, y - 30, x, y - 30);
        cairo_curve_to(cr, x - 8, y - 30, x - 9, y - 18, x, y - 10);
        cairo_close_path(cr);
        draw::fillShaded(cr, e.colour, y - 30, y - 10, 1.2);
        draw::gloss(cr, x - 3, y - 21, 2, 4, 0.8);
        break;
    }
}
} // namespace

// Both ears get the same drawing, moved but not mirrored, so glints and twinkles fall on the same
// side of each jewel. The offset of 43 is just outside the head's half width of 42.
void drawEarrings(cairo_t* cr, int item) {
    const EarringCut& e = pick(earrings, item);
    for (int side : {1, -1})
        // Hung from the lobe itself, tucked against the head.
        oneEarring(cr, e, headX + side * 43, earY + 2);
}

// The right earring alone and without twinkles, at the place where drawEarrings puts it. The icon
// code passes it along as the shape to measure.
void drawEarringShape(cairo_t* cr, int item) {
    oneEarring(cr, pick(earrings, item), headX + 43, earY + 2, false);
}

// ---- necklaces -----------------------------------------------------------------------------

namespace {
enum class Pendant { Heart, Gem, Star, Pearls, Choker, Locket, Flower, Bow, Moon, Beads };
// The chain colour serves the pendants that hang on a drawn chain. The choker and the two bead
// strings have none and use colour alone.
struct NecklaceCut {
    Pendant pendant;
    Rgb colour;
    Rgb chain;
};
// The first ten are worn and have icons; the last two exist as icons. A new worn necklace
// therefore belongs at place 11, or the numbers of the existing ones would shift.
const std::array<NecklaceCut, 12> necklaces = {{
    {Pendant::Heart, rgb(0xe8508a), goldMetal},
    {Pendant::Pearls, rgb(0xfff8f0), goldMetal},
    {Pendant::Gem, rgb(0x4a9ee8), silverMetal},
    {Pendant::Star, rgb(0xffd84a), goldMetal},
    {Pendant::Choker, rgb(0x9a66d8), rgb(0x9a66d8)},
    {Pendant::Locket, goldMetal, goldMetal},
    {Pendant::Flower, rgb(0xff8fb8), silverMetal},
    {Pendant::Bow, rgb(0xff5a8a), roseMetal},
    {Pendant::Moon, rgb(0xfff08a), silverMetal},
    {Pendant::Beads, rgb(0x3fb896), goldMetal},
    {Pendant::Heart, rgb(0xc8a0f0), silverMetal},
    {Pendant::Gem, rgb(0xe83050), goldMetal},
}};
} // namespace

// Takes one of three ways: a choker is a band on the neck, pearls and beads are strung along a
// curve, and the others get a chain with a pendant. The first two return early, so the switch at
// the end deals with pendants on a chain.
void drawNecklace(cairo_t* cr, int item) {
    const NecklaceCut& n = pick(necklaces, item);
    const double cx = centreX;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (n.pendant == Pendant::Choker) {
        spline(cr, mirrored(cx, {{0, 764}, {12, 766}, {12, 774}, {0, 772}}));
        draw::fillShaded(cr, n.colour, 764, 774, 1.2);
        gem(cr, cx, 764, 5, rgb(0xff8fb8));
        return;
    }
    // Takes t from 0 at the left end to 1 at the right. A deeper chain also spreads wider: with
    // depth 30 the ends lie 16 * 1.6 = 25.6 from the centre line at y 756, and the lowest point is
    // at 726 in the middle.
    auto chainAt = [&](double t, double depth) {
        // the chain lies on the collarbones: a U from the neck's sides
        const double a = pi * t;
        return std::pair{cx - 16 * std::cos(a) * (1 + depth * 0.02), 756 - depth * std::sin(a)};
    };
    const bool beaded = n.pendant == Pendant::Pearls || n.pendant == Pendant::Beads;
    const double depth = beaded ? 26 : 30;
    if (beaded) {
        // Pearls get a second row, hung 9 deeper and pushed out by a quarter of its distance from
        // the centre line. Its ends lie about 34 out, against 24.3 for the first row, so the
        // strings do not cross.
        for (int row = 0; row < (n.pendant == Pendant::Pearls ? 2 : 1); ++row) {
            for (int i = 0; i <= 14; ++i) {
                const auto [x, y] = chainAt(i / 14.0, depth + row * 9);
                bead(cr, x * (1 + row * 0.0) + (x - cx) * row * 0.25, y, row == 0 ? 3.4 : 3.0, n.colour, 0.7);
            }
        }
        if (n.pendant == Pendant::Beads)
            gem(cr, cx, 756 - depth - 8, 6, rgb(0xffd84a));
        return;
    }
    cairo_move_to(cr, chainAt(0, depth).first, chainAt(0, depth).second);
    // Twenty straight pieces are short enough to look like a curve at this size. The line is then
    // stroked dark and wide, and again thinner in the chain's colour.
    for (int i = 1; i <= 20; ++i) {
        const auto [x, y] = chainAt(i / 20.0, depth);
        cairo_line_to(cr, x, y);
    }
    draw::setColor(cr, palette::outline, 0.8);
    cairo_set_line_width(cr, 3);
    cairo_stroke_preserve(cr);
    draw::setColor(cr, n.chain);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    // The middle of the pendant lies 10 below the lowest point of the chain: 756 - 30 - 10 = 716.
    // Its upper part then touches the chain.
    const double y = 756 - depth - 10;
    switch (n.pendant) {
    case Pendant::Heart:
        draw::heart(cr, cx, y, 18);
        draw::fillShaded(cr, n.colour, y - 9, y + 9, 1.3);
        draw::gloss(cr, cx - 3, y + 2, 3, 2, 0.8);
        break;
    case Pendant::Gem:
        gem(cr, cx, y, 8, n.colour);
        break;
    case Pendant::Star:
        draw::star(cr, cx, y, 11, 4.6);
        draw::fillShaded(cr, n.colour, y - 11, y + 11, 1.3);
        draw::sparkle(cr, cx + 10, y + 6, 9);
        break;
    case Pendant::Locket:
        draw::ellipse(cr, cx, y, 8, 10);
        metalFill(cr, n.colour, y - 10, y + 10);
        draw::heart(cr, cx, y, 7);
        draw::fillFlat(cr, rgb(0xe8508a), 0.6);
        break;
    case Pendant::Flower:
        for (int k = 0; k < 5; ++k) {
            const double a = k * 2 * pi / 5 + 0.3;
            draw::ellipse(cr, cx + 6 * std::cos(a), y + 6 * std::sin(a), 5, 5);
            draw::fillFlat(cr, n.colour, 1.0);
        }
        bead(cr, cx, y, 3.4, palette::gold, 0.6);
        break;
    case Pendant::Bow:
        bow(cr, cx, y + 4, 12, n.colour);
        break;
    case Pendant::Moon:
        draw::ellipse(cr, cx, y, 10, 10);
        draw::ellipse(cr, cx + 5, y + 2, 8, 8);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        draw::fillShaded(cr, n.colour, y - 10, y + 10, 1.3);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        draw::star(cr, cx + 6, y - 2, 4, 1.8);
        draw::fillFlat(cr, palette::white, 0.5);
        break;
    // Pearls, beads and the choker have returned by now, so nothing is left to draw here.
    default:
        break;
    }
}

// ---- collars -------------------------------------------------------------------------------

// A collar stands up behind her neck (it lies behind the body), so each is drawn as a collar
// seen there: a queen's two stiff wings, pointed wings, lace wings, a ruffle or a fur ring round
// the neck. Smooth panels with a piped edge, not ribs fanning out, so none reads as a shell.
namespace {
enum class CollarShape { Queen, Pointed, Lace, Ruffle, Fur };
// The edge colour is used for the piping, lace rim and small stones of the standing collars and
// for the frill lines of a ruffle. It also tints the lining, and some of the tufts of a fur
// collar.
struct CollarCut {
    CollarShape shape;
    Rgb colour;
    Rgb edge;
};
const std::array<CollarCut, 10> collars = {{
    {CollarShape::Queen, rgb(0xfffaf4), rgb(0xffc83c)},
    {CollarShape::Ruffle, rgb(0xffffff), rgb(0xff8fb8)},
    {CollarShape::Lace, rgb(0xff9cc8), rgb(0xffffff)},
    {CollarShape::Pointed, rgb(0x9a66d8), rgb(0xffd84a)},
    {CollarShape::Fur, rgb(0xffffff), rgb(0x8ccfff)},
    {CollarShape::Queen, rgb(0xc8a0f0), rgb(0xffffff)},
    {CollarShape::Pointed, rgb(0xd8304a), rgb(0xffc83c)},
    {CollarShape::Lace, rgb(0xfff08a), rgb(0xff8a30)},
    {CollarShape::Ruffle, rgb(0xb8ecff), rgb(0x4a9ee8)},
    {CollarShape::Fur, rgb(0xffb0d0), rgb(0xffffff)},
}};

// Level of the shoulders, just above shoulderY. The standing collars start their shading here, and
// the rings of ruffle and fur are placed from it.
constexpr double collarBaseY = 744;
constexpr double collarIconBottom = 716; // where the collar icons cut her off

// A stand-up collar in one piece: from the right shoulder up behind the neck to a peak beside
// each side of the head, dipping a little at the back, and down to the left shoulder.
Points standUp(bool pointed) {
    // The tips of the pointed cut, at offset 100 and height 850, are repeated in stiffCollar for
    // the beads that sit on them, so the two have to be changed together. Both cuts come down to
    // the shoulders near y 740.
    return pointed
               ? mirrored(
                     centreX,
                     {{0, 818}, {34, 830}, {100, 850}, {84, 800}, {66, 758}, {46, 740}, {12, 746}, {0, 748}})
               : mirrored(centreX, {{0, 818},
                                    {30, 834},
                                    {62, 846},
                                    {84, 830},
                                    {88, 792},
                                    {70, 756},
                                    {46, 740},
                                    {12, 746},
                                    {0, 748}});
}

void stiffCollar(cairo_t* cr, const CollarCut& c) {
    // Paints from the inside out: the panel, its lining and lace holes within a clip, then the
    // piping over the edge, then the lace rim and the two small stones. The same path helper draws
    // the panel and the lining, so both have either straight or rounded edges.
    const bool pointed = c.shape == CollarShape::Pointed;
    const Points outer = standUp(pointed);
    auto path = [&](const Points& p) {
        if (pointed) {
            // Straight edges meeting in sharp tips.
            cairo_move_to(cr, p[0].first, p[0].second);
            for (size_t i = 1; i < p.size(); ++i)
                cairo_line_to(cr, p[i].first, p[i].second);
            cairo_close_path(cr);
        } else {
            spline(cr, p);
        }
    };
    path(outer);
    // Copied because the clip uses up the path and the piping needs it again at the end.
    cairo_path_t* shape = cairo_copy_path(cr);
    draw::fillVertical(cr, draw::darker(c.colour, 0.12), draw::lighter(c.colour, 0.15), collarBaseY, 850);
    // The lining: the collar's inner face, a shade apart, inside a margin of the edge.
    cairo_save(cr);
    cairo_clip(cr);
    // Shrinks the outline to 0.8 of its size towards the point at centreX, 752. A tip at offset
    // 100 and height 850 moves to offset 80 and height 830.4, so the margin is widest at the tips
    // and narrow down by the neck.
    Points inner = outer;
    const double ay = 752;
    for (auto& [x, y] : inner) {
        x = centreX + (x - centreX) * 0.8;
        y = ay + (y - ay) * 0.8;
    }
    path(inner);
    draw::setColor(cr, draw::mix(c.colour, c.edge, 0.25), 0.8);
    cairo_fill(cr);
    if (c.shape == CollarShape::Lace) {
        // Rows of little lace holes.
        for (double y = 770; y < 836; y += 12) {
            for (double x = -80; x <= 80; x += 12)
                draw::ellipse(cr, centreX + x + (int(y) / 12 % 2) * 6, y, 2.4, 2.4);
        }
        draw::setColor(cr, palette::white, 0.85);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    cairo_new_path(cr);
    cairo_append_path(cr, shape);
    cairo_path_destroy(shape);
    // The wide stroke in the edge colour is the piping. The thin outline follows the same path, so
    // it runs along the middle of the piping.
    cairo_set_line_width(cr, 5);
    draw::setColor(cr, c.edge);
    cairo_stroke_preserve(cr);
    draw::outline(cr, 1.6);
    if (c.shape == CollarShape::Lace) {
        // A scalloped lace rim along the upper edge.
        for (size_t i = 0; i + 1 < outer.size(); ++i) {
            // Skips the pieces that run down to the shoulders, so the rim follows the upper edge
            // alone. A piece counts as upper when both of its ends lie at 790 or higher.
            if (outer[i].second < 790 || outer[i + 1].second < 790)
                continue;
            // Four discs go on each piece, at 0, 0.25, 0.5 and 0.75 of its length. The far end is
            // left out because the next piece begins with a disc there.
            for (double t = 0; t < 1; t += 0.25) {
                const double x = outer[i].first + (outer[i + 1].first - outer[i].first) * t;
                const double y = outer[i].second + (outer[i + 1].second - outer[i].second) * t;
                draw::ellipse(cr, x, y, 4.5, 4.5);
                draw::fillFlat(cr, c.edge, 1);
            }
        }
    }
    for (int side : {1, -1}) {
        if (pointed)
            bead(cr, centreX + side * 100, 850, 4, c.edge, 0.8);
        else
            gem(cr, centreX + side * 30, 758, 4.5, c.edge);
    }
}

// A ring round the neck: `puff` draws one of its puffs at a point of the ring.
template <typename Puff> void ring(cairo_t* cr, double rx, double ry, int count, Puff puff) {
    // From the ends in towards the back, so the puffs behind the neck lie under the others.
    for (int k = 0; k < count; ++k) {
        const int m = k % 2 == 0 ? k / 2 : count - 1 - k / 2;
        // Spreads the puffs evenly from 0.02 to 0.98 of a half circle, from the right shoulder
        // over the back to the left. The division needs a count of at least 2. The place m goes to
        // the painter as well, so that it can alternate colours by place and not by drawing order.
        const double a = pi * (0.02 + 0.96 * m / (count - 1));
        puff(centreX + rx * std::cos(a), collarBaseY + 8 + ry * std::sin(a), m);
    }
}
} // namespace

// Belongs behind the body, which then covers the lower ends and the part at the neck. The three
// standing collars differ by outline and trimming and share stiffCollar, while ruffle and fur are
// rings of puffs.
void drawCollar(cairo_t* cr, int item) {
    const CollarCut& c = pick(collars, item);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    switch (c.shape) {
    case CollarShape::Queen:
    case CollarShape::Pointed:
    case CollarShape::Lace:
        stiffCollar(cr, c);
        break;
    case CollarShape::Ruffle:
        // Two rows of gathered frills, the outer one edged.
        ring(cr, 64, 34, 13, [&](double x, double y, int) {
            draw::ellipse(cr, x, y, 13, 11);
            draw::fillShaded(cr, c.colour, y - 11, y + 11, 1.5);
            cairo_arc(cr, x, y, 9, pi * 0.15, pi * 0.85);
            draw::setColor(cr, c.edge);
            cairo_set_line_width(cr, 2.4);
            cairo_stroke(cr);
        });
        // The inner row is smaller, lighter and drawn second, so it overlaps the inner edge of the
        // outer frills.
        ring(cr, 42, 22, 9, [&](double x, double y, int) {
            draw::ellipse(cr, x, y, 11, 9);
            draw::fillShaded(cr, draw::lighter(c.colour, 0.2), y - 9, y + 9, 1.3);
        });
        break;
    case CollarShape::Fur:
        // Soft fluffy tufts, with a few dark dots like ermine.
        ring(cr, 58, 30, 15, [&](double x, double y, int m) {
            draw::ellipse(cr, x, y, 15, 13);
            draw::fillShaded(cr, m % 2 ? c.colour : draw::mix(c.colour, c.edge, 0.25), y - 13, y + 13, 1.2);
            // Three short hairs on a tuft, at 54, 90 and 126 degrees, so they point upwards and
            // outwards. They are gathered into one path and stroked together.
            for (int f = 0; f < 3; ++f) {
                const double a = pi * (0.3 + 0.2 * f);
                cairo_move_to(cr, x + 8 * std::cos(a), y + 8 * std::sin(a));
                cairo_line_to(cr, x + 13 * std::cos(a), y + 12 * std::sin(a));
            }
            draw::setColor(cr, palette::outlineLight, 0.6);
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
        });
        break;
    }
}

// Draws what should count towards the icon's size: the collar, the hair and the clipped shoulders,
// but not the head. It has to keep the same hair style and the same cut height as drawCollarIcon,
// or the icon would be fitted to something other than what it shows.
void drawCollarIconMeasure(cairo_t* cr, int item) {
    drawCollar(cr, item);
    drawHairFront(cr, 3, 2);
    cairo_save(cr);
    cairo_rectangle(cr, 0, collarIconBottom, 1000, 300);
    cairo_clip(cr);
    drawBody(cr, 1);
    cairo_restore(cr);
}

void drawCollarIcon(cairo_t* cr, int item) {
    // Worn, round a girl's neck and framing her head: a collar seen alone looks like a bow.
    drawCollar(cr, item);
    // The clip keeps the part of the body above collarIconBottom, so neck and shoulders show and
    // the rest of her does not enlarge the tile. It is lifted again before the head and hair,
    // which are drawn whole.
    cairo_save(cr);
    cairo_rectangle(cr, 0, collarIconBottom, 1000, 300);
    cairo_clip(cr);
    drawBody(cr, 1);
    cairo_restore(cr);
    drawHead(cr, 1);
    drawHairFront(cr, 3, 2);
}

// ---- gloves --------------------------------------------------------------------------------

namespace {
struct GloveCut {
    // Height in model points. The drawing code sorts it into three lengths, above 600, above 540
    // and the rest, and the table uses 650, 560 and 525 for them. A new height inside a group
    // shifts the edge but keeps that group's cuff position.
    double top; // where the glove ends on the arm
    Rgb colour;
    Rgb trim;
    int detail; // 0 ruffle cuff, 1 bow, 2 gem, 3 fingerless lace band
};
const std::array<GloveCut, 10> gloves = {{
    {650, rgb(0xffffff), rgb(0xff8fb8), 1},
    {560, rgb(0xff8fb8), rgb(0xffffff), 0},
    {525, rgb(0xc8a0f0), rgb(0xffd84a), 2},
    {650, rgb(0xd8304a), rgb(0xffc83c), 2},
    {560, rgb(0x8ccfff), rgb(0xffffff), 1},
    {525, rgb(0xfff4e6), rgb(0xff5a8a), 0},
    {650, rgb(0x9a66d8), rgb(0xffc8dc), 1},
    {560, rgb(0xfff08a), rgb(0xff8a30), 2},
    {650, rgb(0x3fb896), rgb(0xffffff), 0},
    {525, rgb(0xffc8dc), rgb(0xe8508a), 1},
}};
} // namespace

// Lets other code find the glove's upper edge without seeing the table. Item numbers wrap as they
// do for the drawing, so both refer to the same glove.
double gloveTop(int item) {
    return pick(gloves, item).top;
}

void drawGloves(cairo_t* cr, int item) {
    for (int side : {1, -1}) {
        drawGlove(cr, item, side);
    }
}

// Paints the arm's own outline again in the glove's colour, cut off at the glove's top, so the
// glove follows the arm exactly. The cuff is drawn after the clip is lifted, because it reaches
// above that height.
void drawGlove(cairo_t* cr, int item, int side) {
    const GloveCut& g = pick(gloves, item);
    const double cx = centreX;
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    {
        Points arm = armOutline();
        for (auto& [x, y] : arm)
            x = cx + side * x;
        cairo_save(cr);
        // The rectangle starts at y 400, well below the fingertips at 466, and ends at the glove's
        // top. With a top of 650 it is 250 high.
        cairo_rectangle(cr, cx - 200, 400, 400, g.top - 400);
        cairo_clip(cr);
        spline(cr, arm);
        cairo_set_line_width(cr, 3.5);
        draw::fillVertical(cr, draw::darker(g.colour, 0.15), draw::lighter(g.colour, 0.15), 470, g.top);
        // This stroke widens the glove by 1.75 beyond the arm's edge, so the skin and its outline
        // do not peep out beside it. The path is kept for the outline that follows.
        cairo_stroke_preserve(cr);
        draw::outline(cr, 2.0);
        cairo_restore(cr);
        // the open edge of the glove
        const double ex = cx + side * (g.top > 600 ? 58 : g.top > 540 ? 66 : 73);
        const double half = g.top > 600 ? 11 : 9;
        if (g.detail == 0) {
            for (int k = -1; k <= 1; ++k) {
                draw::ellipse(cr, ex + k * half * 0.7, g.top - 2, half * 0.55, 6);
                draw::fillShaded(cr, g.trim, g.top - 8, g.top + 4, 1.2);
            }
        } else {
            draw::ellipse(cr, ex, g.top - 2, half + 2, 4);
            draw::fillShaded(cr, g.trim, g.top - 6, g.top + 2, 1.2);
        }
        if (g.detail == 1)
            bow(cr, ex + side * 2, g.top - 8, 8, g.trim);
        if (g.detail == 2)
            gem(cr, cx + side * 77, 518, 4, g.trim);
        // finger lines on the hand
        draw::setColor(cr, draw::darker(g.colour, 0.35), 0.8);
        cairo_set_line_width(cr, 1.2);
        for (double fx : {74.0, 79.0, 84.0}) {
            cairo_move_to(cr, cx + side * fx, 486);
            cairo_line_to(cr, cx + side * (fx - 1), 476);
        }
        cairo_stroke(cr);
    }
}

// Uses coordinates of its own, with the wrist near y 0, the fingers upwards and the cuff below.
// The parts overlap on purpose: fingers and thumb come first, the palm covers their roots, and the
// cuff covers the lower edge of the palm.
void drawGloveIcon(cairo_t* cr, int item) {
    // A whole glove with its fingers, open hand up, on a cuff as long as it is worn up the arm.
    const GloveCut& g = pick(gloves, item);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Uses the same limits as the worn glove, so the three lengths stay distinct in the icons:
    // 110, 70 and 36.
    const double cuff = g.top > 600 ? 110 : g.top > 540 ? 70 : 36;
    const Rgb low = draw::darker(g.colour, 0.12), high = draw::lighter(g.colour, 0.15);
    const std::pair<double, double> fingers[] = {{-17, 34}, {-5.5, 44}, {6, 42}, {17.5, 32}};
    for (auto [x, length] : fingers) {
        // The fingers start at y 30, inside the palm, which reaches 44 and is painted over them.
        // The longest ends at 30 + 44 = 74.
        draw::roundedRect(cr, x - 5.5, 30, 11, length, 5.5);
        draw::fillVertical(cr, low, high, 30, 30 + length);
        draw::outline(cr, 2.4);
    }
    cairo_save(cr);
    // The thumb is drawn upright at its own origin and then turned outwards by 0.75 radian, about
    // 43 degrees. Its root lies under the palm, so the joint does not show.
    cairo_translate(cr, -22, 16);
    cairo_rotate(cr, 0.75);
    draw::roundedRect(cr, -6, 0, 12, 28, 6);
    draw::fillVertical(cr, low, high, 0, 28);
    draw::outline(cr, 2.4);
    cairo_restore(cr);
    spline(cr, {{-22, 4}, {-23, 26}, {-20, 40}, {0, 44}, {22, 40}, {24, 24}, {22, 4}});
    draw::fillVertical(cr, low, high, 0, 44);
    draw::outline(cr, 2.4);
    // The cuff widens with its length: 23 + 110 * 0.06 = 29.6 to either side for the longest. The
    // trim below is one point wider, so that it sticks out a little at the edge.
    spline(cr, {{-21, 6}, {21, 6}, {23 + cuff * 0.06, -cuff}, {-23 - cuff * 0.06, -cuff}});
    draw::fillVertical(cr, draw::darker(g.colour, 0.2), g.colour, -cuff, 6);
    draw::outline(cr, 2.4);
    const double half = 24 + cuff * 0.06;
    if (g.detail == 0) {
        for (double x = -half + 4; x <= half - 4; x += 9) {
            draw::ellipse(cr, x, -cuff, 6, 6);
            draw::fillShaded(cr, g.trim, -cuff - 6, -cuff + 6, 1.4);
        }
    } else {
        draw::roundedRect(cr, -half, -cuff - 4, 2 * half, 9, 4);
        draw::fillShaded(cr, g.trim, -cuff - 4, -cuff + 5, 1.4);
    }
    if (g.detail == 1)
        bow(cr, 0, 0, 11, g.trim);
    if (g.detail == 2)
        gem(cr, 0, 22, 6, g.trim);
    draw::setColor(cr, draw::darker(g.colour, 0.35), 0.8);
    cairo_set_line_width(cr, 1.6);
    for (double x : {-10.5, 0.5, 11.5}) {
        cairo_move_to(cr, x, 44);
        cairo_line_to(cr, x, 32);
    }
    cairo_stroke(cr);
}

// ---- shoes ---------------------------------------------------------------------------------

namespace {
enum class ShoeShape { Flats, MaryJane, Boots, Sandals, Sneakers, Glass, Heels };
// The trim is used for bows, straps, cuffs, laces and stones, depending on the shape. The glass
// shoe takes its shading from colour and white and leaves trim out.
struct ShoeCut {
    ShoeShape shape;
    Rgb colour;
    Rgb trim;
};
const std::array<ShoeCut, 16> shoes = {{
    {ShoeShape::Flats, rgb(0xff8fb8), rgb(0xffffff)},
    {ShoeShape::MaryJane, rgb(0xd8304a), rgb(0xffc83c)},
    {ShoeShape::Boots, rgb(0xc98a5a), rgb(0xfff4e6)},
    {ShoeShape::Sandals, rgb(0xffc83c), rgb(0xff8fb8)},
    {ShoeShape::Sneakers, rgb(0xffffff), rgb(0x4a9ee8)},
    {ShoeShape::Glass, rgb(0xcdeeff), rgb(0xffffff)},
    {ShoeShape::Heels, rgb(0x9a66d8), rgb(0xffd84a)},
    {ShoeShape::Flats, rgb(0x8ccfff), rgb(0xfff08a)},
    {ShoeShape::Boots, rgb(0xff8fb8), rgb(0xffffff)},
    {ShoeShape::MaryJane, rgb(0x3e2c3e), rgb(0xff8fb8)},
    {ShoeShape::Sneakers, rgb(0xff8fb8), rgb(0xffffff)},
    {ShoeShape::Heels, rgb(0xffc83c), rgb(0xffffff)},
    {ShoeShape::Sandals, rgb(0xc8a0f0), rgb(0xffffff)},
    {ShoeShape::Glass, rgb(0xffd0e8), rgb(0xffffff)},
    {ShoeShape::Flats, rgb(0x3fb896), rgb(0xffd84a)},
    {ShoeShape::Boots, rgb(0xfff4e6), rgb(0x8ccfff)},
}};
} // namespace

// Draws the front view on both feet. Boots have an outline of their own and are finished early;
// the others share one low outline, which is filled in the manner of the shape and then gets its
// details from the second switch.
void drawShoes(cairo_t* cr, int item) {
    const ShoeCut& s = pick(shoes, item);
    const double cx = centreX;
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (int side : {1, -1}) {
        // Turns an offset from the centre line into a model x for the current foot, so one list of
        // points serves both feet.
        auto X = [&](double dx) { return cx + side * dx; };
        const double top = s.shape == ShoeShape::Boots ? 205 : s.shape == ShoeShape::Sneakers ? 150 : 138;
        if (s.shape == ShoeShape::Boots) {
            spline(cr, {{X(7), 206},
                        {X(24), 206},
                        {X(22), 150},
                        {X(31), 124},
                        {X(26), 108},
                        {X(4), 108},
                        {X(6), 150}});
            fillSoftGradient(cr, s.colour, 108, 206, 2.0);
            spline(cr, {{X(5), 212}, {X(26), 212}, {X(26), 198}, {X(5), 198}});
            fillSoft(cr, s.trim, 1.6, 4);
            continue;
        }
        if (s.shape == ShoeShape::Heels) {
            // A rectangle grows to the right from its corner, so on the mirrored foot it has to
            // start at the outer edge. The right heel covers offsets 21 to 25; the left starts at
            // 25 and comes back to 21. The sneaker's sole further down uses the same trick with 3
            // and 31.
            cairo_rectangle(cr, X(side > 0 ? 21 : 25), 106, 4, 14);
            draw::fillFlat(cr, draw::darker(s.colour, 0.2), 1.2);
        }
        spline(cr, {{X(6), top},
                    {X(18), top + 2},
                    {X(25), 136},
                    {X(31), 122},
                    {X(27), 107},
                    {X(4), 107},
                    {X(3), 124}});
        if (s.shape == ShoeShape::Glass) {
            draw::fillVertical(cr, s.colour, palette::white, 107, top, 0.85);
            draw::outline(cr, 1.8, rgb(0x6a9ad8));
            draw::sparkle(cr, X(22), 130, 10);
        } else if (s.shape == ShoeShape::Sandals) {
            // Drops the closed outline built above, because a sandal leaves the foot bare. What
            // follows draws a sole and two straps directly over the skin.
            cairo_new_path(cr);
            spline(cr, {{X(4), 112}, {X(29), 112}, {X(28), 106}, {X(4), 106}});
            draw::fillFlat(cr, draw::darker(s.colour, 0.1), 1.4);
            for (double y : {120.0, 134.0}) {
                spline(cr, {{X(5), y + 4}, {X(28), y + 3}, {X(28), y - 3}, {X(5), y - 2}});
                draw::fillShaded(cr, s.colour, y - 3, y + 4, 1.4);
            }
            draw::ellipse(cr, X(16), 134, 4, 4);
            draw::fillFlat(cr, s.trim, 1.0);
        } else {
            fillSoftGradient(cr, s.colour, 107, top, 2.0);
            draw::gloss(cr, X(20), 128, 5, 3, 0.5);
        }
        switch (s.shape) {
        case ShoeShape::Flats:
            bow(cr, X(17), 130, 7, s.trim);
            break;
        case ShoeShape::MaryJane:
            cairo_move_to(cr, X(5), 136);
            cairo_line_to(cr, X(25), 138);
            draw::setColor(cr, s.trim);
            cairo_set_line_width(cr, 3.5);
            cairo_stroke(cr);
            bead(cr, X(22), 138, 2.4, s.trim, 0.6);
            break;
        case ShoeShape::Sneakers:
            cairo_rectangle(cr, X(side > 0 ? 3 : 31), 106, 28, 6);
            draw::fillFlat(cr, s.trim, 1.2);
            draw::setColor(cr, s.trim);
            cairo_set_line_width(cr, 1.6);
            for (double y : {132.0, 138.0, 144.0}) {
                cairo_move_to(cr, X(10), y);
                cairo_line_to(cr, X(20), y - 2);
            }
            cairo_stroke(cr);
            break;
        case ShoeShape::Heels:
            gem(cr, X(17), 130, 4, s.trim);
            break;
        // Glass shoes and sandals have been finished above and need no further detail.
        default:
            break;
        }
    }
}

// The icon shows a shoe from the side, which tells the kinds apart far better than the front
// view the model wears: toe to the right, sole on y 0.
void drawShoeIcon(cairo_t* cr, int item) {
    const ShoeCut& s = pick(shoes, item);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    const bool heeled = s.shape == ShoeShape::Heels || s.shape == ShoeShape::Glass;
    const double lift = heeled ? 34 : 0; // the heel's height under the back of the foot
    // Builds the outline of a low shoe from the side as the current path and leaves the filling to
    // the caller. The heelTop value is the height of the back above the foot's level, so a heeled
    // shoe reaches 34 + 26 = 60 and a flat one 30.
    auto upper = [&](double heelTop) {
        cairo_move_to(cr, 2, lift);
        cairo_line_to(cr, 0, lift + heelTop);
        cairo_curve_to(cr, 20, lift + heelTop - 4, 44, 16 + lift * 0.4, 62, 18 + lift * 0.3);
        cairo_curve_to(cr, 84, 28, 108, 18, 106, 4);
        cairo_curve_to(cr, 104, -2, 90, 0, 80, 0);
        cairo_curve_to(cr, 50, 0, 20, lift * 0.6, 2, lift);
        cairo_close_path(cr);
    };
    // The dark inside of the shoe, drawn over the filled upper. It needs the same heelTop as the
    // upper, or the opening would not meet the back edge.
    auto opening = [&](double heelTop) {
        cairo_move_to(cr, 6, lift + heelTop - 3);
        cairo_curve_to(cr, 24, lift + heelTop - 18, 48, 14 + lift * 0.3, 60, 17 + lift * 0.3);
        cairo_curve_to(cr, 44, 20 + lift * 0.4, 20, lift + heelTop - 2, 6, lift + heelTop - 3);
        cairo_close_path(cr);
        draw::setColor(cr, draw::darker(s.colour, 0.45));
        cairo_fill(cr);
    };
    // Used for the boots and the flat shoes, where lift is 0, so here it is a thin strip from y -2
    // to about 5 under the shoe.
    auto sole = [&] {
        cairo_move_to(cr, 2, lift);
        cairo_curve_to(cr, 20, lift * 0.6, 50, -2, 80, -2);
        cairo_line_to(cr, 100, -2);
        cairo_line_to(cr, 100, 3);
        cairo_curve_to(cr, 60, 3, 24, lift * 0.6 + 5, 2, lift + 5);
        cairo_close_path(cr);
        draw::fillFlat(cr, draw::darker(s.colour, 0.3), 1.6);
    };
    switch (s.shape) {
    case ShoeShape::Boots:
        cairo_move_to(cr, 2, 0);
        cairo_line_to(cr, 4, 100);
        cairo_line_to(cr, 44, 100);
        cairo_curve_to(cr, 44, 60, 46, 34, 60, 28);
        cairo_curve_to(cr, 84, 26, 108, 18, 106, 4);
        cairo_curve_to(cr, 104, -2, 90, 0, 80, 0);
        cairo_close_path(cr);
        fillSoftGradient(cr, s.colour, 0, 100, 2.4);
        // The cuff overlaps the top of the shaft, which ends at 100, and sticks out slightly to
        // the right.
        spline(cr, {{2, 108}, {46, 108}, {46, 92}, {2, 92}});
        fillSoft(cr, s.trim, 2.0, 4);
        sole();
        break;
    case ShoeShape::Sandals: {
        // Seen from above: a foot-shaped sole with a toe strap and an ankle strap, toes forward.
        cairo_save(cr);
        cairo_translate(cr, 0, 20);
        // The footbed is drawn with the toes upwards and turned a quarter clockwise, so that they
        // point right like the other shoes. A point x, y lands at y, 20 - x: the toe at 10, 110
        // comes to 110, 10.
        cairo_rotate(cr, -pi / 2);
        const Points footbed = {{0, 0},    {14, -2},  {22, 10},  {20, 40},  {25, 70},  {22, 96},
                                {10, 110}, {-6, 108}, {-18, 96}, {-21, 66}, {-15, 40}, {-14, 12}};
        spline(cr, footbed);
        draw::fillShaded(cr, draw::darker(s.colour, 0.25), -2, 110, 2.4);
        // A lighter shape inside the footbed, which leaves the darker colour round it as a rim.
        // The straps come afterwards and reach beyond both edges, as if they went round the foot.
        spline(cr, {{0, 8},
                    {9, 8},
                    {14, 16},
                    {13, 40},
                    {17, 70},
                    {14, 94},
                    {6, 102},
                    {-4, 100},
                    {-12, 92},
                    {-14, 66},
                    {-8, 40},
                    {-7, 16}});
        draw::fillFlat(cr, draw::lighter(s.colour, 0.55), 0);
        spline(cr, {{-24, 66}, {0, 74}, {27, 68}, {27, 84}, {0, 90}, {-24, 82}});
        draw::fillShaded(cr, s.colour, 66, 90, 2.2);
        spline(cr, {{-18, 22}, {0, 28}, {23, 22}, {23, 34}, {0, 40}, {-18, 34}});
        draw::fillShaded(cr, s.colour, 22, 40, 2.2);
        draw::ellipse(cr, 2, 81, 7, 7);
        draw::fillFlat(cr, s.trim, 1.6);
        draw::ellipse(cr, 20, 28, 4, 5);
        draw::fillFlat(cr, palette::gold, 1.4);
        cairo_restore(cr);
        break;
    }
    case ShoeShape::Sneakers:
        spline(cr, {{0, 4}, {2, 40}, {30, 48}, {58, 36}, {96, 26}, {108, 10}, {100, 0}, {50, 0}});
        fillSoftGradient(cr, s.colour, 0, 48, 2.4);
        draw::roundedRect(cr, -2, -4, 112, 12, 6);
        draw::fillFlat(cr, s.trim, 2.0);
        draw::setColor(cr, s.trim);
        cairo_set_line_width(cr, 3);
        for (double x : {38.0, 48.0, 58.0}) {
            // The laces follow the slope of the upper: they start at 38, 35 and 32 as x goes from
            // 38 to 58.
            cairo_move_to(cr, x, 38 - (x - 38) * 0.3);
            cairo_line_to(cr, x + 8, 30 - (x - 38) * 0.3);
        }
        cairo_stroke(cr);
        draw::star(cr, 22, 24, 8, 3.5);
        draw::fillFlat(cr, s.trim, 1.2);
        break;
    default: {
        // The heel goes first, so that the upper covers its top edge. It tapers from 12 wide at
        // the foot to 6 at the ground.
        if (heeled) {
            cairo_move_to(cr, 2, lift);
            cairo_line_to(cr, 14, lift);
            cairo_line_to(cr, 12, -2);
            cairo_line_to(cr, 6, -2);
            cairo_close_path(cr);
            draw::fillFlat(cr, draw::darker(s.colour, 0.2), 1.8);
        }
        upper(heeled ? 26 : 30);
        if (s.shape == ShoeShape::Glass) {
            draw::fillVertical(cr, s.colour, palette::white, 0, 60, 0.9);
            draw::outline(cr, 2.2, rgb(0x6a9ad8));
        } else {
            fillSoftGradient(cr, s.colour, 0, 60, 2.4);
        }
        opening(heeled ? 26 : 30);
        if (!heeled)
            sole();
        draw::gloss(cr, 84, 16, 10, 4, 0.5);
        if (s.shape == ShoeShape::Flats)
            bow(cr, 76, 24, 12, s.trim);
        if (s.shape == ShoeShape::MaryJane) {
            cairo_move_to(cr, 40, 30);
            cairo_line_to(cr, 58, 16);
            draw::setColor(cr, s.trim);
            cairo_set_line_width(cr, 6);
            cairo_stroke(cr);
            bead(cr, 56, 18, 3.6, s.trim, 1.0);
        }
        if (s.shape == ShoeShape::Heels)
            gem(cr, 80, 20, 6, s.trim);
        if (s.shape == ShoeShape::Glass) {
            draw::sparkle(cr, 70, 34, 18);
            draw::sparkle(cr, 30, 50, 12);
        }
        break;
    }
    }
}

// ---- staffs --------------------------------------------------------------------------------

namespace {
enum class Topper { Star, Heart, Orb, Moon, Crown, Flower, Snow, Crystal, Wings, Rainbow };
// The colour belongs to the topper, the ribbon and the bead at the lower end, and also tints the
// glow behind the wand. The crown topper treats it as its metal, while the rainbow brings its own
// bands.
struct StaffCut {
    Topper topper;
    Rgb colour;
    Rgb shaft;
};
const std::array<StaffCut, 10> staffs = {{
    {Topper::Star, rgb(0xffd84a), rgb(0xff8fb8)},
    {Topper::Heart, rgb(0xff5a8a), rgb(0xffffff)},
    {Topper::Orb, rgb(0x8ccfff), goldMetal},
    {Topper::Moon, rgb(0xfff08a), rgb(0x9a66d8)},
    {Topper::Crown, goldMetal, rgb(0xd8304a)},
    {Topper::Flower, rgb(0xff8fb8), rgb(0x7fcf7a)},
    {Topper::Snow, rgb(0xcdeeff), silverMetal},
    {Topper::Crystal, rgb(0xc8a0f0), silverMetal},
    {Topper::Wings, rgb(0xffffff), goldMetal},
    {Topper::Rainbow, rgb(0xff8a70), rgb(0x8ccfff)},
}};
// A short wand held up in her right hand and tilted out, so that its topper stands beside her
// arm, below the longest hair of every style and clear of her skirt.
constexpr double gripX = centreX + handX - 3, gripY = 452;    // the shaft's lower end
// The back piece centres its glow here, and the front piece builds the topper round a point 8
// lower. Both move together when this changes.
constexpr double topX = centreX + handX + 27, topY = 584;     // the topper's middle
// The shaft runs from about 544, 452 to 568, 558, so it leans out by 24 over a height of 106. It
// ends inside the topper, which is painted later and hides the end.
constexpr double shaftEndX = topX - 6, shaftEndY = topY - 26; // where the shaft meets the topper

// Layers the shaft from wide to narrow: a dark stroke of 11, the colour at 7, which leaves a rim
// of 2 on either side, and a thin white glint. Ribbon, end bead and bow follow on top. The round
// cap set first also rounds the ends of these later strokes.
void shaft(cairo_t* cr, const StaffCut& s) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, gripX, gripY);
    cairo_line_to(cr, shaftEndX, shaftEndY);
    draw::setColor(cr, palette::outline);
    cairo_set_line_width(cr, 11);
    cairo_stroke_preserve(cr);
    draw::setColor(cr, s.shaft);
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    // a glint along its length
    cairo_move_to(cr, gripX - 1.6, gripY + 4);
    cairo_line_to(cr, shaftEndX - 1.6, shaftEndY - 4);
    draw::setColor(cr, palette::white, 0.55);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // a spiral ribbon round the shaft
    const double dx = shaftEndX - gripX, dy = shaftEndY - gripY;
    // Short slanted strokes at even steps along the shaft give the look of a ribbon wound round
    // it. The limits keep them away from the hand end and from the topper.
    for (double t = 0.12; t < 0.92; t += 0.16) {
        const double x = gripX + dx * t, y = gripY + dy * t;
        cairo_move_to(cr, x - 4, y - 3);
        cairo_line_to(cr, x + 4, y + 4);
    }
    // A nearly white ribbon would be lost against the glint, so it turns pink. The white of the
    // wings wand passes both tests, while the pale yellow of the moon wand has a green part of
    // about 0.94 and keeps its own colour.
    draw::setColor(cr, s.colour.r > 0.95 && s.colour.g > 0.95 ? palette::pink : s.colour, 0.9);
    cairo_set_line_width(cr, 2.4);
    cairo_stroke(cr);
    bead(cr, gripX, gripY, 6, s.colour, 1.2);
    // a little bow where the topper sits
    const double bx = shaftEndX - dx * 0.05, by = shaftEndY - dy * 0.05;
    for (int side : {1, -1}) {
        cairo_move_to(cr, bx, by);
        cairo_curve_to(cr, bx + side * 12, by + 9, bx + side * 14, by - 7, bx, by);
        cairo_close_path(cr);
        draw::fillShaded(cr, palette::pink, by - 8, by + 8, 1.2);
    }
    draw::ellipse(cr, bx, by, 3, 3);
    draw::fillFlat(cr, palette::pinkDeep, 1);
}
} // namespace

void drawStaff(cairo_t* cr, int item) {
    const StaffCut& s = pick(staffs, item);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Held in front of the hand: the whole wand shows.
    shaft(cr, s);
    // The toppers are built from this point, 8 below the middle of the glow, and mostly reach
    // further up than down. The star, for example, is centred 6 above it.
    const double x = topX, y = topY - 8;
    switch (s.topper) {
    case Topper::Star:
        draw::star(cr, x, y + 6, 30, 13);
        draw::fillShaded(cr, s.colour, y - 24, y + 36, 2);
        draw::gloss(cr, x - 6, y + 14, 8, 6, 0.6);
        break;
    case Topper::Heart:
        draw::heart(cr, x, y + 6, 48);
        draw::fillShaded(cr, s.colour, y - 18, y + 30, 2);
        draw::heart(cr, x, y + 6, 22);
        draw::fillFlat(cr, draw::lighter(s.colour, 0.5), 1);
        break;
    case Topper::Orb:
        // The two arms of the golden setting are drawn first, and the orb then covers their
        // middle.
        for (int side : {1, -1}) {
            cairo_move_to(cr, x, y - 14);
            cairo_curve_to(cr, x + side * 30, y - 6, x + side * 30, y + 30, x, y + 34);
        }
        draw::setColor(cr, goldMetal);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        gem(cr, x, y + 10, 18, s.colour);
        break;
    case Topper::Moon:
        draw::ellipse(cr, x, y + 8, 26, 26);
        draw::ellipse(cr, x + 12, y + 14, 21, 21);
        // Works like the moon earring: the overlap of the two circles stays empty, and the small
        // star is set into the gap.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        draw::fillShaded(cr, s.colour, y - 18, y + 34, 2);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        draw::star(cr, x + 10, y + 8, 9, 4);
        draw::fillFlat(cr, palette::white, 1);
        break;
    case Topper::Crown:
        cairo_move_to(cr, x - 22, y - 10);
        cairo_line_to(cr, x - 26, y + 22);
        cairo_line_to(cr, x - 12, y + 8);
        cairo_line_to(cr, x, y + 30);
        cairo_line_to(cr, x + 12, y + 8);
        cairo_line_to(cr, x + 26, y + 22);
        cairo_line_to(cr, x + 22, y - 10);
        cairo_close_path(cr);
        metalFill(cr, s.colour, y - 10, y + 30);
        gem(cr, x, y + 2, 6, rgb(0xe83050));
        bead(cr, x, y + 33, 4, palette::white, 0.8);
        break;
    case Topper::Flower:
        for (int k = 0; k < 6; ++k) {
            const double a = k * pi / 3;
            draw::ellipse(cr, x + 15 * std::cos(a), y + 8 + 15 * std::sin(a), 11, 11);
            draw::fillShaded(cr, s.colour, y - 10, y + 30, 1.6);
        }
        gem(cr, x, y + 8, 9, palette::gold);
        break;
    case Topper::Snow:
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // The arms and their side twigs are collected into one path and stroked twice, dark and
        // wide, then light and narrower. Stroked one by one, the dark rim of a later arm would cut
        // across the earlier ones at the centre.
        for (int k = 0; k < 6; ++k) {
            const double a = k * pi / 3;
            cairo_move_to(cr, x, y + 8);
            cairo_line_to(cr, x + 28 * std::cos(a), y + 8 + 28 * std::sin(a));
            cairo_move_to(cr, x + 16 * std::cos(a), y + 8 + 16 * std::sin(a));
            cairo_line_to(cr, x + 22 * std::cos(a + 0.4), y + 8 + 22 * std::sin(a + 0.4));
            cairo_move_to(cr, x + 16 * std::cos(a), y + 8 + 16 * std::sin(a));
            cairo_line_to(cr, x + 22 * std::cos(a - 0.4), y + 8 + 22 * std::sin(a - 0.4));
        }
        draw::setColor(cr, palette::outline);
        cairo_set_line_width(cr, 7);
        cairo_stroke_preserve(cr);
        draw::setColor(cr, s.colour);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        gem(cr, x, y + 8, 6, rgb(0x8ccfff));
        break;
    case Topper::Crystal:
        cairo_move_to(cr, x, y + 40);
        cairo_line_to(cr, x + 16, y + 12);
        cairo_line_to(cr, x, y - 14);
        cairo_line_to(cr, x - 16, y + 12);
        cairo_close_path(cr);
        draw::fillShaded(cr, s.colour, y - 14, y + 40, 2);
        draw::setColor(cr, palette::white, 0.6);
        // A half-clear white sliver over the left part of the crystal, sharing its upper and lower
        // tips, reads as a second facet.
        cairo_move_to(cr, x, y + 40);
        cairo_line_to(cr, x - 5, y + 12);
        cairo_line_to(cr, x, y - 14);
        cairo_close_path(cr);
        cairo_fill(cr);
        draw::sparkle(cr, x + 14, y + 34, 14);
        break;
    case Topper::Wings:
        for (int side : {1, -1}) {
            cairo_move_to(cr, x, y + 6);
            cairo_curve_to(cr, x + side * 14, y + 40, x + side * 36, y + 30, x + side * 32, y + 14);
            cairo_curve_to(cr, x + side * 30, y, x + side * 16, y - 4, x, y + 6);
            cairo_close_path(cr);
            draw::fillShaded(cr, s.colour, y - 4, y + 40, 1.8);
        }
        // The heart covers the point where the two wings meet.
        draw::heart(cr, x, y + 8, 20);
        draw::fillShaded(cr, rgb(0xff5a8a), y - 2, y + 18, 1.6);
        break;
    case Topper::Rainbow: {
        const Rgb bands[] = {rgb(0xff6a6a), rgb(0xffb04a), rgb(0xfff06a),
                             rgb(0x7fdc8a), rgb(0x6ab8ff), rgb(0xb08ae8)};
        for (int k = 0; k < 6; ++k) {
            // The radii go 30, 26, 22, 18, 14 and 10. The bands are 4.5 wide but only 4 apart, so
            // neighbours overlap by half a point and nothing shows through between them.
            cairo_arc(cr, x, y, 30 - k * 4, 0, pi);
            draw::setColor(cr, bands[k]);
            cairo_set_line_width(cr, 4.5);
            cairo_stroke(cr);
        }
        // The outer arc runs one way and the inner one back, and cairo joins them with a straight
        // line, so one closed outline goes round the whole arch. The outer radius of 32.5 lies
        // just past the edge of the first band, 30 + 2.25.
        cairo_arc(cr, x, y, 32.5, 0, pi);
        cairo_arc_negative(cr, x, y, 6, pi, 0);
        cairo_close_path(cr);
        draw::outline(cr, 1.8);
        draw::star(cr, x, y + 2, 8, 3.4);
        draw::fillFlat(cr, palette::gold, 1.2);
        break;
    }
    }
}

// Has to be drawn before the body so that the glow stays behind her arm. It uses the same row and
// the same topper position as drawStaff, so the light sits round the topper.
void drawStaffBack(cairo_t* cr, int item) {
    const StaffCut& s = pick(staffs, item);
    // The topper's glow and a few twinkles, behind her arm.
    draw::softShadow(cr, topX, topY, 44, 44, 0.55, draw::lighter(s.colour, 0.3));
    for (int k = 0; k < 3; ++k) {
        // The three twinkles stand at the upper right, the upper left and the lower right of the
        // topper, with sizes 10, 12 and 14.
        draw::sparkle(cr, topX + (k == 1 ? -30 : 34), topY + (k == 0 ? 24 : k == 1 ? 30 : -26), 10 + k * 2);
    }
}

} // namespace art::body
