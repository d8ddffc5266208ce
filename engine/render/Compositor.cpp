#include "engine/render/Compositor.h"

#include "engine/render/Kernels.h"

#include <pixman.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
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
    void put(float value) { put(std::bit_cast<uint32_t>(value)); }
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

std::atomic<bool> scaledCopiesEnabled{true};

// Copies of scaled pictures, resampled at the exact sample points of the draw that asked for them,
// so that a picture drawn at the same scale and place frame after frame is resampled once. A draw
// gets a copy the second frame it is seen in the same place: a picture moving every frame keeps
// being drawn direct. A canvas painted between frames has only the part of its copy under the
// change resampled again (each copied pixel depends only on the source pixels next to its sample
// point), or is drawn direct when it cannot tell where it changed. Copies not drawn for a while are
// dropped, and all of them together stay within a budget, the least recently drawn going first.
class ScaledCopies {
public:
    // Words of the key: the picture's identity, its rectangle, the target pixels covered and the
    // transform bit for bit.
    using Key = std::array<uint32_t, 16>;
    // Fills `part` (target pixels inside the copy's bounds) of the copy from the source.
    using Resample = std::function<void(Image& copy, const IntRect& part)>;
    // The part of the copy that source pixels changed since `stamp` reach, or null when unknown.
    using Reach = std::function<std::optional<IntRect>(uint64_t stamp)>;

    static ScaledCopies& instance() {
        static ScaledCopies copies;
        return copies;
    }

    std::shared_ptr<const Image> find(const Key& key, uint64_t stamp, const IntRect& bounds, bool opaque,
                                      const Resample& resample, const Reach& reach) {
        std::lock_guard<std::mutex> lock(mutex_);
        const size_t bytes = static_cast<size_t>(bounds.width) * static_cast<size_t>(bounds.height) * 4;
        if (auto found = copies_.find(key); found != copies_.end()) {
            Entry& entry = found->second;
            if (entry.stamp != stamp) {
                const std::optional<IntRect> part = reach(entry.stamp);
                if (!part) {
                    drop(found);
                    seen_[key] = frame_;
                    return nullptr;
                }
                if (!part->empty()) {
                    entry.copy->beginChange(*part);
                    resample(*entry.copy, *part);
                    entry.copy->endChange();
                }
                entry.stamp = stamp;
                entry.copy->setOpaqueHint(opaque);
            }
            entry.lastDrawn = frame_;
            return entry.copy;
        }
        auto seen = seen_.find(key);
        if (seen == seen_.end()) {
            seen_.emplace(key, frame_);
            return nullptr;
        }
        if (seen->second == frame_ || bytes > budget_) {
            return nullptr;
        }
        seen_.erase(seen);
        while (bytes_ + bytes > budget_ && !copies_.empty()) {
            auto oldest = copies_.begin();
            for (auto it = copies_.begin(); it != copies_.end(); ++it) {
                if (it->second.lastDrawn < oldest->second.lastDrawn) {
                    oldest = it;
                }
            }
            drop(oldest);
        }
        auto copy = Image::createUnfilled(bounds.width, bounds.height);
        resample(*copy, {0, 0, bounds.width, bounds.height});
        // Filtering an opaque picture with its edges padded stays opaque.
        copy->setOpaqueHint(opaque);
        copies_.emplace(key, Entry{copy, stamp, frame_, bytes});
        bytes_ += bytes;
        return copy;
    }

    void endFrame() {
        std::lock_guard<std::mutex> lock(mutex_);
        ++frame_;
        for (auto it = copies_.begin(); it != copies_.end();) {
            it = it->second.lastDrawn + KEEP_FRAMES < frame_ ? drop(it) : std::next(it);
        }
        for (auto it = seen_.begin(); it != seen_.end();) {
            it = it->second + KEEP_FRAMES < frame_ ? seen_.erase(it) : std::next(it);
        }
    }

    void clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        copies_.clear();
        seen_.clear();
        bytes_ = 0;
    }

    size_t bytesInUse() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return bytes_;
    }
    void setBudget(size_t bytes) {
        std::lock_guard<std::mutex> lock(mutex_);
        budget_ = bytes;
    }

