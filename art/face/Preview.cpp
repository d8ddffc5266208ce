// sparkle-face-preview: stacks the generated face pictures of each character the way the spa and
// makeup scenes do, at their placements, and writes the composites as PNGs for a look.
// Usage: sparkle-face-preview --assets DIR --out DIR   (DIR of --assets holds "assets/iPhone/")

#include "BodyPlacements.h"
#include "Placements.h"

#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace pl = placements;

// A frame cut from a sheet picture, placed at a lower-left corner in model coordinates.
struct SheetCut {
    std::string sheet;
    int x, y, width, height; // in the sheet, top-left origin
    pl::Point at;
};

struct Layer {
    std::string picture;
    double dx = 0; // extra shift, e.g. pupils leaning toward a brush
    double dy = 0;
    pl::Group placeAs = pl::Group::Head;
    bool byName = true; // take the place from the picture's name
};

bool compose(const std::filesystem::path& root, const std::vector<Layer>& layers,
             const std::filesystem::path& out, const std::vector<SheetCut>& cuts = {}) {
    // The face region of the model canvas, y up.
    const int x0 = 100, y0 = 0, width = 560, height = 960;
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(target);
    cairo_set_source_rgb(cr, 0.98, 0.9, 0.92);
    cairo_paint(cr);
    bool ok = true;
    for (const Layer& layer : layers) {
        const auto group = layer.byName ? pl::groupOf(layer.picture) : std::optional(layer.placeAs);
        const std::filesystem::path file = root / "assets/iPhone" / layer.picture;
        cairo_surface_t* image = cairo_image_surface_create_from_png(file.c_str());
        if (!group || cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "sparkle-face-preview: cannot place %s\n", file.c_str());
            cairo_surface_destroy(image);
            ok = false;
            continue;
        }
        const pl::Placement place = pl::place(*group);
        // Lower-left corner in model space to top-left corner in the preview.
        const double left = place.x + layer.dx - x0;
        const double top = height - (place.y + layer.dy - y0) - cairo_image_surface_get_height(image);
        cairo_set_source_surface(cr, image, left, top);
        cairo_paint(cr);
        cairo_surface_destroy(image);
    }
    for (const SheetCut& cut : cuts) {
        const std::filesystem::path file = root / "assets/iPhone" / cut.sheet;
        cairo_surface_t* sheet = cairo_image_surface_create_from_png(file.c_str());
        const double left = cut.at.x - x0, top = height - (cut.at.y - y0) - cut.height;
        cairo_set_source_surface(cr, sheet, left - cut.x, top - cut.y);
        cairo_rectangle(cr, left, top, cut.width, cut.height);
        cairo_fill(cr);
        ok &= cairo_surface_status(sheet) == CAIRO_STATUS_SUCCESS;
        cairo_surface_destroy(sheet);
    }
    cairo_surface_write_to_png(target, out.c_str());
    cairo_destroy(cr);
    cairo_surface_destroy(target);
    return ok;
}

