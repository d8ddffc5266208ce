/*
 * Reads a sheet's description, finds its picture and registers a sprite frame for each part
 * listed. The steps run in order and the first failure ends the load, with its message both logged
 * and returned. All frames share the one texture, and thereby keep it in use.
 */
#include "engine/render/SpriteSheetLoader.h"

#include "engine/base/Log.h"
#include "engine/data/SpriteSheet.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrameCache.h"

namespace sparkle {

namespace {

// The message is passed as an argument, not as the format, so a percent sign in a file name is
// printed as it stands.
Status failure(const std::string& message) {
    log("%s", message.c_str());
    return Error{message};
}

} // namespace

Status addSpriteFramesWithFile(const std::string& plistName, const std::string& imageName) {
    Result<std::string> text = FileUtils::getInstance().getStringFromFile(plistName);
    if (!text) {
        return failure("sprite sheet " + plistName + ": " + text.error());
    }
    Result<SpriteSheet> sheet = parseSpriteSheet(text.value());
    if (!sheet) {
        return failure("sprite sheet " + plistName + ": " + sheet.error());
    }
    std::string picture = imageName;
    if (picture.empty()) {
        // The slash stays in the folder: "ui/menu.plist" naming "menu.png" gives "ui/menu.png".
        // Without a slash the folder is empty.
        const size_t slash = plistName.find_last_of('/');
        const std::string folder = slash == std::string::npos ? "" : plistName.substr(0, slash + 1);
        picture = folder + sheet.value().image;
    }
    std::shared_ptr<Texture> texture = TextureCache::getInstance().addImage(picture);
    if (!texture) {
        return failure("sprite sheet " + plistName + ": no picture " + picture);
    }
    const int imageWidth = texture->image->width();
    const int imageHeight = texture->image->height();
    // Every frame is checked before the first is added, so a bad one leaves the frame cache
    // untouched; the texture loaded above stays in its own cache.
    for (const SpriteSheetFrame& frame : sheet.value().frames) {
        // 64-bit sums: the frame's numbers come from a file.
        if (int64_t{frame.x} + frame.width > imageWidth || int64_t{frame.y} + frame.height > imageHeight) {
            return failure("sprite sheet " + plistName + ": frame " + frame.name + " lies outside " +
                           picture);
        }
    }
    for (const SpriteSheetFrame& frame : sheet.value().frames) {
        const Rect rect(static_cast<float>(frame.x), static_cast<float>(frame.y),
                        static_cast<float>(frame.width), static_cast<float>(frame.height));
        SpriteFrameCache::getInstance().addSpriteFrame(
            SpriteFrame::create(texture, rect, frame.rotated, frame.offset, frame.originalSize), frame.name);
    }
    return Status::success();
}

} // namespace sparkle
