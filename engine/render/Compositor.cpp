#include "engine/render/Compositor.h"

#include "engine/render/Kernels.h"

#include <pixman.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace sparkle {

namespace {

std::atomic<bool> fastPathsEnabled{true};
std::atomic<bool> affineKernelEnabled{true};

pixman_op_t operatorFor(BlendMode mode) {
    switch (mode) {
    case BlendMode::Normal:
        return PIXMAN_OP_OVER;
    case BlendMode::Erase:
        return PIXMAN_OP_OUT_REVERSE;
    case BlendMode::MaskByDestination:
        return PIXMAN_OP_IN;
    case BlendMode::Additive:
        return PIXMAN_OP_ADD;
    }
    return PIXMAN_OP_OVER;
}

// Owns one pixman reference.
struct Unref {
    void operator()(pixman_image_t* image) const { pixman_image_unref(image); }
};
using PixmanImage = std::unique_ptr<pixman_image_t, Unref>;

// A view of part of a picture; the rectangle must lie inside it.
PixmanImage wrap(const uint32_t* base, int stridePixels, const IntRect& r) {
    auto* first = const_cast<uint32_t*>(base) + static_cast<size_t>(r.y) * stridePixels + r.x;
    return PixmanImage(pixman_image_create_bits(PIXMAN_a8r8g8b8, r.width, r.height, first, stridePixels * 4));
}

// In 64 bits: a caller's rectangle may lie near the ends of int's range.
IntRect intersect(const IntRect& a, const IntRect& b) {
    const int64_t x0 = std::max<int64_t>(a.x, b.x);
    const int64_t y0 = std::max<int64_t>(a.y, b.y);
    const int64_t x1 = std::min(int64_t{a.x} + a.width, int64_t{b.x} + b.width);
    const int64_t y1 = std::min(int64_t{a.y} + a.height, int64_t{b.y} + b.height);
    if (x1 <= x0 || y1 <= y0) {
        return {0, 0, 0, 0};
    }
    return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
}

// The recording in force on this thread, if any.
thread_local const Image* recordedTarget = nullptr;
thread_local std::vector<DrawRecord>* recordedDraws = nullptr;

enum class DrawKind : uint32_t { Image = 1, Masked, Fill, Clear };

class KeyWriter {
public:
    explicit KeyWriter(DrawRecord& record) : record_(record) {}
    void put(uint32_t word) { record_.key.at(next_++) = word; }
    void put(uint64_t word) {
        put(static_cast<uint32_t>(word));
        put(static_cast<uint32_t>(word >> 32));
    }
    // Bit for bit: -0 and 0 count as different, a NaN as never equal to itself is still equal.
    void put(float value) { put(__builtin_bit_cast(uint32_t, value)); }
    void put(const Affine& t) {
        for (const float v : {t.a, t.b, t.c, t.d, t.tx, t.ty}) {
            put(v);
        }
    }
    void put(const IntRect& r) {
        for (const int v : {r.x, r.y, r.width, r.height}) {
            put(static_cast<uint32_t>(v));
        }
    }
    void markClipSensitive() { record_.clipSensitive = true; }
    void source(const Image& image, const IntRect& from, const Affine& placement) {
        record_.sourceId = image.identity();
        record_.sourceStamp = image.contentStamp();
        record_.source = &image;
        record_.sourceRect = from;
        record_.placement = placement;
    }
    void put(const DrawOptions& options) {
        put(options.transform);
        put(uint32_t{options.opacity} | uint32_t{options.tint.r} << 8 | uint32_t{options.tint.g} << 16 |
            uint32_t{options.tint.b} << 24);
        put(static_cast<uint32_t>(options.blend));
        put(uint32_t{options.clip.has_value()});
        put(options.clip.value_or(IntRect{}));
    }

private:
    DrawRecord& record_;
    size_t next_ = 0;
};

// Tells the target which of its pixels the draw may change, for damage tracking downstream.
class ChangingArea {
public:
    ChangingArea(Image& target, const IntRect& area) : target_(target) { target_.beginChange(area); }
    ~ChangingArea() { target_.endChange(); }
    ChangingArea(const ChangingArea&) = delete;
    ChangingArea& operator=(const ChangingArea&) = delete;

private:
    Image& target_;
};

// True when the draw is only to be noted; `describe` fills in its key.
template <typename Describe> bool noted(const Image& target, const IntRect& changed, Describe describe) {
    if (recordedTarget != &target || !recordedDraws) {
        return false;
    }
    DrawRecord record;
    record.box = changed;
    KeyWriter key(record);
    describe(key);
    recordedDraws->push_back(record);
    return true;
}

IntRect targetArea(const Image& target, const DrawOptions& options) {
    IntRect area{0, 0, target.width(), target.height()};
    if (options.clip) {
        area = intersect(area, *options.clip);
    }
    return area;
}

// Rotations by multiples of 90 degrees come out of sin/cos a hair off zero; snapping them keeps
// such draws on the exact, unfiltered road.
float snapCoefficient(float v) {
    for (float target : {0.0f, 1.0f, -1.0f}) {
        if (std::fabs(v - target) < 1e-5f) {
            return target;
        }
    }
    return v;
}

enum class Shape {
    // Whole-pixel moves, flips and quarter turns: every target pixel maps onto one source pixel.
    Exact,
    // Scaled along the axes: covers a rectangle of target pixels.
    AxisAligned,
    // Anything else: covers part of its bounding box.
    General,
};

struct Placement {
    Affine transform;
    Shape shape = Shape::General;
    IntRect bounds; // target pixels that may change, before clipping
};

// Far-away coordinates are clamped before they become ints; such draws miss every target anyway.
int toPixel(float v) {
    constexpr float LIMIT = 1 << 24;
    if (std::isnan(v)) {
        return 0;
    }
    return static_cast<int>(std::clamp(v, -LIMIT, LIMIT));
}

// A transform the compositor can follow: finite, no larger than any picture or target could
// need, with an inverse that pixman's 16.16 fixed-point numbers can hold. Anything else (a
// size or position of 3e38 from a file) draws nothing rather than overflowing.
bool usableTransform(const Affine& t) {
    constexpr float FORWARD_LIMIT = 1 << 24;
    constexpr float INVERSE_LIMIT = 32767;
    for (float v : {t.a, t.b, t.c, t.d, t.tx, t.ty}) {
        if (!(std::fabs(v) <= FORWARD_LIMIT)) {
            return false;
        }
    }
    if (t.determinant() == 0) {
        return false;
    }
    const Affine inverse = t.inverse();
    for (float v : {inverse.a, inverse.b, inverse.c, inverse.d, inverse.tx, inverse.ty}) {
        if (!(std::fabs(v) <= INVERSE_LIMIT)) {
            return false;
        }
    }
    return true;
}

// Target pixels whose centres fall inside [min, max).
void centreSpan(float minimum, float maximum, int& first, int& count) {
    first = toPixel(std::ceil(minimum - 0.5f));
    const int end = toPixel(std::ceil(maximum - 0.5f));
    count = std::max(0, end - first);
}

Placement place(const Affine& given, float width, float height, bool fast) {
    Placement placement;
    if (!usableTransform(given)) {
        return placement; // nothing to draw
    }
    Affine t = given;
    if (fast) {
        t.a = snapCoefficient(t.a);
        t.b = snapCoefficient(t.b);
        t.c = snapCoefficient(t.c);
        t.d = snapCoefficient(t.d);
    }
    const bool axisAligned = (t.b == 0 && t.c == 0) || (t.a == 0 && t.d == 0);
    const bool unitSteps = std::fabs(t.a) + std::fabs(t.b) == 1 && std::fabs(t.c) + std::fabs(t.d) == 1;
    if (fast && axisAligned && unitSteps) {
        // Snapping to whole pixels keeps pixman on its plain copy loops instead of filtering.
        t.tx = std::round(t.tx);
        t.ty = std::round(t.ty);
        placement.shape = Shape::Exact;
    } else if (axisAligned) {
        placement.shape = Shape::AxisAligned;
    }
    placement.transform = t;
    const Rect box = t.applyToRect({0, 0, width, height});
    if (placement.shape == Shape::General) {
        const int x0 = toPixel(std::floor(box.minX()));
        const int y0 = toPixel(std::floor(box.minY()));
        const int x1 = toPixel(std::ceil(box.maxX()));
        const int y1 = toPixel(std::ceil(box.maxY()));
        placement.bounds = {x0, y0, x1 - x0, y1 - y0};
    } else {
        centreSpan(box.minX(), box.maxX(), placement.bounds.x, placement.bounds.width);
        centreSpan(box.minY(), box.maxY(), placement.bounds.y, placement.bounds.height);
    }
    return placement;
}

pixman_transform_t toPixman(const Affine& m) {
    pixman_transform_t t;
    pixman_transform_init_identity(&t);
    t.matrix[0][0] = pixman_double_to_fixed(m.a);
    t.matrix[0][1] = pixman_double_to_fixed(m.c);
    t.matrix[0][2] = pixman_double_to_fixed(m.tx);
    t.matrix[1][0] = pixman_double_to_fixed(m.b);
    t.matrix[1][1] = pixman_double_to_fixed(m.d);
    t.matrix[1][2] = pixman_double_to_fixed(m.ty);
    return t;
}

bool isWhite(Color3B c) {
    return c.r == 255 && c.g == 255 && c.b == 255;
}

// pixman's component-alpha mask would darken the destination per channel for a tinted OVER, so
// tint and opacity are baked into a copy of the source rectangle instead: colour * tint * opacity,
// alpha * opacity, which stays a valid premultiplied pixel.
const std::vector<uint32_t>& tintedCopy(const Image& source, const IntRect& rect, Color3B tint,
                                        uint8_t opacity) {
    thread_local std::vector<uint32_t> scratch;
    scratch.resize(static_cast<size_t>(rect.width) * rect.height);
    // Bytes in memory order B, G, R, A, two pixels at a time in 16-bit vector lanes.
    using Bytes = uint8_t __attribute__((vector_size(8)));
    using Lanes = uint16_t __attribute__((vector_size(16)));
    const uint16_t b = static_cast<uint16_t>(multiplyChannel(tint.b, opacity));
    const uint16_t g = static_cast<uint16_t>(multiplyChannel(tint.g, opacity));
    const uint16_t r = static_cast<uint16_t>(multiplyChannel(tint.r, opacity));
    const uint16_t a = opacity;
    const Lanes factors = {b, g, r, a, b, g, r, a};
    auto scale = [&](Lanes v) {
        const Lanes t = v * factors + 128;
        return (t + (t >> 8)) >> 8;
    };
    for (int y = 0; y < rect.height; ++y) {
        const uint32_t* in = source.row(rect.y + y) + rect.x;
        uint32_t* out = scratch.data() + static_cast<size_t>(y) * rect.width;
        int x = 0;
        for (; x + 2 <= rect.width; x += 2) {
            Bytes pair;
            std::memcpy(&pair, in + x, sizeof(pair));
            const Bytes scaled = __builtin_convertvector(scale(__builtin_convertvector(pair, Lanes)), Bytes);
            std::memcpy(out + x, &scaled, sizeof(scaled));
        }
        if (x < rect.width) {
            Bytes pair = {};
            std::memcpy(&pair, in + x, 4);
            const Bytes scaled = __builtin_convertvector(scale(__builtin_convertvector(pair, Lanes)), Bytes);
            std::memcpy(out + x, &scaled, 4);
        }
    }
    return scratch;
}

// The part of the source a draw reads: the picture itself, or a tinted copy of the part.
PixmanImage sourceView(const Image& source, const IntRect& from, const DrawOptions& options, bool modulated) {
    if (modulated) {
        const auto& copy = tintedCopy(source, from, options.tint, options.opacity);
        return wrap(copy.data(), from.width, {0, 0, from.width, from.height});
    }
    return wrap(source.pixels(), source.stridePixels(), from);
}

// The rows a turned picture really touches, in bands of a few rows, so that pixman's slow
// general loop skips the empty corners of the bounding box (about half of it at 45 degrees).
// One pixel of margin keeps the filtered edge.
bool bandsOfQuad(const Affine& t, float width, float height, const IntRect& changed, int originX, int originY,
                 pixman_region32_t& region) {
    constexpr int BAND = 8;
    const Vec2 corners[4] = {t.apply({0, 0}), t.apply({width, 0}), t.apply({width, height}),
                             t.apply({0, height})};
    std::vector<pixman_box32_t> boxes;
    for (int top = changed.y; top < changed.y + changed.height; top += BAND) {
        const int bottom = std::min(top + BAND, changed.y + changed.height);
        const float y0 = float(top) - 1, y1 = float(bottom) + 1;
        float minX = 1e30f, maxX = -1e30f;
        for (int i = 0; i < 4; ++i) {
            const Vec2 p = corners[i], q = corners[(i + 1) % 4];
            // The part of edge p-q inside the band, by its end points.
            const float lowY = std::max(y0, std::min(p.y, q.y));
            const float highY = std::min(y1, std::max(p.y, q.y));
            if (lowY > highY) {
                continue;
            }
            for (float y : {lowY, highY}) {
                const float x = p.y == q.y ? p.x : p.x + (q.x - p.x) * (y - p.y) / (q.y - p.y);
                minX = std::min(minX, p.y == q.y ? std::min(p.x, q.x) : x);
                maxX = std::max(maxX, p.y == q.y ? std::max(p.x, q.x) : x);
            }
        }
        const int left = std::max(changed.x, toPixel(std::floor(minX)) - 1);
        const int right = std::min(changed.x + changed.width, toPixel(std::ceil(maxX)) + 1);
        if (left < right) {
            boxes.push_back({left - originX, top - originY, right - originX, bottom - originY});
        }
    }
    return pixman_region32_init_rects(&region, boxes.data(), static_cast<int>(boxes.size())) != 0;
}

} // namespace

