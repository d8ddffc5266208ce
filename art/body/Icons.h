#pragma once
// The dress-up item icons: each shows its item as drawn on the model, on a round tile that fits
// the 127-point cell of the item pop-up.

#include <cairo.h>

#include <filesystem>
#include <functional>

namespace art::body {

inline constexpr int iconSize = 127;

// Fits what `paint` draws (model points, y up) onto a round tile, about three quarters of its
// width, and saves it; `measure`, when given, draws what the fit is measured by instead. `rim` > 0
// wraps the piece in an outline that many pixels wide.
void saveIcon(const std::filesystem::path& file, const std::function<void(cairo_t*)>& paint,
              const std::function<void(cairo_t*)>& measure = {}, double rim = 0);
// A hairstyle preview (colour 0: the style in its first colour on a plain head) or a colour swatch.
void saveHairIcon(const std::filesystem::path& file, int style, int colour);
// One glove, tilted to fill the cell.
void saveGloveIcon(const std::filesystem::path& file, int item);
// One wand, whole.
void saveStaffIcon(const std::filesystem::path& file, int item);

// Items whose icon shows more or less than their model picture.
void drawCollarIcon(cairo_t* cr, int item);        // the collar worn by a girl
void drawCollarIconMeasure(cairo_t* cr, int item); // what that icon is fitted by
void drawCapeIcon(cairo_t* cr, int item);          // the cape worn on a dress form
void drawGloveIcon(cairo_t* cr, int item);         // one whole glove with its fingers
void drawEarringIcon(cairo_t* cr, int item);       // one earring
void drawEarringShape(cairo_t* cr, int item); // the same without its twinkles: what its icon is fitted by
void drawShoeIcon(cairo_t* cr, int item);     // one shoe from the side, a sandal from above
void drawStaffIcon(cairo_t* cr, int item);    // the whole wand, laid across

} // namespace art::body
