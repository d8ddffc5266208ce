#pragma once
// A picture in memory: premultiplied ARGB32 pixels (0xAARRGGBB in a uint32_t), rows top first,
// one row every stridePixels() pixels. Shared pictures are immutable; render textures own theirs.

#include "engine/math/Geometry.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace sparkle {

// Straight colour to a premultiplied pixel, each channel rounded to nearest.
uint32_t premultiply(Color4B color);
// Premultiplied pixel back to straight colour; a fully transparent pixel gives all zeros.
Color4B unpremultiply(uint32_t pixel);

class Image {
public:
    // A transparent picture; a size below zero counts as zero.
    static std::shared_ptr<Image> create(int width, int height);

    Image(int width, int height);
    Image(const Image& other);
    Image& operator=(const Image&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    int stridePixels() const { return width_; }
    bool empty() const { return width_ == 0 || height_ == 0; }

    const uint32_t* pixels() const { return pixels_.data(); }
    // Writing through the returned pointer may change opacity: the hint is recomputed on demand.
    uint32_t* pixels();
    const uint32_t* row(int y) const { return pixels_.data() + static_cast<size_t>(y) * width_; }
    uint32_t* row(int y);

    // Out-of-range reads give a transparent pixel and writes are ignored.
    uint32_t pixel(int x, int y) const;
    void setPixel(int x, int y, uint32_t value);
    void fill(uint32_t value);

    // True when every pixel has alpha 255: lets an unblended copy replace blending. Computed once
    // after a change, or set by a loader that knows (a JPEG is always opaque).
    bool isOpaque() const;
    void setOpaqueHint(bool opaque) { opacity_.store(opaque ? Opaque : Translucent); }

private:
    enum : uint8_t { Unknown, Opaque, Translucent };

    int width_ = 0;
    int height_ = 0;
    std::vector<uint32_t> pixels_;
    mutable std::atomic<uint8_t> opacity_{Unknown};
};

// Number of pixels whose alpha is below the threshold (for "how much of the canvas is still
// clear"): a branch-free blocked loop the compiler vectorises.
size_t countPixelsWithAlphaBelow(const Image& image, uint8_t threshold);

} // namespace sparkle
