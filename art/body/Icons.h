#pragma once
// The dress-up item icons: each shows its item as drawn on the model, fitted into the 127-point
// cell of the item pop-up.

#include <cairo.h>

#include <filesystem>
#include <functional>

namespace art::body {

inline constexpr int iconSize = 127;

// Fits what `paint` draws (model points, y up) into an icon and saves it; `measure`, when given,
// draws what the fit is measured by instead.
void saveIcon(const std::filesystem::path& file, const std::function<void(cairo_t*)>& paint,
              const std::function<void(cairo_t*)>& measure = {});
// A hairstyle preview (colour 0: the style in its first colour on a plain head) or a colour swatch.
void saveHairIcon(const std::filesystem::path& file, int style, int colour);
// One glove, tilted to fill the cell.
void saveGloveIcon(const std::filesystem::path& file, int item);

// Items whose icon shows more or less than their model picture.
void drawCapeIcon(cairo_t* cr, int item);    // both pieces together
void drawEarringIcon(cairo_t* cr, int item); // one earring
void drawShoeIcon(cairo_t* cr, int item);    // one shoe seen from the side
void drawStaffIcon(cairo_t* cr, int item);   // the staff's head with its glow

} // namespace art::body
