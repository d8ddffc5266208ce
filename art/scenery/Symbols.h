#pragma once
// Button faces and the symbols drawn on them (arrows, home, reset, close, sound, camera, star,
// check, play) and the small category pictures of the makeup and dress-up benches. Each symbol
// is centred on (cx, cy) and fills about `size` points.

#include "core/Palette.h"

#include <cairo.h>

namespace art::scenery {

// A round glossy button with a soft drop shadow.
void roundButton(cairo_t* cr, double cx, double cy, double radius, Rgb base);
// A rounded square tile with a coloured rim (category buttons).
void tile(cairo_t* cr, double x, double y, double width, double height, Rgb rim);
// A pill-shaped glossy button.
void pillButton(cairo_t* cr, double x, double y, double width, double height, Rgb base);

enum class Direction { Left, Right, Down };
void arrowSymbol(cairo_t* cr, double cx, double cy, double size, Direction direction);
void homeSymbol(cairo_t* cr, double cx, double cy, double size);
void resetSymbol(cairo_t* cr, double cx, double cy, double size);
void crossSymbol(cairo_t* cr, double cx, double cy, double size);
void speakerSymbol(cairo_t* cr, double cx, double cy, double size, bool on);
void cameraSymbol(cairo_t* cr, double cx, double cy, double size);
void starSymbol(cairo_t* cr, double cx, double cy, double size);
void checkSymbol(cairo_t* cr, double cx, double cy, double size);
void playSymbol(cairo_t* cr, double cx, double cy, double size);
void noSymbol(cairo_t* cr, double cx, double cy, double size); // a struck circle: "no item"
void gamepadSymbol(cairo_t* cr, double cx, double cy, double size);

// The game's title lettering, drawn into a box of `width` x `height` (580 x 300 at full size).
void titleLettering(cairo_t* cr, double width, double height);

// Category pictures, in colour.
enum class Category {
    EyeColour,
    Brows,
    EyeShadow,
    EyeLine,
    Lashes,
    Blusher,
    Lipstick,
    Earrings,
    Necklace, // makeup
    Hairstyle,
    HairColour,
    Dress,
    Cape,
    Crown,
    Collar,
    Gloves,
    Shoes,
    Staff, // dress-up
    Spa,
    Makeup,
    DressUp // activities
};
void categorySymbol(cairo_t* cr, double cx, double cy, double size, Category category);

} // namespace art::scenery
