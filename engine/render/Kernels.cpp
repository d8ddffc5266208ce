// Compiled once per vector target: Highway includes this file again for each one.
#undef HWY_TARGET_INCLUDE
// foreach_target.h includes the path named here, so the string must follow the file if it moves.
// What stands outside HWY_ONCE is compiled on each pass and has to live in HWY_NAMESPACE, whose
// name differs per target.
#define HWY_TARGET_INCLUDE "engine/render/Kernels.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep

#include <hwy/highway.h>

#include "engine/render/Kernels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

HWY_BEFORE_NAMESPACE();
namespace sparkle::kernels {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

#if HWY_TARGET == HWY_SCALAR
// Without vectors (a lane cannot be split in halves here): the same arithmetic, one pixel at a
// time.
enum Modulation { NONE, AFTER, BEFORE };

// Walks one run: each pixel filters the four neighbours around the 16.16 point (fx, fy) and
// combines the result with the target. It mirrors the arithmetic of the vector version below, so
// change both together.
template <int MODULATION, bool PAD>
void affineRun(uint32_t* dst, int count, int32_t fx, int32_t fy, int32_t ux, int32_t uy,
               const AffineDraw& draw) {
    auto at = [&draw](int x, int y) -> uint32_t {
        if (PAD) {
            x = std::clamp(x, 0, draw.sourceWidth - 1);
            y = std::clamp(y, 0, draw.sourceHeight - 1);
        } else if (x < 0 || y < 0 || x >= draw.sourceWidth || y >= draw.sourceHeight) {
            return 0;
        }
        return draw
            .source[static_cast<size_t>(y) * static_cast<size_t>(draw.sourceStride) + static_cast<size_t>(x)];
    };
    for (int i = 0; i < count; ++i) {
        // Pixel centres lie at halves, so half a pixel comes off before the split into whole part
        // and fraction. A point at 2.5 (0x28000) becomes 0x20000, pixel 2 alone. A point at 3.0
        // gives ix = 2 and dx = 64, half of pixel 2 and half of pixel 3. The shift by 9 keeps the
        // top 7 of the 16 fraction bits.
        const int32_t x1 = fx - 0x8000, y1 = fy - 0x8000;
        const uint32_t dx = static_cast<uint32_t>(x1 >> 9) & 0x7f, dy = static_cast<uint32_t>(y1 >> 9) & 0x7f;
        const int ix = x1 >> 16, iy = y1 >> 16;
        const uint32_t tl = at(ix, iy), tr = at(ix + 1, iy), bl = at(ix, iy + 1), br = at(ix + 1, iy + 1);
        uint32_t sample[4];
        for (int c = 0; c < 4; ++c) {
            const int shift = 8 * c;
            uint32_t a = (tl >> shift) & 0xff, b = (tr >> shift) & 0xff, e = (bl >> shift) & 0xff,
                     g = (br >> shift) & 0xff;
            if (MODULATION == BEFORE) {
                a = multiplyChannel(a, draw.factors[c]);
                b = multiplyChannel(b, draw.factors[c]);
                e = multiplyChannel(e, draw.factors[c]);
                g = multiplyChannel(g, draw.factors[c]);
            }
            // The four weights add up to 128 * 128 = 1 << 14, so the shift restores the 0..255
            // range and four equal neighbours come out unchanged.
            const uint32_t sum =
                (a * (128 - dx) * (128 - dy) + b * dx * (128 - dy) + e * (128 - dx) * dy + g * dx * dy) >> 14;
            sample[c] = MODULATION == AFTER ? multiplyChannel(sum, draw.factors[c]) : sum;
        }
        const uint32_t target = dst[i];
        uint32_t result = 0;
        for (int c = 0; c < 4; ++c) {
            const uint32_t under = (target >> (8 * c)) & 0xff;
            uint32_t value;
            switch (draw.blend) {
            case AffineBlend::Over:
                // A per-channel tint can leave a colour above its alpha, so the sum may pass 255:
                // colour 200 with alpha 128 over 255 is 200 + 127 = 327. Uncapped, it would spill
                // into the next channel's bits.
                value = std::min(255u, sample[c] + multiplyChannel(under, 255 - sample[3]));
                break;
            case AffineBlend::Add:
                value = std::min(255u, sample[c] + under);
                break;
            case AffineBlend::OutReverse:
            default:
                value = multiplyChannel(under, 255 - sample[3]);
                break;
            }
            result |= value << (8 * c);
        }
        dst[i] = result;
        // Stepped as unsigned so that the step taken after the last pixel may wrap; signed
        // overflow would be undefined.
        fx = static_cast<int32_t>(static_cast<uint32_t>(fx) + static_cast<uint32_t>(ux));
        fy = static_cast<int32_t>(static_cast<uint32_t>(fy) + static_cast<uint32_t>(uy));
    }
}

template <int MODULATION, bool PAD>
void affineRuns(const AffineRun* runs, size_t runCount, int32_t ux, int32_t uy, const AffineDraw& draw) {
    for (size_t r = 0; r < runCount; ++r) {
        affineRun<MODULATION, PAD>(runs[r].pixels, runs[r].count, runs[r].x, runs[r].y, ux, uy, draw);
    }
}
#else
using DI = hn::ScalableTag<int32_t>;
using VI = hn::Vec<DI>;
// Two channels of a pixel in the two 16-bit halves of its lane: blue and red, or green and alpha.
using D16 = hn::Repartition<uint16_t, DI>;
using V16 = hn::Vec<D16>;

// x * y / 255 rounded to nearest, as multiplyChannel.
HWY_INLINE V16 multiplyChannels(V16 x, V16 y) {
    // The largest case, 255 * 255 + 128 = 65153, plus its own high byte 254 is 65407, so nothing
    // leaves 16 bits.
    const V16 t = hn::Add(hn::Mul(x, y), hn::Set(D16(), 128));
    return hn::ShiftRight<8>(hn::Add(t, hn::ShiftRight<8>(t)));
}

// How opacity and tint reach the sample: not at all; after filtering (a uniform factor, as
// pixman's solid mask); or on each neighbour before it (a tint, as pixman's tinted copy).
enum Modulation { NONE, AFTER, BEFORE };

// The four neighbours weighted by 7-bit fractions, truncated: pixman's filter, in 16-bit lanes.
// Each step's true value fits 16 bits, so the wrapping differences come out exact; the second
// step is split at bit 7 because its products do not fit: (128 A + B) >> 14 is
// (A + (B >> 7)) >> 7.
template <int MODULATION> HWY_INLINE V16 filter(V16 tl, V16 tr, V16 bl, V16 br, V16 dx, V16 dy, V16 factor) {
    if (MODULATION == BEFORE) {
        tl = multiplyChannels(tl, factor);
        tr = multiplyChannels(tr, factor);
        bl = multiplyChannels(bl, factor);
        br = multiplyChannels(br, factor);
    }
    const D16 d;
    // Blends each column downwards first, as tl * (128 - dy) + bl * dy. With tl = 100, bl = 50 and
    // dy = 64 it gives 9600, which is 75 * 128. The fraction is kept for the next step; the
    // largest value is 255 * 128 = 32640.
    const V16 left = hn::Add(hn::ShiftLeft<7>(tl), hn::Mul(hn::Sub(bl, tl), dy));
    const V16 right = hn::Add(hn::ShiftLeft<7>(tr), hn::Mul(hn::Sub(br, tr), dy));
    const V16 lowBits = hn::Set(d, 127);
    // Left 9600 splits into 75 and 0, right 9700 into 75 and 100. At dx = 64 high is 9600 and low
    // 6400, so the sum is (9600 + 50) >> 7 = 75, the same as (9600 * 64 + 9700 * 64) >> 14.
    const V16 leftHigh = hn::ShiftRight<7>(left), rightHigh = hn::ShiftRight<7>(right);
    const V16 leftLow = hn::And(left, lowBits), rightLow = hn::And(right, lowBits);
    const V16 high = hn::Add(hn::ShiftLeft<7>(leftHigh), hn::Mul(hn::Sub(rightHigh, leftHigh), dx));
    const V16 low = hn::Add(hn::ShiftLeft<7>(leftLow), hn::Mul(hn::Sub(rightLow, leftLow), dx));
    const V16 sum = hn::ShiftRight<7>(hn::Add(high, hn::ShiftRight<7>(low)));
    return MODULATION == AFTER ? multiplyChannels(sum, factor) : sum;
}

HWY_INLINE V16 blueRedOf(VI pixels) {
    return hn::BitCast(D16(), hn::And(pixels, hn::Set(DI(), 0x00ff00ff)));
}

HWY_INLINE V16 greenAlphaOf(VI pixels) {
    // The shift copies the sign bit down and the mask removes the copies: 0x80402010 becomes
    // 0xff804020 and then 0x00800020, alpha 0x80 over green 0x20.
    return hn::BitCast(D16(), hn::And(hn::ShiftRight<8>(pixels), hn::Set(DI(), 0x00ff00ff)));
}

// A per-pixel value in both halves of its lane.
HWY_INLINE V16 twice(VI v) {
    // Holds only for values from 0 to 65535; a larger or negative one would mix its high bits into
    // the copy.
    return hn::BitCast(D16(), hn::Or(v, hn::ShiftLeft<16>(v)));
}

// Each run's pixels; each next pixel's sample point is (ux, uy) further on. PAD takes the
// nearest edge pixel for a neighbour outside the picture, otherwise it is clear.
template <int MODULATION, bool PAD>
void affineRuns(const AffineRun* runs, size_t runCount, int32_t ux, int32_t uy, const AffineDraw& draw) {
    const DI d;
    const D16 d16;
    const int lanes = static_cast<int>(hn::Lanes(d));
    const auto* source = reinterpret_cast<const int32_t*>(draw.source);
    const VI zero = hn::Zero(d), one = hn::Set(d, 1), minusOne = hn::Set(d, -1);
    const VI width = hn::Set(d, draw.sourceWidth), height = hn::Set(d, draw.sourceHeight);
    const VI lastX = hn::Set(d, draw.sourceWidth - 1), lastY = hn::Set(d, draw.sourceHeight - 1);
    const VI stride = hn::Set(d, draw.sourceStride);
    const VI half = hn::Set(d, 0x8000), weightBits = hn::Set(d, 0x7f);
    const V16 full = hn::Set(d16, 255);
    // Lane steps wrap like the fixed-point sums they stand for; lanes past the run are dropped.
    const VI laneX = hn::Mul(hn::Iota(d, 0), hn::Set(d, ux)), laneY = hn::Mul(hn::Iota(d, 0), hn::Set(d, uy));
    // One whole vector further on: 8 lanes at ux = 0x10000 step by 0x80000. The product is
    // unsigned because it may wrap.
    const VI stepX =
        hn::Set(d, static_cast<int32_t>(static_cast<uint32_t>(ux) * static_cast<uint32_t>(lanes)));
    const VI stepY =
        hn::Set(d, static_cast<int32_t>(static_cast<uint32_t>(uy) * static_cast<uint32_t>(lanes)));
    // Factors run in byte order from blue up: 0 and 2 go with blue and red, 1 and 3 with green and
    // alpha, matching blueRedOf and greenAlphaOf.
    const V16 blueRedFactor = hn::BitCast(d16, hn::Set(d, draw.factors[0] | (draw.factors[2] << 16)));
    const V16 greenAlphaFactor = hn::BitCast(d16, hn::Set(d, draw.factors[1] | (draw.factors[3] << 16)));
    // Two neighbours in one 64-bit load halve the gathered elements; a picture one pixel wide
    // has no pairs.
    const bool pairs = draw.sourceWidth >= 2;
    // The last index that still has a right-hand partner. For a width of 1 it is -1, but then
    // pairs is false and it goes unused.
    const VI lastPair = hn::Set(d, draw.sourceWidth - 2);
    const hn::Repartition<int64_t, DI> d64;
    const hn::Half<DI> dHalf;
    const auto* pairBase = reinterpret_cast<const int64_t*>(draw.source);
    // Loads two adjacent pixels per index, then sorts the left ones into low and the right ones
    // into high. A vector holds half as many 64-bit elements, hence two loads. Offsets are in
    // bytes because a pair may start at an odd pixel, which an index of 64-bit elements could not
    // name.
    auto gatherPairs = [&](VI index, VI& low, VI& high) {
        const VI bytes = hn::ShiftLeft<2>(index);
        const VI first =
            hn::BitCast(d, hn::GatherOffset(d64, pairBase, hn::PromoteTo(d64, hn::LowerHalf(dHalf, bytes))));
        const VI second =
            hn::BitCast(d, hn::GatherOffset(d64, pairBase, hn::PromoteTo(d64, hn::UpperHalf(dHalf, bytes))));
        low = hn::ConcatEven(d, second, first);
        high = hn::ConcatOdd(d, second, first);
    };

    for (size_t r = 0; r < runCount; ++r) {
        uint32_t* dst = runs[r].pixels;
        const int count = runs[r].count;
        VI fx = hn::Add(hn::Set(d, runs[r].x), laneX);
        VI fy = hn::Add(hn::Set(d, runs[r].y), laneY);
        for (int i = 0; i < count; i += lanes) {
            const int n = std::min(lanes, count - i);
            int32_t* out = reinterpret_cast<int32_t*>(dst + i);
            // The last vector of a run reads and writes only the run's pixels.
            const auto inRun = hn::FirstN(d, static_cast<size_t>(n));
            const VI x1 = hn::Sub(fx, half), y1 = hn::Sub(fy, half);
            const V16 dx = twice(hn::And(hn::ShiftRight<9>(x1), weightBits));
            const V16 dy = twice(hn::And(hn::ShiftRight<9>(y1), weightBits));
            const VI ix = hn::ShiftRight<16>(x1), iy = hn::ShiftRight<16>(y1);
            const VI ix2 = hn::Add(ix, one), iy2 = hn::Add(iy, one);
            const auto x0in = hn::And(ix > minusOne, ix < width), x1in = hn::And(ix2 > minusOne, ix2 < width);
            const auto y0in = hn::And(iy > minusOne, iy < height),
                       y1in = hn::And(iy2 > minusOne, iy2 < height);
            // All lanes are gathered, even those outside the picture or past the run, so each
            // index is clamped into the picture and unwanted values are dropped later.
            const VI cx0 = hn::Min(hn::Max(ix, zero), lastX), cx1 = hn::Min(hn::Max(ix2, zero), lastX);
            const VI row0 = hn::Mul(hn::Min(hn::Max(iy, zero), lastY), stride);
            const VI row1 = hn::Mul(hn::Min(hn::Max(iy2, zero), lastY), stride);
            VI tl, tr, bl, br;
            if (pairs) {
                // The pair starting at the clamped left neighbour: in range it holds both; left of
                // the picture its first pixel is the right neighbour (or both, padded), right of it
                // its second is the left neighbour (or both).
                const VI first = hn::Min(hn::Max(ix, zero), lastPair);
                // With a width of 10 lastPair is 8. At ix = -1 the pair is pixels 0 and 1, and the
                // right neighbour, pixel 0, comes from low. At ix = 9 it is pixels 8 and 9, and
                // the left neighbour, pixel 9, comes from high.
                const auto beyond = ix > lastPair, before = ix < zero;
                VI low, high;
                gatherPairs(hn::Add(row0, first), low, high);
                tl = hn::IfThenElse(beyond, high, low);
                tr = hn::IfThenElse(before, low, high);
                gatherPairs(hn::Add(row1, first), low, high);
                bl = hn::IfThenElse(beyond, high, low);
                br = hn::IfThenElse(before, low, high);
            } else {
                tl = hn::GatherIndex(d, source, hn::Add(row0, cx0));
                tr = hn::GatherIndex(d, source, hn::Add(row0, cx1));
                bl = hn::GatherIndex(d, source, hn::Add(row1, cx0));
                br = hn::GatherIndex(d, source, hn::Add(row1, cx1));
            }
            if (!PAD) {
                // Turns clamped edge pixels into clear ones where the neighbour was outside. This
                // precedes the filter, so they still take their share of the weight and the edge
                // fades.
                tl = hn::IfThenElseZero(hn::And(x0in, y0in), tl);
                tr = hn::IfThenElseZero(hn::And(x1in, y0in), tr);
                bl = hn::IfThenElseZero(hn::And(x0in, y1in), bl);
                br = hn::IfThenElseZero(hn::And(x1in, y1in), br);
            }

            const V16 sBR = filter<MODULATION>(blueRedOf(tl), blueRedOf(tr), blueRedOf(bl), blueRedOf(br), dx,
                                               dy, blueRedFactor);
            const V16 sGA = filter<MODULATION>(greenAlphaOf(tl), greenAlphaOf(tr), greenAlphaOf(bl),
                                               greenAlphaOf(br), dx, dy, greenAlphaFactor);
            const VI target = n < lanes ? hn::MaskedLoad(inRun, d, out) : hn::LoadU(d, out);
            const V16 dBR = blueRedOf(target), dGA = greenAlphaOf(target);
            // Alpha sits in the high half of sGA; 255 minus it goes to both halves, so one
            // multiply scales two target channels.
            const V16 remaining = hn::Sub(full, twice(hn::ShiftRight<16>(hn::BitCast(d, sGA))));
            V16 oBR, oGA;
            switch (draw.blend) {
            case AffineBlend::Over:
                oBR = hn::Min(hn::Add(sBR, multiplyChannels(dBR, remaining)), full);
                oGA = hn::Min(hn::Add(sGA, multiplyChannels(dGA, remaining)), full);
                break;
            case AffineBlend::Add:
                oBR = hn::Min(hn::Add(sBR, dBR), full);
                oGA = hn::Min(hn::Add(sGA, dGA), full);
                break;
            case AffineBlend::OutReverse:
            default:
                oBR = multiplyChannels(dBR, remaining);
                oGA = multiplyChannels(dGA, remaining);
                break;
            }
            // Each half is at most 255 by now, so the shifted green and alpha fall between blue
            // and red without overlap.
            const VI packed = hn::Or(hn::BitCast(d, oBR), hn::ShiftLeft<8>(hn::BitCast(d, oGA)));
            if (n < lanes) {
                hn::BlendedStore(packed, inRun, d, out);
            } else {
                hn::StoreU(packed, d, out);
            }
            fx = hn::Add(fx, stepX);
            fy = hn::Add(fy, stepY);
        }
    }
}

#endif

// Picks the modulation once for all runs, as a template argument, so the pixel loops carry no test
// for it. Factors 128, 128, 128, 128 are uniform and scale the filtered sample once; 255, 128,
// 128, 255 is a tint and scales each neighbour first.
void AffineRuns(const AffineRun* runs, size_t runCount, int32_t ux, int32_t uy, const AffineDraw& draw) {
    const uint8_t* f = draw.factors;
    const bool none = f[0] == 255 && f[1] == 255 && f[2] == 255 && f[3] == 255;
    const bool uniform = f[0] == f[3] && f[1] == f[3] && f[2] == f[3];
    if (draw.padded) {
        none      ? affineRuns<NONE, true>(runs, runCount, ux, uy, draw)
        : uniform ? affineRuns<AFTER, true>(runs, runCount, ux, uy, draw)
                  : affineRuns<BEFORE, true>(runs, runCount, ux, uy, draw);
    } else {
        none      ? affineRuns<NONE, false>(runs, runCount, ux, uy, draw)
        : uniform ? affineRuns<AFTER, false>(runs, runCount, ux, uy, draw)
                  : affineRuns<BEFORE, false>(runs, runCount, ux, uy, draw);
    }
}

#if HWY_TARGET == HWY_SCALAR
// Multiplies colours by alpha in place and reports whether each pixel came in with alpha 255; an
// empty range gives true. Running it again on its own output would darken translucent pixels once
// more.
bool PremultiplyPixels(uint32_t* p, size_t count) {
    uint32_t all = 0xff000000u;
    for (size_t i = 0; i < count; ++i) {
        const uint32_t v = p[i], a = v >> 24;
        all &= v;
        p[i] = (a << 24) | (multiplyChannel((v >> 16) & 0xff, a) << 16) |
               (multiplyChannel((v >> 8) & 0xff, a) << 8) | multiplyChannel(v & 0xff, a);
    }
    return (all >> 24) == 255;
}
#else
// Blue and red times alpha, green times alpha, alpha times 255 (itself).
bool PremultiplyPixels(uint32_t* p, size_t count) {
    const DI d;
    const size_t lanes = hn::Lanes(d);
    auto* pixels = reinterpret_cast<int32_t*>(p);
    const VI opaque = hn::Set(d, 0xff0000);
    // Starts as all ones, so with fewer pixels than one vector the tail alone decides the answer.
    VI all = hn::Set(d, -1);
    size_t i = 0;
    auto premultiplyVector = [&](VI v) {
        all = hn::And(all, v);
        const VI alpha = hn::And(hn::ShiftRight<24>(v), hn::Set(d, 0xff));
        const V16 blueRed = multiplyChannels(blueRedOf(v), twice(alpha));
        // With alpha 128 the factor is 0x00ff0080: green is multiplied by 128 and alpha by 255,
        // which leaves it as it was.
        const V16 greenAlpha = multiplyChannels(greenAlphaOf(v), hn::BitCast(D16(), hn::Or(alpha, opaque)));
        return hn::Or(hn::BitCast(d, blueRed), hn::ShiftLeft<8>(hn::BitCast(d, greenAlpha)));
    };
    for (; i + lanes <= count; i += lanes) {
        hn::StoreU(premultiplyVector(hn::LoadU(d, pixels + i)), d, pixels + i);
    }
    bool opaqueTail = true;
    for (; i < count; ++i) {
        const uint32_t v = p[i], a = v >> 24;
        opaqueTail = opaqueTail && a == 255;
        p[i] = (a << 24) | (multiplyChannel((v >> 16) & 0xff, a) << 16) |
               (multiplyChannel((v >> 8) & 0xff, a) << 8) | multiplyChannel(v & 0xff, a);
    }
    const VI alphaBits = hn::Set(d, 0xff);
    const bool opaqueVectors = hn::AllTrue(d, hn::And(hn::ShiftRight<24>(all), alphaBits) == alphaBits);
    return opaqueTail && opaqueVectors;
}
#endif

// Four accumulators of lane counts, so consecutive loads do not wait on one another.
size_t CountAlphaBelow(const uint32_t* p, size_t count, uint8_t threshold) {
    const hn::ScalableTag<uint32_t> d;
    const size_t lanes = hn::Lanes(d);
    const auto limit = hn::Set(d, threshold);
    size_t total = 0;
    size_t i = 0;
    const size_t step = 4 * lanes;
    // With 8 lanes step is 32: of 100 pixels 96 go through the vectors and 4 through the last
    // loop.
    const size_t whole = count - count % step;
    // Lane counters are flushed often enough that they never wrap.
    constexpr size_t BLOCK_STEPS = 1 << 16;
    // One block adds at most 65536 to a lane. With 16 lanes, the four counters together sum to at
    // most 4194304, well within 32 bits, before joining the size_t total.
    while (i < whole) {
        auto a0 = hn::Zero(d), a1 = hn::Zero(d), a2 = hn::Zero(d), a3 = hn::Zero(d);
        const size_t end = std::min(whole, i + BLOCK_STEPS * step);
        for (; i < end; i += step) {
            // A true lane is all ones: subtracting it adds one.
            a0 = hn::Sub(a0, hn::VecFromMask(d, hn::ShiftRight<24>(hn::LoadU(d, p + i)) < limit));
            a1 = hn::Sub(a1, hn::VecFromMask(d, hn::ShiftRight<24>(hn::LoadU(d, p + i + lanes)) < limit));
            a2 = hn::Sub(a2, hn::VecFromMask(d, hn::ShiftRight<24>(hn::LoadU(d, p + i + 2 * lanes)) < limit));
            a3 = hn::Sub(a3, hn::VecFromMask(d, hn::ShiftRight<24>(hn::LoadU(d, p + i + 3 * lanes)) < limit));
        }
        total += hn::GetLane(hn::SumOfLanes(d, hn::Add(hn::Add(a0, a1), hn::Add(a2, a3))));
    }
    for (; i < count; ++i) {
        total += (p[i] >> 24) < threshold;
    }
    return total;
}

} // namespace HWY_NAMESPACE
} // namespace sparkle::kernels
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace sparkle::kernels {

// Builds a table of the versions compiled per target, from which HWY_DYNAMIC_DISPATCH picks one
// the processor supports. The name must exist in each target's namespace, so a function with a
// separate scalar branch needs both.
HWY_EXPORT(AffineRuns);
HWY_EXPORT(CountAlphaBelow);
HWY_EXPORT(PremultiplyPixels);

namespace {

// Division truncates towards zero, so an inexact negative quotient is one too high: -7 / 2 gives
// -3 and becomes -4. d must not be zero.
int64_t floorDivide(int64_t n, int64_t d) {
    const int64_t q = n / d;
    return (n % d != 0 && ((n < 0) != (d < 0))) ? q - 1 : q;
}

int64_t ceilDivide(int64_t n, int64_t d) {
    const int64_t q = n / d;
    return (n % d != 0 && ((n < 0) == (d < 0))) ? q + 1 : q;
}

// Narrows [first, end) to the steps k where low <= start + k * step <= high.
void narrow(int64_t start, int64_t step, int64_t low, int64_t high, int64_t& first, int64_t& end) {
    // A constant coordinate is inside for all steps or for none, and must not reach the division.
    if (step == 0) {
        if (start < low || start > high) {
            end = first;
        }
        return;
    }
    int64_t from, to; // inclusive
    // start = -100000, step = 65536, low = -32768 and high = 163839 give from = ceil(67232 /
    // 65536) = 2 and to = floor(263839 / 65536) = 4, so the range is [2, 5). A negative step meets
    // the high limit first, so the limits trade places.
    if (step > 0) {
        from = ceilDivide(low - start, step);
        to = floorDivide(high - start, step);
    } else {
        from = ceilDivide(high - start, step);
        to = floorDivide(low - start, step);
    }
    // Only shrinks the range, so calls for x and y can follow each other. The result may be empty,
    // with first above end.
    first = std::max(first, from);
    end = std::min(end, to + 1);
}

} // namespace

// Draws the filtered source onto the pixels of changed, which must already lie inside the target.
// All checks come before the first write, so false means the target is untouched. For each row it
// finds the part that can touch the picture, collects these parts as runs and hands them to the
// vector code in one call.
bool drawAffineBilinear(uint32_t* target, int targetStride, const IntRect& changed, const AffineDraw& draw) {
    constexpr int LARGEST = 16384;
    // A side of 16384 is 1 << 30 in 16.16, which leaves a 32-bit coordinate room for the
    // half-pixel margins. Stride times height below 1 << 31 keeps pixel indices within a 32-bit
    // lane.
    if (draw.sourceWidth <= 0 || draw.sourceHeight <= 0 || draw.sourceWidth > LARGEST ||
        draw.sourceHeight > LARGEST || int64_t(draw.sourceStride) * draw.sourceHeight >= (int64_t(1) << 31) ||
        changed.x + changed.width > (1 << 14) || changed.y + changed.height > (1 << 14)) {
        return false;
    }
    // As pixman takes a transform: each coefficient in 16.16, truncated.
    int64_t m[6];
    const float coefficients[6] = {draw.inverse.a, draw.inverse.c, draw.inverse.tx,
                                   draw.inverse.b, draw.inverse.d, draw.inverse.ty};
    for (int i = 0; i < 6; ++i) {
        const double fixed = double(coefficients[i]) * 65536.0;
        // Written as a negated comparison so that NaN fails it too; casting NaN or a value out of
        // range would be undefined.
        if (!(std::fabs(fixed) < 2147483647.0)) {
            return false;
        }
        m[i] = static_cast<int32_t>(fixed);
    }
    const int32_t ux = static_cast<int32_t>(m[0]), uy = static_cast<int32_t>(m[3]);
    // A sample is clear unless one of its neighbours lies inside the picture.
    const int64_t lowest = -0x8000;
    // At width 2 the last useful x is 163839: less half a pixel it is 131071, still in pixel 1.
    // One more would give 131072, pixel 2, with no neighbour inside.
    const int64_t highestX = int64_t(draw.sourceWidth) * 65536 + 0x7fff;
    const int64_t highestY = int64_t(draw.sourceHeight) * 65536 + 0x7fff;
    // The centre of a target pixel, transformed and rounded as pixman does.
    auto sampleX = [&m](int64_t x, int64_t y) {
        // The products carry 32 fraction bits, and the final 0x8000 rounds before 16 of them are
        // dropped. Under the identity x = 3 gives 229376, which is 3.5: the centre of source pixel
        // 3, so the picture is copied unshifted.
        return (m[0] * (x * 65536 + 0x8000) + m[1] * (y * 65536 + 0x8000) + m[2] * 65536 + 0x8000) >> 16;
    };
    auto sampleY = [&m](int64_t x, int64_t y) {
        return (m[3] * (x * 65536 + 0x8000) + m[4] * (y * 65536 + 0x8000) + m[5] * 65536 + 0x8000) >> 16;
    };
    // Without padding, narrow keeps only points near the picture, which fit 32 bits by the size
    // limits above.
    if (draw.padded) {
        // Every pixel is sampled, so every sample point must hold in 16.16: it is enough that
        // the corners do.
        for (const int64_t x : {int64_t(changed.x), int64_t(changed.x) + changed.width - 1}) {
            for (const int64_t y : {int64_t(changed.y), int64_t(changed.y) + changed.height - 1}) {
                for (const int64_t v : {sampleX(x, y), sampleY(x, y)}) {
                    if (v < INT32_MIN || v > INT32_MAX) {
                        return false;
                    }
                }
            }
        }
    }
    // Kept between calls so that its memory is reused; each thread has its own, so concurrent
    // draws do not share it.
    thread_local std::vector<AffineRun> runs;
    runs.clear();
    for (int y = changed.y; y < changed.y + changed.height; ++y) {
        // One pixel to the right adds m[0] * 65536 before the shift and so exactly ux after it.
        // Stepping along a run therefore hits the same points as transforming each pixel.
        const int64_t fx = sampleX(changed.x, y), fy = sampleY(changed.x, y);
        int64_t first = 0, end = changed.width;
        if (!draw.padded) {
            narrow(fx, ux, lowest, highestX, first, end);
            narrow(fy, uy, lowest, highestY, first, end);
        }
        if (first >= end) {
            continue;
        }
        // The skipped steps move both the target pointer and the sample point. They are added in
        // 64 bits, since the row's unskipped start may lie outside the 32-bit range.
        runs.push_back({target + int64_t(y) * targetStride + changed.x + first, static_cast<int>(end - first),
                        static_cast<int32_t>(fx + first * ux), static_cast<int32_t>(fy + first * uy)});
    }
    HWY_DYNAMIC_DISPATCH(AffineRuns)(runs.data(), runs.size(), ux, uy, draw);
    return true;
}

// p needs no vector alignment: the loads and stores are the unaligned kind.
bool premultiplyPixels(uint32_t* p, size_t count) {
    return HWY_DYNAMIC_DISPATCH(PremultiplyPixels)(p, count);
}

size_t countAlphaBelow(const uint32_t* p, size_t count, uint8_t threshold) {
    return HWY_DYNAMIC_DISPATCH(CountAlphaBelow)(p, count, threshold);
}

} // namespace sparkle::kernels
#endif
