// The sample more-games feed that --demo-feed serves: three games with their icons, written
// outside the game's search paths ("demo-feed/"), and the parental gate's panel and buttons.

#include "Scenery.h"
#include "Symbols.h"

#include "core/Draw.h"

#include <fstream>
#include <stdexcept>
#include <string>

namespace art::scenery {

using namespace art::draw;

namespace {

// The icons fill the frame's inner well.
constexpr int iconSize = 114;

// "{{origin}}" becomes the server's address when it is served. The second name is written with
// an escape, as real feeds often do.
const char* const sampleFeed = R"({
  "apps": [
    {
      "name": "Pony Parlour",
      "bundle_id": "com.veskor.ponyparlour",
      "description": "Brush, braid and decorate three ponies.",
      "url": "https://example.com/games/pony-parlour",
      "icon": "{{origin}}/icons/pony-parlour.png",
      "click_callback": "{{origin}}/click?game=pony-parlour"
    },
    {
      "name": "Caf\u00e9 Cupcakes",
      "bundle_id": "com.veskor.cafecupcakes",
      "description": "Bake, frost and serve cupcakes.",
      "url": "https://example.com/games/cafe-cupcakes",
      "icon": "{{origin}}/icons/cafe-cupcakes.png",
      "click_callback": "{{origin}}/click?game=cafe-cupcakes"
    },
    {
      "name": "Starlight Ballet",
      "bundle_id": "com.veskor.starlightballet",
      "description": "Dress the dancers for the big night.",
      "url": "https://example.com/games/starlight-ballet",
      "icon": "{{origin}}/icons/starlight-ballet.png",
      "click_callback": "{{origin}}/click?game=starlight-ballet"
    }
  ]
}
)";

// Registers directly instead of through addPicture, which would put pictureRoot in front of the
// name. The painter is moved into the registered function, which then owns it and does not depend
// on the caller's copy.
void addIcon(Registry& registry, const std::string& name, Paint paint) {
    registry.add("demo-feed/icons/" + name, [paint = std::move(paint)](const std::filesystem::path& file) {
        Canvas canvas(iconSize, iconSize);
        cairo_t* cr = canvas.cr();
        // The save and restore pair keeps the painter's transforms, colours and clips from still
        // being set when the canvas is saved.
        cairo_save(cr);
        paint(cr, canvas.width(), canvas.height());
        cairo_restore(cr);
        // A cairo context keeps its first error and ignores later drawing, so one check after
        // painting covers the calls before it. It comes before savePng so that a failed drawing
        // throws and is not written.
        if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
            throw std::runtime_error(std::string("cairo: ") + cairo_status_to_string(cairo_status(cr)));
        }
        canvas.savePng(file);
    });
}

// Rounded card shared by the three icons, inset 2 points to leave room for its outline. With y up,
// `low` colours the bottom edge and `high` the top. Call it first, as it would cover anything
// already drawn.
void iconBase(cairo_t* cr, double w, double h, Rgb low, Rgb high) {
    roundedRect(cr, 2, 2, w - 4, h - 4, 22);
    fillVertical(cr, low, high, 2, h - 2);
    outline(cr, 3, palette::outlineLight);
}

// Positions are fractions of the canvas, while line widths and small details are in points. Later
// shapes cover earlier ones, so the eye must follow the head and muzzle.
void ponyIcon(cairo_t* cr, double w, double h) {
    iconBase(cr, w, h, palette::lilacDeep, palette::pinkLight);
    // A pony's head in profile: muzzle, ear and a mane of three curls.
    ellipse(cr, w * 0.52, h * 0.46, w * 0.22, h * 0.26);
    fillShaded(cr, palette::white, h * 0.2, h * 0.72, 3);
    ellipse(cr, w * 0.36, h * 0.30, w * 0.16, h * 0.12);
    fillShaded(cr, palette::cream, h * 0.18, h * 0.42, 3);
    star(cr, w * 0.62, h * 0.76, 12, 5, 3, 90);
    fillFlat(cr, palette::white, 3);
    // The curls run down the back of the head, each further right and lower: from (0.70, 0.64) for
    // i = 0 to (0.78, 0.36) for i = 2.
    for (int i = 0; i < 3; ++i) {
        ellipse(cr, w * (0.70 + 0.04 * i), h * (0.64 - 0.14 * i), w * 0.09, h * 0.08);
        fillFlat(cr, palette::pinkDeep, 2.5);
    }
    ellipse(cr, w * 0.48, h * 0.52, 4, 5);
    setColor(cr, palette::outline);
    cairo_fill(cr);
    sparkle(cr, w * 0.2, h * 0.8, 20);
}

