/*
 * Renders short texts to coverage masks and judges them by where the ink lies, not by exact
 * pixels, which leaves room for differences between fonts. A test builds a TextStyle with style(),
 * renders it through the shared rasterizer, checks the Result before taking its value, and
 * measures the mask with inkOf().
 */
#include "engine/text/TextRasterizer.h"

#include <gtest/gtest.h>

using namespace sparkle;

namespace {

// The extent of the inked pixels: minX, minY, maxX, maxY (rows from the top).
struct Ink {
    // Starts inside out, so the first inked pixel replaces all four values. A mask without ink
    // keeps maxX at -1, which fails the checks that want ink to the right of 0.
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
};

Ink inkOf(const CoverageMask& mask) {
    Ink ink;
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) {
            // Counts a pixel as ink above 128, which leaves out faint edge pixels that would widen
            // the extent.
            if (mask.at(x, y) > 128) {
                ink.minX = std::min(ink.minX, x);
                ink.maxX = std::max(ink.maxX, x);
                ink.minY = std::min(ink.minY, y);
                ink.maxY = std::max(ink.maxY, y);
            }
        }
    }
    return ink;
}

// A width or height of 0 leaves that side unbounded, so the mask takes its size from the text.
TextStyle style(float width, float height, HorizontalAlignment h, VerticalAlignment v) {
    TextStyle s;
    s.family = "DejaVu Sans";
    s.size = 20;
    s.boxWidth = width;
    s.boxHeight = height;
    s.horizontal = h;
    s.vertical = v;
    return s;
}

} // namespace

TEST(TextRasterizer, UnboundedTextIsAsLargeAsItsInk) {
    Result<CoverageMask> mask = TextRasterizer::instance().render(
        "Hello", style(0, 0, HorizontalAlignment::Left, VerticalAlignment::Top));
    ASSERT_TRUE(mask.ok()) << mask.error();
    const Ink ink = inkOf(mask.value());
    EXPECT_GT(ink.maxX, 30);
    EXPECT_LE(ink.minX, 3);
    EXPECT_LT(mask.value().height, 40);
}

TEST(TextRasterizer, WrapsWordsToTheBoxWidth) {
    Result<CoverageMask> one = TextRasterizer::instance().render(
        "more games", style(0, 0, HorizontalAlignment::Left, VerticalAlignment::Top));
    Result<CoverageMask> wrapped = TextRasterizer::instance().render(
        "more games", style(80, 0, HorizontalAlignment::Left, VerticalAlignment::Top));
    ASSERT_TRUE(one.ok() && wrapped.ok());
    EXPECT_EQ(wrapped.value().width, 80);
    // Two lines should be about twice as high as one, with a pixel of slack: if one line is 24
    // high, the wrapped text must be at least 47.
    EXPECT_GE(wrapped.value().height, 2 * one.value().height - 1);
    EXPECT_LT(inkOf(wrapped.value()).maxX, 80);
}

TEST(TextRasterizer, AlignsInsideTheBox) {
    struct Case {
        HorizontalAlignment h;
        VerticalAlignment v;
        bool nearLeft, nearTop;
    };
    const Case cases[] = {
        {HorizontalAlignment::Left, VerticalAlignment::Top, true, true},
        {HorizontalAlignment::Right, VerticalAlignment::Bottom, false, false},
    };
    for (const Case& c : cases) {
        Result<CoverageMask> mask = TextRasterizer::instance().render("Hi", style(200, 100, c.h, c.v));
        ASSERT_TRUE(mask.ok());
        const Ink ink = inkOf(mask.value());
        // Compares two truth values, so the check works both ways: the left case needs ink before
        // x = 20 and the right case must have none there.
        EXPECT_EQ(ink.minX < 20, c.nearLeft);
        EXPECT_EQ(ink.minY < 30, c.nearTop);
    }
    Result<CoverageMask> centred = TextRasterizer::instance().render(
        "Hi", style(200, 100, HorizontalAlignment::Center, VerticalAlignment::Center));
    ASSERT_TRUE(centred.ok());
    const Ink ink = inkOf(centred.value());
    // The middle of the ink should lie near (100, 50), the middle of the 200 x 100 box. The slack
    // is needed because glyphs don't fill their line evenly.
    EXPECT_NEAR((ink.minX + ink.maxX) / 2.0, 100, 6);
    EXPECT_NEAR((ink.minY + ink.maxY) / 2.0, 50, 10);
}

TEST(TextRasterizer, MissingFamilyFallsBackToAnInstalledFont) {
    // A font file has to come back whether or not this family is installed on the machine.
    EXPECT_FALSE(TextRasterizer::instance().fontFileFor("Marker Felt").empty());
    TextStyle s = style(0, 0, HorizontalAlignment::Left, VerticalAlignment::Top);
    s.family = "No Such Family At All";
    Result<CoverageMask> mask = TextRasterizer::instance().render("ok", s);
    ASSERT_TRUE(mask.ok());
    // Ink beyond column 0 shows that glyphs were really drawn with the fallback, not just that
    // render() reported success.
    EXPECT_GT(inkOf(mask.value()).maxX, 0);
}

TEST(TextRasterizer, BrokenUtf8DoesNotStopTheText) {
    // The byte ff can't occur in UTF-8, and c3 opens a two-byte sequence that the end of the
    // string cuts short. The text must still render, wider than 10 pixels.
    Result<CoverageMask> mask = TextRasterizer::instance().render(
        "a\xff\xc3", style(0, 0, HorizontalAlignment::Left, VerticalAlignment::Top));
    ASSERT_TRUE(mask.ok());
    EXPECT_GT(mask.value().width, 10);
}
