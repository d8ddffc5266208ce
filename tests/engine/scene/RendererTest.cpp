/*
 * Renders small trees into images of a few pixels and compares single pixels with values worked
 * out by hand. Renderer::drawTree walks the tree in z-order, carries transform, opacity and
 * visibility down it, and writes into the given image without clearing it first. Colours are
 * 0xAARRGGBB with the colour channels premultiplied by alpha. Nodes use y up and images count rows
 * from the top, so a point at height y in an image of height h falls in row h - 1 - floor(y).
 */
#include "engine/scene/Renderer.h"
#include "engine/render/Image.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

namespace sparkle {
namespace {

// With full alpha, premultiplied and plain colour are the same, so these serve both as picture
// content and as expected results.
constexpr uint32_t RED = 0xffff0000, GREEN = 0xff00ff00, BLUE = 0xff0000ff, WHITE = 0xffffffff, CLEAR = 0;

// Pads to eight digits, so that a clear alpha still shows as leading zeros and the channels line
// up in failure messages.
std::string hex(uint32_t pixel) {
    std::ostringstream out;
    out << "0x" << std::hex << std::setw(8) << std::setfill('0') << pixel;
    return out.str();
}

// A macro rather than a function, so a failure is reported at the line of the check itself. The
// coordinates are evaluated twice and should have no side effects.
#define EXPECT_PIXEL(image, x, y, expected)                                                                  \
    EXPECT_EQ(hex((image).pixel(x, y)), hex(expected)) << "at (" << (x) << ", " << (y) << ")"

// A 2 x 2 picture: red, green on the top row; blue, white below.
std::shared_ptr<Texture> quadrants() {
    auto image = Image::create(2, 2);
    image->setPixel(0, 0, RED);
    image->setPixel(1, 0, GREEN);
    image->setPixel(0, 1, BLUE);
    image->setPixel(1, 1, WHITE);
    auto texture = std::make_shared<Texture>();
    texture->image = image;
    texture->key = "quadrants";
    return texture;
}

// Records the order in which nodes are drawn.
class Marker : public Node {
public:
    Marker(std::string name, std::vector<std::string>& journal) : name_(std::move(name)), journal_(journal) {}
    // Paints nothing and leaves only its name, so the journal holds nodes in the order their draw
    // was called. The journal must outlive the node, which keeps a reference to it.
    void draw(RenderContext&, const DrawState&) override { journal_.push_back(name_); }

private:
    std::string name_;
    std::vector<std::string>& journal_;
};

TEST(Renderer, DrawsNegativeZFirstThenTheNodeThenTheRestInArrivalOrder) {
    std::vector<std::string> journal;
    auto make = [&](const char* name) { return std::make_shared<Marker>(name, journal); };
    auto root = make("root");
    root->addChild(make("z1 first"), 1);
    root->addChild(make("z-1"), -1);
    root->addChild(make("z1 second"), 1);
    root->addChild(make("z0"), 0);
    auto hidden = make("hidden");
    hidden->addChild(make("under hidden"));
    // Hiding a node skips its whole subtree: "under hidden" is visible itself and still must not
    // appear in the journal.
    hidden->setVisible(false);
    root->addChild(hidden, 2);
    auto parent = make("parent");
    parent->addChild(make("child -5"), -5);
    // Z-orders compare only among siblings. The parent at -2 goes before "z-1" with everything
    // under it, and inside that subtree its child at -5 is drawn before it.
    root->addChild(parent, -2);

    // Only the order matters here, so the smallest image will do as a target.
    auto target = Image::create(1, 1);
    Renderer::drawTree(*root, *target);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"child -5", "parent", "z-1", "root", "z0", "z1 first", "z1 second"}));
}

TEST(Renderer, SpriteLandsByItsCentreWithYUp) {
    auto target = Image::create(4, 4);
    auto sprite = Sprite::createWithTexture(quadrants());
    EXPECT_EQ(sprite->getContentSize(), Size(2, 2));
    // Centred at (2, 2), the picture spans 1 to 3 both ways, which is rows 1 and 2 of a 4 x 4
    // image. Its top row, red and green, must land in row 1.
    sprite->setPosition(2, 2);
    Renderer::drawTree(*sprite, *target);
    EXPECT_PIXEL(*target, 1, 1, RED);
    EXPECT_PIXEL(*target, 2, 1, GREEN);
    EXPECT_PIXEL(*target, 1, 2, BLUE);
    EXPECT_PIXEL(*target, 2, 2, WHITE);
    EXPECT_PIXEL(*target, 0, 0, CLEAR);

    // One point up and to the right: the picture moves up the image.
    target->fill(CLEAR);
    sprite->setPosition(3, 3);
    Renderer::drawTree(*sprite, *target);
    EXPECT_PIXEL(*target, 2, 0, RED);
    EXPECT_PIXEL(*target, 3, 1, WHITE);
}

