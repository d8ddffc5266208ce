// Item icons of the makeup pop-up: each shows its item, in its colour, on a round badge that
// fits the 127-point cell.

#include "Face.h"
#include "FaceArt.h"
#include "FacePicture.h"
#include "Items.h"

#include "core/Draw.h"

#include "Placements.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace art::face {

using namespace art::draw;
namespace pl = placements;

namespace {

constexpr int iconSize = 124;
constexpr double centre = iconSize / 2.0;

// Skin backs the items shown on the face itself with character 1's skin colours; Cream is the
// neutral pink-to-cream ground.
enum class Badge { Cream, Skin };

// A round badge; `draw` paints inside it (clipped), then the rim and a gloss go on top.
void badge(cairo_t* cr, Badge kind, const std::function<void()>& draw) {
    softShadow(cr, centre, centre - 4, 60, 58, 0.25);
    cairo_arc(cr, centre, centre, 56, 0, 2 * pi);
    if (kind == Badge::Skin) {
        const Character& c = character(1);
        fillVertical(cr, c.skin, c.skinLight, centre - 56, centre + 56);
    } else {
        fillVertical(cr, palette::pinkLight, palette::cream, centre - 56, centre + 56);
    }
    // cairo_arc joins a line to any current point, so the path is emptied before the clip circle
    // starts.
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_arc(cr, centre, centre, 56, 0, 2 * pi);
    cairo_clip(cr);
    draw();
    // Drops the clip before the rim is stroked. The rim is 6 wide on radius 56, so it reaches from
    // 53 to 59, and the clip would cut off its outer half.
    cairo_restore(cr);
    cairo_arc(cr, centre, centre, 56, 0, 2 * pi);
    setColor(cr, palette::pink);
    cairo_set_line_width(cr, 6);
    cairo_stroke_preserve(cr);
    outline(cr, 2.5);
    gloss(cr, centre - 16, centre + 32, 26, 10, 0.35);
}

// Model coordinates around `at`, scaled by `scale`, land on the icon's centre.
void focus(cairo_t* cr, pl::Point at, double scale) {
    // Cairo applies the last transform first: `at` moves to the origin, is scaled there, then goes
    // to the centre. At scale 0.64 a point 50 right of `at` lands 32 right of the centre, at x 94.
    cairo_translate(cr, centre, centre);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -at.x, -at.y);
}

// `onTop`: the item is drawn over the eye's own lid line and lashes (false bits of lashes would
// hide under them otherwise).
void eyeIcon(cairo_t* cr, Rgb iris, const std::function<void()>& makeup, bool onTop = false) {
    badge(cr, Badge::Skin, [&] {
        cairo_save(cr);
        // Aims 8 left of the eye and 16 above it, so the eye itself sits about 5 right of and 10
        // below the centre. That leaves room for wings, shadow and lashes, which spread up and
        // outward.
        focus(cr, {pl::leftEye.x - 8, pl::leftEye.y + 16}, 0.64);
        drawEyeWhites(cr);
        drawIrises(cr, iris);
        drawEyeShade(cr, 0.3);
        if (!onTop) {
            makeup();
        }
        drawLidLashes(cr, EyeState::Open);
        if (onTop) {
            makeup();
        }
        cairo_restore(cr);
    });
}

// A gold case of radius 44 around a pan of radius 36 in the blusher's colour. Motif 1 adds a heart
// and 2 a star; any other value leaves the pan plain.
void compact(cairo_t* cr, Rgb color, int motif) {
    badge(cr, Badge::Cream, [&] {
        cairo_arc(cr, centre, centre, 44, 0, 2 * pi);
        fillShaded(cr, palette::gold, centre - 44, centre + 44, 2.5);
        cairo_arc(cr, centre, centre, 36, 0, 2 * pi);
        fillVertical(cr, darker(color, 0.12), lighter(color, 0.25), centre - 36, centre + 36);
        outline(cr, 2);
        if (motif == 1) {
            heart(cr, centre, centre, 34);
            setColor(cr, lighter(color, 0.35));
            cairo_fill(cr);
        } else if (motif == 2) {
            star(cr, centre, centre, 22, 10, 5, 0);
            setColor(cr, lighter(color, 0.35));
            cairo_fill(cr);
        }
        gloss(cr, centre - 8, centre + 16, 18, 8, 0.5);
    });
}

