/*
 * Holds a picture's premultiplied pixels together with cached facts about them: a change stamp
 * with a short history of changed areas, an opacity state, and the spans of each row band that
 * hold content. Writers record their area and lower or replace the cached facts, while isOpaque()
 * and contentSpans() work the facts out again when asked and store the result. A whole-picture
 * fill can be left pending, so code that reads pixels or writes part of them settles it first. A
 * change that skips this bookkeeping would leave the caches describing old pixels.
 */
#include "engine/render/Image.h"

#include "engine/render/Kernels.h"

#include <algorithm>

namespace sparkle {

// Packs alpha into the top byte, then red, green and blue. The alpha tests elsewhere rely on this
// when they shift a pixel right by 24.
uint32_t premultiply(Color4B color) {
    const uint32_t a = color.a;
    return (a << 24) | (multiplyChannel(color.r, a) << 16) | (multiplyChannel(color.g, a) << 8) |
           multiplyChannel(color.b, a);
}

Color4B unpremultiply(uint32_t pixel) {
    const uint32_t a = pixel >> 24;
    // Zero alpha keeps no colour to recover, and dividing by it below would be undefined.
    if (a == 0) {
        return {};
    }
    auto channel = [a](uint32_t c) {
        // Adding a / 2 rounds to nearest: channel 64 at alpha 128 gives (16320 + 64) / 128 = 128.
        // The cap handles a channel larger than its alpha, which would otherwise overflow the
        // byte.
        return static_cast<uint8_t>(std::min<uint32_t>(255, (c * 255 + a / 2) / a));
    };
    return {channel((pixel >> 16) & 0xff), channel((pixel >> 8) & 0xff), channel(pixel & 0xff),
            static_cast<uint8_t>(a)};
}

uint64_t Image::nextStamp() {
    // One counter serves all pictures, so no two changes share a stamp. It starts at 1, which
    // leaves 0 to mark a history slot not used yet. Relaxed order is enough because just the
    // number matters, not the order of other memory writes.
    static std::atomic<uint64_t> counter{1};
    return counter.fetch_add(1, std::memory_order_relaxed);
}

void Image::noteChange(const IntRect& area) {
    stamp_ = nextStamp();
    Change& slot = history_[historyNext_];
    // The ring overwrites its oldest entry. Its stamp is kept first, so that changedSince() can
    // refuse questions reaching back past what the history still holds.
    if (slot.stamp != 0) {
        forgottenUpTo_ = slot.stamp;
    }
    slot = {stamp_, area};
    historyNext_ = (historyNext_ + 1) % CHANGE_HISTORY;
}

// Records that an area is about to be drawn over, keeping as much of the cached knowledge as the
// area allows. Opacity and spans are narrowed to what needs checking again instead of being
// dropped outright.
void Image::beginChange(const IntRect& area) {
    // No settle here: a draw that replaces every pixel may still drop a pending fill.
    noteChange(area);
    const uint8_t state = opacity_.load();
    if (state == Opaque) {
        // The picture was opaque, so just this area can now hold translucent pixels. Later changes
        // widen the area to a bounding box until isOpaque() scans it.
        opaqueCheck_ = area;
        opacity_.store(OpaqueOutside);
    } else if (state == OpaqueOutside) {
        const int x0 = std::min(opaqueCheck_.x, area.x), y0 = std::min(opaqueCheck_.y, area.y);
        const int x1 = std::max(opaqueCheck_.x + opaqueCheck_.width, area.x + area.width);
        const int y1 = std::max(opaqueCheck_.y + opaqueCheck_.height, area.y + area.height);
        opaqueCheck_ = {x0, y0, x1 - x0, y1 - y0};
    } else if (state == Translucent && translucentAt_ >= 0) {
        // translucentAt_ is the index of one pixel known to be translucent; at width 100, index
        // 250 is x 50, y 2. While drawing misses that pixel the picture stays provably translucent
        // and needs no scan. The max() avoids dividing by a zero width.
        const int64_t x = translucentAt_ % std::max(1, width_), y = translucentAt_ / std::max(1, width_);
        const bool hit = x >= area.x && x < int64_t{area.x} + area.width && y >= area.y &&
                         y < int64_t{area.y} + area.height;
        if (hit) {
            opacity_.store(Unknown);
        }
    } else {
        opacity_.store(Unknown);
    }
    const int from = std::clamp(area.y, 0, height_), to = std::clamp(area.y + area.height, 0, height_);
    // Valid spans start a new stale row range, and an already partial one is widened: rows 10 to
    // 20 and then 50 to 60 become 10 to 60. If neither holds, the spans need full recomputation
    // anyway and no range is kept.
    if (spansValid_.load()) {
        spansPartial_ = true;
        spansStaleFrom_ = from;
        spansStaleTo_ = to;
    } else if (spansPartial_) {
        spansStaleFrom_ = std::min(spansStaleFrom_, from);
        spansStaleTo_ = std::max(spansStaleTo_, to);
    }
    spansValid_.store(false);
    changing_ = true;
}

// Gives the bounding box of the changes made after the given stamp. An empty rectangle means
// nothing changed, while nullopt means the history cannot tell, so a caller must treat the whole
// picture as possibly different.
std::optional<IntRect> Image::changedSince(uint64_t since) const {
    if (since < forgottenUpTo_ || since < id_ || since > stamp_) {
        return std::nullopt;
    }
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool any = false;
    for (const Change& change : history_) {
        // Unused slots have stamp 0 and are skipped here too, since no stamp is below zero.
        if (change.stamp <= since || change.area.empty()) {
            continue;
        }
        const IntRect& a = change.area;
        x0 = any ? std::min(x0, a.x) : a.x;
        y0 = any ? std::min(y0, a.y) : a.y;
        x1 = any ? std::max(x1, a.x + a.width) : a.x + a.width;
        y1 = any ? std::max(y1, a.y + a.height) : a.y + a.height;
        any = true;
    }
    return any ? IntRect{x0, y0, x1 - x0, y1 - y0} : IntRect{};
}

std::shared_ptr<Image> Image::create(int width, int height) {
    return std::make_shared<Image>(width, height);
}

std::shared_ptr<Image> Image::createUnfilled(int width, int height) {
    return std::shared_ptr<Image>(new Image(width, height, Unfilled{}));
}

Image::Image(int width, int height, Unfilled)
    : width_(std::max(0, width)), height_(std::max(0, height)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_)) {
    // The contents are not assumed to be anything, so opacity waits for a scan. A picture without
    // pixels counts as opaque, as it has no translucent one.
    opacity_.store(empty() ? Opaque : Unknown);
}

