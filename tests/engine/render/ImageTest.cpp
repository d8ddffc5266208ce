#include "engine/render/Image.h"
#include "engine/render/Kernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace sparkle {
namespace {

// The two members order their bytes differently: the colour lists red, green, blue, alpha, while
// the packed word starts with alpha. So {1, 2, 3, 255} becomes 0xff010203.
struct PremultiplyCase {
    Color4B straight;
    uint32_t premultiplied;
};

// Channels round to nearest: 128 at alpha 127 is 128 * 127 / 255 = 63.75, expected as 64 (0x40),
// where truncating would give 0x3f. Alpha 0 wipes the colour entirely.
TEST(Image, PremultiplyRoundsEachChannel) {
    const PremultiplyCase cases[] = {
        {{255, 255, 255, 255}, 0xffffffffu}, {{255, 0, 0, 128}, 0x80800000u},
        {{255, 128, 0, 127}, 0x7f7f4000u},   {{10, 20, 30, 0}, 0x00000000u},
        {{1, 2, 3, 255}, 0xff010203u},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(premultiply(c.straight), c.premultiplied) << c.straight;
    }
}

TEST(Image, UnpremultiplyUndoesPremultiply) {
    const Color4B cases[] = {{255, 0, 0, 128}, {12, 200, 99, 255}, {255, 128, 0, 127}, {0, 0, 0, 0}};
    for (const auto& c : cases) {
        // Compared in premultiplied form, because the straight colour need not survive the trip:
        // rounding at low alpha loses detail, and alpha 0 keeps no colour at all.
        EXPECT_EQ(premultiply(unpremultiply(premultiply(c))), premultiply(c)) << c;
    }
    EXPECT_EQ(unpremultiply(0xff102030u), (Color4B{0x10, 0x20, 0x30, 255}));
    EXPECT_EQ(unpremultiply(0x00000000u), (Color4B{}));
}

TEST(Image, StartsTransparentAndIgnoresPixelsOutside) {
    auto image = Image::create(3, 2);
    EXPECT_EQ(image->width(), 3);
    EXPECT_EQ(image->height(), 2);
    EXPECT_EQ(image->pixel(2, 1), 0u);
    image->setPixel(2, 1, 0xff00ff00u);
    // With width 3, x runs from 0 to 2, so this write and the next must be dropped; reads outside
    // answer 0 instead of failing.
    image->setPixel(3, 0, 0xffffffffu);
    image->setPixel(-1, 0, 0xffffffffu);
    EXPECT_EQ(image->pixel(2, 1), 0xff00ff00u);
    EXPECT_EQ(image->row(1)[2], 0xff00ff00u);
    EXPECT_EQ(image->pixel(3, 0), 0u);
    EXPECT_EQ(image->pixel(0, 5), 0u);
    // A negative size is clamped to an empty picture.
    EXPECT_EQ(Image::create(-4, 2)->width(), 0);
}

TEST(Image, OpaqueHintFollowsChanges) {
    auto image = Image::create(2, 2);
    EXPECT_FALSE(image->isOpaque());
    image->fill(0xff123456u);
    EXPECT_TRUE(image->isOpaque());
    image->setPixel(1, 1, 0x80101010u);
    EXPECT_FALSE(image->isOpaque());
    image->setPixel(1, 1, 0xff101010u);
    EXPECT_TRUE(image->isOpaque());
    // The write goes through a raw pointer, so the opaque answer given just before must not
    // survive the call to pixels().
    image->pixels()[0] = 0x00000000u;
    EXPECT_FALSE(image->isOpaque());
    // Alpha 0xfe is one short of opaque, so near-opaque does not count.
    image->fill(0xfe000000u);
    EXPECT_FALSE(image->isOpaque());
}

// A draw tells the picture its area: only that part is looked at again for opacity, and only
// that part counts as changed since the stamp before it.
TEST(Image, ChangesWithinAnAreaKeepOpacityAndWhereTheyWere) {
    auto image = Image::create(8, 8);
    image->fill(0xff123456u);
    ASSERT_TRUE(image->isOpaque());
    const uint64_t opaqueStamp = image->contentStamp();
    EXPECT_EQ(image->changedSince(opaqueStamp), IntRect{});

    image->beginChange({2, 3, 2, 2});
    image->row(3)[2] = 0xff000000u;
    image->endChange();
    EXPECT_TRUE(image->isOpaque());
    EXPECT_EQ(image->changedSince(opaqueStamp), (IntRect{2, 3, 2, 2}));

    const uint64_t stillOpaque = image->contentStamp();
    image->beginChange({5, 5, 1, 1});
    image->row(5)[5] = 0x80000000u;
    image->endChange();
    EXPECT_FALSE(image->isOpaque());
    EXPECT_EQ(image->changedSince(stillOpaque), (IntRect{5, 5, 1, 1}));
    EXPECT_EQ(image->changedSince(opaqueStamp), (IntRect{2, 3, 4, 3}));

    // The clear parts, worked out again for the changed rows only, match a fresh count.
    auto canvas = Image::create(40, 70);
    canvas->setPixel(3, 2, 0xff000000u);
    canvas->setPixel(30, 50, 0xff000000u);
    ASSERT_EQ(canvas->contentSpans().size(), 5u);
    for (const IntRect area : {IntRect{5, 20, 10, 3}, IntRect{0, 47, 40, 20}, IntRect{38, 0, 2, 2}}) {
        canvas->beginChange(area);
        std::fill_n(canvas->row(area.y) + area.x, area.width, 0x40000000u);
        std::fill_n(canvas->row(area.y + area.height - 1) + area.x, area.width, 0u);
        canvas->endChange();
        const Image fresh(*canvas);
        const auto spans = canvas->contentSpans();
        const auto expected = fresh.contentSpans();
        ASSERT_EQ(spans.size(), expected.size());
        for (size_t band = 0; band < spans.size(); ++band) {
            EXPECT_EQ(spans[band].first, expected[band].first) << band;
            EXPECT_EQ(spans[band].end, expected[band].end) << band;
            EXPECT_EQ(spans[band].holeFirst, expected[band].holeFirst) << band;
            EXPECT_EQ(spans[band].holeEnd, expected[band].holeEnd) << band;
        }
    }

    // A write outside any area changes everything; long-past stamps are forgotten.
    image->pixels()[0] = 0xff000000u;
    EXPECT_EQ(image->changedSince(stillOpaque), (IntRect{0, 0, 8, 8}));
    for (int i = 0; i < 20; ++i) {
        image->setPixel(0, 0, 0xff000000u);
    }
    EXPECT_EQ(image->changedSince(opaqueStamp), std::nullopt);
    // A stamp of another picture is none of this one's.
    EXPECT_EQ(image->changedSince(Image::create(1, 1)->contentStamp()), std::nullopt);
}

TEST(Image, ContentSpansSkipTheClearMiddleOfAFrame) {
    // A frame: two columns at the sides in every row, a bottom edge of its own band; a narrow gap
    // in the third band is not worth a hole.
    auto frame = Image::create(100, 48);
    for (int y = 0; y < 48; ++y) {
        frame->setPixel(2, y, 0xff000000u);
        frame->setPixel(90, y, 0x40000000u);
    }
    for (int x = 0; x < 100; ++x) {
        frame->setPixel(x, 47, 0xff000000u);
    }
    frame->setPixel(40, 16, 0xff000000u);
    frame->setPixel(60, 20, 0xff000000u);
    const auto spans = frame->contentSpans();
    ASSERT_EQ(spans.size(), 3u);
    const auto expect = [&](size_t band, int first, int end, int holeFirst, int holeEnd) {
        SCOPED_TRACE(band);
        EXPECT_EQ(spans[band].first, first);
        EXPECT_EQ(spans[band].end, end);
        EXPECT_EQ(spans[band].holeEnd - spans[band].holeFirst, holeEnd - holeFirst);
        if (holeFirst < holeEnd) {
            EXPECT_EQ(spans[band].holeFirst, holeFirst);
        }
    };
    expect(0, 2, 91, 3, 90);
    expect(1, 2, 91, 3, 40);
    expect(2, 0, 100, 0, 0);
}

TEST(Image, APaintedCanvasStaysKnownTranslucentWithoutALookWhileItsClearPixelIsMissed) {
    auto canvas = Image::create(64, 64);
    EXPECT_FALSE(canvas->isOpaque());
    // A draw over one part, as the compositor tells it: the corner is still clear.
    canvas->beginChange({10, 10, 20, 20});
    std::fill_n(canvas->row(15) + 10, 20, 0xff000000u);
    canvas->endChange();
    EXPECT_FALSE(canvas->isOpaque());
    // Covering everything, a part at a time, ends opaque: each draw that covers the known clear
    // pixel makes it look again.
    for (int y = 0; y < 64; y += 16) {
        canvas->beginChange({0, y, 64, 16});
        for (int row = y; row < y + 16; ++row) {
            std::fill_n(canvas->row(row), 64, 0xff102030u);
        }
        canvas->endChange();
        EXPECT_EQ(canvas->isOpaque(), y == 48) << y;
    }
}

TEST(Image, CountsPixelsWithAlphaBelowThreshold) {
    // Not a whole number of blocks, so the tail loop counts too.
    auto image = Image::create(37, 19);
    image->fill(0xff000000u);
    size_t clear = 0, faint = 0;
    // Every seventh of the 703 pixels is changed: 50 odd indexes become clear and 51 even ones
    // faint, the rest stay opaque.
    for (int i = 0; i < 37 * 19; i += 7) {
        image->pixels()[i] = (i % 2) ? 0x00000000u : 0x40000000u;
        ((i % 2) ? clear : faint)++;
    }
    // The comparison is strict: 0 can match nothing, 1 matches only alpha 0, 0x41 takes in 0x40,
    // and 255 still leaves opaque pixels out.
    EXPECT_EQ(countPixelsWithAlphaBelow(*image, 0), 0u);
    EXPECT_EQ(countPixelsWithAlphaBelow(*image, 1), clear);
    EXPECT_EQ(countPixelsWithAlphaBelow(*image, 0x41), clear + faint);
    EXPECT_EQ(countPixelsWithAlphaBelow(*image, 255), clear + faint);
    EXPECT_EQ(countPixelsWithAlphaBelow(*Image::create(0, 0), 10), 0u);
}

// Against a plain count, on sizes that end mid-vector and mid-block and alphas on both sides of
// the sign bit of a lane.
TEST(Image, AlphaCountMatchesAPlainCountOnEverySize) {
    for (const auto& [width, height] :
         {std::pair{1, 1}, std::pair{3, 5}, std::pair{33, 1}, std::pair{640, 113}}) {
        auto image = Image::create(width, height);
        const uint32_t alphas[] = {0x00, 0x40, 0x7f, 0x80, 0xfe, 0xff};
        uint32_t* p = image->pixels();
        for (size_t i = 0; i < size_t(width) * size_t(height); ++i) {
            p[i] = alphas[(i * 7 + i / 5) % 6] << 24;
        }
        // 0x80 and 0x81 differ only in whether alpha 0x80 itself is counted, which catches a
        // signed or off-by-one comparison.
        for (const int threshold : {0, 1, 0x41, 0x80, 0x81, 0xff}) {
            size_t expected = 0;
            for (size_t i = 0; i < size_t(width) * size_t(height); ++i) {
                expected += int(p[i] >> 24) < threshold;
            }
            EXPECT_EQ(countPixelsWithAlphaBelow(*image, uint8_t(threshold)), expected)
                << width << "x" << height << " below " << threshold;
        }
    }
}

// The decoder's premultiplying pass against premultiply() on every alpha, with a length that
// ends mid-vector; its opacity answer on opaque and almost opaque runs.
TEST(Image, PremultiplyingPassMatchesPremultiply) {
    std::vector<uint32_t> straight;
    for (uint32_t a = 0; a < 256; ++a) {
        for (uint32_t c : {0u, 1u, 127u, 128u, 254u, 255u}) {
            straight.push_back((a << 24) | (c << 16) | ((255 - c) << 8) | ((c * 7 + a) & 0xff));
        }
    }
    // The loops give 256 * 6 = 1536 pixels; this one makes 1537, leaving a remainder.
    straight.push_back(0x80ff00ffu);
    // The pass overwrites its input, so the straight values are kept for the comparison.
    std::vector<uint32_t> pixels = straight;
    EXPECT_FALSE(kernels::premultiplyPixels(pixels.data(), pixels.size()));
    for (size_t i = 0; i < straight.size(); ++i) {
        const uint32_t v = straight[i];
        ASSERT_EQ(pixels[i], premultiply({uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v), uint8_t(v >> 24)}))
            << i;
    }
    for (const size_t length : {size_t(1), size_t(37), size_t(64)}) {
        std::vector<uint32_t> opaque(length, 0xff123456u);
        EXPECT_TRUE(kernels::premultiplyPixels(opaque.data(), opaque.size())) << length;
        EXPECT_EQ(opaque.back(), 0xff123456u);
        // One pixel of alpha 0xfe at either end must turn the answer false, so both the first step
        // and the tail have to contribute to it.
        for (const size_t at : {size_t(0), length - 1}) {
            std::vector<uint32_t> almost(length, 0xff123456u);
            almost[at] = 0xfe123456u;
            EXPECT_FALSE(kernels::premultiplyPixels(almost.data(), almost.size())) << length << " " << at;
        }
    }
}

} // namespace
} // namespace sparkle
