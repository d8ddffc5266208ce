// The program's icon for the desktop's menus, written at the usual theme sizes outside the
// game's search paths ("desktop/icons/"), where the install rules pick it up.

#include "Scenery.h"
#include "Symbols.h"

#include "core/Draw.h"

#include <stdexcept>
#include <string>

namespace art::scenery {

using namespace art::draw;

namespace {

// Drawn once at this size and scaled, so outlines thin out with the picture.
constexpr double designSize = 256;

// A glossy pink tile with the salon's crown and two twinkles: bold shapes that still read at 16
// pixels.
void paintIcon(cairo_t* cr, double w, double h) {
    softShadow(cr, w / 2, h * 0.47, w * 0.46, h * 0.44, 0.3);
    roundedRect(cr, 10, 12, w - 20, h - 20, 52);
    fillVertical(cr, palette::lilacDeep, palette::pinkLight, 12, h - 8);
    outline(cr, 8);
    gloss(cr, w / 2, h * 0.8, w * 0.34, h * 0.1, 0.5);
    categorySymbol(cr, w / 2, h * 0.46, w * 0.66, Category::Crown);
    sparkle(cr, w * 0.8, h * 0.78, 58, palette::lemon);
    sparkle(cr, w * 0.2, h * 0.22, 40, palette::white);
}

} // namespace

void addAppIcon(Registry& registry) {
    for (int size : appIconSizes) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        registry.add("desktop/icons/hicolor/" + folder + "/apps/" + appIconName + ".png",
                     [size](const std::filesystem::path& file) {
                         Canvas canvas(size, size);
                         cairo_t* cr = canvas.cr();
                         cairo_save(cr);
                         cairo_scale(cr, size / designSize, size / designSize);
                         paintIcon(cr, designSize, designSize);
                         cairo_restore(cr);
                         if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
                             throw std::runtime_error(std::string("cairo: ") +
                                                      cairo_status_to_string(cairo_status(cr)));
                         }
                         canvas.savePng(file);
                     });
    }
}

} // namespace art::scenery
