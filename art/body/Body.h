#pragma once
// The dress-up model drawn in its own points (lower-left origin, x 0-640, y 0-960): the three
// girls' bodies and plain heads, and every garment, accessory and hairstyle, all on one pose so
// that each piece fits every girl.

#include "core/Palette.h"

#include <cairo.h>

namespace art::body {

// The figure's centre line and the anchors the garments follow.
// The head is the makeup face shrunk onto the model: its axis, chin and lobes come from the
// facial geometry through the hand-over transform, whose lower-left corner is faceX, faceY.
// She stands right of the model layer's middle, so that her head stays clear of the buttons
// in the top row on every screen.
inline constexpr double faceX = 385, faceY = 713;
inline constexpr double centreX = faceX + 0.21875 * 390;
inline constexpr double headX = centreX, headY = 835, headRx = 42, headRy = 56;
inline constexpr double chinY = faceY + 0.21875 * 300;
inline constexpr double shoulderY = 742, shoulderHalf = 50;
inline constexpr double waistY = 632, waistHalf = 27;
inline constexpr double hipY = 578, hipHalf = 44;
inline constexpr double ankleY = 150, soleY = 112;
inline constexpr double handX = 77, handY = 494;          // offset of each hand from the centre line
inline constexpr double earY = faceY + 0.21875 * 474 + 2; // lobe height
inline constexpr double neckBaseY = 754;

struct Look {
    Rgb skin;
    Rgb eyes;
    Rgb lips;
    Rgb briefs;
};
// Character 1, 2 or 3.
const Look& look(int character);
// Hair colour 1-4.
Rgb hairColour(int colour);

void drawBody(cairo_t* cr, int character);
void drawHead(cairo_t* cr, int character);
void drawTop(cairo_t* cr);
void drawDress(cairo_t* cr, int item);
void drawCapeBack(cairo_t* cr, int item);
void drawCapeFront(cairo_t* cr, int item);
void drawCrown(cairo_t* cr, int item);
void drawEarrings(cairo_t* cr, int item);
void drawNecklace(cairo_t* cr, int item);
void drawCollar(cairo_t* cr, int item);
void drawGloves(cairo_t* cr, int item);
void drawGlove(cairo_t* cr, int item, int side); // side 1: the right arm, -1: the left
double gloveTop(int item);                       // where glove `item` ends up the arm
void drawShoes(cairo_t* cr, int item);
void drawStaff(cairo_t* cr, int item);
void drawStaffBack(cairo_t* cr, int item);
void drawHairFront(cairo_t* cr, int style, int colour);
void drawHairBack(cairo_t* cr, int style, int colour);

// A whole girl as the dress-up scene stacks her layers (0 means "not worn").
struct Outfit {
    int hairStyle = 1;
    int hairColour = 1;
    int dress = 0;
    int cape = 0;
    int crown = 0;
    int earrings = 0;
    int necklace = 0;
    int collar = 0;
    int gloves = 0;
    int shoes = 0;
    int staff = 0;
    // A makeup look (shade number of the makeup items) on the face, 0 for her own face.
    int makeup = 0;
};
void drawFigure(cairo_t* cr, int character, const Outfit& outfit);
// The makeup items of one shade on the face, as the makeup scene paints them.
void drawMakeup(cairo_t* cr, int shade);

} // namespace art::body
