#pragma once
// The canvas of a scratch surface: a render texture that also tells what share of its pixels is
// transparent, fast enough to ask at the end of every stroke on a canvas the size of the screen.

#include "engine/scene/RenderTexture.h"

#include <memory>

namespace sparkle {

class EnhancedRenderTexture : public RenderTexture {
public:
    static std::shared_ptr<EnhancedRenderTexture> create(int width, int height);
    EnhancedRenderTexture(int width, int height);

    // The share, 0 to 1, of all the canvas's pixels whose alpha (0 to 1) is below the threshold.
    // An empty canvas counts as fully transparent.
    float getPercentageTransparent(float transparentAlpha = 0.01f) const;
};

// The alpha bytes below which a pixel counts for the threshold: alpha / 255 < threshold.
int alphaByteLimit(float transparentAlpha);

} // namespace sparkle
