#pragma once
// Registers face pictures drawn in model coordinates: the canvas is the picture's place from the
// placement table, so whatever is drawn at a model point lands on that point in the scenes.

#include "core/Registry.h"

#include <cairo.h>

#include <functional>
#include <string>

namespace art::face {

using ModelDrawing = std::function<void(cairo_t* cr)>;

// Adds "assets/iPhone/<picture>" drawn by `draw` in model coordinates, on the canvas of the
// picture's group in the placement table (throws at generation when the name has no group).
void addModelPicture(Registry& registry, const std::string& picture, ModelDrawing draw);

// Adds a picture of a fixed size drawn in its own space (y up, origin lower-left).
void addPicture(Registry& registry, const std::string& picture, int width, int height, ModelDrawing draw);

} // namespace art::face