private:
    // Two seconds at sixty frames.
    static constexpr uint64_t KEEP_FRAMES = 120;

    struct Entry {
        std::shared_ptr<Image> copy;
        uint64_t stamp = 0;
        uint64_t lastDrawn = 0;
        size_t bytes = 0;
    };

    std::map<Key, Entry>::iterator drop(std::map<Key, Entry>::iterator it) {
        bytes_ -= it->second.bytes;
        return copies_.erase(it);
    }

    mutable std::mutex mutex_;
    std::map<Key, Entry> copies_;
    std::map<Key, uint64_t> seen_;
    uint64_t frame_ = 0;
    size_t bytes_ = 0;
    size_t budget_ = SCALED_COPY_DEFAULT_BUDGET_BYTES;
};

// The copy of a scaled draw's whole area in the target (`bounds`), once the draw has been seen
// the same way in an earlier frame; null to draw direct.
std::shared_ptr<const Image> scaledCopy(const Image& target, const Image& source, const IntRect& from,
                                        const Placement& placement, IntRect& bounds) {
    if (!scaledCopiesEnabled.load(std::memory_order_relaxed)) {
        return nullptr;
    }
    bounds = intersect(placement.bounds, {0, 0, target.width(), target.height()});
    if (bounds.empty()) {
        return nullptr;
    }
    ScaledCopies::Key key{};
    size_t next = 0;
    const auto put = [&](uint32_t word) { key[next++] = word; };
    put(static_cast<uint32_t>(source.identity()));
    put(static_cast<uint32_t>(source.identity() >> 32));
    for (const int v :
         {from.x, from.y, from.width, from.height, bounds.x, bounds.y, bounds.width, bounds.height}) {
        put(static_cast<uint32_t>(v));
    }
    const Affine& t = placement.transform;
    for (const float v : {t.a, t.b, t.c, t.d, t.tx, t.ty}) {
        put(std::bit_cast<uint32_t>(v));
    }
    const auto resample = [&](Image& copy, const IntRect& part) {
        PixmanImage src = wrap(source.pixels(), source.stridePixels(), from);
        PixmanImage dst = wrap(copy.pixels(), copy.stridePixels(), {0, 0, copy.width(), copy.height()});
        if (!src || !dst) {
            return;
        }
        // The same transform, filter and edges as the direct draw, sampled at the same target
        // pixels.
        pixman_transform_t inverse = toPixman(placement.transform.inverse());
        pixman_image_set_transform(src.get(), &inverse);
        pixman_image_set_filter(src.get(), PIXMAN_FILTER_BILINEAR, nullptr, 0);
        pixman_image_set_repeat(src.get(), PIXMAN_REPEAT_PAD);
        pixman_image_composite32(PIXMAN_OP_SRC, src.get(), nullptr, dst.get(), bounds.x + part.x,
                                 bounds.y + part.y, 0, 0, part.x, part.y, part.width, part.height);
    };
    const auto reach = [&](uint64_t stamp) -> std::optional<IntRect> {
        const std::optional<IntRect> changed = source.changedSince(stamp);
        if (!changed) {
            return std::nullopt;
        }
        const IntRect inside = intersect(*changed, from);
        if (inside.empty()) {
            return IntRect{};
        }
        // A sample reaches the source pixels beside it, and an edge pixel pads everything beyond:
        // the changed rectangle grown by a pixel, out to the rectangle's edge where it touches one.
        float x0 = float(inside.x - from.x - 1), y0 = float(inside.y - from.y - 1);
        float x1 = float(inside.x + inside.width - from.x + 1),
              y1 = float(inside.y + inside.height - from.y + 1);
        const float far = 1e6f;
        if (inside.x == from.x) {
            x0 = -far;
        }
        if (inside.y == from.y) {
            y0 = -far;
        }
        if (inside.x + inside.width == from.x + from.width) {
            x1 = far;
        }
        if (inside.y + inside.height == from.y + from.height) {
            y1 = far;
        }
        const Rect box = placement.transform.applyToRect({x0, y0, x1 - x0, y1 - y0});
        const int left = toPixel(std::floor(box.minX())) - 1, top = toPixel(std::floor(box.minY())) - 1;
        const int right = toPixel(std::ceil(box.maxX())) + 1, bottom = toPixel(std::ceil(box.maxY())) + 1;
        const IntRect part = intersect({left, top, right - left, bottom - top}, bounds);
        if (part.empty()) {
            return IntRect{};
        }
        return IntRect{part.x - bounds.x, part.y - bounds.y, part.width, part.height};
    };
    return ScaledCopies::instance().find(key, source.contentStamp(), bounds, source.isOpaque(), resample,
                                         reach);
}

