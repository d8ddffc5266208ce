/*
 * Fills the registry with the pictures of the dress-up model: the girls, their worn layers, the
 * hair and the shop icons. Each entry pairs a path below dress/ with a callback that takes the
 * output file and paints into it. Worn layers go through saveInBox, which gives a layer the canvas
 * of its group's box, while icons go through the icon savers, which are not bound to a box here.
 * The item counts passed here decide which numbered files exist, so they have to follow the tables
 * behind the drawing functions.
 */
#include "Body.h"
#include "Icons.h"
#include "Portraits.h"

#include "core/Canvas.h"
#include "core/Registry.h"

#include "BodyPlacements.h"

#include <functional>
#include <string>

namespace art {

namespace {

using placements::body::Group;

// Draws in model points onto a canvas the size of the group's box.
void saveInBox(const std::filesystem::path& file, Group group, const std::function<void(cairo_t*)>& paint) {
    // The shift puts the box's corner b.x, b.y on the canvas origin, so a painter keeps using
    // model points unchanged. Whatever it draws outside the box falls off the canvas, so a garment
    // that grows may need a larger box.
    const placements::body::Box b = placements::body::box(group);
    Canvas canvas(b.width, b.height);
    cairo_t* cr = canvas.cr();
    cairo_translate(cr, -b.x, -b.y);
    paint(cr);
    canvas.savePng(file);
}

// The root and the folder are joined without a separator between them, so pictureRoot has to end
// in its own.
std::string picture(const std::string& name) {
    return std::string(pictureRoot) + "dress/" + name;
}

// Numbers run from 1 to count and the suffix goes between number and extension: folder "cape",
// item 3 and suffix "a" give dress/cape/3a.png. Two groups can therefore share one folder as long
// as their suffixes differ.
void addGroup(Registry& registry, const std::string& folder, int count, Group group,
              const std::string& suffix, void (*paint)(cairo_t*, int)) {
    for (int k = 1; k <= count; ++k) {
        registry.add(picture(folder + "/" + std::to_string(k) + suffix + ".png"),
                     [=](const std::filesystem::path& file) {
                         saveInBox(file, group, [=](cairo_t* cr) { paint(cr, k); });
                     });
    }
}

void addIcons(Registry& registry, const std::string& folder, int count, void (*paint)(cairo_t*, int)) {
    for (int k = 1; k <= count; ++k) {
        // Icons past the last item (the necklace set has two more icons than items) show the
        // nearest item of their own set, recoloured by the item function's wrap-around.
        registry.add(picture("icons/" + folder + "/" + std::to_string(k) + ".png"),
                     [=](const std::filesystem::path& file) {
                         body::saveIcon(file, [=](cairo_t* cr) { paint(cr, k); });
                     });
    }
}

} // namespace

void addBodyArt(Registry& registry) {
    for (int c = 1; c <= 3; ++c) {
        registry.add(picture("model/" + std::to_string(c) + ".png"), [=](const std::filesystem::path& file) {
            saveInBox(file, Group::Body, [=](cairo_t* cr) { body::drawBody(cr, c); });
        });
        registry.add(picture("model/" + std::to_string(c) + "h.png"), [=](const std::filesystem::path& file) {
            saveInBox(file, Group::Head, [=](cairo_t* cr) { body::drawHead(cr, c); });
        });
    }
    registry.add(picture("bra.png"), [](const std::filesystem::path& file) {
        saveInBox(file, Group::Top, [](cairo_t* cr) { body::drawTop(cr); });
    });
    addGroup(registry, "dress", 18, Group::Dress, "", body::drawDress);
    addGroup(registry, "cape", 10, Group::CapeBack, "", body::drawCapeBack);
    addGroup(registry, "cape", 10, Group::CapeFront, "a", body::drawCapeFront);
    addGroup(registry, "crown", 17, Group::Crown, "", body::drawCrown);
    addGroup(registry, "earring", 16, Group::Earring, "", body::drawEarrings);
    addGroup(registry, "necklace", 10, Group::Necklace, "", body::drawNecklace);
    addGroup(registry, "collar", 10, Group::Collar, "", body::drawCollar);
    addGroup(registry, "gloves", 10, Group::Gloves, "", body::drawGloves);
    addGroup(registry, "shoes", 16, Group::Shoes, "", body::drawShoes);
    // Here the bare number is the front piece and "a" the one behind her, the reverse of the capes
    // above, where "a" marks the front.
    addGroup(registry, "sticks", 10, Group::Staff, "", body::drawStaff);
    addGroup(registry, "sticks", 10, Group::StaffBack, "a", body::drawStaffBack);
    // Six styles in four colours give 24 fronts, 24 backs and 24 icons, and one more icon for each
    // style makes 78 entries.
    for (int s = 1; s <= 6; ++s) {
        for (int c = 1; c <= 4; ++c) {
            registry.add(picture("hair/" + std::to_string(s) + "/" + std::to_string(c) + ".png"),
                         [=](const std::filesystem::path& file) {
                             saveInBox(file, Group::HairFront,
                                       [=](cairo_t* cr) { body::drawHairFront(cr, s, c); });
                         });
            registry.add(picture("icons/hair/" + std::to_string(s) + "/" + std::to_string(c) + ".png"),
                         [=](const std::filesystem::path& file) { body::saveHairIcon(file, s, c); });
        }
        // The back piece in each colour ("c-1.png"), so that the back and the front of the hair
        // are one colour whichever the player picks.
        for (int c = 1; c <= 4; ++c) {
            registry.add(picture("hair/" + std::to_string(s) + "/" + std::to_string(c) + "-1.png"),
                         [=](const std::filesystem::path& file) {
                             saveInBox(file, Group::HairBack,
                                       [=](cairo_t* cr) { body::drawHairBack(cr, s, c); });
                         });
        }
        // The style icons pass colour 0, which lies outside the range 1-4 of the worn hair, so
        // saveHairIcon has to accept it.
        registry.add(picture("icons/hair/hairstyle/" + std::to_string(s) + ".png"),
                     [=](const std::filesystem::path& file) { body::saveHairIcon(file, s, 0); });
    }
    for (int k = 1; k <= 18; ++k) {
        registry.add(picture("icons/dress/" + std::to_string(k) + ".png"),
                     [=](const std::filesystem::path& file) {
                         body::saveIcon(
                             file, [=](cairo_t* cr) { body::drawDress(cr, k); }, {}, 1.3);
                     });
    }
    addIcons(registry, "cape", 10, body::drawCapeIcon);
    addIcons(registry, "crown", 17, body::drawCrown);
    // The second callback draws a single earring without its twinkles, so the icon can be fitted
    // to the jewel itself.
    for (int k = 1; k <= 16; ++k) {
        registry.add(picture("icons/earring/" + std::to_string(k) + ".png"),
                     [=](const std::filesystem::path& file) {
                         body::saveIcon(
                             file, [=](cairo_t* cr) { body::drawEarringIcon(cr, k); },
                             [=](cairo_t* cr) { body::drawEarringShape(cr, k); });
                     });
    }
    // Two more icons than worn necklaces: the necklace table holds twelve designs, so numbers 11
    // and 12 show its last two, a heart and a gem pendant, without wrapping round.
    addIcons(registry, "necklace", 12, body::drawNecklace);
    for (int k = 1; k <= 10; ++k) {
        // Fitted by what shows (the head's own drawing reaches far beyond it).
        registry.add(picture("icons/collar/" + std::to_string(k) + ".png"),
                     [=](const std::filesystem::path& file) {
                         body::saveIcon(
                             file, [=](cairo_t* cr) { body::drawCollarIcon(cr, k); },
                             [=](cairo_t* cr) { body::drawCollarIconMeasure(cr, k); });
                     });
    }
    for (int k = 1; k <= 10; ++k) {
        registry.add(picture("icons/gloves/" + std::to_string(k) + ".png"),
                     [=](const std::filesystem::path& file) { body::saveGloveIcon(file, k); });
    }
    addIcons(registry, "shoes", 16, body::drawShoeIcon);
    for (int k = 1; k <= 10; ++k) {
        registry.add(picture("icons/sticks/" + std::to_string(k) + ".png"),
                     [=](const std::filesystem::path& file) { body::saveStaffIcon(file, k); });
    }
    body::addPortraits(registry);
}

} // namespace art
