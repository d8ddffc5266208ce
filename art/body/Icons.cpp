#include "Icons.h"

#include "Body.h"

#include "core/Canvas.h"
#include "core/Draw.h"

#include <algorithm>
#include <cmath>

namespace art::body {

namespace {

constexpr double tileCentre = iconSize / 2.0;
constexpr double tileRadius = 56;
// What an item's ink is fitted into: about three quarters of the tile's width.
constexpr double itemRoom = 1.5 * tileRadius * 0.98;

// Ink extents of what `paint` draws in model points, y up, as the icon sees them.
void inkExtents(const std::function<void(cairo_t*)>& paint, double& x, double& y, double& w, double& h) {
    cairo_surface_t* recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
    cairo_t* rc = cairo_create(recording);
    cairo_scale(rc, 1, -1);
    paint(rc);
    cairo_destroy(rc);
    cairo_recording_surface_ink_extents(recording, &x, &y, &w, &h);
    cairo_surface_destroy(recording);
}

// The round tile the item lies on, as the makeup shades lie on theirs: a soft shadow, a cream
// face and a pink rim, so that every item reads as one button of the grid.
void tile(cairo_t* cr) {
    draw::softShadow(cr, tileCentre, tileCentre + 4, 60, 58, 0.25);
    cairo_arc(cr, tileCentre, tileCentre, tileRadius, 0, 2 * pi);
    draw::fillVertical(cr, palette::cream, palette::pinkLight, tileCentre - tileRadius,
                       tileCentre + tileRadius);
    cairo_new_path(cr);
    cairo_arc(cr, tileCentre, tileCentre, tileRadius, 0, 2 * pi);
    draw::setColor(cr, palette::pink);
    cairo_set_line_width(cr, 6);
    cairo_stroke_preserve(cr);
    draw::outline(cr, 2.5);
}

} // namespace

void saveIcon(const std::filesystem::path& file, const std::function<void(cairo_t*)>& paint,
              const std::function<void(cairo_t*)>& measure, double rim) {
    // Drawn once into a recording to measure what it covers, then drawn again fitted: vector all
    // the way, so small items stay crisp when they are blown up.
    double x = 0, y = 0, w = 0, h = 0;
    inkExtents(measure ? measure : paint, x, y, w, h);
    Canvas canvas(iconSize, iconSize, false);
    cairo_t* cr = canvas.cr();
    tile(cr);
    if (w > 0 && h > 0) {
        const double scale = std::min(itemRoom / w, itemRoom / h);
        cairo_save(cr);
        cairo_translate(cr, tileCentre, tileCentre);
        cairo_scale(cr, scale, scale);
        cairo_translate(cr, -(x + w / 2), -(y + h / 2));
        cairo_scale(cr, 1, -1);
        if (rim > 0) {
            cairo_push_group(cr);
            paint(cr);
            cairo_pattern_t* ink = cairo_pop_group(cr);
            // A firm rim around the whole piece, a device pixel or two wide, so that pale
            // colours hold their shape on the tile's cream.
            for (int k = 0; k < 8; ++k) {
                const double a = k * pi / 4;
                cairo_save(cr);
                cairo_translate(cr, rim / scale * std::cos(a), rim / scale * std::sin(a));
                draw::setColor(cr, palette::outline);
                cairo_mask(cr, ink);
                cairo_restore(cr);
            }
            cairo_set_source(cr, ink);
            cairo_paint(cr);
            cairo_pattern_destroy(ink);
        } else {
            paint(cr);
        }
        cairo_restore(cr);
    }
    canvas.savePng(file);
}

void saveHairIcon(const std::filesystem::path& file, int style, int colour) {
    const int c = colour == 0 ? 1 : colour;
    auto backHair = [=](cairo_t* cr) {
        // Only the head and shoulders: the back hair's long ends are cut at the shoulders.
        cairo_save(cr);
        cairo_rectangle(cr, 0, 700, 800, 400);
        cairo_clip(cr);
        drawHairBack(cr, style, c);
        cairo_restore(cr);
    };
    auto drop = [=](cairo_t* cr) {
        // A paint drop in the colour, so swatches read as colours at a glance.
        if (colour == 0) {
            return;
        }
        const double x = headX + 58, y = 760;
        cairo_move_to(cr, x, y + 34);
        cairo_curve_to(cr, x - 14, y + 10, x - 18, y - 4, x, y - 12);
        cairo_curve_to(cr, x + 18, y - 4, x + 14, y + 10, x, y + 34);
        cairo_close_path(cr);
        draw::fillShaded(cr, hairColour(colour), y - 12, y + 34, 2.4);
        draw::gloss(cr, x - 4, y + 6, 4, 7, 0.7);
    };
    // Measured by the hair and the drop: the head lies inside them.
    auto measure = [=](cairo_t* cr) {
        backHair(cr);
        drawHairFront(cr, style, c);
        drop(cr);
    };
    saveIcon(
        file,
        [=](cairo_t* cr) {
            backHair(cr);
            drawHead(cr, 1);
            drawHairFront(cr, style, c);
            drop(cr);
        },
        measure);
}

namespace {
void rightHalf(cairo_t* cr, double fromY, double toY, const std::function<void()>& paint) {
    cairo_save(cr);
    cairo_rectangle(cr, centreX, fromY, 400, toY - fromY);
    cairo_clip(cr);
    paint();
    cairo_restore(cr);
}
} // namespace

void drawEarringIcon(cairo_t* cr, int item) {
    rightHalf(cr, 0, 1000, [&] { drawEarrings(cr, item); });
}

void saveGloveIcon(const std::filesystem::path& file, int item) {
    // A little tilted, like a waving hand.
    auto tilted = [](cairo_t* cr, int k) {
        cairo_save(cr);
        cairo_rotate(cr, -0.35);
        drawGloveIcon(cr, k);
        cairo_restore(cr);
    };
    saveIcon(file, [=](cairo_t* cr) { tilted(cr, item); });
}

void drawStaffIcon(cairo_t* cr, int item) {
    // The whole wand, from its handle to its topper, laid across the tile.
    cairo_save(cr);
    cairo_rotate(cr, -0.45);
    drawStaffBack(cr, item);
    drawStaff(cr, item);
    cairo_restore(cr);
}

void saveStaffIcon(const std::filesystem::path& file, int item) {
    // Fitted by the wand itself, not by its faint glow.
    saveIcon(
        file, [=](cairo_t* cr) { drawStaffIcon(cr, item); },
        [=](cairo_t* cr) {
            cairo_save(cr);
            cairo_rotate(cr, -0.45);
            drawStaff(cr, item);
            cairo_restore(cr);
        });
}

} // namespace art::body