// Built from the bottom up, so the frosting hides the cup's rim and the cherry sits over the top
// swirl.
void cupcakeIcon(cairo_t* cr, double w, double h) {
    iconBase(cr, w, h, palette::peach, palette::cream);
    // Paper cup, frosting swirl, cherry.
    cairo_move_to(cr, w * 0.28, h * 0.50);
    cairo_line_to(cr, w * 0.72, h * 0.50);
    cairo_line_to(cr, w * 0.64, h * 0.16);
    cairo_line_to(cr, w * 0.36, h * 0.16);
    cairo_close_path(cr);
    fillShaded(cr, palette::skyDeep, h * 0.16, h * 0.5, 3);
    // Each swirl is 0.1 higher and 0.06 narrower than the one below: centres 0.54, 0.64, 0.74 and
    // half-widths 0.26, 0.20, 0.14. The shading limits are the centre plus and minus 0.09, so they
    // must move with it.
    for (int i = 0; i < 3; ++i) {
        ellipse(cr, w * 0.5, h * (0.54 + 0.1 * i), w * (0.26 - 0.06 * i), h * 0.09);
        fillShaded(cr, palette::pink, h * (0.45 + 0.1 * i), h * (0.63 + 0.1 * i), 3);
    }
    ellipse(cr, w * 0.5, h * 0.84, 9, 9);
    fillShaded(cr, rgb(0xe8304a), h * 0.8, h * 0.9, 2.5);
    sparkle(cr, w * 0.8, h * 0.78, 18);
}

void balletIcon(cairo_t* cr, double w, double h) {
    iconBase(cr, w, h, rgb(0x2a3a8a), palette::skyDeep);
    star(cr, w * 0.5, h * 0.5, w * 0.34, w * 0.15, 5, 0);
    fillShaded(cr, palette::gold, h * 0.16, h * 0.84, 3);
    // The remainders vary height and size without random numbers: heights go 0.2, 0.35, 0.5, 0.2,
    // 0.35 and sizes 10, 13, 10, 13, 10.
    for (int i = 0; i < 5; ++i) {
        sparkle(cr, w * (0.15 + 0.17 * i), h * (0.2 + 0.15 * (i % 3)), 10 + 3 * (i % 2));
    }
}

// The parental gate's panel: a cream card with a soft tray under the keys.
void gatePanel(cairo_t* cr, double w, double h, double trayX, double trayY, double trayW, double trayH) {
    softShadow(cr, w / 2, h / 2 - 6, w / 2 - 10, h / 2 - 10, 0.35);
    roundedRect(cr, 6, 8, w - 12, h - 14, 36);
    fillVertical(cr, palette::pinkLight, palette::cream, 8, h - 6);
    outline(cr, 5);
    roundedRect(cr, trayX, trayY, trayW, trayH, 28);
    setColor(cr, palette::pink, 0.22);
    cairo_fill(cr);
    const int stars = static_cast<int>((w - 120) / 100);
    for (int i = 0; i < stars; ++i) {
        star(cr, 60 + i * 100.0, h - 26, 8, 3.6, 5, i * 11.0);
        setColor(cr, palette::pink, 0.5);
        cairo_fill(cr);
    }
}

