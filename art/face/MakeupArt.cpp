// The makeup item pictures: each drawn on the face in model coordinates, on its group's canvas.

#include "Face.h"
#include "FaceArt.h"
#include "FacePicture.h"
#include "Items.h"

#include <string>

namespace art::face {

namespace {

// Nothing is put between folder and number, so the folder text must carry its own slash or file
// prefix: "makeup/earring/m" with 2 gives "makeup/earring/m2.png".
std::string png(const std::string& folder, int k) {
    return folder + std::to_string(k) + ".png";
}

} // namespace

void addMakeupItems(Registry& registry) {
    // The three extra rounds make pictures 17 to 19. Capturing k by value gives every registered
    // drawing its own number.
    for (int k = 1; k <= irisCount + 3; ++k) {
        addModelPicture(registry, png("makeup/eye/", k), [k](cairo_t* cr) { drawIrises(cr, irisColor(k)); });
    }
    for (int k = 1; k <= browCount + 3; ++k) {
        addModelPicture(registry, png("makeup/brow/", k), [k](cairo_t* cr) { drawBrowItem(cr, k); });
    }
    // One loop serves eye shadow, eye line and lashes because their counts are all 23; if one
    // count changes, that category needs its own loop.
    for (int k = 1; k <= eyeShadowCount; ++k) {
        addModelPicture(registry, png("makeup/eyeshadow/", k),
                        [k](cairo_t* cr) { drawEyeShadowItem(cr, k); });
        addModelPicture(registry, png("makeup/eyeline/", k), [k](cairo_t* cr) { drawEyeLineItem(cr, k); });
        addModelPicture(registry, png("makeup/lash/", k), [k](cairo_t* cr) { drawLashItem(cr, k); });
    }
    for (int k = 1; k <= blusherCount; ++k) {
        addModelPicture(registry, png("makeup/blusher/", k), [k](cairo_t* cr) { drawBlusherItem(cr, k); });
    }
    // The bound is lipCount plus six: 1 to 20 are the list and 24 to 26 the characters' own, so 23
    // pictures are registered.
    for (int k = 1; k <= 26; ++k) {
        if (k > lipCount && k < 24) {
            continue; // shades 21-23 are never shown
        }
        addModelPicture(registry, png("makeup/lipstick/", k),
                        [k](cairo_t* cr) { drawLips(cr, lipColor(k)); });
    }
    for (int k = 1; k <= earringCount; ++k) {
        addModelPicture(registry, png("makeup/earring/", k), [k](cairo_t* cr) { drawEarringItem(cr, k); });
    }
    for (int c = 1; c <= 3; ++c) {
        // The minus sign selects a character's own earrings, so c = 2 draws item -2 into m2.png.
        addModelPicture(registry, png("makeup/earring/m", c), [c](cairo_t* cr) { drawEarringItem(cr, -c); });
    }
    for (int k = 1; k <= necklaceCount; ++k) {
        addModelPicture(registry, png("makeup/necklace/", k), [k](cairo_t* cr) { drawNecklaceItem(cr, k); });
    }
}

} // namespace art::face