// Draws `draw` scaled and moved so that its ink fits a `size` square on the icon's centre.
void fitted(cairo_t* cr, const std::function<void(cairo_t*)>& draw, double size) {
    // Null extents make the recording unbounded, so ink at negative coordinates is kept and
    // measured too.
    cairo_surface_t* recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
    cairo_t* rc = cairo_create(recording);
    draw(rc);
    cairo_destroy(rc);
    double x, y, w, h;
    cairo_recording_surface_ink_extents(recording, &x, &y, &w, &h);
    // A drawing without ink has zero extents; skipping it avoids a division by zero.
    if (w > 0 && h > 0) {
        // The smaller ratio keeps the proportions: ink of 40 by 80 in a 76 square gets min(1.9,
        // 0.95) = 0.95 and becomes 38 by 76.
        const double scale = std::min(size / w, size / h);
        cairo_save(cr);
        cairo_translate(cr, centre - scale * (x + w / 2), centre - scale * (y + h / 2));
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, recording, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    cairo_surface_destroy(recording);
}

std::string png(const std::string& folder, int k) {
    return folder + std::to_string(k) + ".png";
}

void icon(Registry& registry, const std::string& name, std::function<void(cairo_t*)> draw) {
    addPicture(registry, name, iconSize, iconSize, std::move(draw));
}

} // namespace

// The outer lambdas are stored in the registry and outlive the loops, so they capture by value.
// The inner ones run before their icon's drawing returns and may capture by reference.
void addMakeupIcons(Registry& registry) {
    const Rgb plainIris = rgb(0x8a5a30);
    for (int k = 1; k <= irisCount; ++k) {
        icon(registry, png("makeup/icons/eye/", k), [k](cairo_t* cr) { eyeIcon(cr, irisColor(k), [] {}); });
    }
    for (int k = 1; k <= browCount; ++k) {
        icon(registry, png("makeup/icons/brow/", k), [k](cairo_t* cr) {
            badge(cr, Badge::Skin, [&] {
                cairo_save(cr);
                focus(cr, pl::leftBrow, 0.95);
                drawBrowItem(cr, k);
                cairo_restore(cr);
            });
        });
    }
    for (int k = 1; k <= eyeShadowCount; ++k) {
        icon(registry, png("makeup/icons/eyeshadow/", k),
             [k, plainIris](cairo_t* cr) { eyeIcon(cr, plainIris, [&] { drawEyeShadowItem(cr, k); }); });
    }
    for (int k = 1; k <= eyeLineCount; ++k) {
        icon(registry, png("makeup/icons/eyeline/", k),
             [k, plainIris](cairo_t* cr) { eyeIcon(cr, plainIris, [&] { drawEyeLineItem(cr, k); }); });
    }
    // The extra number past lashCount wraps round in drawLashItem and shows the first design
    // again.
    for (int k = 1; k <= lashCount + 1; ++k) {
        icon(registry, png("makeup/icons/lash/", k), [k, plainIris](cairo_t* cr) {
            eyeIcon(
                cr, plainIris, [&] { drawLashItem(cr, k); }, true);
        });
    }
    for (int k = 1; k <= blusherCount; ++k) {
        icon(registry, png("makeup/icons/blusher/", k), [k](cairo_t* cr) {
            // These limits mirror drawBlusherItem, whose index is k - 1: k 11 to 13 are hearts
            // there too, and higher ones stars. Change both together.
            const int motif = k <= 10 ? 0 : k <= 13 ? 1 : 2;
            compact(cr, blusherColor(k), motif);
        });
    }
    // Number 24 takes the branch of lipColor that returns character 1's own lip colour, not a
    // lipstick shade.
    for (int k = 1; k <= 24; ++k) {
        icon(registry, png("makeup/icons/lipstick/", k), [k](cairo_t* cr) {
            badge(cr, Badge::Cream, [&] {
                cairo_save(cr);
                focus(cr, {pl::mouth.x, pl::mouth.y - 2}, 1.25);
                drawLips(cr, lipColor(k));
                cairo_restore(cr);
            });
        });
    }
    for (int k = 1; k <= 12; ++k) {
        icon(registry, png("makeup/icons/earring/", k), [k](cairo_t* cr) {
            badge(cr, Badge::Cream, [&] {
                // The earring can be drawn at the origin because fitted() measures its ink and
                // centres it.
                fitted(
                    cr, [&](cairo_t* rc) { drawEarring(rc, k, 0, 0); }, 76);
            });
        });
    }
}

} // namespace art::face