// A key of the parental gate's keypad: a rounded glossy block in its colour.
void gateKey(cairo_t* cr, double w, double h, Rgb base) {
    softShadow(cr, w / 2, h / 2 - 4, w * 0.5, h * 0.52, 0.3);
    roundedRect(cr, 4, 6, w - 8, h - 10, 24);
    fillVertical(cr, darker(base, 0.22), lighter(base, 0.2), 6, h - 4);
    outline(cr, 3.5);
    gloss(cr, w / 2, h * 0.76, w * 0.36, h * 0.12, 0.5);
}

// The delete key's sign: a tag pointing left with a cross in it, white on the key.
void deleteSymbol(cairo_t* cr, double cx, double cy, double size) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, size, size);
    cairo_new_path(cr);
    cairo_move_to(cr, -0.5, 0);
    cairo_line_to(cr, -0.18, 0.32);
    cairo_line_to(cr, 0.5, 0.32);
    cairo_line_to(cr, 0.5, -0.32);
    cairo_line_to(cr, -0.18, -0.32);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, palette::outline);
    cairo_set_line_width(cr, 0.16);
    cairo_stroke_preserve(cr);
    setColor(cr, palette::white);
    cairo_fill(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, -0.02, -0.14);
    cairo_line_to(cr, 0.26, 0.14);
    cairo_move_to(cr, -0.02, 0.14);
    cairo_line_to(cr, 0.26, -0.14);
    setColor(cr, palette::pinkDeep);
    cairo_set_line_width(cr, 0.1);
    cairo_stroke(cr);
    cairo_restore(cr);
}

} // namespace

void addSampleFeed(Registry& registry) {
    registry.add("demo-feed/feed.json", [](const std::filesystem::path& file) {
        std::ofstream out(file, std::ios::binary);
        out << sampleFeed;
        if (!out) {
            throw std::runtime_error("cannot write " + file.string());
        }
    });
    addIcon(registry, "pony-parlour.png", ponyIcon);
    addIcon(registry, "cafe-cupcakes.png", cupcakeIcon);
    addIcon(registry, "starlight-ballet.png", balletIcon);

    // The parental gate: a cream panel with a keypad of large keys, the boxes for the typed
    // answer and a close button.
    // Upright: the question, the answer's boxes and the keypad in one column; wide (landscape
    // screens): the keypad on the right.
    addPicture(registry, "parental/panel.png", 520, 780,
               [](cairo_t* cr, double w, double h) { gatePanel(cr, w, h, 40, 26, w - 80, 480); });
    addPicture(registry, "parental/panel-wide.png", 880, 600,
               [](cairo_t* cr, double w, double h) { gatePanel(cr, w, h, w - 488, 34, 448, 510); });
    addPicture(registry, "parental/key.png", 124, 104,
               [](cairo_t* cr, double w, double h) { gateKey(cr, w, h, palette::lilacDeep); });
    addPicture(registry, "parental/key-delete.png", 124, 104, [](cairo_t* cr, double w, double h) {
        gateKey(cr, w, h, palette::pinkDeep);
        deleteSymbol(cr, w / 2, h / 2 + 2, 62);
    });
    addPicture(registry, "parental/key-enter.png", 124, 104, [](cairo_t* cr, double w, double h) {
        gateKey(cr, w, h, palette::mintDeep);
        checkSymbol(cr, w / 2, h / 2 + 2, 70);
    });
    addPicture(registry, "parental/slot.png", 84, 96, [](cairo_t* cr, double w, double h) {
        roundedRect(cr, 3, 3, w - 6, h - 6, 16);
        fillVertical(cr, palette::white, rgb(0xf6eef2), 3, h - 3);
        outline(cr, 3, palette::outlineLight);
        // The line a digit sits on.
        roundedRect(cr, 18, 11, w - 36, 4, 2);
        setColor(cr, palette::pink, 0.8);
        cairo_fill(cr);
    });
    addPicture(registry, "parental/close.png", 70, 70, [](cairo_t* cr, double w, double h) {
        roundButton(cr, w / 2, h / 2, w / 2 - 2, rgb(0xff5a6e));
        crossSymbol(cr, w / 2, h / 2, w * 0.55);
    });
}

} // namespace art::scenery
