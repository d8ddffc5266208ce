#include "native/EnhancedRenderTexture.h"

#include "engine/render/Image.h"

#include <cmath>

namespace sparkle {

std::shared_ptr<EnhancedRenderTexture> EnhancedRenderTexture::create(int width, int height) {
    return std::make_shared<EnhancedRenderTexture>(width, height);
}

EnhancedRenderTexture::EnhancedRenderTexture(int width, int height) : RenderTexture(width, height) {}

int alphaByteLimit(float transparentAlpha) {
    // Integer alphas a with a / 255 < t are those below ceil(255 t); the small margin keeps a
    // threshold written as k / 255 from rounding up to k + 1.
    const double limit = std::ceil(255.0 * static_cast<double>(transparentAlpha) - 1e-4);
    if (limit <= 0) {
        return 0;
    }
    return limit >= 256 ? 256 : static_cast<int>(limit);
}

float EnhancedRenderTexture::getPercentageTransparent(float transparentAlpha) const {
    const Image& pixels = *image();
    const size_t total = static_cast<size_t>(pixels.width()) * static_cast<size_t>(pixels.height());
    if (total == 0) {
        return 1.0f;
    }
    const int limit = alphaByteLimit(transparentAlpha);
    size_t transparent = 0;
    if (limit >= 256) {
        transparent = total;
    } else if (limit > 0) {
        // Every pixel, through the engine's branch-free blocked count.
        transparent = countPixelsWithAlphaBelow(pixels, static_cast<uint8_t>(limit));
    }
    return static_cast<float>(static_cast<double>(transparent) / static_cast<double>(total));
}

} // namespace sparkle
