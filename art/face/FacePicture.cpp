/*
 * Wraps drawings into registry entries: each entry makes its own canvas, lets the drawing paint on
 * it and saves the result as a PNG to the path it is handed.
 */
#include "FacePicture.h"

#include "core/Canvas.h"

#include "Placements.h"

#include <stdexcept>

namespace art::face {

void addModelPicture(Registry& registry, const std::string& picture, ModelDrawing draw) {
    registry.add(pictureRoot + picture, [picture, draw](const std::filesystem::path& file) {
        const auto group = placements::groupOf(picture);
        if (!group) {
            throw std::runtime_error("no placement for " + picture);
        }
        const placements::Placement place = placements::place(*group);
        Canvas canvas(place.width, place.height);
        // Moves the model point (place.x, place.y) to the canvas origin: with place.x at 100, a
        // point at x 130 lands at 30.
        cairo_translate(canvas.cr(), -place.x, -place.y);
        draw(canvas.cr());
        canvas.savePng(file);
    });
}

void addPicture(Registry& registry, const std::string& picture, int width, int height, ModelDrawing draw) {
    registry.add(pictureRoot + picture, [width, height, draw](const std::filesystem::path& file) {
        Canvas canvas(width, height);
        draw(canvas.cr());
        canvas.savePng(file);
    });
}

} // namespace art::face
