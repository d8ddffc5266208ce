#include "Icons.h"

#include "Body.h"

#include "core/Canvas.h"
#include "core/Draw.h"

#include <algorithm>

namespace art::body {

void saveIcon(const std::filesystem::path& file, const std::function<void(cairo_t*)>& paint) {
    // Drawn once into a recording, measured, and replayed fitted: vector all the way, so small
    // items stay crisp when they are blown up.
    cairo_surface_t* recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
    cairo_t* rc = cairo_create(recording);
    cairo_scale(rc, 1, -1);
    paint(rc);
    cairo_destroy(rc);
    double x = 0, y = 0, w = 0, h = 0;
    cairo_recording_surface_ink_extents(recording, &x, &y, &w, &h);

    Canvas canvas(iconSize, iconSize, false);
    cairo_t* cr = canvas.cr();
    constexpr double room = iconSize - 14;
    if (w > 0 && h > 0) {
        const double scale = std::min(room / w, room / h);
        cairo_translate(cr, iconSize / 2.0, iconSize / 2.0);
        cairo_scale(cr, scale, scale);
        cairo_translate(cr, -(x + w / 2), -(y + h / 2));
        cairo_set_source_surface(cr, recording, 0, 0);
        cairo_paint(cr);
    }
    cairo_surface_destroy(recording);
    canvas.savePng(file);
}

void saveHairIcon(const std::filesystem::path& file, int style, int colour) {
    saveIcon(file, [=](cairo_t* cr) {
        const int c = colour == 0 ? 1 : colour;
        cairo_save(cr);
        // Only the head and shoulders: the back hair's long ends are cut at the shoulders.
        cairo_rectangle(cr, 0, 700, 800, 400);
        cairo_clip(cr);
        drawHairBack(cr, style, c);
        cairo_restore(cr);
        drawHead(cr, 1);
        drawHairFront(cr, style, c);
        if (colour > 0) {
            // A paint drop in the colour, so swatches read as colours at a glance.
            const Rgb tone = hairColour(colour);
            cairo_move_to(cr, headX + 62, 770 + 30);
            cairo_curve_to(cr, headX + 50, 770 + 8, headX + 46, 770 - 4, headX + 62, 770 - 12);
            cairo_curve_to(cr, headX + 78, 770 - 4, headX + 74, 770 + 8, headX + 62, 770 + 30);
            cairo_close_path(cr);
            draw::fillShaded(cr, tone, 758, 800, 2.0);
            draw::gloss(cr, headX + 58, 775, 4, 6, 0.7);
        }
    });
}

void drawCapeIcon(cairo_t* cr, int item) {
    drawCapeBack(cr, item);
    drawCapeFront(cr, item);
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

void drawGloveIcon(cairo_t* cr, int item) {
    rightHalf(cr, 0, 1000, [&] { drawGloves(cr, item); });
}

void drawStaffIcon(cairo_t* cr, int item) {
    // The topper is what tells staffs apart: the icon shows the upper part of the shaft.
    cairo_save(cr);
    cairo_rectangle(cr, 0, 640, 1000, 400);
    cairo_clip(cr);
    drawStaffBack(cr, item);
    drawStaff(cr, item);
    cairo_restore(cr);
}

} // namespace art::body
