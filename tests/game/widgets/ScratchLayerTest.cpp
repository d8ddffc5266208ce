/*
 * Drives a scratch surface through its two modes, erasing a picture from a canvas or painting it
 * in, and judges the result by the share of transparent pixels and by single canvas pixels. The
 * surface() helper builds a ready layer; a test then sets scratchPoint and calls doScratch() for
 * one dab, or sends touches that do the same. Points are in the layer's own space with y upwards,
 * while image rows count from the top, so canvasPixel() flips y before reading. With a 200 x 200
 * canvas and a 40 point disc, one dab covers about pi x 20 x 20 / 40000 = 0.031 of the surface,
 * the figure several checks rest on.
 */
#include "game/widgets/ScratchLayer.h"

#include "WidgetFixture.h"
#include "engine/base/Log.h"

#include <array>

namespace sparkle::testing {
namespace {

// An opaque disc of the given diameter, transparent around it.
std::shared_ptr<Sprite> discSprite(int diameter) {
    auto image = Image::create(diameter, diameter);
    const float r = static_cast<float>(diameter) / 2;
    for (int y = 0; y < diameter; ++y) {
        for (int x = 0; x < diameter; ++x) {
            // Distances are taken from pixel centres, which keeps the disc symmetric. For diameter
            // 40, pixel (19, 19) is 0.5 from the middle on both axes and opaque, while pixel (0,
            // 0) is 19.5 away on both, 760.5 against 400, and stays clear.
            const float dx = static_cast<float>(x) + 0.5f - r;
            const float dy = static_cast<float>(y) + 0.5f - r;
            image->setPixel(x, y, dx * dx + dy * dy <= r * r ? 0xffffffffu : 0u);
        }
    }
    auto texture = std::make_shared<Texture>();
    texture->image = image;
    return Sprite::createWithTexture(texture);
}

class ScratchLayerTest : public WidgetTest {
protected:
    // A 200 x 200 surface centred at (300, 300), tag 42.
    std::shared_ptr<ScratchLayer> surface(bool out,
                                          std::shared_ptr<Sprite> picture = pictureSprite(200, 200)) {
        auto s = ScratchLayer::create();
        s->scratchOut = out;
        s->scratchSprite = std::move(picture);
        s->brushSprite = discSprite(40);
        // The mode, picture and brush are set before this call, and reset() follows it to bring
        // the canvas to its starting state: the picture when scratching out, fully clear when
        // painting in.
        s->setupScratch(true);
        s->reset();
        s->setPosition(300, 300);
        root->addChild(s, 0, 42);
        return s;
    }
    uint32_t canvasPixel(const ScratchLayer& s, int x, int yUp) {
        const Image& image = *s.renderTexture->image();
        // Row 0 is the top of the image: on a 200 high canvas yUp 0 reads row 199 and yUp 160
        // reads row 39.
        return image.pixel(x, image.height() - 1 - yUp);
    }
};

TEST_F(ScratchLayerTest, TransparentShareAfterReset) {
    struct Case {
        const char* name;
        bool out;
        uint32_t pixel;
        float share;
    };
    for (const Case& c : {Case{"out, opaque picture", true, 0xff808080u, 0.0f},
                          Case{"out, clear picture", true, 0x00000000u, 1.0f},
                          Case{"in, opaque picture", false, 0xff808080u, 1.0f}}) {
        SCOPED_TRACE(c.name);
        auto s = surface(c.out, pictureSprite(200, 200, c.pixel));
        EXPECT_EQ(s->getPercentageTransparent(), c.share);
    }
    // Half the picture clear: its own share.
    auto half = pictureSprite(200, 200);
    // The texture hands out a const image, so the cast is needed to edit the pixels in place. It
    // has to happen before surface(), whose reset draws the picture onto the canvas.
    auto image = std::const_pointer_cast<Image>(half->getTexture()->image);
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 200; ++x) {
            image->setPixel(x, y, 0);
        }
    }
    // 20000 of 40000 pixels are clear, so the share is exactly one half and needs no tolerance.
    EXPECT_EQ(surface(true, half)->getPercentageTransparent(), 0.5f);
}

TEST_F(ScratchLayerTest, ThresholdCountsAlphaStrictlyBelow) {
    struct Case {
        uint8_t alpha;
        float threshold;
        float share;
    };
    // The comparison is alpha / 255 < threshold. So 127 (0.498) counts below 0.5 and 128 (0.502)
    // does not, a threshold of 0 counts nothing, and one above 1 counts even opaque pixels.
    const Case cases[] = {
        {2, 0.01f, 1.0f}, // 2/255 < 0.01
        {3, 0.01f, 0.0f},  {0, 0.0f, 0.0f},   {127, 0.5f, 1.0f}, {128, 0.5f, 0.0f},
        {254, 1.0f, 1.0f}, {255, 1.0f, 0.0f}, {255, 1.5f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.alpha) << " below " << c.threshold);
        auto canvas = EnhancedRenderTexture::create(16, 8);
        canvas->clear(0, 0, 0, static_cast<float>(c.alpha) / 255.0f);
        EXPECT_EQ(canvas->getPercentageTransparent(c.threshold), c.share);
    }
}

