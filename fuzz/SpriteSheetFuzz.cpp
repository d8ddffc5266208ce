// The sprite-sheet reader, and its frames drawn as the loader would let them be: every frame
// that fits a 64 x 64 picture is drawn, placed by its own offset and size, into a small target.

#include "engine/data/SpriteSheet.h"
#include "engine/render/Compositor.h"
#include "engine/render/Image.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace sparkle;
    fuzz::quietLog();
    Result<SpriteSheet> sheet = parseSpriteSheet(fuzz::text(data, size));
    if (!sheet) {
        return 0;
    }
    static const std::shared_ptr<Image> picture = [] {
        auto image = Image::create(64, 64);
        image->fill(0x80402010u);
        return image;
    }();
    auto target = Image::create(32, 32);
    for (const SpriteSheetFrame& frame : sheet.value().frames) {
        if (int64_t{frame.x} + frame.width > 64 || int64_t{frame.y} + frame.height > 64) {
            continue;
        }
        DrawOptions options;
        const float scale = frame.originalSize.width > 0 ? frame.originalSize.width / 64 : 1;
        options.transform =
            Affine{scale, 0, 0, frame.rotated ? -scale : scale, frame.offset.x, frame.offset.y};
        drawImage(*target, *picture, IntRect{frame.x, frame.y, frame.width, frame.height}, options);
    }
    return 0;
}
