// Buttons of every screen: navigation, home screen, choice screens, bench categories, popups.

#include "Scenery.h"
#include "Symbols.h"

#include "core/Draw.h"

#include <string>

namespace art::scenery {

using namespace art::draw;

namespace {

// Draws the button and popup pictures with cairo and hands them to a registry under the names they
// are looked up by. addButtons is the entry point: it pairs a name and a pixel size with a drawing
// function, either directly through addPicture or through addRound, addNavigation and addTile,
// which wrap a shared shape round a symbol. The drawing functions get the picture's width and
// height back and place their parts from those, with y growing upwards, so a small y is near the
// bottom edge. Later paint covers earlier paint, so the order of calls within a drawing function
// is its layering.
constexpr Rgb red = rgb(0xff5a6e);

// The close buttons' picture: an 80-point disc in a 90-point square, so that the finger's target
// is 88 points or more on every device.
constexpr int closeSize = 90;
// Must stay below closeSize: addRound turns it into a radius of 80 / 2 - 2 = 38, which leaves 7
// points clear on each side of the 90-point square.
constexpr double closeDisc = 80;

// A round button filling its picture; with `diameter` a smaller disc in the middle of a
// transparent margin that still takes the finger (hit tests are rectangle tests).
void addRound(Registry& registry, const std::string& name, int width, int height, Rgb base,
              std::function<void(cairo_t*, double cx, double cy, double size)> symbol, double diameter = 0) {
    // The closure copies the colour, symbol and diameter, so it needs nothing from this call's
    // stack whenever it is run.
    addPicture(registry, name, width, height, [base, symbol, diameter](cairo_t* cr, double w, double h) {
        // A diameter of 0 means the disc follows the shorter side. The 2 points taken off keep the
        // rim inside the picture: a 100-point button gets radius 48 and a symbol of 57.6.
        const double r = (diameter > 0 ? diameter : std::min(w, h)) / 2 - 2;
        roundButton(cr, w / 2, h / 2, r, base);
        symbol(cr, w / 2, h / 2 + r * 0.02, r * 1.2);
    });
}

// The navigation arrows are a little wider than tall, like a rounded tag.
void addNavigation(Registry& registry, const std::string& name, int width, int height, Rgb base,
                   std::function<void(cairo_t*, double cx, double cy, double size)> symbol) {
    // The body spans 4 to w - 4 and 5 to h - 4, and its gradient uses the same vertical bounds. At
    // 118 x 100 it is 110 x 91 with corners of about 38, and the symbol is 62 points.
    addPicture(registry, name, width, height, [base, symbol](cairo_t* cr, double w, double h) {
        softShadow(cr, w / 2, h / 2 - 4, w / 2, h / 2, 0.3);
        roundedRect(cr, 4, 5, w - 8, h - 9, (h - 9) * 0.42);
        fillVertical(cr, darker(base, 0.22), lighter(base, 0.25), 5, h - 4);
        outline(cr, 3.5);
        roundedRect(cr, 11, 12, w - 22, h - 23, (h - 23) * 0.4);
        setColor(cr, palette::white, 0.4);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        gloss(cr, w / 2, h * 0.7, w * 0.34, h * 0.15, 0.5);
        symbol(cr, w / 2, h / 2, h * 0.62);
    });
}

// The tile fills the whole square, so its drawn edge and its touch area agree; the symbol takes
// 74% of the width.
void addTile(Registry& registry, const std::string& name, int size, Rgb rim, Category category) {
    addPicture(registry, name, size, size, [rim, category](cairo_t* cr, double w, double h) {
        tile(cr, 0, 0, w, h, rim);
        categorySymbol(cr, w / 2, h / 2, w * 0.74, category);
    });
}

// An activity badge: a white disc in a coloured ring with a word ribbon.
void activityBadge(cairo_t* cr, double w, double h, Rgb base, Category category, const char* word) {
    // The radius comes from the width alone, so the picture must be at least as tall as it is wide
    // or the disc is cut off at the top. At 230 x 250 the centre is (115, 133) and the radius 107,
    // so the disc spans y 26 to 240.
    const double cx = w / 2, cy = h / 2 + 8, r = w / 2 - 8;
    roundButton(cr, cx, cy, r, base);
    ellipse(cr, cx, cy, r * 0.74, r * 0.74);
    fillVertical(cr, palette::cream, palette::white, cy - r, cy + r);
    outline(cr, 3, palette::outlineLight);
    // Raised 10 points from the disc's centre to make room for the ribbon, which is painted
    // afterwards and covers the disc's lower edge.
    categorySymbol(cr, cx, cy + 10, r * 1.05, category);
    // Ribbon across the bottom.
    const double rw = w * 0.86, rh = 46, rx = (w - rw) / 2, ry = 6;
    roundedRect(cr, rx, ry, rw, rh, 18);
    fillShaded(cr, darker(base, 0.1), ry, ry + rh, 3.5);
    gloss(cr, w / 2, ry + rh * 0.72, rw * 0.4, rh * 0.18, 0.45);
    lettering(cr, word, w / 2, ry + 13, 27, palette::white, palette::cream, 2.5);
    sparkle(cr, cx + r * 0.72, cy + r * 0.72, 30, palette::lemon);
}

} // namespace

// Has external linkage, unlike the other drawing functions here, so code outside this file can
// draw the same title. The offsets from the edges are fixed point values suited to the 580 x 300
// picture that addButtons asks for.
void titleLettering(cairo_t* cr, double w, double h) {
    // Two lines of soft round lettering with sparkles; the crown sits on the first letter.
    const double size1 = 112, size2 = 96;
    const double line1 = h - 132, line2 = 34;
    softShadow(cr, w / 2, h / 2, w * 0.5, h * 0.46, 0.55, palette::white);
    // Each word is drawn twice: first a shadow copy moved 3 right and 6 down with a stroke 2
    // points wider, then the coloured copy. Swapping the two would put the shadow over the
    // letters.
    lettering(cr, "Sparkle", w / 2 + 3, line1 - 6, size1, palette::shadow, palette::shadow, 11,
              palette::shadow);
    lettering(cr, "Sparkle", w / 2, line1, size1, palette::pinkDeep, palette::pinkLight, 9);
    lettering(cr, "Salon", w / 2 + 3, line2 - 6, size2, palette::shadow, palette::shadow, 10,
              palette::shadow);
    lettering(cr, "Salon", w / 2, line2, size2, palette::lilacDeep, rgb(0xe4d0ff), 8);
    // A shine stripe across the letters.
    gloss(cr, w / 2, line1 + size1 * 0.55, w * 0.38, 14, 0.35);
    // The word is centred, so its left edge depends on its measured width. Taking the crown's
    // place from this keeps it on the first letter if the size or the font changes.
    const double firstX = w / 2 - letteringWidth(cr, "Sparkle", size1) / 2;
    // Moving the origin first makes the crown turn about its own centre, by 0.25 radians or about
    // 14 degrees. The restore is needed so that the sparkles and stars below are placed in
    // untilted picture coordinates.
    cairo_save(cr);
    cairo_translate(cr, firstX + 40, line1 + 96);
    cairo_rotate(cr, 0.25);
    categorySymbol(cr, 0, 0, 62, Category::Crown);
    cairo_restore(cr);
    sparkle(cr, w - 36, h - 50, 46, palette::lemon);
    sparkle(cr, w - 90, 70, 34, palette::white);
    sparkle(cr, 36, 60, 40, palette::lemon);
    sparkle(cr, w * 0.72, h - 16, 26, palette::white);
    star(cr, 50, h - 150, 18, 8);
    fillFlat(cr, palette::gold, 3);
    star(cr, w - 30, h * 0.45, 14, 6);
    fillFlat(cr, palette::pink, 3);
}

namespace {

// The shared base of the rating and share panels; it covers the picture's middle, so it has to be
// drawn before their contents.
void popupPanel(cairo_t* cr, double w, double h) {
    softShadow(cr, w / 2, h / 2 - 8, w / 2, h / 2, 0.35);
    roundedRect(cr, 8, 10, w - 16, h - 18, 44);
    fillVertical(cr, palette::pink, palette::pinkLight, 10, h - 8);
    outline(cr, 5);
    roundedRect(cr, 26, 28, w - 52, h - 54, 30);
    fillVertical(cr, palette::cream, palette::white, 28, h - 26);
    outline(cr, 3, palette::outlineLight);
    // Dotted trim.
    for (double x = 48; x < w - 40; x += 34) {
        // The dots run along the middle of the pink band: it spans y 10 to 28 at the bottom, hence
        // 19, and h - 26 to h - 8 at the top, hence h - 17. The loop only gathers the path; the
        // single fill after it paints both rows. At width 520 the dots go from x 48 to 456.
        ellipse(cr, x, h - 17, 4, 4);
        ellipse(cr, x, 19, 4, 4);
    }
    setColor(cr, palette::white, 0.8);
    cairo_fill(cr);
}

void rateUsPanel(cairo_t* cr, double w, double h) {
    popupPanel(cr, w, h);
    // The heart and the wording hang from the top edge while the stars follow the middle, so the
    // same function serves both the 460 and the 520 point heights.
    heart(cr, w / 2, h - 110, 110);
    fillShaded(cr, palette::pinkDeep, h - 170, h - 60, 5);
    gloss(cr, w / 2 - 22, h - 96, 16, 12, 0.7);
    lettering(cr, "Rate us!", w / 2, h - 235, 58, palette::pinkDeep, palette::pink, 5);
    for (int i = 0; i < 5; ++i) {
        // Centres lie 80 apart, from -160 to +160 about the middle, which leaves 4 points between
        // stars of size 76.
        const double x = w / 2 + (i - 2) * 80;
        starSymbol(cr, x, h * 0.5 - 70, 76);
    }
    sparkle(cr, w / 2 + 90, h - 80, 34, palette::gold);
    sparkle(cr, w / 2 - 100, h - 140, 26, palette::gold);
}

// The save-image frame borders the preview (`pw` x `ph`), raised 20.5 points above the centre.
void shareFrame(cairo_t* cr, double w, double h, double pw, double ph) {
    popupPanel(cr, w, h);
    // For a 540 x 810 preview in a 600 x 920 picture this gives px 30 and py 75.5, so 34.5 points
    // stay above the preview and 75.5 below it. The preview has to be placed with the same 20.5
    // offset, or it will not line up with the border.
    const double px = (w - pw) / 2, py = (h - ph) / 2 + 20.5;
    roundedRect(cr, px - 10, py - 10, pw + 20, ph + 20, 16);
    fillShaded(cr, palette::gold, py - 10, py + ph + 10, 4);
    roundedRect(cr, px - 1, py - 1, pw + 2, ph + 2, 4);
    fillFlat(cr, palette::white, 2);
    // The hearts sit 6 points outside each preview corner, on the 10-point gold border, and are
    // drawn last to cover its corners.
    for (auto [x, y] : {std::pair{px - 6, py - 6}, std::pair{px + pw + 6, py - 6},
                        std::pair{px - 6, py + ph + 6}, std::pair{px + pw + 6, py + ph + 6}}) {
        heart(cr, x, y, 30);
        fillShaded(cr, palette::pinkDeep, y - 15, y + 15, 2.5);
    }
}

void watermark(cairo_t* cr, double w, double h) {
    roundedRect(cr, 3, 3, w - 6, h - 6, (h - 6) / 2);
    setColor(cr, palette::white, 0.75);
    // Keeps the path, which a plain cairo_fill would clear, so that the outline can follow the
    // same pill shape.
    cairo_fill_preserve(cr);
    outline(cr, 2.5, palette::pink);
    // Shifted 14 points right of centre to leave room for the sparkle at the left end.
    lettering(cr, "Sparkle Salon", w / 2 + 14, h / 2 - 9, 24, palette::pinkDeep, palette::pink, 2.5);
    sparkle(cr, 22, h / 2, 30, palette::gold);
}

} // namespace

void addButtons(Registry& registry) {
    // Navigation of the benches: back, next and home share a height; home is 2 points wider
    // than back so the slide-out lands it on its layout place.
    addNavigation(
        registry, "menu/1.png", 118, 100, palette::coral,
        [](cairo_t* cr, double x, double y, double s) { arrowSymbol(cr, x, y, s, Direction::Left); });
    addNavigation(
        registry, "menu/1b.png", 118, 100, palette::mintDeep,
        [](cairo_t* cr, double x, double y, double s) { arrowSymbol(cr, x, y, s, Direction::Right); });
    // homeSymbol already takes just the context, centre and size, so it is passed as it is;
    // arrowSymbol and speakerSymbol need a lambda to fix their extra argument.
    addNavigation(registry, "menu/home.png", 120, 100, palette::skyDeep, homeSymbol);
    addRound(registry, "menu/9.png", 100, 100, palette::lilacDeep, resetSymbol);
    addPicture(registry, "menu/7.png", 110, 110, [](cairo_t* cr, double w, double h) {
        tile(cr, 0, 0, w, h, palette::pinkLight);
        noSymbol(cr, w / 2, h / 2, w * 0.7);
    });
    addRound(registry, "menu/12.png", 90, 90, red, crossSymbol);

    // Show stage buttons.
    addRound(registry, "menu/2.png", 110, 110, palette::skyDeep, homeSymbol);
    addRound(registry, "menu/4.png", 110, 110, palette::lilacDeep, starSymbol);
    addRound(registry, "menu/5.png", 110, 110, palette::mintDeep, cameraSymbol);
    const std::pair<const char*, Category> activities[3] = {{"menu/spa.png", Category::Spa},
                                                            {"menu/makeup.png", Category::Makeup},
                                                            {"menu/dress.png", Category::DressUp}};
    for (const auto& [name, category] : activities) {
        // The init-capture makes a real copy of the structured binding, which C++17 does not allow
        // to be captured by its plain name.
        addPicture(registry, name, 120, 120, [category = category](cairo_t* cr, double w, double h) {
            roundButton(cr, w / 2, h / 2, w / 2 - 2, palette::pink);
            ellipse(cr, w / 2, h / 2, w * 0.36, w * 0.36);
            fillFlat(cr, palette::white, 2.5);
            categorySymbol(cr, w / 2, h / 2, w * 0.6, category);
        });
    }

    // Popups.
    addPicture(registry, "menu/rateus/i4.png", 520, 460, rateUsPanel);
    addPicture(registry, "menu/rateus/i5.png", 540, 520, rateUsPanel);
    addPicture(registry, "menu/rateus/1.png", 240, 90, [](cairo_t* cr, double w, double h) {
        pillButton(cr, 0, 0, w, h, palette::gold);
        for (int i = 0; i < 3; ++i) {
            starSymbol(cr, w / 2 + (i - 1) * 62, h / 2 + 2, i == 1 ? 62 : 50);
        }
    });
    addRound(registry, "menu/rateus/3.png", closeSize, closeSize, red, crossSymbol, closeDisc);
    struct Frame {
        const char* name;
        double pw, ph;
    };
    for (const Frame& f : {Frame{"menu/share/i4.png", 540, 810}, Frame{"menu/share/i5.png", 477, 847},
                           Frame{"menu/share/ipad.png", 648, 864}}) {
        // The picture is the preview plus 30 points on each side and 110 in height, so 477 x 847
        // becomes 537 x 957. The preview size is copied into the closure because f refers to an
        // element of a temporary list that ends with the loop.
        addPicture(registry, f.name, static_cast<int>(f.pw + 60), static_cast<int>(f.ph + 110),
                   [pw = f.pw, ph = f.ph](cairo_t* cr, double w, double h) { shareFrame(cr, w, h, pw, ph); });
    }
    // The pill is 86 points tall in a 90-point picture, for the finger.
    addPicture(registry, "menu/share/2.png", 200, 90, [](cairo_t* cr, double w, double h) {
        // The shift of 2 points must be worked out before h is changed, or it would be zero. After
        // that h means the pill's height, so the symbols below are centred on the pill.
        cairo_translate(cr, 0, (h - 86) / 2);
        h = 86;
        pillButton(cr, 0, 0, w, h, palette::mintDeep);
        cameraSymbol(cr, w / 2 - 30, h / 2 + 2, 58);
        arrowSymbol(cr, w / 2 + 44, h / 2 + 2, 46, Direction::Down);
    });
    addRound(registry, "menu/share/1.png", closeSize, closeSize, red, crossSymbol, closeDisc);
    addPicture(registry, "menu/share/3.png", 236, 64, watermark);

    // Home screen.
    addPicture(registry, "home/1a.png", 580, 300, titleLettering);
    addRound(registry, "home/2.png", 220, 220, palette::pinkDeep, playSymbol);
    addRound(registry, "home/3a.png", 100, 100, palette::skyDeep,
             [](cairo_t* cr, double x, double y, double s) { speakerSymbol(cr, x, y, s, true); });
    addRound(registry, "home/3b.png", 100, 100, palette::skyDeep,
             [](cairo_t* cr, double x, double y, double s) { speakerSymbol(cr, x, y, s, false); });

    // Choice screens.
    addPicture(registry, "characters/scene/1.png", 230, 250, [](cairo_t* cr, double w, double h) {
        activityBadge(cr, w, h, palette::skyDeep, Category::Spa, "SPA");
    });
    addPicture(registry, "characters/scene/2.png", 230, 250, [](cairo_t* cr, double w, double h) {
        activityBadge(cr, w, h, palette::pinkDeep, Category::Makeup, "MAKEUP");
    });
    addPicture(registry, "characters/scene/3.png", 230, 250, [](cairo_t* cr, double w, double h) {
        activityBadge(cr, w, h, palette::lilacDeep, Category::DressUp, "DRESS UP");
    });
    addRound(registry, "characters/7.png", 90, 90, palette::mintDeep, checkSymbol);

    // Bench categories.
    const Category makeup[9] = {Category::EyeColour, Category::Brows,    Category::EyeShadow,
                                Category::EyeLine,   Category::Lashes,   Category::Blusher,
                                Category::Lipstick,  Category::Earrings, Category::Necklace};
    // The position in the array decides the file: EyeColour is makeup/1.png and Necklace is
    // makeup/9.png. Reordering the entries changes which picture a name shows, and the loop bound
    // must change together with the array size.
    for (int i = 0; i < 9; ++i) {
        addTile(registry, "makeup/" + std::to_string(i + 1) + ".png", 100, palette::pink, makeup[i]);
    }
    const Category dress[11] = {Category::Hairstyle, Category::HairColour, Category::Dress,
                                Category::Cape,      Category::Crown,      Category::Earrings,
                                Category::Necklace,  Category::Collar,     Category::Gloves,
                                Category::Shoes,     Category::Staff};
    // Numbered in the same way, from Hairstyle as dress/1.png to Staff as dress/11.png. Earrings
    // and Necklace appear in both sets, here as 6 and 7 with a lilac rim and 96 points, so the two
    // sets' numbers are not interchangeable.
    for (int i = 0; i < 11; ++i) {
        addTile(registry, "dress/" + std::to_string(i + 1) + ".png", 96, palette::lilac, dress[i]);
    }
}

} // namespace art::scenery
