#pragma once
// The face of the three characters, drawn in model coordinates (points, y up, the spa and makeup
// model layer's space) at the shared facial geometry of the placement table. The face pictures
// of the spa and makeup are cut from these drawings, and other areas call them to draw a
// character's head anywhere: set up cairo's transform so that model coordinates land where the
// head belongs (e.g. translate to the hand-over origin and scale by the hand-over scale).

#include "Characters.h"

#include "Placements.h"

#include <cairo.h>

namespace art::face {

enum class EyeState { Open, HalfClosed, Closed };

// How a brow is shaped: thickness and arch as factors of the natural brow.
struct BrowShape {
    double thickness = 1.0;
    double arch = 1.0;
};

struct FaceStyle {
    // Cut the eye openings out, as the makeup head does (whites and pupils lie below it);
    // otherwise the eyes are drawn in.
    bool eyeHoles = false;
    EyeState eyes = EyeState::Open;
    bool brows = true;
    bool lips = true;
    double lookX = 0; // lean of the pupils, in points
    double lookY = 0;
};

// The whole head of character 1-3 (face, ears, nose, cheeks and, by the style, eyes, lids,
// lashes, brows and lips). No hair: the spa towel, the dress-up hair and the figures add theirs.
void drawHead(cairo_t* cr, int character, const FaceStyle& style = {});

// ---- The pieces, each in model coordinates.

// Runs `draw` for the left side, then mirrored about the face's axis for the right one.
template <typename Draw> void bothSides(cairo_t* cr, Draw draw) {
    draw();
    cairo_save(cr);
    cairo_translate(cr, 2 * placements::faceCentreX, 0);
    cairo_scale(cr, -1, 1);
    draw();
    cairo_restore(cr);
}

// The path of both eye openings (nothing painted); `grow` widens them by about that many points.
void eyeOpenings(cairo_t* cr, double grow = 0);
void drawEyeWhites(cairo_t* cr);
void drawIrises(cairo_t* cr, Rgb iris, double dx = 0, double dy = 0);
void drawEyeShade(cairo_t* cr, double alpha = 0.16);
void drawEyelids(cairo_t* cr, int character, EyeState state);
// The dark lid line and the lashes of an eye state; `lower` adds small lower lashes.
void drawLidLashes(cairo_t* cr, EyeState state, bool lower = false);
void drawBrows(cairo_t* cr, Rgb color, BrowShape shape = {});
void drawLips(cairo_t* cr, Rgb color, double gloss = 0.5);
// Face skin with ears, nose and cheeks; with `eyeHoles` the eye openings are left transparent.
void drawHeadSkin(cairo_t* cr, int character, bool eyeHoles);
// Sets the skin gradient of `character` as cairo's source (lids use it to match the face).
void setSkinSource(cairo_t* cr, int character);
// The face outline path (without ears).
void facePath(cairo_t* cr);

} // namespace art::face