Image::Image(int width, int height)
    : width_(std::max(0, width)), height_(std::max(0, height)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0u) {
    opacity_.store(empty() ? Opaque : Translucent);
    // Zeroed pixels are transparent, so the first one serves as the known translucent pixel.
    translucentAt_ = empty() ? -1 : 0;
}

// The comma expression settles the other picture's pending fill before its pixels are copied.
// OpaqueOutside becomes Unknown because the area it refers to is not copied along.
Image::Image(const Image& other)
    : width_(other.width_), height_(other.height_), pixels_((other.settle(), other.pixels_)) {
    const uint8_t state = other.opacity_.load();
    opacity_.store(state == OpaqueOutside ? uint8_t{Unknown} : state);
    translucentAt_ = other.translucentAt_;
}

uint32_t* Image::pixels() {
    // The change is noted when the pointer is handed out, not when it is written through, so a
    // pointer kept for later writes would escape the bookkeeping.
    changed();
    return pixels_.data();
}

uint32_t* Image::row(int y) {
    changed();
    return pixels_.data() + static_cast<size_t>(y) * width_;
}

uint32_t Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return 0;
    }
    settle();
    return pixels_[static_cast<size_t>(y) * width_ + x];
}

void Image::setPixel(int x, int y, uint32_t value) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    // A pending fill has to land before the write, or it would later cover this pixel.
    settle();
    noteChange({x, y, 1, 1});
    pixels_[static_cast<size_t>(y) * width_ + x] = value;
    // No stale row range is kept for a single pixel, so the next contentSpans() recomputes all
    // bands.
    spansPartial_ = false;
    spansValid_.store(false);
    if (value >> 24 != 255) {
        opacity_.store(Translucent);
        translucentAt_ = int64_t{y} * width_ + x;
    } else if (opacity_.load() != Opaque) {
        // An opaque pixel may have replaced the last translucent one.
        opacity_.store(Unknown);
    }
}