BlendMode blendModeFor(BlendFunc func) {
    using F = BlendFactor;
    if (func.source == F::One || func.source == F::SourceAlpha) {
        if (func.destination == F::OneMinusSourceAlpha) {
            return BlendMode::Normal;
        }
        if (func.destination == F::One) {
            return BlendMode::Additive;
        }
    }
    if (func.source == F::Zero && func.destination == F::OneMinusSourceAlpha) {
        return BlendMode::Erase;
    }
    if (func.source == F::DestinationAlpha && func.destination == F::Zero) {
        return BlendMode::MaskByDestination;
    }
    return BlendMode::Normal;
}

DrawRecording::DrawRecording(const Image& target, std::vector<DrawRecord>& out)
    : previousTarget_(recordedTarget), previousOut_(recordedDraws) {
    recordedTarget = &target;
    recordedDraws = &out;
}

DrawRecording::~DrawRecording() {
    recordedTarget = previousTarget_;
    recordedDraws = previousOut_;
}

void setCompositorFastPaths(bool enabled) {
    fastPathsEnabled.store(enabled);
}

void setCompositorAffineKernel(bool enabled) {
    affineKernelEnabled.store(enabled);
}

void drawImage(Image& target, const Image& source, const IntRect& sourceRect, const DrawOptions& options) {
    const IntRect from = intersect(sourceRect, {0, 0, source.width(), source.height()});
    const IntRect area = targetArea(target, options);
    if (from.empty() || area.empty() || options.transform.determinant() == 0) {
        return;
    }
    if (options.opacity == 0 && options.blend != BlendMode::MaskByDestination) {
        return;
    }
    const bool fast = fastPathsEnabled.load(std::memory_order_relaxed);
    const Placement placement = place(options.transform, float(from.width), float(from.height), fast);
    const IntRect changed = intersect(placement.bounds, area);
    if (changed.empty()) {
        return;
    }
    if (noted(target, changed, [&](KeyWriter& key) {
            key.put(static_cast<uint32_t>(DrawKind::Image));
            key.put(from);
            key.put(options);
            key.source(source, from, placement.transform);
        })) {
        return;
    }
    const ChangingArea changing(target, changed);

    const bool tinted = !isWhite(options.tint);
    // Turned pictures: pixman's general affine loop has no vector code, ours does, with the
    // opacity and tint applied to each sample instead of to a copy of the source. Scaled ones
    // that pixman would blend from a resampled scratch copy (particles: small, scaled, additive)
    // go through it too, in one pass.
    const bool turned = placement.shape == Shape::General && options.blend != BlendMode::MaskByDestination;
    const bool scaledAddOrErase = placement.shape == Shape::AxisAligned &&
                                  (options.blend == BlendMode::Additive || options.blend == BlendMode::Erase);
    if (fast && (turned || scaledAddOrErase) && affineKernelEnabled.load(std::memory_order_relaxed)) {
        kernels::AffineDraw draw;
        draw.source = source.row(from.y) + from.x;
        draw.sourceStride = source.stridePixels();
        draw.sourceWidth = from.width;
        draw.sourceHeight = from.height;
        draw.inverse = placement.transform.inverse();
        const auto opacity = options.opacity;
        draw.factors[0] = static_cast<uint8_t>(multiplyChannel(options.tint.b, opacity));
        draw.factors[1] = static_cast<uint8_t>(multiplyChannel(options.tint.g, opacity));
        draw.factors[2] = static_cast<uint8_t>(multiplyChannel(options.tint.r, opacity));
        draw.factors[3] = opacity;
        draw.blend = options.blend == BlendMode::Normal     ? kernels::AffineBlend::Over
                     : options.blend == BlendMode::Additive ? kernels::AffineBlend::Add
                                                            : kernels::AffineBlend::OutReverse;
        draw.padded = !turned;
        if (kernels::drawAffineBilinear(target.pixels(), target.stridePixels(), changed, draw)) {
            return;
        }
    }
    const bool translated = placement.shape == Shape::Exact && placement.transform.isTranslationOnly();
    PixmanImage src = sourceView(source, from, options, tinted);
    const bool opacityMask = !tinted && options.opacity != 255;
    PixmanImage mask;
    if (opacityMask) {
        const pixman_color_t alpha{0, 0, 0, static_cast<uint16_t>(options.opacity * 257)};
        mask.reset(pixman_image_create_solid_fill(&alpha));
    }
    pixman_op_t op = operatorFor(options.blend);
    // An opaque picture at full opacity replaces what is under it: a plain copy. Only where it
    // covers its whole rectangle, so not when turned by an odd angle.
    if (fast && op == PIXMAN_OP_OVER && options.opacity == 255 && placement.shape != Shape::General &&
        source.isOpaque()) {
        op = PIXMAN_OP_SRC;
    }
    // A copy over the whole target makes a pending clear of it pointless.
    if (op == PIXMAN_OP_SRC && changed == IntRect{0, 0, target.width(), target.height()}) {
        target.discardDeferredFill();
    }
    PixmanImage dst = wrap(target.pixels(), target.stridePixels(), area);
    if (!src || !dst || (opacityMask && !mask)) {
        return;
    }

    const int destX = changed.x - area.x;
    const int destY = changed.y - area.y;
    if (fast && translated) {
        const int srcX = changed.x - static_cast<int>(placement.transform.tx);
        const int srcY = changed.y - static_cast<int>(placement.transform.ty);
        // Canvas-sized layers are mostly clear, and a clear source pixel leaves the target as it
        // was under these operators: blend only the parts of each band that hold something.
        constexpr int64_t LARGE = 256 * 256;
        if (!tinted && (op == PIXMAN_OP_OVER || op == PIXMAN_OP_ADD || op == PIXMAN_OP_OUT_REVERSE) &&
            int64_t(changed.width) * changed.height >= LARGE) {
            const auto spans = source.contentSpans();
            // Source image coordinates of the first changed pixel.
            const int left = from.x + srcX, top = from.y + srcY;
            for (int y = top; y < top + changed.height;) {
                const int band = y / Image::CONTENT_BAND_ROWS;
                const int bandEnd = std::min((band + 1) * Image::CONTENT_BAND_ROWS, top + changed.height);
                const Image::ContentSpan span = spans[static_cast<size_t>(band)];
                const int x0 = std::max(span.first, left), x1 = std::min(span.end, left + changed.width);
                if (x0 < x1) {
                    pixman_image_composite32(op, src.get(), mask.get(), dst.get(), x0 - from.x, y - from.y, 0,
                                             0, destX + (x0 - left), destY + (y - top), x1 - x0, bandEnd - y);
                }
                y = bandEnd;
            }
            return;
        }
        pixman_image_composite32(op, src.get(), mask.get(), dst.get(), srcX, srcY, 0, 0, destX, destY,
                                 changed.width, changed.height);
        return;
    }

    pixman_transform_t inverse = toPixman(placement.transform.inverse());
    pixman_image_set_transform(src.get(), &inverse);
    // pixman resamples fast only for SRC and OVER: other operators on a scaled picture go
    // through its general loop at several times the cost. Resampling into a scratch first and
    // blending that unscaled is cheaper (particles are scaled additive sprites).
    if (fast && placement.shape == Shape::AxisAligned &&
        (op == PIXMAN_OP_ADD || op == PIXMAN_OP_OUT_REVERSE)) {
        thread_local std::vector<uint32_t> resampled;
        resampled.resize(static_cast<size_t>(changed.width) * changed.height);
        PixmanImage scratch = wrap(resampled.data(), changed.width, {0, 0, changed.width, changed.height});
        if (!scratch) {
            return;
        }
        pixman_image_set_filter(src.get(), PIXMAN_FILTER_BILINEAR, nullptr, 0);
        pixman_image_set_repeat(src.get(), PIXMAN_REPEAT_PAD);
        pixman_image_composite32(PIXMAN_OP_SRC, src.get(), nullptr, scratch.get(), changed.x, changed.y, 0, 0,
                                 0, 0, changed.width, changed.height);
        pixman_image_composite32(op, scratch.get(), mask.get(), dst.get(), 0, 0, 0, 0, destX, destY,
                                 changed.width, changed.height);
        return;
    }

    pixman_region32_t bands;
    bool banded = false;
    if (placement.shape == Shape::General) {
        pixman_image_set_filter(src.get(), PIXMAN_FILTER_BILINEAR, nullptr, 0);
        pixman_image_set_repeat(src.get(), PIXMAN_REPEAT_NONE);
        if (fast) {
            banded = bandsOfQuad(placement.transform, float(from.width), float(from.height), changed, area.x,
                                 area.y, bands);
            if (banded) {
                pixman_image_set_clip_region32(dst.get(), &bands);
            }
        }
    } else {
        // Clamping at the edges keeps a scaled picture's border as solid as its inside.
        pixman_image_set_filter(
            src.get(), placement.shape == Shape::Exact ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR,
            nullptr, 0);
        pixman_image_set_repeat(src.get(), PIXMAN_REPEAT_PAD);
    }
    // The source is sampled at target coordinates, so its origin is given in target pixels.
    pixman_image_composite32(op, src.get(), mask.get(), dst.get(), changed.x, changed.y, 0, 0, destX, destY,
                             changed.width, changed.height);
    if (banded) {
        pixman_region32_fini(&bands);
    }
}

