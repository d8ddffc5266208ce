#pragma once
// The dress-up item icons: each shows its item as drawn on the model, fitted into the 127-point
// cell of the item pop-up.

#include <cairo.h>

#include <filesystem>
#include <functional>

namespace art::body {

inline constexpr int iconSize = 127;

// Records `paint` (model points, y up), then fits what it drew into an icon and saves it.
void saveIcon(const std::filesystem::path& file, const std::function<void(cairo_t*)>& paint);
// A hairstyle preview (colour 0: the style in its first colour on a plain head) or a colour swatch.
void saveHairIcon(const std::filesystem::path& file, int style, int colour);

// Items whose icon shows more or less than their model picture.
void drawCapeIcon(cairo_t* cr, int item);    // both pieces together
void drawEarringIcon(cairo_t* cr, int item); // one earring
void drawGloveIcon(cairo_t* cr, int item);   // one glove
void drawShoeIcon(cairo_t* cr, int item);    // one shoe seen from the side
void drawStaffIcon(cairo_t* cr, int item);   // the staff's head with its glow

} // namespace art::body