TEST(Renderer, SpriteFlipsAndTurns) {
    struct Case {
        const char* name;
        bool flipX, flipY;
        float rotation;
        // The four colours expected on screen, named by where they land, not by where they sit in
        // the source picture.
        uint32_t topLeft, topRight, bottomLeft, bottomRight;
    };
    // For the clockwise quarter turn, the source's left column (red above blue) becomes the top
    // row, read from the right: blue, then red. All four source colours differ, so a flip can't
    // pass for a turn.
    for (const Case c : {Case{"flip x", true, false, 0, GREEN, RED, WHITE, BLUE},
                         Case{"flip y", false, true, 0, BLUE, WHITE, RED, GREEN},
                         Case{"quarter turn clockwise", false, false, 90, BLUE, RED, WHITE, GREEN},
                         Case{"half turn", false, false, 180, WHITE, BLUE, GREEN, RED}}) {
        auto target = Image::create(4, 4);
        auto sprite = Sprite::createWithTexture(quadrants());
        sprite->setPosition(2, 2);
        sprite->setFlipX(c.flipX);
        sprite->setFlipY(c.flipY);
        sprite->setRotation(c.rotation);
        Renderer::drawTree(*sprite, *target);
        // Adds the case's name to failures reported below it in this pass of the loop.
        SCOPED_TRACE(c.name);
        EXPECT_PIXEL(*target, 1, 1, c.topLeft);
        EXPECT_PIXEL(*target, 2, 1, c.topRight);
        EXPECT_PIXEL(*target, 1, 2, c.bottomLeft);
        EXPECT_PIXEL(*target, 2, 2, c.bottomRight);
    }
}

TEST(Renderer, SkewedSpriteLeansItsTopRight) {
    auto image = Image::create(4, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            image->setPixel(x, y, WHITE);
        }
    }
    auto texture = std::make_shared<Texture>();
    texture->image = image;
    auto sprite = Sprite::createWithTexture(texture);
    // Skew works about the anchor, so the lower-left corner stays at the target's corner and the
    // lean is measured from there.
    sprite->setAnchorPoint({0, 0});
    sprite->setSkewX(45);
    auto target = Image::create(8, 4);
    Renderer::drawTree(*sprite, *target);
    // The top row (y 3.5 up) starts 3.5 to the right; the bottom row (y 0.5) half a pixel.
    EXPECT_PIXEL(*target, 1, 0, CLEAR);
    // The top row covers x 3.5 to 7.5, so the centre of pixel 5 is inside and that of pixel 1 is
    // not. The bottom row covers 0.5 to 4.5, which takes in pixel 1 but not pixel 6.
    EXPECT_PIXEL(*target, 5, 0, WHITE);
    EXPECT_PIXEL(*target, 1, 3, WHITE);
    EXPECT_PIXEL(*target, 6, 3, CLEAR);
}

TEST(Renderer, SpriteFramesShowTheirRectangleTurnedBackAndOffset) {
    // Stored a quarter turn clockwise: a 2 x 1 frame (red, green) as a column (red above green).
    auto image = Image::create(3, 2);
    image->setPixel(2, 0, RED);
    image->setPixel(2, 1, GREEN);
    image->setPixel(0, 0, BLUE);
    auto texture = std::make_shared<Texture>();
    texture->image = image;
    // The rectangle gives the frame as it lies in the texture, 1 wide and 2 high. The final true
    // marks it as turned, so the sprite swaps the sides and reports 2 x 1.
    auto rotated = SpriteFrame::create(texture, Rect(2, 0, 1, 2), true);
    auto sprite = Sprite::createWithSpriteFrame(rotated);
    EXPECT_EQ(sprite->getContentSize(), Size(2, 1));
    sprite->setAnchorPoint({0, 0});
    auto target = Image::create(2, 1);
    Renderer::drawTree(*sprite, *target);
    EXPECT_PIXEL(*target, 0, 0, RED);
    EXPECT_PIXEL(*target, 1, 0, GREEN);

    // A trimmed 1 x 1 frame inside a 3 x 3 picture, one point right of the centre.
    auto trimmed = SpriteFrame::create(texture, Rect(0, 0, 1, 1), false, {1, 0}, {3, 3});
    // Swapping the frame also changes the content size, here to the full 3 x 3 picture and not the
    // 1 x 1 part that is stored. The centre pixel is (1, 1), so an offset of one to the right puts
    // blue at (2, 1).
    sprite->setSpriteFrame(trimmed);
    EXPECT_EQ(sprite->getContentSize(), Size(3, 3));
    auto wide = Image::create(3, 3);
    Renderer::drawTree(*sprite, *wide);
    EXPECT_PIXEL(*wide, 2, 1, BLUE);
    EXPECT_PIXEL(*wide, 1, 1, CLEAR);
}

