// Compiled once per vector target: Highway includes this file again for each one.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/render/Kernels.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep

#include <hwy/highway.h>

#include "engine/render/Kernels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

HWY_BEFORE_NAMESPACE();
namespace sparkle::kernels {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using DI = hn::ScalableTag<int32_t>;
using VI = hn::Vec<DI>;

template <int SHIFT> HWY_INLINE VI channel(VI pixels) {
    return hn::And(hn::ShiftRight<SHIFT>(pixels), hn::Set(DI(), 0xff));
}

// x * y / 255 rounded to nearest, as multiplyChannel.
HWY_INLINE VI multiplyChannels(VI x, VI y) {
    const VI t = hn::Add(hn::Mul(x, y), hn::Set(DI(), 128));
    return hn::ShiftRight<8>(hn::Add(t, hn::ShiftRight<8>(t)));
}

// How opacity and tint reach the sample: not at all; after filtering (a uniform factor, as
// pixman's solid mask); or on each neighbour before it (a tint, as pixman's tinted copy).
enum Modulation { NONE, AFTER, BEFORE };

// One channel of the four neighbours weighted by 7-bit fractions, truncated: pixman's filter.
// Each stage is exact, so the sum is the one of its four products.
template <int SHIFT, int MODULATION>
HWY_INLINE VI filter(VI tl, VI tr, VI bl, VI br, VI dx, VI dy, VI factor) {
    VI a = channel<SHIFT>(tl), b = channel<SHIFT>(tr), c = channel<SHIFT>(bl), e = channel<SHIFT>(br);
    if (MODULATION == BEFORE) {
        a = multiplyChannels(a, factor);
        b = multiplyChannels(b, factor);
        c = multiplyChannels(c, factor);
        e = multiplyChannels(e, factor);
    }
    const VI left = hn::Add(hn::ShiftLeft<7>(a), hn::Mul(hn::Sub(c, a), dy));
    const VI right = hn::Add(hn::ShiftLeft<7>(b), hn::Mul(hn::Sub(e, b), dy));
    const VI sum = hn::ShiftRight<14>(hn::Add(hn::ShiftLeft<7>(left), hn::Mul(hn::Sub(right, left), dx)));
    return MODULATION == AFTER ? multiplyChannels(sum, factor) : sum;
}

// `count` target pixels from dst on; the first one's sample point is (fx, fy) in 16.16 source
// pixels, each next one (ux, uy) further on.
template <int MODULATION>
void affineSpan(uint32_t* dst, int count, int32_t fx0, int32_t fy0, int32_t ux, int32_t uy,
                const AffineDraw& draw) {
    const DI d;
    const int lanes = static_cast<int>(hn::Lanes(d));
    const auto* source = reinterpret_cast<const int32_t*>(draw.source);
    const VI zero = hn::Zero(d), one = hn::Set(d, 1), minusOne = hn::Set(d, -1);
    const VI width = hn::Set(d, draw.sourceWidth), height = hn::Set(d, draw.sourceHeight);
    const VI lastX = hn::Set(d, draw.sourceWidth - 1), lastY = hn::Set(d, draw.sourceHeight - 1);
    const VI stride = hn::Set(d, draw.sourceStride);
    const VI half = hn::Set(d, 0x8000), weightBits = hn::Set(d, 0x7f), full = hn::Set(d, 255);
    // Lane steps wrap like the fixed-point sums they stand for; lanes past the span are dropped.
    VI fx = hn::Add(hn::Set(d, fx0), hn::Mul(hn::Iota(d, 0), hn::Set(d, ux)));
    VI fy = hn::Add(hn::Set(d, fy0), hn::Mul(hn::Iota(d, 0), hn::Set(d, uy)));
    const VI stepX =
        hn::Set(d, static_cast<int32_t>(static_cast<uint32_t>(ux) * static_cast<uint32_t>(lanes)));
    const VI stepY =
        hn::Set(d, static_cast<int32_t>(static_cast<uint32_t>(uy) * static_cast<uint32_t>(lanes)));
    const VI f0 = hn::Set(d, draw.factors[0]), f1 = hn::Set(d, draw.factors[1]);
    const VI f2 = hn::Set(d, draw.factors[2]), f3 = hn::Set(d, draw.factors[3]);
    HWY_ALIGN int32_t tail[64] = {};

    for (int i = 0; i < count; i += lanes) {
        const int n = std::min(lanes, count - i);
        int32_t* out = reinterpret_cast<int32_t*>(dst + i);
        int32_t* io = out;
        if (n < lanes) {
            std::memcpy(tail, out, sizeof(int32_t) * static_cast<size_t>(n));
            io = tail;
        }
        const VI x1 = hn::Sub(fx, half), y1 = hn::Sub(fy, half);
        const VI dx = hn::And(hn::ShiftRight<9>(x1), weightBits);
        const VI dy = hn::And(hn::ShiftRight<9>(y1), weightBits);
        const VI ix = hn::ShiftRight<16>(x1), iy = hn::ShiftRight<16>(y1);
        const VI ix2 = hn::Add(ix, one), iy2 = hn::Add(iy, one);
        const auto x0in = hn::And(ix > minusOne, ix < width), x1in = hn::And(ix2 > minusOne, ix2 < width);
        const auto y0in = hn::And(iy > minusOne, iy < height), y1in = hn::And(iy2 > minusOne, iy2 < height);
        const VI cx0 = hn::Min(hn::Max(ix, zero), lastX), cx1 = hn::Min(hn::Max(ix2, zero), lastX);
        const VI row0 = hn::Mul(hn::Min(hn::Max(iy, zero), lastY), stride);
        const VI row1 = hn::Mul(hn::Min(hn::Max(iy2, zero), lastY), stride);
        const VI tl = hn::IfThenElseZero(hn::And(x0in, y0in), hn::GatherIndex(d, source, hn::Add(row0, cx0)));
        const VI tr = hn::IfThenElseZero(hn::And(x1in, y0in), hn::GatherIndex(d, source, hn::Add(row0, cx1)));
        const VI bl = hn::IfThenElseZero(hn::And(x0in, y1in), hn::GatherIndex(d, source, hn::Add(row1, cx0)));
        const VI br = hn::IfThenElseZero(hn::And(x1in, y1in), hn::GatherIndex(d, source, hn::Add(row1, cx1)));

        const VI s0 = filter<0, MODULATION>(tl, tr, bl, br, dx, dy, f0);
        const VI s1 = filter<8, MODULATION>(tl, tr, bl, br, dx, dy, f1);
        const VI s2 = filter<16, MODULATION>(tl, tr, bl, br, dx, dy, f2);
        const VI s3 = filter<24, MODULATION>(tl, tr, bl, br, dx, dy, f3);
        const VI target = hn::LoadU(d, io);
        const VI d0 = channel<0>(target), d1 = channel<8>(target), d2 = channel<16>(target),
                 d3 = channel<24>(target);
        VI o0, o1, o2, o3;
        const VI remaining = hn::Sub(full, s3);
        switch (draw.blend) {
        case AffineBlend::Over:
            o0 = hn::Min(hn::Add(s0, multiplyChannels(d0, remaining)), full);
            o1 = hn::Min(hn::Add(s1, multiplyChannels(d1, remaining)), full);
            o2 = hn::Min(hn::Add(s2, multiplyChannels(d2, remaining)), full);
            o3 = hn::Min(hn::Add(s3, multiplyChannels(d3, remaining)), full);
            break;
        case AffineBlend::Add:
            o0 = hn::Min(hn::Add(s0, d0), full);
            o1 = hn::Min(hn::Add(s1, d1), full);
            o2 = hn::Min(hn::Add(s2, d2), full);
            o3 = hn::Min(hn::Add(s3, d3), full);
            break;
        case AffineBlend::OutReverse:
        default:
            o0 = multiplyChannels(d0, remaining);
            o1 = multiplyChannels(d1, remaining);
            o2 = multiplyChannels(d2, remaining);
            o3 = multiplyChannels(d3, remaining);
            break;
        }
        const VI packed =
            hn::Or(hn::Or(o0, hn::ShiftLeft<8>(o1)), hn::Or(hn::ShiftLeft<16>(o2), hn::ShiftLeft<24>(o3)));
        hn::StoreU(packed, d, io);
        if (n < lanes) {
            std::memcpy(out, tail, sizeof(int32_t) * static_cast<size_t>(n));
        }
        fx = hn::Add(fx, stepX);
        fy = hn::Add(fy, stepY);
    }
}

void AffineSpan(uint32_t* dst, int count, int32_t fx0, int32_t fy0, int32_t ux, int32_t uy,
                const AffineDraw& draw) {
    const uint8_t* f = draw.factors;
    if (f[0] == 255 && f[1] == 255 && f[2] == 255 && f[3] == 255) {
        affineSpan<NONE>(dst, count, fx0, fy0, ux, uy, draw);
    } else if (f[0] == f[3] && f[1] == f[3] && f[2] == f[3]) {
        affineSpan<AFTER>(dst, count, fx0, fy0, ux, uy, draw);
    } else {
        affineSpan<BEFORE>(dst, count, fx0, fy0, ux, uy, draw);
    }
}

// Four accumulators of lane counts, so consecutive loads do not wait on one another.
size_t CountAlphaBelow(const uint32_t* p, size_t count, uint8_t threshold) {
    const hn::ScalableTag<uint32_t> d;
    const size_t lanes = hn::Lanes(d);
    const auto limit = hn::Set(d, threshold);
    size_t total = 0;
    size_t i = 0;
    const size_t step = 4 * lanes;
    const size_t whole = count - count % step;
    // Lane counters are flushed often enough that they never wrap.
    constexpr size_t BLOCK_STEPS = 1 << 16;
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

HWY_EXPORT(AffineSpan);
HWY_EXPORT(CountAlphaBelow);

namespace {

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
    if (step == 0) {
        if (start < low || start > high) {
            end = first;
        }
        return;
    }
    int64_t from, to; // inclusive
    if (step > 0) {
        from = ceilDivide(low - start, step);
        to = floorDivide(high - start, step);
    } else {
        from = ceilDivide(high - start, step);
        to = floorDivide(low - start, step);
    }
    first = std::max(first, from);
    end = std::min(end, to + 1);
}

} // namespace

bool drawAffineBilinear(uint32_t* target, int targetStride, const IntRect& changed, const AffineDraw& draw) {
    constexpr int LARGEST = 16384;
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
        if (!(std::fabs(fixed) < 2147483647.0)) {
            return false;
        }
        m[i] = static_cast<int32_t>(fixed);
    }
    const int32_t ux = static_cast<int32_t>(m[0]), uy = static_cast<int32_t>(m[3]);
    // A sample is clear unless one of its neighbours lies inside the picture.
    const int64_t lowest = -0x8000;
    const int64_t highestX = int64_t(draw.sourceWidth) * 65536 + 0x7fff;
    const int64_t highestY = int64_t(draw.sourceHeight) * 65536 + 0x7fff;
    for (int y = changed.y; y < changed.y + changed.height; ++y) {
        // The centre of the row's first pixel, transformed and rounded as pixman does.
        const int64_t vx = int64_t(changed.x) * 65536 + 0x8000, vy = int64_t(y) * 65536 + 0x8000;
        const int64_t fx = (m[0] * vx + m[1] * vy + m[2] * 65536 + 0x8000) >> 16;
        const int64_t fy = (m[3] * vx + m[4] * vy + m[5] * 65536 + 0x8000) >> 16;
        int64_t first = 0, end = changed.width;
        narrow(fx, ux, lowest, highestX, first, end);
        narrow(fy, uy, lowest, highestY, first, end);
        if (first >= end) {
            continue;
        }
        uint32_t* row = target + int64_t(y) * targetStride + changed.x + first;
        HWY_DYNAMIC_DISPATCH(AffineSpan)
        (row, static_cast<int>(end - first), static_cast<int32_t>(fx + first * ux),
         static_cast<int32_t>(fy + first * uy), ux, uy, draw);
    }
    return true;
}

size_t countAlphaBelow(const uint32_t* p, size_t count, uint8_t threshold) {
    return HWY_DYNAMIC_DISPATCH(CountAlphaBelow)(p, count, threshold);
}

} // namespace sparkle::kernels
#endif
