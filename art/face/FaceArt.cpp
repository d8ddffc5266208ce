// The face pictures of the spa and makeup: heads, eyes, lids, lashes and brows of the three
// characters, the spa face props and sheets, the makeup items and their icons.

#include "FaceArt.h"
#include "Face.h"
#include "FacePicture.h"

#include <string>

namespace art {

namespace {

void addHeads(Registry& registry) {
    using namespace face;
    for (int c = 1; c <= 3; ++c) {
        const std::string n = std::to_string(c);
        addModelPicture(registry, "makeup/model/" + n + ".png", [c](cairo_t* cr) {
            drawHead(cr, c, {.eyeHoles = true, .brows = false, .lips = true});
        });
        addModelPicture(registry, "makeup/model/eyeW" + n + ".png", [](cairo_t* cr) { drawEyeWhites(cr); });
        addModelPicture(registry, "spa/closeeye/Half-closed-eyes-" + n + ".png",
                        [c](cairo_t* cr) { drawEyelids(cr, c, EyeState::HalfClosed); });
        addModelPicture(registry, "spa/closeeye/closed-eyes-" + n + ".png",
                        [c](cairo_t* cr) { drawEyelids(cr, c, EyeState::Closed); });
    }
    addModelPicture(registry, "spa/eyeShadow1.png", [](cairo_t* cr) { drawEyeShade(cr); });
    addModelPicture(registry, "spa/closeeye/lash1.png",
                    [](cairo_t* cr) { drawLidLashes(cr, EyeState::Open); });
    addModelPicture(registry, "spa/closeeye/lash2.png",
                    [](cairo_t* cr) { drawLidLashes(cr, EyeState::HalfClosed); });
    addModelPicture(registry, "spa/closeeye/lash3.png",
                    [](cairo_t* cr) { drawLidLashes(cr, EyeState::Closed); });
    addModelPicture(registry, "spa/lash.png", [](cairo_t* cr) { drawLidLashes(cr, EyeState::Open, true); });
}

} // namespace

void addFaceArt(Registry& registry) {
    addHeads(registry);
    face::addMakeupItems(registry);
    face::addSpaFace(registry);
    face::addMakeupIcons(registry);
}

} // namespace art
