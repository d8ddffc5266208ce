// sparkle-body-previews: writes the body area's pictures and a composite of each girl dressed as
// the dress-up scene stacks her layers, built from the generated pictures at their placements.
// With --faces naming a whole generated tree, the made-up face of the makeup scene is laid on the
// plain head, shrunk as the hand-over shrinks it.
// Usage: sparkle-body-previews --out DIR [--previews DIR [--faces TREE]]

#include "Body.h"

#include "core/Canvas.h"
#include "core/Draw.h"
#include "core/Registry.h"

#include "BodyPlacements.h"
#include "Placements.h"

#include <cairo.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using placements::body::Group;

struct Layer {
    std::string picture; // under the picture root
    int z;
};

// Paints a generated picture at its group's placement (centred on the box, iPhone 4 class).
bool paintAt(cairo_t* cr, const std::filesystem::path& root, const std::string& picture) {
    const auto group = placements::body::groupOf(picture);
    const std::filesystem::path file = root / art::pictureRoot / picture;
    cairo_surface_t* image = cairo_image_surface_create_from_png(file.c_str());
    if (!group || cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "sparkle-body-previews: cannot place %s\n", file.c_str());
        cairo_surface_destroy(image);
        return false;
    }
    const auto centre = placements::body::centre(*group, placements::body::DeviceClass::iPhone4);
    const int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
    // The canvas is y down here: the model's y up is flipped once for the whole composite.
    cairo_set_source_surface(cr, image, centre.x - w / 2.0, 960 - centre.y - h / 2.0);
    cairo_paint(cr);
    cairo_surface_destroy(image);
    return true;
}

std::string n(int k) {
    return std::to_string(k);
}

// The makeup scene's face layer, bottom to top, each picture at its makeup model placement.
std::vector<std::string> madeUpFace(int character) {
    const int shade = character + 2;
    return {"makeup/model/eyeW" + n(character) + ".png", "makeup/eye/" + n(character + 16) + ".png",
            "makeup/model/" + n(character) + ".png",     "makeup/brow/" + n(character + 16) + ".png",
            "makeup/eyeshadow/" + n(shade) + ".png",     "makeup/blusher/" + n(shade) + ".png",
            "makeup/eyeline/" + n(shade) + ".png",       "makeup/lash/" + n(shade) + ".png",
            "makeup/lipstick/" + n(shade) + ".png"};
}

// Lays a makeup model picture as the dress-up scene lays the face layer: shrunk by the hand-over
// scale with the layer's lower-left corner at the hand-over point.
void paintShrunk(cairo_t* cr, const std::filesystem::path& tree, const std::string& picture) {
    const auto group = placements::groupOf(picture);
    const std::filesystem::path file = tree / art::pictureRoot / picture;
    cairo_surface_t* image = cairo_image_surface_create_from_png(file.c_str());
    if (!group || cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "sparkle-body-previews: cannot lay %s\n", file.c_str());
        cairo_surface_destroy(image);
        return;
    }
    const placements::Placement place = placements::place(*group);
    const double s = placements::body::handOverScale;
    const auto origin = placements::body::handOverOrigin(placements::body::DeviceClass::iPhone4);
    cairo_save(cr);
    cairo_translate(cr, origin.x + s * place.x, 960 - (origin.y + s * (place.y + place.height)));
    cairo_scale(cr, s, s);
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(image);
}

void composite(const std::filesystem::path& root, const std::filesystem::path& faces,
               const std::filesystem::path& out, int character, const art::body::Outfit& o,
               const std::string& name) {
    std::vector<Layer> layers = {
        {"dress/hair/" + n(o.hairStyle) + "/" + n(o.hairColour) + "-1.png", -10},
        {"dress/model/" + n(character) + ".png", 1},
        {"dress/model/" + n(character) + "h.png", 1},
        {"dress/hair/" + n(o.hairStyle) + "/" + n(o.hairColour) + ".png", 139},
    };
    auto add = [&](int item, const std::string& folder, int z, const std::string& suffix = "") {
        if (item > 0)
            layers.push_back({"dress/" + folder + "/" + n(item) + suffix + ".png", z});
    };
    add(o.collar, "collar", 0);
    add(o.cape, "cape", 0);
    add(o.staff, "sticks", 0, "a");
    add(o.gloves, "gloves", 2);
    add(o.shoes, "shoes", 2);
    add(o.staff, "sticks", 2);
    add(o.dress, "dress", 3);
    add(o.cape, "cape", 50, "a");
    add(o.necklace, "necklace", 130);
    add(o.crown, "crown", 151);
    add(o.earrings, "earring", 160);
    if (o.dress == 0)
        layers.push_back({"dress/bra.png", 2});
    std::stable_sort(layers.begin(), layers.end(), [](const Layer& a, const Layer& b) { return a.z < b.z; });

    art::Canvas canvas(640, 960, false);
    cairo_t* cr = canvas.cr();
    cairo_set_source_rgb(cr, 1.0, 0.93, 0.96);
    cairo_paint(cr);
    for (const Layer& layer : layers) {
        // The made-up face (z 138) lies between the body's layers and the front hair (z 139).
        if (layer.z == 139 && !faces.empty()) {
            for (const std::string& picture : madeUpFace(character)) {
                paintShrunk(cr, faces, picture);
            }
        }
        paintAt(cr, root, layer.picture);
    }
    canvas.savePng(out / (name + ".png"), art::Opacity::Opaque);
}

} // namespace

int main(int argc, char** argv) {
    std::filesystem::path out, previews, faces;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--out")
            out = argv[i + 1];
        if (arg == "--previews")
            previews = argv[i + 1];
        if (arg == "--faces")
            faces = argv[i + 1];
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: sparkle-body-previews --out DIR [--previews DIR [--faces TREE]]\n");
        return 2;
    }
    art::Registry registry;
    art::addBodyArt(registry);
    int failures = 0;
    for (const auto& asset : registry.assets()) {
        const std::filesystem::path file = out / asset.path;
        try {
            std::filesystem::create_directories(file.parent_path());
            asset.make(file);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "sparkle-body-previews: %s: %s\n", asset.path.c_str(), error.what());
            ++failures;
        }
    }
    if (!previews.empty()) {
        std::filesystem::create_directories(previews);
        composite(out, faces, previews, 1, {1, 1, 1, 0, 17, 2, 2, 0, 0, 1, 0}, "girl1-gown");
        composite(out, faces, previews, 2, {2, 2, 3, 2, 6, 5, 3, 3, 0, 8, 1}, "girl2-cape");
        composite(out, faces, previews, 3, {1, 4, 9, 0, 8, 6, 1, 0, 1, 7, 0}, "girl3-ruby");
        composite(out, faces, previews, 1, {5, 3, 2, 0, 0, 4, 4, 1, 2, 2, 3}, "girl1-curls");
        composite(out, faces, previews, 2, {3, 1, 11, 0, 3, 9, 6, 0, 0, 5, 2}, "girl2-bob");
        composite(out, faces, previews, 3, {6, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "girl3-underwear");
        composite(out, faces, previews, 3, {4, 4, 14, 7, 14, 12, 8, 4, 7, 12, 7}, "girl3-ponytail");
    }
    return failures == 0 ? 0 : 1;
}
