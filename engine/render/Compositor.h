#pragma once
// The CPU compositor every target is drawn with: the main frame and render textures alike.
// Pictures are placed by an affine transform, with opacity, a colour tint, a blend mode and an
// optional clip rectangle in target pixels.

#include "engine/math/Vec2.h"
#include "engine/render/Image.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace sparkle {

// Result per channel, premultiplied, s = source after opacity and tint, d = destination:
//   Normal              s + d * (1 - s.a)
//   Erase               d * (1 - s.a)
//   MaskByDestination   s * d.a          (inside the drawn rectangle; d outside it is kept)
//   Additive            s + d, saturated
enum class BlendMode { Normal, Erase, MaskByDestination, Additive };

enum class BlendFactor {
    Zero,
    One,
    SourceAlpha,
    OneMinusSourceAlpha,
    DestinationAlpha,
    OneMinusDestinationAlpha,
    SourceColor,
    OneMinusSourceColor,
    DestinationColor,
    OneMinusDestinationColor,
};

struct BlendFunc {
    BlendFactor source = BlendFactor::One;
    BlendFactor destination = BlendFactor::OneMinusSourceAlpha;
    constexpr bool operator==(const BlendFunc&) const = default;
};

// Pictures are premultiplied, so the straight-alpha pairs the game also writes land on the same
// modes. Pairs we have no mode for draw as Normal.
BlendMode blendModeFor(BlendFunc func);

struct DrawOptions {
    // Source pixel space (x right, y down, origin at the top-left of the source rectangle) to
    // target pixel space (x right, y down).
    Affine transform;
    uint8_t opacity = 255;
    Color3B tint = Color3B::white();
    BlendMode blend = BlendMode::Normal;
    std::optional<IntRect> clip;
    // Several clips at once (target pixels, not overlapping, in bands of rows top first as
    // disjointUnion gives them), within `clip`: the draw changes
    // only what lies under them, each pixel as a draw clipped to its rectangle would. Held by the
    // caller for the draw's length.
    const std::vector<IntRect>* region = nullptr;
};

void drawImage(Image& target, const Image& source, const IntRect& sourceRect, const DrawOptions& options);
// The source drawn through the alpha of a mask picture in one pass, as a picture stamped through
// a brush dab: each pixel under the mask blends source * mask alpha. options places the source;
// maskTransform places the mask in target pixels. Only pixels under the mask change.
void drawImageMasked(Image& target, const Image& source, const IntRect& sourceRect, const Image& mask,
                     const Affine& maskTransform, const DrawOptions& options);
// A width x height rectangle at the origin of the transform's space.
void fillRect(Image& target, float width, float height, Color4B straightColor, const DrawOptions& options);
// Every pixel of the target, ignoring any clip.
void clear(Image& target, Color4B straightColor);

// One draw as damage tracking sees it: everything its result depends on besides the pixels
// under it (which picture, in what state, where, how), and the target pixels it may change.
struct DrawRecord {
    std::array<uint32_t, 32> key{};
    IntRect box;
    // Its pixels may come out a hair different when drawn under a narrower clip (antialiased
    // edges measured from the clip's corner), so redrawing only part of it is not exact.
    bool clipSensitive = false;
    // A picture's draw: which picture and its content then. When only the content differs,
    // the picture tells where it changed (render textures painted a dab at a time), and the
    // placement maps that (source pixels from the rectangle's corner) onto the target.
    uint64_t sourceId = 0;
    uint64_t sourceStamp = 0;
    const Image* source = nullptr;
    IntRect sourceRect;
    Affine placement;
    bool operator==(const DrawRecord& other) const {
        return key == other.key && box == other.box && clipSensitive == other.clipSensitive &&
               sourceId == other.sourceId && sourceStamp == other.sourceStamp;
    }
};

// While one is alive on this thread, draws into its target change nothing: each is noted instead,
// in drawing order. Draws into other pictures (turned copies made on the way) still happen.
class DrawRecording {
public:
    DrawRecording(const Image& target, std::vector<DrawRecord>& out);
    ~DrawRecording();
    DrawRecording(const DrawRecording&) = delete;
    DrawRecording& operator=(const DrawRecording&) = delete;

private:
    const Image* previousTarget_;
    std::vector<DrawRecord>* previousOut_;
};

// Scaled pictures drawn the same way in two frames are blended from a copy resampled once (the
// same pixels, a fraction of the cost). The host's frame loop ends each frame with
// endCompositorFrame(), which drops the copies not drawn for a while; they never take more than
// the budget together.
inline constexpr size_t SCALED_COPY_DEFAULT_BUDGET_BYTES = size_t{64} * 1024 * 1024;
void endCompositorFrame();
size_t scaledCopyBytes();
void setScaledCopyBudget(size_t bytes);
// Off drops every copy and draws every scaled picture direct, to measure what the copies save.
void setCompositorScaledCopies(bool enabled);

// The pixels of the rectangles (which may overlap) as rectangles that do not, in bands of rows.
std::vector<IntRect> disjointUnion(const std::vector<IntRect>& rectangles);

// Benchmarks turn the fast paths off to measure what they save; drawing stays correct either way.
void setCompositorFastPaths(bool enabled);
// With the fast paths on, turned pictures go through our own filter; off, through pixman's, which
// benchmarks and tests compare it with.
void setCompositorAffineKernel(bool enabled);

} // namespace sparkle