void Image::fill(uint32_t value) {
    // Every pixel is overwritten below, so a pending fill is dropped without being carried out.
    deferred_ = false;
    noteChange({0, 0, width_, height_});
    std::fill(pixels_.begin(), pixels_.end(), value);
    spansPartial_ = false;
    spansValid_.store(false);
    opacity_.store(value >> 24 == 255 || empty() ? Opaque : Translucent);
    translucentAt_ = value >> 24 == 255 || empty() ? -1 : 0;
}

// Notes a fill of the whole picture without touching the pixels; applyDeferredFill() writes them
// later. Stamp, opacity and spans are updated at once, as if the fill had already happened.
void Image::fillDeferred(uint32_t value, int clearEdgeRows) {
    deferred_ = true;
    noteChange({0, 0, width_, height_});
    deferredValue_ = value;
    // Limiting the rows to half the height keeps the top and bottom edges from overlapping: height
    // 5 with 4 rows asked clears 2 at each end and leaves the middle one filled.
    deferredEdgeRows_ = std::clamp(clearEdgeRows, 0, height_ / 2);
    spansPartial_ = false;
    spansValid_.store(false);
    opacity_.store((value >> 24 == 255 && deferredEdgeRows_ == 0) || empty() ? Opaque : Translucent);
    // The first pixel: in a cleared edge row, or the fill itself.
    translucentAt_ = (value >> 24 == 255 && deferredEdgeRows_ == 0) || empty() ? -1 : 0;
}

// Writes the fill first and then zeroes the edge rows over it, pairing row k from the top with row
// k from the bottom. It is const because the visible contents stay the same.
void Image::applyDeferredFill() const {
    deferred_ = false;
    std::fill(pixels_.begin(), pixels_.end(), deferredValue_);
    uint32_t* data = pixels_.data();
    const size_t rowLength = static_cast<size_t>(width_);
    for (int k = 0; k < deferredEdgeRows_; ++k) {
        std::fill_n(data + rowLength * static_cast<size_t>(k), rowLength, 0u);
        std::fill_n(data + rowLength * static_cast<size_t>(height_ - 1 - k), rowLength, 0u);
    }
}

bool Image::isOpaque() const {
    settle();
    uint8_t state = opacity_.load();
    if (state == OpaqueOutside) {
        // Only the area drawn over since it was last known opaque.
        const int x0 = std::clamp(opaqueCheck_.x, 0, width_),
                  x1 = std::clamp(opaqueCheck_.x + opaqueCheck_.width, 0, width_);
        const int y0 = std::clamp(opaqueCheck_.y, 0, height_),
                  y1 = std::clamp(opaqueCheck_.y + opaqueCheck_.height, 0, height_);
        // ANDing whole pixels keeps the top byte at 255 only if all the alphas are 255, so the
        // inner loop needs no branch.
        uint32_t all = 0xff000000u;
        for (int y = y0; y < y1; ++y) {
            const uint32_t* line = pixels_.data() + static_cast<size_t>(y) * width_;
            for (int x = x0; x < x1; ++x) {
                all &= line[x];
            }
        }
        // A translucent pixel found here leads to Unknown, so the full scan below runs and records
        // where the first one is.
        state = (all >> 24) == 255 ? Opaque : Unknown;
        opacity_.store(state);
    }
    if (state == Unknown) {
        // Row by row, so that a translucent picture is told from its first translucent row.
        state = Opaque;
        for (int y = 0; y < height_ && state == Opaque; ++y) {
            const uint32_t* line = pixels_.data() + static_cast<size_t>(y) * width_;
            uint32_t all = 0xff000000u;
            for (int x = 0; x < width_; ++x) {
                all &= line[x];
            }
            if ((all >> 24) != 255) {
                int x = 0;
                // The combined alpha was below 255, so this row has such a pixel and the loop
                // stops inside it.
                while ((line[x] >> 24) == 255) {
                    ++x;
                }
                translucentAt_ = int64_t{y} * width_ + x;
                state = Translucent;
            }
        }
        opacity_.store(state);
    }
    return state == Opaque;
}

