/*
 * Draws the girls as PNGs: one group picture for the home screen and nine cards, one for each girl
 * in each of three activities. addPortraits registers a callback per picture, and the drawing
 * happens inside that callback once it is given a target file. A card paints its backdrop and
 * calls drawInLook, which either layers robe and towel over the body or passes a favourite outfit,
 * adjusted for makeup, to drawFigure. Girls are drawn in model coordinates with y up, so both save
 * functions set shift and scale first.
 */
#include "Portraits.h"

#include "Body.h"
#include "Shapes.h"

#include "core/Canvas.h"
#include "core/Draw.h"
#include "core/Registry.h"
#include "face/Face.h"

#include <array>
#include <string>
#include <tuple>

namespace art::body {

namespace {

// Each girl's own look: her default hair and crown (as the dress-up scene starts her) and a
// favourite dress.
Outfit favourite(int character) {
    // The values fill Outfit's members by position, so reordering those members could change the
    // looks without a compile error. Character 1 and any unlisted number take the default.
    switch (character) {
    case 2:
        return {2, 2, 3, 0, 6, 5, 3, 0, 0, 8, 0, 2};
    case 3:
        return {1, 4, 14, 0, 8, 6, 1, 0, 0, 7, 0, 4};
    default:
        return {1, 1, 1, 0, 17, 2, 2, 0, 0, 1, 0, 1};
    }
}

// The towel and the robe's trim take the girl's own spa colour, as the spa shows her.
void towelWrap(cairo_t* cr, int character) {
    const Rgb towel = draw::lighter(face::character(character).towel, 0.3);
    spline(cr, {{headX - 52, 852},
                {headX - 50, 900},
                {headX - 20, 936},
                {headX + 26, 934},
                {headX + 54, 900},
                {headX + 52, 852},
                {headX + 20, 866},
                {headX - 20, 866}});
    draw::fillShaded(cr, towel, 850, 936, 2.2);
    draw::setColor(cr, draw::darker(towel, 0.3));
    cairo_set_line_width(cr, 1.6);
    // The three folds gather in one path for a single stroke: k = 0 starts at y 872, k = 2 at y
    // 900 and 16 further right.
    for (double k : {0.0, 1.0, 2.0}) {
        cairo_move_to(cr, headX - 40 + k * 8, 872 + k * 14);
        cairo_curve_to(cr, headX - 10, 884 + k * 14, headX + 20, 880 + k * 12, headX + 46, 868 + k * 12);
    }
    cairo_stroke(cr);
    draw::ellipse(cr, headX + 30, 930, 16, 12);
    draw::fillShaded(cr, towel, 918, 942, 2.0);
}

void bathrobe(cairo_t* cr, int character) {
    // A soft terry robe: the body, the crossed lapels with a coloured trim, and a tie.
    const Rgb robe = rgb(0xfffaf6);
    const Rgb trim = draw::lighter(face::character(character).towel, 0.1);
    const double cx = centreX;
    spline(cr, {{cx - 22, 758},
                {cx - 56, 748},
                {cx - 72, 720},
                {cx - 74, 600},
                {cx + 74, 600},
                {cx + 72, 720},
                {cx + 56, 748},
                {cx + 22, 758},
                {cx, 690}});
    // Kept for the outline: the clip below uses up the current path, and the dots then build
    // another.
    cairo_path_t* body = cairo_copy_path(cr);
    draw::fillVertical(cr, rgb(0xeee4ea), robe, 600, 758);
    cairo_save(cr);
    cairo_clip(cr);
    draw::setColor(cr, rgb(0xe6d8e0), 0.9);
    // The row step is odd, so the parity of y alternates and staggers the dots: row 606 starts at
    // cx - 74, row 615 at cx - 70. An even step would line them all up.
    for (double y = 606; y < 758; y += 9) {
        for (double x = cx - 74 + (static_cast<int>(y) % 2) * 4; x < cx + 74; x += 9) {
            draw::ellipse(cr, x, y, 1.3, 1.3);
        }
    }
    cairo_fill(cr);
    cairo_restore(cr);
    // Outlined after the restore, because inside the clip the outer half of the line would be cut
    // away.
    cairo_append_path(cr, body);
    cairo_path_destroy(body);
    draw::outline(cr, 2.2);
    // Each lapel starts 24 beside the centre and ends 10 past it on the other side, so the two
    // cross; side 1 comes second and lies on top. Stroking 11 wide and then 8 wide on the same
    // path leaves 1.5 of outline colour along each edge.
    for (int side : {-1, 1}) {
        cairo_move_to(cr, cx + side * 24, 758);
        cairo_curve_to(cr, cx + side * 14, 730, cx - side * 2, 700, cx - side * 10, 640);
        draw::setColor(cr, palette::outline);
        cairo_set_line_width(cr, 11);
        cairo_stroke_preserve(cr);
        draw::setColor(cr, trim);
        cairo_set_line_width(cr, 8);
        cairo_stroke(cr);
    }
    spline(cr, {{cx - 74, 652}, {cx + 74, 652}, {cx + 74, 640}, {cx - 74, 640}});
    draw::fillShaded(cr, trim, 640, 652, 1.8);
    draw::heart(cr, cx + 40, 700, 14);
    draw::fillShaded(cr, trim, 693, 707, 1.4);
    draw::sparkle(cr, cx - 44, 712, 14, rgb(0xbfe8ff));
}

// Activity s: 1 spa, 2 makeup, 3 dress-up.
void drawInLook(cairo_t* cr, int character, int activity) {
    // Changes below touch this copy, not the favourite itself. The spa look returns before using
    // it.
    Outfit o = favourite(character);
    if (activity == 1) {
        // Painted from back to front: the robe has to cover the body, and the towel the head.
        drawBody(cr, character);
        drawHead(cr, character);
        bathrobe(cr, character);
        towelWrap(cr, character);
        for (int k = 0; k < 4; ++k)
            draw::sparkle(cr, headX - 70 + k * 45, 930 - (k % 2) * 40, 10);
        return;
    }
    if (activity == 2) {
        o.crown = 0;
        o.dress = 0;
        // Both picks follow from the character, so the cards differ: girl 1 gets necklace 2 and
        // makeup 5, girl 3 gets necklace 4 and makeup 11.
        o.necklace = 1 + character;
        o.makeup = 2 + character * 3;
    }
    drawFigure(cr, character, o);
    if (activity == 2) {
        for (int side : {1, -1})
            draw::sparkle(cr, headX + side * 66, 860 - side * 30, 16);
    }
}

// `activity` must be 1 to 3, as it indexes the backdrop colours without a check.
void saveCard(const std::filesystem::path& file, int character, int activity) {
    constexpr int width = 220, height = 280;
    Canvas canvas(width, height);
    cairo_t* cr = canvas.cr();
    static const std::array<Rgb, 3> backs = {rgb(0xbfe8ff), rgb(0xffd0e4), rgb(0xe4d4ff)};
    const Rgb back = backs[static_cast<size_t>(activity - 1)];
    // The inset of 4 leaves room for the white border, whose 7-wide stroke reaches 3.5 outside
    // this path.
    draw::roundedRect(cr, 4, 4, width - 8, height - 8, 30);
    cairo_path_t* card = cairo_copy_path(cr);
    draw::fillVertical(cr, draw::darker(back, 0.08), draw::lighter(back, 0.5), 4, height - 4);
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_append_path(cr, card);
    cairo_clip(cr);
    // A shadow in white acts as a glow behind the girl; the clip keeps it and the figure inside
    // the rounded corners.
    draw::softShadow(cr, width / 2.0, 110, 100, 120, 0.5, palette::white);
    // Puts the model point (headX, 668) at the middle of the bottom edge. At 0.95 the 280 pixels
    // of height show model y from 668 to about 963, so the card is a bust.
    cairo_translate(cr, width / 2.0, 0);
    cairo_scale(cr, 0.95, 0.95);
    cairo_translate(cr, -headX, -668);
    drawInLook(cr, character, activity);
    cairo_restore(cr);
    // The path was copied under the untouched matrix, so it goes back after the restore; before
    // it, the frame would be shifted and scaled with the girl.
    cairo_append_path(cr, card);
    cairo_path_destroy(card);
    cairo_set_line_width(cr, 7);
    draw::setColor(cr, palette::white);
    cairo_stroke_preserve(cr);
    draw::outline(cr, 3);
    canvas.savePng(file);
}

void saveHomeFigure(const std::filesystem::path& file) {
    constexpr int width = 640, height = 640;
    Canvas canvas(width, height);
    cairo_t* cr = canvas.cr();
    const double scale = 0.7;
    // Character 3 in the middle, a step behind; 1 and 2 on either side.
    const std::array<std::pair<int, double>, 3> places = {{{3, 320}, {1, 150}, {2, 490}}};
    // The list order is the paint order: girl 3 comes first so that the other two overlap her.
    for (const auto& [character, x] : places) {
        cairo_save(cr);
        const double lift = character == 3 ? 26 : 0;
        draw::softShadow(cr, x, 22 + lift, 90, 14, 0.3);
        cairo_translate(cr, x, lift);
        cairo_scale(cr, scale, scale);
        // Model y soleY - 20 lands on the lift line, which puts the soles 20 * 0.7 = 14 pixels
        // above it: at y 14 for the front girls and 40 for girl 3.
        cairo_translate(cr, -centreX, -soleY + 20);
        Outfit o = favourite(character);
        drawFigure(cr, character, o);
        cairo_restore(cr);
    }
    // Glints only in the air around the girls: on a face they read as blemishes.
    const std::array<std::tuple<double, double, double>, 6> glints = {
        {{40, 600, 18}, {236, 628, 14}, {404, 628, 14}, {600, 600, 18}, {24, 420, 14}, {616, 420, 14}}};
    for (const auto& [x, y, size] : glints)
        draw::sparkle(cr, x, y, size);
    canvas.savePng(file);
}

} // namespace

void addPortraits(Registry& registry) {
    registry.add(std::string(pictureRoot) + "home/man.png",
                 [](const std::filesystem::path& file) { saveHomeFigure(file); });
    // Place n of the choice screen shows a fixed girl: 1 (upper centre) girl 3, 2 girl 1, 3 girl 2.
    static constexpr std::array<int, 3> girlAt = {3, 1, 2};
    // The folder is the activity and the file name the place: characters/2/1.png is girl 3 in the
    // makeup look. The callback captures girl and s by value, since it can run after these loops
    // have ended.
    for (int s = 1; s <= 3; ++s) {
        for (int n = 1; n <= 3; ++n) {
            const int girl = girlAt[static_cast<size_t>(n - 1)];
            registry.add(std::string(pictureRoot) + "characters/" + std::to_string(s) + "/" +
                             std::to_string(n) + ".png",
                         [=](const std::filesystem::path& file) { saveCard(file, girl, s); });
        }
    }
}

} // namespace art::body
