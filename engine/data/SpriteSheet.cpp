/*
 * Turns the XML text of a property list into a SpriteSheet: parsePropertyList builds the
 * dictionaries, then the entries of "frames" are range-checked, rounded to ints and collected one
 * by one. The first bad frame ends the parse with an Error that names it, so a caller gets a
 * complete sheet or none. A description without "metadata" is accepted and leaves the image name
 * empty.
 */
#include "engine/data/SpriteSheet.h"

#include "engine/data/PropertyList.h"

#include <cmath>

namespace sparkle {

namespace {
// No picture is larger (the reader knows nothing of pictures; the loader checks the real size).
constexpr float MAX_FRAME_SIDE = 65536;
} // namespace

Result<SpriteSheet> parseSpriteSheet(const std::string& xml) {
    Result<PropertyDict> parsed = parsePropertyList(xml);
    if (!parsed) {
        return Error{parsed.error()};
    }
    const PropertyDict& root = parsed.value();
    const PropertyValue* frames = findKey(root, "frames");
    if (!frames || !frames->isDict()) {
        return Error{"sprite sheet without \"frames\""};
    }
    SpriteSheet sheet;
    if (const PropertyValue* metadata = findKey(root, "metadata")) {
        sheet.image = stringFor(metadata->dict(), "image");
    }
    for (const auto& [name, value] : frames->dict()) {
        const PropertyDict& entry = value.dict();
        // The range tests below have the form !(low <= v && v <= high), so a NaN, which fails
        // every comparison, is refused too.
        const std::optional<Rect> rect = parseRectString(stringFor(entry, "rect"));
        // Checked before they become ints: a rectangle at 3e9 would wrap into the picture.
        if (!rect || !(rect->size.width >= 1 && rect->size.width <= MAX_FRAME_SIDE) ||
            !(rect->size.height >= 1 && rect->size.height <= MAX_FRAME_SIDE) ||
            !(rect->origin.x >= 0 && rect->origin.x <= MAX_FRAME_SIDE) ||
            !(rect->origin.y >= 0 && rect->origin.y <= MAX_FRAME_SIDE)) {
            return Error{"frame \"" + name + "\" has no valid \"rect\""};
        }
        SpriteSheetFrame frame;
        frame.name = name;
        // Halves round away from zero, 10.5 to 11. As the sides are at least 1, none can round to
        // 0.
        frame.x = static_cast<int>(std::lround(rect->origin.x));
        frame.y = static_cast<int>(std::lround(rect->origin.y));
        frame.width = static_cast<int>(std::lround(rect->size.width));
        frame.height = static_cast<int>(std::lround(rect->size.height));
        frame.rotated = boolFor(entry, "rotated", false);
        // An offset that does not parse counts as {0, 0}; one that parses but lies out of range
        // fails the sheet below.
        frame.offset = parsePointString(stringFor(entry, "offset")).value_or(Vec2{});
        std::optional<Vec2> original = parsePointString(stringFor(entry, "originalSize"));
        if (original && !(original->x >= 0 && original->x <= MAX_FRAME_SIDE && original->y >= 0 &&
                          original->y <= MAX_FRAME_SIDE)) {
            return Error{"frame \"" + name + "\" has no valid \"originalSize\""};
        }
        if (!(std::fabs(frame.offset.x) <= MAX_FRAME_SIDE && std::fabs(frame.offset.y) <= MAX_FRAME_SIDE)) {
            return Error{"frame \"" + name + "\" has no valid \"offset\""};
        }
        // The rect's sides are those of the stored picture, so a turned frame swaps them to get
        // its upright size: 30 x 50 in the image gives 50 x 30. frame.width and frame.height stay
        // unswapped.
        const Size stored = frame.rotated ? Size(rect->size.height, rect->size.width) : rect->size;
        frame.originalSize = original ? Size(original->x, original->y) : stored;
        sheet.frames.push_back(std::move(frame));
    }
    return sheet;
}

} // namespace sparkle