TEST(Renderer, OpacityAndColourCascadeIntoChildren) {
    auto target = Image::create(2, 2);
    auto parent = Node::create();
    parent->setOpacity(128);
    auto sprite = Sprite::createWithTexture(quadrants());
    sprite->setAnchorPoint({0, 0});
    sprite->setColor({128, 255, 0});
    parent->addChild(sprite);
    Renderer::drawTree(*parent, *target);
    // Alpha is 128, or 0x80. Red is 128 x 128 / 255, about 64 (0x40), green is 255 x 128 / 255 =
    // 0x80, and blue is tinted to 0.
    EXPECT_PIXEL(*target, 1, 1, 0x80408000); // white, tinted and half transparent
    EXPECT_PIXEL(*target, 0, 0, 0x80400000);

    target->fill(CLEAR);
    // The parent's opacity now stops at the parent. The sprite is drawn at full alpha with its own
    // tint unchanged: 0x80, 0xff, 0.
    parent->setCascadeOpacityEnabled(false);
    Renderer::drawTree(*parent, *target);
    EXPECT_PIXEL(*target, 1, 1, 0xff80ff00);
}

TEST(Renderer, ColourLayersFillTheirBoxAndStackByZ) {
    auto target = Image::create(4, 4);
    auto root = Node::create();
    auto top = ColorLayer::create({0, 0, 255, 255}, 2, 2);
    auto bottom = ColorLayer::create({255, 0, 0, 255}, 3, 3);
    // Added first but with the higher z, so it must still cover the red layer. Both start at the
    // lower-left corner; red shows only where it reaches beyond the 2 x 2 blue.
    root->addChild(top, 1);
    root->addChild(bottom, 0);
    Renderer::drawTree(*root, *target);
    EXPECT_PIXEL(*target, 0, 3, BLUE); // lower-left corner
    EXPECT_PIXEL(*target, 1, 2, BLUE);
    EXPECT_PIXEL(*target, 2, 1, RED);
    EXPECT_PIXEL(*target, 3, 0, CLEAR);

    auto half = ColorLayer::create({0, 255, 0, 128}, 1, 1);
    target->fill(CLEAR);
    Renderer::drawTree(*half, *target);
    // The layer's colour is given unpremultiplied and stored premultiplied, so green 255 at alpha
    // 128 becomes 0x80.
    EXPECT_PIXEL(*target, 0, 3, 0x80008000);
}

TEST(Renderer, BlendFunctionsReachTheCompositor) {
    // The first factor scales the source and the second what the target already holds; the two
    // products are added channel by channel and capped at 255.
    constexpr BlendFunc normal{BlendFactor::One, BlendFactor::OneMinusSourceAlpha};
    constexpr BlendFunc erase{BlendFactor::Zero, BlendFactor::OneMinusSourceAlpha};
    constexpr BlendFunc mask{BlendFactor::DestinationAlpha, BlendFactor::Zero};
    constexpr BlendFunc additive{BlendFactor::One, BlendFactor::One};
    struct Case {
        const char* name;
        BlendFunc func;
        uint8_t opacity;
        uint32_t before, after;
    };
    // A half-transparent white sprite pixel over what the target holds.
    for (const Case c :
         {Case{"normal", normal, 255, RED, 0xffff8080}, Case{"erase", erase, 255, RED, 0x7f7f0000},
          Case{"mask", mask, 255, 0x80000000, 0x40404040},
          Case{"additive", additive, 255, 0xff000080, 0xff8080ff}, Case{"invisible", normal, 0, RED, RED},
          // A mask keeps nothing of the target where an invisible picture lies.
          Case{"invisible mask", mask, 0, 0x80000000, CLEAR}}) {
        auto image = Image::create(1, 1);
        // White at half alpha, premultiplied. Over opaque red, "normal" gives red 128 + 127 = 255
        // and green and blue 128; "mask" scales the source by the target's alpha, 128 x 128 / 255,
        // about 0x40; "additive" takes blue from 0x80 + 0x80 to the cap 0xff.
        image->setPixel(0, 0, 0x80808080);
        auto texture = std::make_shared<Texture>();
        texture->image = image;
        auto sprite = Sprite::createWithTexture(texture);
        sprite->setAnchorPoint({0, 0});
        sprite->setBlendFunc(c.func);
        // Opacity 0 makes the source all zero, which leaves the target alone under "normal" but
        // wipes it under "mask". A renderer therefore can't skip invisible sprites whatever their
        // blend function.
        sprite->setOpacity(c.opacity);
        auto target = Image::create(1, 1);
        target->setPixel(0, 0, c.before);
        Renderer::drawTree(*sprite, *target);
        SCOPED_TRACE(c.name);
        EXPECT_PIXEL(*target, 0, 0, c.after);
    }
}

TEST(Renderer, AMissingPictureDrawsNothing) {
    auto sprite = Sprite::create("no/such/picture.png");
    // Creation still returns a sprite when the file or frame can't be found, one with no picture
    // and zero size. Callers can test hasPicture and needn't check for null first.
    EXPECT_FALSE(sprite->hasPicture());
    EXPECT_EQ(sprite->getContentSize(), Size(0, 0));
    auto target = Image::create(2, 2);
    Renderer::drawTree(*sprite, *target);
    EXPECT_PIXEL(*target, 0, 0, CLEAR);
    EXPECT_FALSE(Sprite::createWithSpriteFrameName("no such frame")->hasPicture());
}

} // namespace
} // namespace sparkle
