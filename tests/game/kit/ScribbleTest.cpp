/*
 * Checks how Scribble stamps a brush onto a render texture at a world point, either copying a
 * picture there or erasing what the canvas holds. Each test builds its brush, picture and canvas
 * in memory, calls paint and reads single pixels back. The canvas lies with its lower-left corner
 * at world (200, 300), so a canvas point is the world point less that corner. Image rows count
 * from the top while canvas heights count from the bottom, which the pixel checks have to allow
 * for.
 */
#include "native/Scribble.h"

#include "engine/render/Image.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sparkle {
namespace {

std::shared_ptr<Sprite> solidSprite(int width, int height, Color4B color) {
    auto image = Image::create(width, height);
    image->fill(premultiply(color));
    auto texture = std::make_shared<Texture>();
    texture->image = image;
    texture->key = "solid";
    return Sprite::createWithTexture(texture);
}

// A 100 x 100 canvas placed with its lower-left corner at (200, 300) of the world.
std::shared_ptr<RenderTexture> canvasAt200x300() {
    auto canvas = RenderTexture::create(100, 100);
    canvas->setPosition(250, 350);
    return canvas;
}

// Reads alpha at a point whose height is counted from the canvas's lower edge. In a canvas 100
// high, yUp = 20 is image row 100 - 1 - 20 = 79. The point must lie inside the canvas, as nothing
// here checks it.
uint8_t alphaAt(const RenderTexture& canvas, int x, int yUp) {
    return unpremultiply(canvas.image()->pixel(x, canvas.image()->height() - 1 - yUp)).a;
}

// Each erasing stamp multiplies the alpha under the brush by opacity / 255, so the opacity is the
// share that is kept. Three stamps at 178 leave 255 * (178 / 255)^3, about 87. Opacity 0 clears
// the spot in one stamp, and 255 changes nothing however often it is laid.
struct EraseCase {
    uint8_t opacity;
    int stamps;
    int expectedAlpha;
};

class ScribbleErase : public testing::TestWithParam<EraseCase> {};

TEST_P(ScribbleErase, KeepsTheShareGivenByTheOpacityUnderTheBrush) {
    const EraseCase c = GetParam();
    auto canvas = canvasAt200x300();
    // The canvas starts fully opaque, so the alpha read at the end is the kept share itself.
    canvas->clear(1, 1, 1, 1);
    auto brush = solidSprite(10, 10, {255, 255, 255, 255});
    brush->setOpacity(c.opacity);
    Scribble painter(brush);
    painter.setBrushType(eScribbleBrushTypeEaser, false);
    auto picture = solidSprite(100, 100, {255, 0, 0, 255});
    for (int i = 0; i < c.stamps; ++i) {
        painter.paint(*picture, *canvas, {250, 350});
    }
    // The stamp's world point (250, 350) is the canvas's middle, (50, 50). A tolerance of 2 leaves
    // room for rounding in each stamp. The 10 x 10 brush reaches 5 from its centre, so height 70
    // must be untouched.
    EXPECT_NEAR(alphaAt(*canvas, 50, 50), c.expectedAlpha, 2);
    EXPECT_EQ(alphaAt(*canvas, 50, 70), 255) << "outside the brush";
}

INSTANTIATE_TEST_SUITE_P(Opacities, ScribbleErase,
                         testing::Values(EraseCase{0, 1, 0}, EraseCase{178, 1, 178}, EraseCase{178, 3, 87},
                                         EraseCase{230, 1, 230}, EraseCase{255, 4, 255}));

TEST(Scribble, PaintCopiesThePictureUnderTheBrushToTheSamePlace) {
    auto canvas = canvasAt200x300();
    // Left half red, right half blue.
    auto image = Image::create(100, 100);
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            image->setPixel(x, y, premultiply(x < 50 ? Color4B{255, 0, 0, 255} : Color4B{0, 0, 255, 255}));
        }
    }
    auto texture = std::make_shared<Texture>();
    texture->image = image;
    auto picture = Sprite::createWithTexture(texture);
    // The brush is black, yet the dab must come out blue: the colour is taken from the picture,
    // and the brush gives only the shape and strength.
    auto brush = solidSprite(10, 10, {0, 0, 0, 255});
    Scribble painter(brush);
    painter.setBrushType(eScribbleBrushTypeBrush, false);

    painter.paint(*picture, *canvas, {280, 320}); // canvas point (80, 20): blue
    const Color4B painted = unpremultiply(canvas->image()->pixel(80, 79));
    EXPECT_EQ(painted.b, 255);
    EXPECT_EQ(painted.r, 0);
    EXPECT_EQ(painted.a, 255);
    EXPECT_EQ(alphaAt(*canvas, 20, 20), 0) << "left of the dab stays clear";
    EXPECT_EQ(alphaAt(*canvas, 80, 40), 0) << "above the dab stays clear";
}