TEST_F(ScratchLayerTest, EveryPixelOfAnOddSizedCanvasCounts) {
    auto canvas = EnhancedRenderTexture::create(37, 11);
    auto& image = *canvas->image();
    image.fill(0xff000000u);
    image.setPixel(36, 10, 0); // the very last pixel, past every whole block
    // One clear pixel among 37 x 11 = 407. A count that dropped the remainder of a row or of the
    // image would give 0.
    EXPECT_FLOAT_EQ(canvas->getPercentageTransparent(), 1.0f / (37 * 11));
}

TEST_F(ScratchLayerTest, OneEraseDabOfA40PointDisc) {
    auto s = surface(true);
    s->scratchPoint = {100, 100};
    s->doScratch();
    EXPECT_NEAR(s->getPercentageTransparent(), 0.031, 0.002);
    EXPECT_EQ(canvasPixel(*s, 100, 100) >> 24, 0u);
    // 25 points above the dab's centre lies outside the radius of 20, so the picture is still
    // whole there.
    EXPECT_EQ(canvasPixel(*s, 100, 125) >> 24, 255u);
}

TEST_F(ScratchLayerTest, PaintDabCopiesThePictureUnderIt) {
    auto picture = pictureSprite(200, 200, 0xff204060u);
    auto s = surface(false, picture);
    ASSERT_TRUE(s->brushTexture);
    EXPECT_EQ(*s->brushSize, Size(40, 40));
    s->scratchPoint = {50, 150};
    s->doScratch();
    // Painting starts from an empty canvas with share 1.0, and the dab takes its 0.031 away from
    // that.
    EXPECT_NEAR(s->getPercentageTransparent(), 1.0 - 0.031, 0.002);
    EXPECT_EQ(canvasPixel(*s, 50, 150), 0xff204060u);
    EXPECT_EQ(canvasPixel(*s, 100, 100), 0u);
}

TEST_F(ScratchLayerTest, PaintDabTakesThePiecesOwnColours) {
    // Top half red, bottom half blue: a dab at the top paints red.
    auto picture = pictureSprite(200, 200, 0xff0000ffu);
    auto image = std::const_pointer_cast<Image>(picture->getTexture()->image);
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 200; ++x) {
            image->setPixel(x, y, 0xffff0000u); // rows count from the top
        }
    }
    auto s = surface(false, picture);
    s->scratchPoint = {100, 160};
    s->doScratch();
    s->scratchPoint = {100, 40};
    s->doScratch();
    // y 160 is row 39, in the red rows 0 to 99; y 40 is row 159, in the blue ones. A piece cut
    // from the wrong height would swap the two colours.
    EXPECT_EQ(canvasPixel(*s, 100, 160), 0xffff0000u);
    EXPECT_EQ(canvasPixel(*s, 100, 40), 0xff0000ffu);
}

TEST_F(ScratchLayerTest, PaintDabAtTheEdgeStaysInPlace) {
    // Every pixel different, so a shifted piece shows.
    auto picture = pictureSprite(200, 200);
    auto image = std::const_pointer_cast<Image>(picture->getTexture()->image);
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 200; ++x) {
            // Column and row each get a byte of their own, which works because both stay below
            // 256.
            image->setPixel(x, y, 0xff000000u | uint32_t(x) << 8 | uint32_t(y));
        }
    }
    auto s = surface(false, picture);
    // Both dabs hang over the canvas border: around (5, 195) the brush reaches from x -15 to 25
    // and from y 175 to 215. Clipping must not shift the part that remains.
    for (Vec2 corner : {Vec2{5, 195}, Vec2{195, 5}}) {
        s->scratchPoint = corner;
        s->doScratch();
        for (Vec2 p : {corner, corner + Vec2{3, -3}}) {
            const int x = int(p.x), yUp = int(p.y);
            EXPECT_EQ(canvasPixel(*s, x, yUp), image->pixel(x, 199 - yUp)) << p;
        }
    }
}

