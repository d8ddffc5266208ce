// More-games pictures (button, icon frame, list backgrounds, cells) and the round dab masks.

#include "Scenery.h"
#include "Symbols.h"

#include "core/Draw.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace art::scenery {

using namespace art::draw;

namespace {

// Base colour of the close button "2.png" in the list sets.
constexpr Rgb red = rgb(0xff5a6e);

// The feed icons are shown at this size inside the frame.
constexpr double iconSize = 114;

// The list's panel: a lilac frame round a deep violet well, dark enough that the white
// "Coming Soon..." of an empty list reads clearly on it (and the light cells stand out).
constexpr Rgb wellLow = rgb(0x48287a);
constexpr Rgb wellHigh = rgb(0x6a42aa);

void listBackground(cairo_t* cr, double w, double h) {
    softShadow(cr, w / 2, h / 2 - 8, w / 2, h / 2, 0.35);
    roundedRect(cr, 6, 8, w - 12, h - 14, 40);
    fillVertical(cr, palette::lilacDeep, palette::lilac, 8, h - 6);
    outline(cr, 5);
    roundedRect(cr, 22, 24, w - 44, h - 46, 28);
    fillVertical(cr, wellLow, wellHigh, 24, h - 22);
    outline(cr, 3, palette::outline);
    // Faint stars along the rim, away from the middle where the label sits.
    std::vector<std::pair<double, double>> stars;
    for (double along : {0.2, 0.4, 0.6, 0.8}) {
        stars.push_back({along * w, 48});
        stars.push_back({(1 - along) * w + 14, h - 50});
    }
    for (double along : {0.15, 0.3, 0.7, 0.85}) {
        stars.push_back({48, along * h});
        stars.push_back({w - 48, (1 - along) * h + 18});
    }
    for (size_t i = 0; i < stars.size(); ++i) {
        star(cr, stars[i].first, stars[i].second, 10, 4.5, 5, static_cast<double>(i) * 13.0);
        setColor(cr, palette::lilac, 0.4);
        cairo_fill(cr);
    }
}

// The well leaves 6 points round the icon: it starts at x = 14 for an icon at 20 and is 126 wide
// for an icon of 114.
void listCell(cairo_t* cr, double w, double h) {
    roundedRect(cr, 3, 3, w - 6, h - 6, 24);
    fillVertical(cr, palette::pinkLight, palette::cream, 3, h - 3);
    outline(cr, 3);
    // A soft well where the icon sits: (20, h - icon - 20).
    roundedRect(cr, 14, h - iconSize - 26, iconSize + 12, iconSize + 12, 24);
    setColor(cr, palette::pink, 0.35);
    cairo_fill(cr);
    gloss(cr, w / 2, h - 18, w * 0.42, 8, 0.5);
}

void getButton(cairo_t* cr, double w, double h) {
    pillButton(cr, 0, 0, w, h, palette::mintDeep);
    playSymbol(cr, w / 2, h / 2 + 1, h * 0.62);
}

// White disc whose alpha is solid up to `hardness` (0 to 1) of the radius and then falls to zero.
// Centre and radius come from w alone, so the canvas must be square. At 64 points and 0.55, r is
// 31.5 and the core ends at about 17.3.
void roundDot(cairo_t* cr, double w, double h, double hardness) {
    // The rim reaches nothing half a pixel inside the edge, so edge pixels are fully clear.
    const double c = w / 2, r = w / 2 - 0.5;
    cairo_pattern_t* p = cairo_pattern_create_radial(c, c, 0, c, c, r);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
    // A second full-alpha stop holds the core flat; without it the fade would begin at the centre.
    cairo_pattern_add_color_stop_rgba(p, hardness, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, c, c, r, 0, 2 * 3.14159265358979323846);
    cairo_fill(cr);
    // The context took its own reference in cairo_set_source, so this gives up only the one held
    // here.
    cairo_pattern_destroy(p);
}

} // namespace

void addPromo(Registry& registry) {
    addPicture(registry, "moregames/mg.png", 130, 130, [](cairo_t* cr, double w, double h) {
        roundButton(cr, w / 2, h / 2, w / 2 - 2, palette::gold);
        gamepadSymbol(cr, w / 2, h / 2, w * 0.7);
        sparkle(cr, w - 24, h - 22, 26);
    });
    addPicture(registry, "moregames/6.png", 136, 136, [](cairo_t* cr, double w, double h) {
        const double inner = iconSize - 4, x = (w - inner) / 2;
        roundedRect(cr, 4, 4, w - 8, h - 8, 30);
        roundedRect(cr, x, x, inner, inner, 22);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        fillVertical(cr, palette::goldDeep, palette::lemon, 4, h - 4);
        outline(cr, 3);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        gloss(cr, w / 2, h - 8, w * 0.3, 4, 0.7);
        sparkle(cr, w - 12, h - 12, 22);
    });
    struct ListSet {
        std::string folder;
        int listWidth, listHeight;
    };
    const ListSet sets[6] = {{"moregames/i4/", 505, 690},           {"moregames/i5/", 522, 828},
                             {"moregames/ipad/", 588, 850},         {"moregames/landscape/i4/", 639, 430},
                             {"moregames/landscape/i5/", 719, 430}, {"moregames/landscape/ipad/", 717, 500}};
    for (const auto& set : sets) {
        addPicture(registry, set.folder + "bg.png", set.listWidth + 60, set.listHeight + 80, listBackground);
        addPicture(registry, set.folder + "1.png", set.listWidth - 20, 190, listCell);
        // Both buttons keep their drawn size inside a clear margin that makes them a finger's
        // target (88 points each way, at least): hit tests are rectangle tests.
        addPicture(registry, set.folder + "2.png", 90, 90, [](cairo_t* cr, double w, double h) {
            roundButton(cr, w / 2, h / 2, 38, red);
            crossSymbol(cr, w / 2, h / 2, 44);
        });
        // The get button's pill sits at the picture's bottom: the margin above it reaches over
        // the cell's name, which takes no touch.
        addPicture(registry, set.folder + "3.png", 150, 90, [](cairo_t* cr, double w, double h) {
            cairo_translate(cr, 0, h - 50);
            getButton(cr, w, 50);
        });
    }
}

void addBrushes(Registry& registry) {
    // Only the alpha counts: a solid core with a soft rim.
    addPicture(registry, "dot-large.png", 64, 64,
               [](cairo_t* cr, double w, double h) { roundDot(cr, w, h, 0.55); });
    addPicture(registry, "dot-medium.png", 40, 40,
               [](cairo_t* cr, double w, double h) { roundDot(cr, w, h, 0.55); });
    addPicture(registry, "dot-small.png", 12, 12,
               [](cairo_t* cr, double w, double h) { roundDot(cr, w, h, 0.6); });
}

} // namespace art::scenery
