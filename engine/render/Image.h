#pragma once
// A picture in memory: premultiplied ARGB32 pixels (0xAARRGGBB in a uint32_t), rows top first,
// one row every stridePixels() pixels. Shared pictures are immutable; render textures own theirs.

#include "engine/math/Vec2.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace sparkle {

// x * y / 255 rounded to nearest, exact for 8-bit inputs.
constexpr uint32_t multiplyChannel(uint32_t x, uint32_t y) {
    const uint32_t t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

// Straight colour to a premultiplied pixel, each channel rounded to nearest.
uint32_t premultiply(Color4B color);
// Premultiplied pixel back to straight colour; a fully transparent pixel gives all zeros.
Color4B unpremultiply(uint32_t pixel);

// The largest picture a file may give: the game's own are at most 2048 on a side; a broken or
// hostile header can claim anything, and 8192 x 8192 alone would take 256 MB.
inline constexpr int MAX_PICTURE_SIDE = 4096;
inline constexpr uint64_t MAX_PICTURE_PIXELS = uint64_t{MAX_PICTURE_SIDE} * MAX_PICTURE_SIDE / 2;

struct IntRect {
    int x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const IntRect&) const = default;
    constexpr bool empty() const { return width <= 0 || height <= 0; }
};

class Image {
public:
    // A transparent picture; a size below zero counts as zero.
    static std::shared_ptr<Image> create(int width, int height);
    // Pixels left as the allocator gives them, for a decoder about to write every one.
    static std::shared_ptr<Image> createUnfilled(int width, int height);

    Image(int width, int height);
    Image(const Image& other);
    Image& operator=(const Image&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    int stridePixels() const { return width_; }
    bool empty() const { return width_ == 0 || height_ == 0; }

    const uint32_t* pixels() const {
        settle();
        return pixels_.data();
    }
    // Writing through the returned pointer may change opacity: the hint is recomputed on demand.
    uint32_t* pixels();
    const uint32_t* row(int y) const {
        settle();
        return pixels_.data() + static_cast<size_t>(y) * width_;
    }
    uint32_t* row(int y);

    // Out-of-range reads give a transparent pixel and writes are ignored.
    uint32_t pixel(int x, int y) const;
    void setPixel(int x, int y, uint32_t value);
    void fill(uint32_t value);
    // The same as fill(value), done at the first read or write of the pixels unless a draw that
    // replaces every pixel comes first and calls discardDeferredFill(): a frame whose first draw
    // is an opaque full-screen picture is then never cleared. With `clearEdgeRows`, that many
    // rows at the top and at the bottom are left transparent instead, so that what a draw leaves
    // uncovered there can be told from what it drew.
    void fillDeferred(uint32_t value, int clearEdgeRows = 0);
    bool hasDeferredFill() const { return deferred_; }
    void discardDeferredFill() { deferred_ = false; }

    // Different for every picture and after every change to its pixels, never reused: damage
    // tracking tells by it whether a picture drawn again is the one drawn last frame.
    uint64_t contentStamp() const { return stamp_; }
    // The same for the picture's whole life.
    uint64_t identity() const { return id_; }
    // The pixels changed since the picture had stamp `since`, as one rectangle (empty: none);
    // null when that is not known (too many changes ago, or `since` is not one of its stamps).
    std::optional<IntRect> changedSince(uint64_t since) const;
    // Between these, writes through pixels() and row() stay within `area`: it alone counts as
    // changed. For the compositor, which knows what each draw may touch.
    void beginChange(const IntRect& area);
    void endChange() { changing_ = false; }

    // True when every pixel has alpha 255: lets an unblended copy replace blending. Computed once
    // after a change, or set by a loader that knows (a JPEG is always opaque).
    bool isOpaque() const;
    void setOpaqueHint(bool opaque) {
        translucentAt_ = -1;
        opacity_.store(opaque ? Opaque : Translucent);
    }

    // Where a mostly clear picture (a canvas layer) has anything: for each band of
    // CONTENT_BAND_ROWS rows, the columns [first, end) holding non-zero pixels (first == end when
    // the band is clear), and the widest run of columns [holeFirst, holeEnd) inside it that is
    // clear in every row of the band, when one is wide enough to be worth skipping (a frame
    // around a clear middle). Computed once after a change, so drawing can skip the clear parts.
    static constexpr int CONTENT_BAND_ROWS = 16;
    static constexpr int MIN_CONTENT_HOLE = 32;
    struct ContentSpan {
        int first = 0;
        int end = 0;
        int holeFirst = 0;
        int holeEnd = 0;
    };
    std::vector<ContentSpan> contentSpans() const;

private:
    // OpaqueOutside: opaque before draws that changed only opaqueCheck_, which alone needs a look.
    enum : uint8_t { Unknown, Opaque, Translucent, OpaqueOutside };
    struct Unfilled {};
    Image(int width, int height, Unfilled);

    // Default-initialises, so an unfilled picture costs no pass over its memory.
    template <typename T> struct Allocator : std::allocator<T> {
        template <typename U> struct rebind { using other = Allocator<U>; };
        Allocator() = default;
        template <typename U> Allocator(const Allocator<U>&) noexcept {}
        template <typename U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
        template <typename U, typename... Args> void construct(U* p, Args&&... args) {
            ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
        }
    };

    void settle() const {
        if (deferred_) {
            applyDeferredFill();
        }
    }
    void applyDeferredFill() const;
    static uint64_t nextStamp();
    // A new stamp for a change of `area`, kept in the short history changedSince reads.
    void noteChange(const IntRect& area);
    void changed() {
        settle();
        if (!changing_) {
            noteChange({0, 0, width_, height_});
            opacity_.store(Unknown);
            spansPartial_ = false;
        }
        spansValid_.store(false);
    }

    int width_ = 0;
    int height_ = 0;
    // Mutable for the deferred fill, which const reads apply too.
    mutable std::vector<uint32_t, Allocator<uint32_t>> pixels_;
    mutable bool deferred_ = false;
    mutable uint32_t deferredValue_ = 0;
    mutable int deferredEdgeRows_ = 0;
    mutable std::atomic<uint8_t> opacity_{Unknown};
    mutable std::mutex spansMutex_;
    mutable std::vector<ContentSpan> spans_;
    mutable std::atomic<bool> spansValid_{false};
    // While not valid: whether only the rows [spansStaleFrom_, spansStaleTo_) changed since they were.
    mutable bool spansPartial_ = false;
    mutable int spansStaleFrom_ = 0;
    mutable int spansStaleTo_ = 0;
    uint64_t stamp_ = nextStamp();
    uint64_t id_ = stamp_;
    struct Change {
        uint64_t stamp = 0;
        IntRect area;
    };
    static constexpr size_t CHANGE_HISTORY = 16;
    std::array<Change, CHANGE_HISTORY> history_{};
    size_t historyNext_ = 0;
    // Changes up to this stamp have left the history.
    uint64_t forgottenUpTo_ = 0;
    bool changing_ = false;
    IntRect opaqueCheck_;
    // While translucent: a pixel known not opaque (its index), or -1. A draw that misses it leaves
    // the picture translucent without a look (a canvas painted every frame is not scanned whole).
    mutable int64_t translucentAt_ = -1;
};

// Number of pixels whose alpha is below the threshold (for "how much of the canvas is still
// clear"): the widest vectors the processor has, several accumulators.
size_t countPixelsWithAlphaBelow(const Image& image, uint8_t threshold);

} // namespace sparkle
