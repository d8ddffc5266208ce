/*
 * Blends source pixels onto a span of target pixels, either shifted by whole pixels or sampled
 * bilinearly through an affine transform, with optional factors per channel. The two public
 * functions turn the run-time operation, tint and edge mode into template arguments, so the inner
 * loops are compiled without tests for them. A loop fetches or interpolates one source pixel,
 * modulates it, then passes it to blend together with the target pixel. Colour is taken as
 * premultiplied, with alpha in the top byte. The target has no bounds here, so the span must
 * already lie inside it.
 */
#include "engine/render/PixelKernels.h"

#include <algorithm>
#include <cmath>

namespace sparkle::kernels {

namespace {

// Two channels per 32-bit word, in 16-bit lanes: red and blue, then alpha and green.
constexpr uint32_t LANES = 0x00ff00ffu;

// x * y / 255 rounded to nearest without a division, for factors from 0 to 255. With 200 and 128,
// t is 25728, and (25728 + 100) >> 8 gives 100, as 25600 / 255 is 100.4.
constexpr uint32_t multiplyChannel(uint32_t x, uint32_t y) {
    const uint32_t t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

// Every channel times a / 255, rounded to nearest.
inline uint32_t multiplyPixel(uint32_t p, uint32_t a) {
    // A lane reaches at most 255 * 255 + 128 = 65153, and 65407 after the correction below, so
    // nothing carries into its neighbour.
    uint32_t rb = (p & LANES) * a + 0x00800080u;
    rb = ((rb + ((rb >> 8) & LANES)) >> 8) & LANES;
    uint32_t ag = ((p >> 8) & LANES) * a + 0x00800080u;
    // The results already sit in the high byte of each lane, where alpha and green belong, so they
    // are masked and not shifted back.
    ag = (ag + ((ag >> 8) & LANES)) & ~LANES;
    return rb | ag;
}

// Adds without branches, holding each channel at 255. A lane's sum needs nine bits, and bit 8
// tells of an overflow: 200 + 100 is 0x12c, so 0x100 - 1 = 0xff is ORed in and the channel becomes
// 255. Without an overflow only 0x100 is ORed in, which the final mask removes.
inline uint32_t addSaturated(uint32_t x, uint32_t y) {
    uint32_t rb = (x & LANES) + (y & LANES);
    rb |= 0x01000100u - ((rb >> 8) & LANES);
    uint32_t ag = ((x >> 8) & LANES) + ((y >> 8) & LANES);
    ag |= 0x01000100u - ((ag >> 8) & LANES);
    return (rb & LANES) | ((ag & LANES) << 8);
}

// m.a scales alpha alone, so the colour factors must already contain the opacity for the result to
// stay premultiplied.
inline uint32_t modulate(uint32_t p, Modulation m) {
    return (multiplyChannel(p >> 24, m.a) << 24) | (multiplyChannel((p >> 16) & 0xff, m.r) << 16) |
           (multiplyChannel((p >> 8) & 0xff, m.g) << 8) | multiplyChannel(p & 0xff, m.b);
}

template <Operation operation> inline uint32_t blend(uint32_t s, uint32_t d) {
    if constexpr (operation == Operation::Copy) {
        return s;
    } else if constexpr (operation == Operation::Over) {
        // Premultiplied source colour is added as it is; only the target is weighted. With source
        // alpha 128, a target channel of 200 contributes 200 * 127 / 255, rounded to 100. An
        // opaque source replaces the target without arithmetic.
        const uint32_t inverseAlpha = 255 - (s >> 24);
        return inverseAlpha == 0 ? s : addSaturated(s, multiplyPixel(d, inverseAlpha));
    } else if constexpr (operation == Operation::OutReverse) {
        // Only the source's alpha counts: the target fades by it and the source's colour is
        // dropped.
        return multiplyPixel(d, 255 - (s >> 24));
    } else {
        return addSaturated(s, d);
    }
}

// a + (b - a) * w / 256 in each channel, w from 0 to 256.
inline uint32_t interpolate(uint32_t a, uint32_t b, uint32_t w) {
    // The weights add up to 256, so a lane holds at most 255 * 256 = 65280 and cannot spill over.
    // The result is truncated: 10 and 20 with w = 64 give 3200 >> 8 = 12. A weight of 0 returns a
    // exactly.
    const uint32_t v = 256 - w;
    const uint32_t rb = (((a & LANES) * v + (b & LANES) * w) >> 8) & LANES;
    const uint32_t ag = (((a >> 8) & LANES) * v + ((b >> 8) & LANES) * w) & ~LANES;
    return rb | ag;
}

template <Operation operation, bool modulated>
void translatedLoop(Surface target, const Span& span, const Source& source, int offsetX, int offsetY,
                    Modulation m) {
    for (int y = span.y; y < span.y + span.height; ++y) {
        uint32_t* out = target.pixels + static_cast<ptrdiff_t>(y) * target.stridePixels + span.x;
        const uint32_t* in =
            source.pixels + static_cast<ptrdiff_t>(y - offsetY) * source.stridePixels + (span.x - offsetX);
        for (int x = 0; x < span.width; ++x) {
            uint32_t s = in[x];
            if constexpr (modulated) {
                s = modulate(s, m);
            }
            // A clear pixel changes nothing under Over or Add, so the target is left unwritten.
            // Copy has to write it, to erase what was there.
            if constexpr (operation != Operation::Copy) {
                if (s == 0 && operation != Operation::OutReverse) {
                    continue;
                }
            }
            out[x] = blend<operation>(s, out[x]);
        }
    }
}

template <Operation operation, bool modulated, bool clampEdges>
void resampledLoop(Surface target, const Span& span, const Source& source, const Affine& t, Modulation m) {
    constexpr double ONE = 65536.0;
    // Source movement for one target pixel to the right. Rounding costs at most half of 1/65536
    // pixel a step, about 1/64 pixel after 2048 steps, and each row starts afresh from the
    // transform, so the error does not build up down the span.
    const int64_t stepU = std::llround(t.a * ONE);
    const int64_t stepV = std::llround(t.b * ONE);
    const int lastX = source.width - 1;
    const int lastY = source.height - 1;
    auto fetch = [&](int x, int y) -> uint32_t {
        if constexpr (clampEdges) {
            x = std::clamp(x, 0, lastX);
            y = std::clamp(y, 0, lastY);
        } else {
            if (x < 0 || y < 0 || x > lastX || y > lastY) {
                return 0;
            }
        }
        return source.pixels[static_cast<ptrdiff_t>(y) * source.stridePixels + x];
    };
    for (int y = span.y; y < span.y + span.height; ++y) {
        // Sample positions with pixel centres on whole numbers, in 16.16 fixed point.
        const Vec2 start = t.apply({span.x + 0.5f, y + 0.5f});
        // Under an identity transform target pixel 3 has its centre at 3.5, which becomes 3.0
        // here: both weights are 0 and the source pixel comes through unchanged.
        int64_t u = std::llround((double(start.x) - 0.5) * ONE);
        int64_t v = std::llround((double(start.y) - 0.5) * ONE);
        uint32_t* out = target.pixels + static_cast<ptrdiff_t>(y) * target.stridePixels + span.x;
        // The sample point advances in the loop header so that a skipped pixel still moves it on.
        for (int x = 0; x < span.width; ++x, u += stepU, v += stepV) {
            // The shift rounds down for negative positions too: -0.25 gives column -1 and weight
            // 192, a quarter of column -1 and three quarters of column 0.
            const int ix = static_cast<int>(u >> 16);
            const int iy = static_cast<int>(v >> 16);
            if constexpr (!clampEdges) {
                // Column -1 still blends with column 0, and lastX with the clear column after it;
                // beyond those, all four neighbours are clear.
                if (ix < -1 || iy < -1 || ix > lastX || iy > lastY) {
                    continue;
                }
            }
            const uint32_t wx = static_cast<uint32_t>((u >> 8) & 0xff);
            const uint32_t wy = static_cast<uint32_t>((v >> 8) & 0xff);
            uint32_t p00, p10, p01, p11;
            // The comparison with lastX and lastY is strict because the next column and row are
            // read directly. A source one pixel wide or high therefore always takes the fetch
            // path.
            if (ix >= 0 && iy >= 0 && ix < lastX && iy < lastY) {
                const uint32_t* row = source.pixels + static_cast<ptrdiff_t>(iy) * source.stridePixels + ix;
                p00 = row[0];
                p10 = row[1];
                p01 = row[source.stridePixels];
                p11 = row[source.stridePixels + 1];
            } else {
                p00 = fetch(ix, iy);
                p10 = fetch(ix + 1, iy);
                p01 = fetch(ix, iy + 1);
                p11 = fetch(ix + 1, iy + 1);
            }
            uint32_t s = interpolate(interpolate(p00, p10, wx), interpolate(p01, p11, wx), wy);
            if constexpr (modulated) {
                s = modulate(s, m);
            }
            if constexpr (operation != Operation::Copy && operation != Operation::OutReverse) {
                if (s == 0) {
                    continue;
                }
            }
            out[x] = blend<operation>(s, out[x]);
        }
    }
}

template <Operation operation>
void dispatchResampled(Surface target, const Span& span, const Source& source, const Affine& t,
                       bool clampEdges, Modulation m) {
    // Factors of 255 would return every channel unchanged, so the loop without modulation gives
    // the same pixels for less work.
    const bool modulated = !m.identity();
    if (clampEdges) {
        modulated ? resampledLoop<operation, true, true>(target, span, source, t, m)
                  : resampledLoop<operation, false, true>(target, span, source, t, m);
    } else {
        modulated ? resampledLoop<operation, true, false>(target, span, source, t, m)
                  : resampledLoop<operation, false, false>(target, span, source, t, m);
    }
}

template <Operation operation>
void dispatchTranslated(Surface target, const Span& span, const Source& source, int offsetX, int offsetY,
                        Modulation m) {
    m.identity() ? translatedLoop<operation, false>(target, span, source, offsetX, offsetY, m)
                 : translatedLoop<operation, true>(target, span, source, offsetX, offsetY, m);
}

} // namespace

// The source's width and height are not consulted: the span shifted back by the offsets must lie
// inside the picture. A span starting at x = 10 with offsetX = 8 reads from source column 2.
void blendTranslated(Surface target, const Span& span, const Source& source, int offsetX, int offsetY,
                     Modulation modulation, Operation operation) {
    switch (operation) {
    case Operation::Copy:
        return dispatchTranslated<Operation::Copy>(target, span, source, offsetX, offsetY, modulation);
    case Operation::Over:
        return dispatchTranslated<Operation::Over>(target, span, source, offsetX, offsetY, modulation);
    case Operation::OutReverse:
        return dispatchTranslated<Operation::OutReverse>(target, span, source, offsetX, offsetY, modulation);
    case Operation::Add:
        return dispatchTranslated<Operation::Add>(target, span, source, offsetX, offsetY, modulation);
    }
}

void blendResampled(Surface target, const Span& span, const Source& source, const Affine& targetToSource,
                    bool clampEdges, Modulation modulation, Operation operation) {
    // An empty source would make lastX or lastY -1, and std::clamp needs its lower bound not to
    // exceed its upper one.
    if (source.width <= 0 || source.height <= 0) {
        return;
    }
    switch (operation) {
    case Operation::Copy:
        return dispatchResampled<Operation::Copy>(target, span, source, targetToSource, clampEdges,
                                                  modulation);
    case Operation::Over:
        return dispatchResampled<Operation::Over>(target, span, source, targetToSource, clampEdges,
                                                  modulation);
    case Operation::OutReverse:
        return dispatchResampled<Operation::OutReverse>(target, span, source, targetToSource, clampEdges,
                                                        modulation);
    case Operation::Add:
        return dispatchResampled<Operation::Add>(target, span, source, targetToSource, clampEdges,
                                                 modulation);
    }
}

} // namespace sparkle::kernels