// Finds, per band of rows, the column range that holds non-zero pixels and the widest empty gap
// within it. The lock covers both the recomputation and the copy returned, so concurrent readers
// do not see spans half rebuilt.
std::vector<Image::ContentSpan> Image::contentSpans() const {
    settle();
    std::lock_guard<std::mutex> lock(spansMutex_);
    if (!spansValid_.load()) {
        const size_t bands = static_cast<size_t>((height_ + CONTENT_BAND_ROWS - 1) / CONTENT_BAND_ROWS);
        // Only the bands of the rows drawn over since the spans were known, when that is all.
        int firstRow = 0, endRow = height_;
        if (spansPartial_ && spans_.size() == bands) {
            // The stale rows are widened to whole bands, since a span describes its band as a
            // whole. If bands had 16 rows, stale rows 20 to 40 would recompute rows 16 to 48.
            firstRow = spansStaleFrom_ / CONTENT_BAND_ROWS * CONTENT_BAND_ROWS;
            endRow = std::min(height_, (spansStaleTo_ + CONTENT_BAND_ROWS - 1) / CONTENT_BAND_ROWS *
                                           CONTENT_BAND_ROWS);
            for (int y = firstRow; y < endRow; y += CONTENT_BAND_ROWS) {
                spans_[static_cast<size_t>(y / CONTENT_BAND_ROWS)] = ContentSpan{};
            }
        } else {
            spans_.assign(bands, ContentSpan{});
        }
        spansPartial_ = false;
        // Per column of the band: whether any of its rows has something there.
        std::vector<uint32_t> columns(static_cast<size_t>(width_));
        for (int bandTop = firstRow; bandTop < endRow; bandTop += CONTENT_BAND_ROWS) {
            ContentSpan& span = spans_[static_cast<size_t>(bandTop / CONTENT_BAND_ROWS)];
            const int bandEnd = std::min(endRow, bandTop + CONTENT_BAND_ROWS);
            std::fill(columns.begin(), columns.end(), 0u);
            for (int y = bandTop; y < bandEnd; ++y) {
                const uint32_t* line = row(y);
                int first = 0;
                while (first < width_ && line[first] == 0) {
                    ++first;
                }
                if (first == width_) {
                    continue;
                }
                int end = width_;
                // Needs no bounds check, because the pixel at first is known to be non-zero.
                while (line[end - 1] == 0) {
                    --end;
                }
                for (int x = first; x < end; ++x) {
                    // ORing the rows leaves a column at zero only where it is empty throughout the
                    // band.
                    columns[static_cast<size_t>(x)] |= line[x];
                }
                if (span.first == span.end) {
                    span = {first, end};
                } else {
                    span = {std::min(span.first, first), std::max(span.end, end)};
                }
            }
            for (int x = span.first; x < span.end;) {
                if (columns[static_cast<size_t>(x)] != 0) {
                    ++x;
                    continue;
                }
                const int holeFirst = x;
                while (x < span.end && columns[static_cast<size_t>(x)] == 0) {
                    ++x;
                }
                // Keeps the widest hole of at least MIN_CONTENT_HOLE columns; on a tie the
                // leftmost stays. The span's end columns are non-zero, so a hole lies strictly
                // inside it.
                if (x - holeFirst >= MIN_CONTENT_HOLE && x - holeFirst > span.holeEnd - span.holeFirst) {
                    span.holeFirst = holeFirst;
                    span.holeEnd = x;
                }
            }
        }
        spansValid_.store(true);
    }
    return spans_;
}

size_t countPixelsWithAlphaBelow(const Image& image, uint8_t threshold) {
    // Rows are stored without padding, so the whole picture is counted as one run.
    return kernels::countAlphaBelow(
        image.pixels(), static_cast<size_t>(image.width()) * static_cast<size_t>(image.height()), threshold);
}

} // namespace sparkle
