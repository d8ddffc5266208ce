#include "host/desktop/ScaledPaint.h"

#include "host/common/Letterbox.h"

#include <SDL.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>

namespace sparkle {

namespace {

pixman_format_code_t pixmanFormatOf(uint32_t sdlFormat) {
    switch (sdlFormat) {
    case SDL_PIXELFORMAT_XRGB8888:
        return PIXMAN_x8r8g8b8;
    case SDL_PIXELFORMAT_ARGB8888:
        return PIXMAN_a8r8g8b8;
    case SDL_PIXELFORMAT_XBGR8888:
        return PIXMAN_x8b8g8r8;
    case SDL_PIXELFORMAT_ABGR8888:
        return PIXMAN_a8b8g8r8;
    case SDL_PIXELFORMAT_RGB565:
        return PIXMAN_r5g6b5;
    default:
        return pixman_format_code_t(0);
    }
}

} // namespace

IntRect frameRectangle(int frameWidth, int frameHeight, int outputWidth, int outputHeight) {
    const Letterbox box =
        Letterbox::fit(Size(static_cast<float>(frameWidth), static_cast<float>(frameHeight)),
                       Size(static_cast<float>(outputWidth), static_cast<float>(outputHeight)));
    return {static_cast<int>(box.x), static_cast<int>(box.y), static_cast<int>(box.width),
            static_cast<int>(box.height)};
}

IntRect reachOf(const IntRect& area, const IntRect& box, int frameWidth, int frameHeight) {
    // The bilinear filter mixes each frame pixel into every sample less than one frame pixel
    // from it, so the area grows by a frame pixel each way, and by an output pixel for rounding.
    const double sx = static_cast<double>(box.width) / frameWidth;
    const double sy = static_cast<double>(box.height) / frameHeight;
    const int left = std::max(box.x, box.x + static_cast<int>(std::floor((area.x - 1) * sx)) - 1);
    const int top = std::max(box.y, box.y + static_cast<int>(std::floor((area.y - 1) * sy)) - 1);
    const int right =
        std::min(box.x + box.width, box.x + static_cast<int>(std::ceil((area.x + area.width + 1) * sx)) + 1);
    const int bottom = std::min(box.y + box.height,
                                box.y + static_cast<int>(std::ceil((area.y + area.height + 1) * sy)) + 1);
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

bool canPaintScaled(uint32_t sdlFormat) {
    return pixmanFormatOf(sdlFormat) != 0;
}

void paintScaled(const Image& frame, const IntRect& box, const std::vector<IntRect>& rects,
                 uint32_t sdlFormat, void* pixels, int width, int height, int pitch) {
    const pixman_format_code_t format = pixmanFormatOf(sdlFormat);
    if (format == 0 || frame.empty() || box.empty()) {
        return;
    }
    // pixman only reads the frame through this image.
    pixman_image_t* source =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, frame.width(), frame.height(),
                                 const_cast<uint32_t*>(frame.pixels()), frame.width() * 4);
    pixman_image_t* target =
        pixman_image_create_bits(format, width, height, static_cast<uint32_t*>(pixels), pitch);
    // Output pixel (x, y) samples the frame at ((x - box.x + 0.5) * sx, (y - box.y + 0.5) * sy),
    // whichever rectangle it is drawn in.
    pixman_transform_t scale;
    pixman_transform_init_scale(&scale,
                                pixman_double_to_fixed(static_cast<double>(frame.width()) / box.width),
                                pixman_double_to_fixed(static_cast<double>(frame.height()) / box.height));
    pixman_image_set_transform(source, &scale);
    pixman_image_set_filter(source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    // The frame's edge pixels carry on past it, as those of a texture clamped to its edge.
    pixman_image_set_repeat(source, PIXMAN_REPEAT_PAD);
    for (const IntRect& rect : rects) {
        pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, target, rect.x - box.x, rect.y - box.y, 0, 0,
                                 rect.x, rect.y, rect.width, rect.height);
    }
    pixman_image_unref(target);
    pixman_image_unref(source);
}

} // namespace sparkle