// Paints the picture at `file` with its lower-left corner at (x, y) of a y-up space.
bool paintAt(cairo_t* cr, const std::filesystem::path& file, double x, double y) {
    cairo_surface_t* image = cairo_image_surface_create_from_png(file.c_str());
    const bool ok = cairo_surface_status(image) == CAIRO_STATUS_SUCCESS;
    if (ok) {
        cairo_save(cr);
        cairo_translate(cr, x, y + cairo_image_surface_get_height(image));
        cairo_scale(cr, 1, -1);
        cairo_set_source_surface(cr, image, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    } else {
        std::fprintf(stderr, "sparkle-face-preview: cannot read %s\n", file.c_str());
    }
    cairo_surface_destroy(image);
    return ok;
}

// The dress-up model with the made-up face layers laid over the plain head at the hand-over
// scale and origin, drawn 3 times larger around the head.
bool handOver(const std::filesystem::path& root, int c, const std::vector<Layer>& face,
              const std::filesystem::path& out) {
    namespace body = placements::body;
    const int zoom = 3, width = 150 * zoom, height = 170 * zoom;
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(target);
    cairo_set_source_rgb(cr, 0.98, 0.9, 0.92);
    cairo_paint(cr);
    // y up, the view's lower-left corner at dress model (305, 760).
    cairo_translate(cr, 0, height);
    cairo_scale(cr, zoom, -zoom);
    cairo_translate(cr, -305, -760);
    const std::filesystem::path pictures = root / "assets/iPhone";
    const std::string n = std::to_string(c);
    const body::Box bodyBox = body::box(body::Group::Body), headBox = body::box(body::Group::Head);
    // The default hair of each character: style 1, 2, 1 in colour 1, 2, 4.
    const std::string style = c == 2 ? "2" : "1", colour = c == 1 ? "1" : c == 2 ? "2" : "4";
    const body::Box back = body::box(body::Group::HairBack), front = body::box(body::Group::HairFront);
    bool ok = paintAt(cr, pictures / ("dress/hair/" + style + "/1-1.png"), back.x, back.y);
    ok &= paintAt(cr, pictures / ("dress/model/" + n + ".png"), bodyBox.x, bodyBox.y);
    ok &= paintAt(cr, pictures / ("dress/model/" + n + "h.png"), headBox.x, headBox.y);
    const pl::Point origin = pl::handOverOrigin(pl::Device::iPhone4);
    cairo_translate(cr, origin.x, origin.y);
    cairo_scale(cr, pl::handOverScale, pl::handOverScale);
    for (const Layer& layer : face) {
        const auto group = pl::groupOf(layer.picture);
        if (!group) {
            continue;
        }
        const pl::Placement place = pl::place(*group);
        ok &= paintAt(cr, pictures / layer.picture, place.x + layer.dx, place.y + layer.dy);
    }
    cairo_identity_matrix(cr);
    cairo_translate(cr, 0, height);
    cairo_scale(cr, zoom, -zoom);
    cairo_translate(cr, -305, -760);
    ok &= paintAt(cr, pictures / ("dress/hair/" + style + "/" + colour + ".png"), front.x, front.y);
    cairo_surface_write_to_png(target, out.c_str());
    cairo_destroy(cr);
    cairo_surface_destroy(target);
    return ok;
}

// The layers as a scene shows them on the iPhone 5 canvas: background, the model layer at its
// frame's offset and scale, and an optional frame picture above.
bool scene(const std::filesystem::path& root, const std::vector<Layer>& layers, pl::ModelFrame frame,
           const std::string& background, const std::string& over, const std::filesystem::path& out) {
    const int width = 640, height = 1136;
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(target);
    cairo_translate(cr, 0, height);
    cairo_scale(cr, 1, -1);
    const std::filesystem::path pictures = root / "assets/iPhone";
    bool ok = paintAt(cr, pictures / background, 0, 0);
    cairo_save(cr);
    cairo_translate(cr, width / 2.0 + frame.offset.x, height / 2.0 + frame.offset.y);
    cairo_scale(cr, frame.scale, frame.scale);
    cairo_translate(cr, -width / 2.0, -height / 2.0);
    for (const Layer& layer : layers) {
        const auto group = layer.byName ? pl::groupOf(layer.picture) : std::optional(layer.placeAs);
        if (group) {
            const pl::Placement place = pl::place(*group);
            ok &= paintAt(cr, pictures / layer.picture, place.x + layer.dx, place.y + layer.dy);
        }
    }
    cairo_restore(cr);
    if (!over.empty()) {
        ok &= paintAt(cr, pictures / over, 0, 0);
    }
    cairo_surface_write_to_png(target, out.c_str());
    cairo_destroy(cr);
    cairo_surface_destroy(target);
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    std::filesystem::path assets, out;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--assets") {
            assets = argv[i + 1];
        } else if (arg == "--out") {
            out = argv[i + 1];
        }
    }
    if (assets.empty() || out.empty()) {
        std::fprintf(stderr, "usage: sparkle-face-preview --assets DIR --out DIR\n");
        return 2;
    }
    std::filesystem::create_directories(out);
    bool ok = true;
    for (int c = 1; c <= 3; ++c) {
        const std::string n = std::to_string(c), own = std::to_string(c + 16);
        const std::vector<Layer> eyes = {{"makeup/model/eyeW" + n + ".png"},
                                         {"makeup/eye/" + own + ".png"},
                                         {"spa/eyeShadow1.png"},
                                         {"spa/eyeShadow1.png"}};
        // The spa at rest: open eyes, blemishes, pimples, dark circles, towel.
        std::vector<Layer> spa = eyes;
        for (const char* name : {"spa/model/", "makeup/model/"}) {
            spa.push_back({name + n + ".png"});
        }
        spa.push_back({"spa/closeeye/lash1.png"});
        spa.push_back({"makeup/brow/" + own + ".png"});
        spa.push_back({"spa/nose0.png"});
        if (c != 3) {
            spa.push_back({c == 2 ? "spa/closeeye/FeaturesEye2-1.png" : "spa/closeeye/FeaturesEye1-1.png"});
        }
        spa.push_back({"spa/acne.png"});
        spa.push_back({"spa/tools/blackeye.png"});
        spa.push_back({"spa/Features" + n + ".png"});
        spa.push_back({"spa/towel" + n + ".png"});
        // The stray brow hairs, as the sheet's frames lie in a row of 2-point cells.
        std::vector<SheetCut> hairs;
        const pl::Placement hair = pl::place(pl::Group::BrowHair);
        for (int i = 0; i < pl::browHairCount; ++i) {
            hairs.push_back({"spa/drop" + n + ".png", 1 + i * (hair.width + 2), 1, hair.width, hair.height,
                             pl::browHairs(c)[size_t(i)]});
        }
        ok &= compose(assets, spa, out / ("spa-" + n + ".png"), hairs);
        // After the pimple tool: the same face without the pimples surface.
        std::vector<Layer> pimplesOff;
        std::copy_if(spa.begin(), spa.end(), std::back_inserter(pimplesOff),
                     [](const Layer& layer) { return layer.picture != "spa/acne.png"; });
        ok &= compose(assets, pimplesOff, out / ("spa-pimples-off-" + n + ".png"), hairs);
        ok &= scene(assets, spa, pl::spaModel(pl::Device::iPhone5), "backgrounds/2-i5.png", "spa/1iPhone.png",
                    out / ("scene-spa-" + n + ".png"));

        // The spa at work: eyes closed, foam on one side, a cucumber slice, the nose strip.
        std::vector<Layer> work = eyes;
        work.push_back({"spa/model/" + n + ".png"});
        work.push_back({"makeup/model/" + n + ".png"});
        work.push_back({"spa/water.png"});
        work.push_back({"spa/closeeye/closed-eyes-" + n + ".png"});
        work.push_back({"spa/closeeye/lash3.png"});
        work.push_back({"makeup/brow/" + own + ".png"});
        work.push_back({"spa/nose/1.png"});
        work.push_back({c == 1 ? "spa/soap.png" : "spa/mask.png"});
        work.push_back({"spa/eyeMask1.png", 0, 0, pl::Group::RightEyeMask, false});
        work.push_back({"spa/towel" + n + ".png"});
        ok &= compose(assets, work, out / ("spa-work-" + n + ".png"));

        // Half-closed, mid-blink.
        std::vector<Layer> blink = eyes;
        blink.push_back({"spa/model/" + n + ".png"});
        blink.push_back({"makeup/model/" + n + ".png"});
        blink.push_back({"spa/closeeye/Half-closed-eyes-" + n + ".png"});
        blink.push_back({"spa/closeeye/lash2.png"});
        blink.push_back({"makeup/brow/" + own + ".png"});
        blink.push_back({"spa/towel" + n + ".png"});
        ok &= compose(assets, blink, out / ("spa-blink-" + n + ".png"));

        // Made up, pupils leaning toward a brush on the right.
        const int look = c * 5;
        std::vector<Layer> makeup = {{"makeup/model/eyeW" + n + ".png"},
                                     {"makeup/eye/" + std::to_string(look) + ".png", pl::pupilMove, 0},
                                     {"spa/eyeShadow1.png"},
                                     {"spa/model/" + n + ".png"},
                                     {"makeup/model/" + n + ".png"},
                                     {"makeup/brow/" + std::to_string(c + 2) + ".png"},
                                     {"spa/closeeye/lash1.png"},
                                     {"spa/lash.png"},
                                     {"makeup/blusher/" + std::to_string(c * 5) + ".png"},
                                     {"makeup/eyeshadow/" + std::to_string(c * 7) + ".png"},
                                     {"makeup/lipstick/" + std::to_string(c * 6) + ".png"},
                                     {"makeup/eyeline/" + std::to_string(c * 3) + ".png"},
                                     {"makeup/lash/" + std::to_string(c * 4) + ".png"},
                                     {"makeup/necklace/" + std::to_string(c * 3) + ".png"},
                                     {"spa/lash.png"},
                                     {"makeup/earring/" + std::to_string(c * 5) + ".png"},
                                     {"spa/towel" + n + ".png"}};
        ok &= compose(assets, makeup, out / ("makeup-" + n + ".png"));
        ok &= scene(assets, makeup, pl::makeupModel(pl::Device::iPhone5), "backgrounds/2-i5.png", "",
                    out / ("scene-makeup-" + n + ".png"));

        // In dress-up the towel is hidden and the face layers lie over the plain head.
        std::vector<Layer> carried;
        for (const Layer& layer : makeup) {
            if (layer.picture.rfind("spa/model/", 0) != 0 && layer.picture.rfind("spa/towel", 0) != 0) {
                carried.push_back(layer);
            }
        }
        carried[1].dx = 0;
        ok &= handOver(assets, c, carried, out / ("dress-" + n + ".png"));
    }
    return ok ? 0 : 1;
}
