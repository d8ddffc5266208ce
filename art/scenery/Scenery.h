#pragma once
// Shared pieces of the scenery art: registering a picture drawn by a function, the three device
// canvases, and the groups of files each source of this folder adds.

#include "core/Canvas.h"
#include "core/Registry.h"

#include <cairo.h>

#include <functional>
#include <string>

namespace art::scenery {

// Draws a picture of `width` x `height` points; the canvas is y up and starts transparent.
using Paint = std::function<void(cairo_t* cr, double width, double height)>;

// Registers "assets/iPhone/<name>" as a PNG drawn by `paint`.
void addPicture(Registry& registry, const std::string& name, int width, int height, Paint paint,
                Opacity opacity = Opacity::Transparent);
// Registers "assets/iPhone/<name>" as an opaque JPEG drawn by `paint`.
void addJpeg(Registry& registry, const std::string& name, int width, int height, Paint paint);

// The three device classes and their portrait canvases.
struct Device {
    const char* tag; // "i4", "i5", "ipad"
    int width;
    int height;
};
inline constexpr Device devices[3] = {{"i4", 640, 960}, {"i5", 640, 1136}, {"ipad", 768, 1024}};

void addBackgrounds(Registry& registry); // rooms, home, choice screens, loading pictures
void addButtons(Registry& registry);     // menu, home, choice, category buttons, popups
void addTools(Registry& registry);       // spa tools and tips, makeup brushes, lipsticks, dye brush
void addPromo(Registry& registry);       // more-games pictures
void addBrushes(Registry& registry);     // the round dab masks
void addSampleFeed(Registry& registry);  // the sample more-games feed, its icons, the parental gate

// The program's icon in the desktop's theme sizes, named after the desktop entry.
inline constexpr int appIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};
inline constexpr const char* appIconName = "org.sparklesalon.SparkleSalon";
void addAppIcon(Registry& registry);

} // namespace art::scenery