// The target pixels whose filtered samples may not be clear: the picture's content (by its clear
// bands) grown by the pixel a sample reaches, out to the edge where it touches one (a padded edge
// repeats beyond it), placed.
IntRect contentReach(const Image& source, const IntRect& from, const Placement& placement) {
    const auto spans = source.contentSpans();
    constexpr int BAND = Image::CONTENT_BAND_ROWS;
    int left = from.x + from.width, right = from.x, top = from.y + from.height, bottom = from.y;
    for (int band = from.y / BAND; band * BAND < from.y + from.height; ++band) {
        const Image::ContentSpan& span = spans[static_cast<size_t>(band)];
        const int x0 = std::max(span.first, from.x), x1 = std::min(span.end, from.x + from.width);
        if (x0 >= x1) {
            continue;
        }
        left = std::min(left, x0);
        right = std::max(right, x1);
        top = std::min(top, std::max(band * BAND, from.y));
        bottom = std::max(bottom, std::min((band + 1) * BAND, from.y + from.height));
    }
    if (left >= right || top >= bottom) {
        return {};
    }
    const bool padded = placement.shape == Shape::AxisAligned;
    constexpr float FAR = 1e6f;
    const float x0 = padded && left == from.x ? -FAR : float(left - from.x - 1);
    const float y0 = padded && top == from.y ? -FAR : float(top - from.y - 1);
    const float x1 = padded && right == from.x + from.width ? FAR : float(right - from.x + 1);
    const float y1 = padded && bottom == from.y + from.height ? FAR : float(bottom - from.y + 1);
    const Rect box = placement.transform.applyToRect({x0, y0, x1 - x0, y1 - y0});
    const int bx0 = toPixel(std::floor(box.minX())) - 1, by0 = toPixel(std::floor(box.minY())) - 1;
    const int bx1 = toPixel(std::ceil(box.maxX())) + 1, by1 = toPixel(std::ceil(box.maxY())) + 1;
    return {bx0, by0, bx1 - bx0, by1 - by0};
}

// The region's rectangles that share rows with `box`. They come in bands of rows, top first (as
// disjointUnion gives them), so the bands above and below are skipped without a look.
template <typename Visit>
void forEachInRegion(const std::vector<IntRect>& region, const IntRect& box, Visit visit) {
    auto it = std::partition_point(region.begin(), region.end(),
                                   [&](const IntRect& r) { return r.y + r.height <= box.y; });
    for (; it != region.end() && it->y < box.y + box.height; ++it) {
        visit(*it);
    }
}

// The draw once through each of the region's rectangles (within its own clip), as separate draws.
template <typename Draw> bool splitByRegion(const DrawOptions& options, Draw draw) {
    if (!options.region) {
        return false;
    }
    DrawOptions part = options;
    part.region = nullptr;
    for (const IntRect& clip : *options.region) {
        part.clip = options.clip ? intersect(*options.clip, clip) : clip;
        if (!part.clip->empty()) {
            draw(part);
        }
    }
    return true;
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

std::vector<IntRect> disjointUnion(const std::vector<IntRect>& rectangles) {
    std::vector<pixman_box32_t> boxes;
    boxes.reserve(rectangles.size());
    for (const IntRect& r : rectangles) {
        if (!r.empty()) {
            boxes.push_back({r.x, r.y, r.x + r.width, r.y + r.height});
        }
    }
    pixman_region32_t region;
    if (!pixman_region32_init_rects(&region, boxes.data(), static_cast<int>(boxes.size()))) {
        return {};
    }
    int count = 0;
    const pixman_box32_t* parts = pixman_region32_rectangles(&region, &count);
    std::vector<IntRect> out;
    out.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        out.push_back({parts[i].x1, parts[i].y1, parts[i].x2 - parts[i].x1, parts[i].y2 - parts[i].y1});
    }
    pixman_region32_fini(&region);
    return out;
}