TEST(Scribble, PaintIsScaledByTheBrushOpacityAndShapedByItsAlpha) {
    auto canvas = canvasAt200x300();
    auto picture = solidSprite(100, 100, {255, 0, 0, 255});
    // A brush whose left half is transparent.
    auto image = Image::create(10, 10);
    // Only columns 5 to 9 are filled. Stamped at canvas x = 50, the brush covers 45 to 55, so x =
    // 52 falls in its opaque half and x = 47 in its clear half. With the opacity at 128 the opaque
    // half gives an alpha of about 128.
    for (int y = 0; y < 10; ++y) {
        for (int x = 5; x < 10; ++x) {
            image->setPixel(x, y, premultiply({255, 255, 255, 255}));
        }
    }
    auto texture = std::make_shared<Texture>();
    texture->image = image;
    auto brush = Sprite::createWithTexture(texture);
    brush->setOpacity(128);
    Scribble painter(brush);
    painter.paint(*picture, *canvas, {250, 350});
    EXPECT_NEAR(alphaAt(*canvas, 52, 50), 128, 1);
    EXPECT_EQ(alphaAt(*canvas, 47, 50), 0);
}

TEST(Scribble, PaintFollowsTheBrushScale) {
    auto canvas = canvasAt200x300();
    auto picture = solidSprite(100, 100, {0, 255, 0, 255});
    auto brush = solidSprite(10, 10, {255, 255, 255, 255});
    brush->setScale(2);
    Scribble painter(brush);
    painter.paint(*picture, *canvas, {250, 350});
    // At scale 2 the 10 x 10 brush covers 40 to 60 around the middle. Column 41 is painted only if
    // the scale is applied, since the unscaled brush would start at 45, and column 38 lies outside
    // either way.
    EXPECT_EQ(alphaAt(*canvas, 41, 50), 255);
    EXPECT_EQ(alphaAt(*canvas, 38, 50), 0);
}

// Stamps piled on and around one spot with a soft brush, as a stroke that turns back on itself
// lays them, close in on the picture and never pass it: a faint edge stays faint.
TEST(Scribble, PaintPiledUpClosesInOnThePictureAndNeverPassesIt) {
    auto canvas = canvasAt200x300();
    auto image = Image::create(100, 100);
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            // The picture's alpha rises from 0 at the left to 198 at the right, so each column has
            // its own limit that the piled stamps must not pass.
            image->setPixel(x, y, premultiply({255, 138, 112, static_cast<uint8_t>(x * 2)}));
        }
    }
    auto texture = std::make_shared<Texture>();
    texture->image = image;
    auto picture = Sprite::createWithTexture(texture);
    auto brushImage = Image::create(20, 20);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            // The brush fades linearly from its middle, (9.5, 9.5), to nothing at a distance of
            // 10. In the corners r is about 1.34, so 1 - r is negative and has to be held at 0
            // before the cast to an unsigned byte.
            const float r = std::hypot(x - 9.5f, y - 9.5f) / 10.0f;
            brushImage->setPixel(
                x, y, premultiply({255, 255, 255, static_cast<uint8_t>(255 * std::max(0.0f, 1 - r))}));
        }
    }
    auto brushTexture = std::make_shared<Texture>();
    brushTexture->image = brushImage;
    auto brush = Sprite::createWithTexture(brushTexture);
    Scribble painter(brush);
    // The offsets run from -3 to 3 across and from -2 to 2 up and down. As 7 and 5 share no
    // factor, the first 35 stamps land on 35 different places and the other 25 repeat some of
    // them.
    for (int i = 0; i < 60; ++i) {
        painter.paint(*picture, *canvas,
                      {250.0f + static_cast<float>(i % 7) - 3, 350.0f + static_cast<float>(i % 5) - 2});
    }
    int passed = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            // Alpha is the top byte of a pixel. Canvas and picture have the same size and are both
            // read by image row, so no flip is needed here. Going over by up to 2 is put down to
            // rounding and not counted.
            const int a = canvas->image()->pixel(x, y) >> 24;
            passed += a > static_cast<int>(image->pixel(x, y) >> 24) + 2 ? 1 : 0;
        }
    }
    EXPECT_EQ(passed, 0);
    EXPECT_NEAR(alphaAt(*canvas, 50, 50), 100, 3) << "the middle of the pile is the picture itself";
}

TEST(Scribble, AStampOffTheCanvasOrWithoutABrushChangesNothing) {
    auto canvas = canvasAt200x300();
    canvas->clear(1, 1, 1, 1);
    auto picture = solidSprite(100, 100, {255, 0, 0, 255});
    auto brush = solidSprite(10, 10, {255, 255, 255, 255});
    brush->setOpacity(0);
    Scribble painter(brush);
    painter.setBrushType(eScribbleBrushTypeEaser, false);
    // World (0, 0) is canvas point (-200, -300), far outside. The eraser has opacity 0, so a stamp
    // that did reach the canvas would clear its spot completely and show in the count below.
    painter.paint(*picture, *canvas, {0, 0});
    Scribble none(nullptr);
    none.paint(*picture, *canvas, {250, 350});
    EXPECT_EQ(countPixelsWithAlphaBelow(*canvas->image(), 255), 0u);
}

} // namespace
} // namespace sparkle