void drawImageMasked(Image& target, const Image& source, const IntRect& sourceRect, const Image& mask,
                     const Affine& maskTransform, const DrawOptions& options) {
    const IntRect from = intersect(sourceRect, {0, 0, source.width(), source.height()});
    const IntRect area = targetArea(target, options);
    if (from.empty() || mask.empty() || area.empty() || options.transform.determinant() == 0 ||
        maskTransform.determinant() == 0) {
        return;
    }
    const bool fast = fastPathsEnabled.load(std::memory_order_relaxed);
    const Placement sourcePlacement = place(options.transform, float(from.width), float(from.height), fast);
    const Placement maskPlacement = place(maskTransform, float(mask.width()), float(mask.height()), fast);
    const IntRect changed = intersect(maskPlacement.bounds, area);
    if (changed.empty()) {
        return;
    }
    if (noted(target, changed, [&](KeyWriter& key) {
            key.put(static_cast<uint32_t>(DrawKind::Masked));
            key.put(source.contentStamp());
            key.put(from);
            key.put(options);
            key.put(mask.contentStamp());
            key.put(maskTransform);
        })) {
        return;
    }
    const ChangingArea changing(target, changed);
    // Opacity goes into the copy with the tint: the mask slot is taken by the mask.
    const bool modulated = !isWhite(options.tint) || options.opacity != 255;
    PixmanImage src = sourceView(source, from, options, modulated);
    PixmanImage maskImage = wrap(mask.pixels(), mask.stridePixels(), {0, 0, mask.width(), mask.height()});
    PixmanImage dst = wrap(target.pixels(), target.stridePixels(), area);
    if (!src || !maskImage || !dst) {
        return;
    }
    auto placeInTarget = [](pixman_image_t* image, const Placement& placement) {
        pixman_transform_t inverse = toPixman(placement.transform.inverse());
        pixman_image_set_transform(image, &inverse);
        pixman_image_set_filter(
            image, placement.shape == Shape::Exact ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR, nullptr,
            0);
        pixman_image_set_repeat(image, PIXMAN_REPEAT_NONE);
    };
    // Whole-pixel placements need no transform: pixman then runs its plain masked loops.
    auto isMove = [fast](const Placement& placement) {
        return fast && placement.shape == Shape::Exact && placement.transform.isTranslationOnly();
    };
    if (isMove(sourcePlacement) && isMove(maskPlacement)) {
        pixman_image_composite32(operatorFor(options.blend), src.get(), maskImage.get(), dst.get(),
                                 changed.x - static_cast<int>(sourcePlacement.transform.tx),
                                 changed.y - static_cast<int>(sourcePlacement.transform.ty),
                                 changed.x - static_cast<int>(maskPlacement.transform.tx),
                                 changed.y - static_cast<int>(maskPlacement.transform.ty), changed.x - area.x,
                                 changed.y - area.y, changed.width, changed.height);
        return;
    }
    placeInTarget(src.get(), sourcePlacement);
    placeInTarget(maskImage.get(), maskPlacement);
    pixman_image_composite32(operatorFor(options.blend), src.get(), maskImage.get(), dst.get(), changed.x,
                             changed.y, changed.x, changed.y, changed.x - area.x, changed.y - area.y,
                             changed.width, changed.height);
}

