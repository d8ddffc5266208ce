#include "engine/data/SpriteSheet.h"

#include "engine/data/PropertyList.h"

#include <cmath>

namespace sparkle {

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
        const std::optional<Rect> rect = parseRectString(stringFor(entry, "rect"));
        if (!rect || rect->size.width <= 0 || rect->size.height <= 0 || rect->origin.x < 0 ||
            rect->origin.y < 0) {
            return Error{"frame \"" + name + "\" has no valid \"rect\""};
        }
        SpriteSheetFrame frame;
        frame.name = name;
        frame.x = static_cast<int>(std::lround(rect->origin.x));
        frame.y = static_cast<int>(std::lround(rect->origin.y));
        frame.width = static_cast<int>(std::lround(rect->size.width));
        frame.height = static_cast<int>(std::lround(rect->size.height));
        frame.rotated = boolFor(entry, "rotated", false);
        frame.offset = parsePointString(stringFor(entry, "offset")).value_or(Vec2{});
        const std::optional<Vec2> original = parsePointString(stringFor(entry, "originalSize"));
        const Size stored = frame.rotated ? Size(rect->size.height, rect->size.width) : rect->size;
        frame.originalSize = original ? Size(original->x, original->y) : stored;
        sheet.frames.push_back(std::move(frame));
    }
    return sheet;
}

} // namespace sparkle