TEST_F(ScratchLayerTest, HalfTransparentBrushHalvesOrPaintsHalfway) {
    // Premultiplied bytes (alpha, red, green, blue) of one canvas pixel after each dab.
    struct Case {
        const char* name;
        bool out;
        std::vector<std::array<int, 4>> afterDabs;
    };
    const Case cases[] = {
        // Erase leaves destination x (1 - brush alpha); the brush's own colour plays no part.
        {"erase", true, {{127, 16, 32, 48}, {63, 8, 16, 24}}},
        // Paint lays the picture masked by the brush over what is there, building up.
        {"paint", false, {{128, 16, 32, 48}, {192, 24, 48, 72}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = surface(c.out, pictureSprite(200, 200, 0xff204060u));
        auto brush = pictureSprite(40, 40, 0x80800000u);
        s->resetBrush(brush);
        s->scratchPoint = {100, 100};
        for (const auto& expected : c.afterDabs) {
            s->doScratch();
            const uint32_t pixel = canvasPixel(*s, 100, 100);
            const std::array<int, 4> bytes{int(pixel >> 24), int(pixel >> 16 & 0xff), int(pixel >> 8 & 0xff),
                                           int(pixel & 0xff)};
            for (size_t i = 0; i < 4; ++i) {
                // One step of tolerance allows for rounding to whole bytes in each dab.
                EXPECT_NEAR(bytes[i], expected[i], 1) << "byte " << i;
            }
        }
    }
}

TEST_F(ScratchLayerTest, LargerPictureGrowsTheLayerNotTheCanvas) {
    auto s = surface(true);
    s->scratchSprite = pictureSprite(300, 260);
    s->setupScratch();
    EXPECT_EQ(s->getContentSize(), Size(300, 260));
    EXPECT_EQ(s->renderTexture->image()->width(), 200);
    // The canvas keeps its 200 x 200 size and its place from the first setup, although the layer's
    // middle is now at (150, 130).
    EXPECT_EQ(s->renderTexture->getPosition(), Vec2(100, 100));
}

TEST_F(ScratchLayerTest, CanvasOutlivesExitAndEnterWithTheLogLines) {
    // The capture has to start before surface(), since adding the layer to the root already writes
    // the first register line.
    LogCapture log;
    auto s = surface(false);
    s->scratchPoint = {100, 100};
    s->doScratch();
    const float painted = s->getPercentageTransparent();
    s->removeFromParent(false);
    // Leaving the tree drops the brush texture but not the canvas, so a layer that comes back
    // needs resetBrush() before it can paint.
    EXPECT_FALSE(s->brushTexture);
    root->addChild(s, 0, 42);
    // Checked before the refused dab further down, which would add a line of its own.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"register scratch tick callback for layer tag 42",
                                                     "unregister scratch tick callback for layer tag 42",
                                                     "register scratch tick callback for layer tag 42"}));
    EXPECT_EQ(s->getPercentageTransparent(), painted);
    // Without a new brush the paint dab is refused, logged, and nothing breaks.
    s->doScratch();
    EXPECT_EQ(s->getPercentageTransparent(), painted);
    s->resetBrush(s->brushSprite);
    // Far enough from the first dab at (100, 100) for the discs not to overlap, so new pixels are
    // sure to be covered.
    s->scratchPoint = {30, 30};
    s->doScratch();
    EXPECT_LT(s->getPercentageTransparent(), painted);
    s->reset();
    EXPECT_EQ(s->getPercentageTransparent(), 1.0f);
}

TEST_F(ScratchLayerTest, OwnTouchesMakeOneDabPerEvent) {
    auto s = surface(true);
    root->addToTouchResponders(s);
    touch(TouchPhase::Began, 300, 300); // the layer's centre
    EXPECT_TRUE(s->scratchBegan);
    EXPECT_EQ(s->scratchPoint, Vec2(100, 100));
    EXPECT_NEAR(s->getPercentageTransparent(), 0.031, 0.002);
    touch(TouchPhase::Moved, 300, 360);
    // The second point is 60 away and the disc is 40 wide, so the two dabs do not overlap and
    // their shares add up: 2 x 0.031 = 0.062. The lift afterwards adds none.
    EXPECT_NEAR(s->getPercentageTransparent(), 0.062, 0.004);
    touch(TouchPhase::Ended, 300, 360);
    EXPECT_FALSE(s->scratchBegan);
    EXPECT_NEAR(s->getPercentageTransparent(), 0.062, 0.004);
}

TEST_F(ScratchLayerTest, MissingPiecesAreLoggedNotFatal) {
    LogCapture log;
    auto s = ScratchLayer::create();
    // With no picture, brush or canvas these three calls write three lines in all, and the share
    // reads as fully transparent.
    s->reset();
    s->doScratch();
    s->setupScratch();
    EXPECT_EQ(s->getPercentageTransparent(), 1.0f);
    EXPECT_EQ(log.lines().size(), 3u);
}

} // namespace
} // namespace sparkle::testing