void setCompositorScaledCopies(bool enabled) {
    scaledCopiesEnabled.store(enabled);
    if (!enabled) {
        ScaledCopies::instance().clear();
    }
}

void endCompositorFrame() {
    ScaledCopies::instance().endFrame();
}

size_t scaledCopyBytes() {
    return ScaledCopies::instance().bytesInUse();
}

void setScaledCopyBudget(size_t bytes) {
    ScaledCopies::instance().setBudget(bytes);
}

void setCompositorAffineKernel(bool enabled) {
    affineKernelEnabled.store(enabled);
}

namespace {

// The part `changed` of a draw, through the clip `area` (both inside the target), and when given
// only under `parts` (target pixels, inside `changed`).
void drawPlaced(Image& target, const Image& source, const IntRect& from, const DrawOptions& options,
                const Placement& placement, const IntRect& area, const IntRect& changed, bool fast,
                const pixman_region32_t* parts = nullptr) {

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
        if (!parts) {
            if (kernels::drawAffineBilinear(target.pixels(), target.stridePixels(), changed, draw)) {
                return;
            }
        } else {
            int count = 0;
            const pixman_box32_t* boxes =
                pixman_region32_rectangles(const_cast<pixman_region32_t*>(parts), &count);
            bool drawn = true;
            for (int i = 0; i < count && drawn; ++i) {
                const IntRect part{boxes[i].x1, boxes[i].y1, boxes[i].x2 - boxes[i].x1,
                                   boxes[i].y2 - boxes[i].y1};
                // Refused only for the placement, so by the first part or none.
                drawn = kernels::drawAffineBilinear(target.pixels(), target.stridePixels(), part, draw);
            }
            if (drawn) {
                return;
            }
        }
    }
    // A picture drawn scaled the same way frame after frame: blended unscaled from a copy
    // resampled once at the same sample points, which gives the same pixels at a fifth of the cost.
    if (fast && placement.shape == Shape::AxisAligned && !tinted && options.blend == BlendMode::Normal) {
        IntRect copyBounds;
        if (const std::shared_ptr<const Image> copy =
                scaledCopy(target, source, from, placement, copyBounds)) {
            Placement moved;
            moved.shape = Shape::Exact;
            moved.transform = Affine::translation(float(copyBounds.x), float(copyBounds.y));
            moved.bounds = copyBounds;
            DrawOptions plain = options;
            plain.transform = moved.transform;
            drawPlaced(target, *copy, {0, 0, copy->width(), copy->height()}, plain, moved, area, changed,
                       fast, parts);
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
    if (op == PIXMAN_OP_SRC && !parts && changed == IntRect{0, 0, target.width(), target.height()}) {
        target.discardDeferredFill();
    }
    PixmanImage dst = wrap(target.pixels(), target.stridePixels(), area);
    if (!src || !dst || (opacityMask && !mask)) {
        return;
    }
    // The parts as the destination's clip: pixman walks them within each composite below.
    pixman_region32_t clip;
    pixman_region32_init(&clip);
    if (parts) {
        pixman_region32_copy(&clip, const_cast<pixman_region32_t*>(parts));
        pixman_region32_translate(&clip, -area.x, -area.y);
        pixman_image_set_clip_region32(dst.get(), &clip);
    }
    struct Release {
        pixman_region32_t& region;
        ~Release() { pixman_region32_fini(&region); }
    } release{clip};

    const int destX = changed.x - area.x;
    const int destY = changed.y - area.y;
    if (fast && translated) {
        const int srcX = changed.x - static_cast<int>(placement.transform.tx);
        const int srcY = changed.y - static_cast<int>(placement.transform.ty);
        // Canvas-sized layers are mostly clear, and a clear source pixel leaves the target as it
        // was under these operators: blend only the parts of each band that hold something. Told by
        // the picture, whose spans are kept until it changes, even for a small part of it.
        constexpr int64_t LARGE = 256 * 256;
        if (!tinted && (op == PIXMAN_OP_OVER || op == PIXMAN_OP_ADD || op == PIXMAN_OP_OUT_REVERSE) &&
            int64_t(from.width) * from.height >= LARGE) {
            const auto spans = source.contentSpans();
            // Source image coordinates of the first changed pixel.
            const int left = from.x + srcX, top = from.y + srcY;
            for (int y = top; y < top + changed.height;) {
                const int band = y / Image::CONTENT_BAND_ROWS;
                const int bandEnd = std::min((band + 1) * Image::CONTENT_BAND_ROWS, top + changed.height);
                const Image::ContentSpan span = spans[static_cast<size_t>(band)];
                const bool holed = span.holeFirst < span.holeEnd;
                const std::pair<int, int> runs[2] = {{span.first, holed ? span.holeFirst : span.end},
                                                     {holed ? span.holeEnd : span.end, span.end}};
                for (const auto& [runFirst, runEnd] : runs) {
                    const int x0 = std::max(runFirst, left), x1 = std::min(runEnd, left + changed.width);
                    if (x0 < x1) {
                        pixman_image_composite32(op, src.get(), mask.get(), dst.get(), x0 - from.x,
                                                 y - from.y, 0, 0, destX + (x0 - left), destY + (y - top),
                                                 x1 - x0, bandEnd - y);
                    }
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
                if (parts) {
                    pixman_region32_intersect(&bands, &bands, &clip);
                }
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

} // namespace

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
    IntRect changed = intersect(placement.bounds, area);
    // A clear source pixel changes nothing under these modes: a filtered draw reaches only as far
    // as the picture holds something (mostly clear sprites, turned copies with clear corners).
    if (fast && !changed.empty() && placement.shape != Shape::Exact &&
        options.blend != BlendMode::MaskByDestination) {
        changed = intersect(changed, contentReach(source, from, placement));
    }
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
    if (!options.region) {
        drawPlaced(target, source, from, options, placement, area, changed, fast);
        return;
    }
    // One draw through several clips: only the parts under them, each pixel once (the region's
    // rectangles do not overlap), in one pass of each loop below.
    std::vector<pixman_box32_t> boxes;
    forEachInRegion(*options.region, changed, [&](const IntRect& clip) {
        const IntRect part = intersect(changed, clip);
        if (!part.empty()) {
            boxes.push_back({part.x, part.y, part.x + part.width, part.y + part.height});
        }
    });
    if (boxes.empty()) {
        return;
    }
    pixman_region32_t parts;
    if (!pixman_region32_init_rects(&parts, boxes.data(), static_cast<int>(boxes.size()))) {
        return;
    }
    const pixman_box32_t* extents = pixman_region32_extents(&parts);
    const IntRect bounds{extents->x1, extents->y1, extents->x2 - extents->x1, extents->y2 - extents->y1};
    drawPlaced(target, source, from, options, placement, area, bounds, fast, &parts);
    pixman_region32_fini(&parts);
}

void drawImageMasked(Image& target, const Image& source, const IntRect& sourceRect, const Image& mask,
                     const Affine& maskTransform, const DrawOptions& options) {
    if (splitByRegion(options, [&](const DrawOptions& part) {
            drawImageMasked(target, source, sourceRect, mask, maskTransform, part);
        })) {
        return;
    }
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
    if (splitByRegion(options, [&](const DrawOptions& part) {
            fillRect(target, width, height, straightColor, part);
        })) {
        return;
    }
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
