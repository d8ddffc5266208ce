/*
 * Turns painter functions into registered picture files. addPicture and addJpeg each hand the
 * registry a function that creates a canvas, runs the painter through paintInto and saves the
 * result to the path it is given. addSceneryArt is the entry point that collects the entries of
 * each scenery group.
 */
#include "Scenery.h"

#include <stdexcept>

namespace art {

namespace scenery {

namespace {

// Runs the painter between save and restore so its state does not leak, then throws if cairo
// recorded an error, before the caller can save the picture.
void paintInto(Canvas& canvas, const Paint& paint) {
    cairo_t* cr = canvas.cr();
    cairo_save(cr);
    paint(cr, canvas.width(), canvas.height());
    cairo_restore(cr);
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error(std::string("cairo: ") + cairo_status_to_string(cairo_status(cr)));
    }
}

} // namespace

void addPicture(Registry& registry, const std::string& name, int width, int height, Paint paint,
                Opacity opacity) {
    registry.add(std::string(pictureRoot) + name,
                 [width, height, paint = std::move(paint), opacity](const std::filesystem::path& file) {
                     Canvas canvas(width, height);
                     paintInto(canvas, paint);
                     canvas.savePng(file, opacity);
                 });
}

// Takes no opacity argument, since JPEG has no alpha channel.
void addJpeg(Registry& registry, const std::string& name, int width, int height, Paint paint) {
    registry.add(std::string(pictureRoot) + name,
                 [width, height, paint = std::move(paint)](const std::filesystem::path& file) {
                     Canvas canvas(width, height);
                     paintInto(canvas, paint);
                     canvas.saveJpeg(file, 90);
                 });
}

} // namespace scenery

void addSceneryArt(Registry& registry) {
    scenery::addBackgrounds(registry);
    scenery::addButtons(registry);
    scenery::addTools(registry);
    scenery::addPromo(registry);
    scenery::addBrushes(registry);
    scenery::addSampleFeed(registry);
    scenery::addAppIcon(registry);
}

} // namespace art