void fillRect(Image& target, float width, float height, Color4B straightColor, const DrawOptions& options) {
    const IntRect area = targetArea(target, options);
    if (width <= 0 || height <= 0 || area.empty() || options.transform.determinant() == 0) {
        return;
    }
    const Color4B color{static_cast<uint8_t>(multiplyChannel(straightColor.r, options.tint.r)),
                        static_cast<uint8_t>(multiplyChannel(straightColor.g, options.tint.g)),
                        static_cast<uint8_t>(multiplyChannel(straightColor.b, options.tint.b)),
                        static_cast<uint8_t>(multiplyChannel(straightColor.a, options.opacity))};
    if (color.a == 0 && options.blend != BlendMode::MaskByDestination) {
        return;
    }
    const uint32_t premultiplied = premultiply(color);
    const bool fast = fastPathsEnabled.load(std::memory_order_relaxed);
    const Placement placement = place(options.transform, width, height, fast);
    const IntRect changed = intersect(placement.bounds, area);
    if (changed.empty()) {
        return;
    }
    if (noted(target, changed, [&](KeyWriter& key) {
            key.put(static_cast<uint32_t>(DrawKind::Fill));
            if (placement.shape == Shape::General) {
                key.markClipSensitive();
            }
            key.put(width);
            key.put(height);
            key.put(premultiplied);
            key.put(options);
        })) {
        return;
    }
    const ChangingArea changing(target, changed);

    if (fast && placement.shape != Shape::General && options.blend == BlendMode::Normal && color.a == 255) {
        if (changed == IntRect{0, 0, target.width(), target.height()}) {
            target.discardDeferredFill();
        }
        for (int y = changed.y; y < changed.y + changed.height; ++y) {
            uint32_t* row = target.row(y) + changed.x;
            std::fill(row, row + changed.width, premultiplied);
        }
        return;
    }

    const pixman_color_t fill{static_cast<uint16_t>(((premultiplied >> 16) & 0xff) * 257),
                              static_cast<uint16_t>(((premultiplied >> 8) & 0xff) * 257),
                              static_cast<uint16_t>((premultiplied & 0xff) * 257),
                              static_cast<uint16_t>((premultiplied >> 24) * 257)};
    PixmanImage src(pixman_image_create_solid_fill(&fill));
    PixmanImage dst = wrap(target.pixels(), target.stridePixels(), area);
    if (!src || !dst) {
        return;
    }
    const pixman_op_t op = operatorFor(options.blend);
    if (placement.shape != Shape::General) {
        pixman_image_composite32(op, src.get(), nullptr, dst.get(), 0, 0, 0, 0, changed.x - area.x,
                                 changed.y - area.y, changed.width, changed.height);
        return;
    }
    // A turned rectangle is two triangles, with antialiased edges.
    const Affine& t = placement.transform;
    auto corner = [&](float x, float y) {
        const Vec2 p = t.apply({x, y});
        return pixman_point_fixed_t{pixman_double_to_fixed(p.x - area.x),
                                    pixman_double_to_fixed(p.y - area.y)};
    };
    const pixman_point_fixed_t p0 = corner(0, 0), p1 = corner(width, 0), p2 = corner(width, height),
                               p3 = corner(0, height);
    const pixman_triangle_t triangles[2] = {{p0, p1, p2}, {p0, p2, p3}};
    pixman_composite_triangles(op, src.get(), dst.get(), PIXMAN_a8, 0, 0, 0, 0, 2, triangles);
}

void clear(Image& target, Color4B straightColor) {
    if (noted(target, {0, 0, target.width(), target.height()}, [&](KeyWriter& key) {
            key.put(static_cast<uint32_t>(DrawKind::Clear));
            key.put(premultiply(straightColor));
        })) {
        return;
    }
    target.fill(premultiply(straightColor));
}

} // namespace sparkle
