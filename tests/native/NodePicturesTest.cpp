#include "native/NodePictures.h"

#include "engine/render/Image.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

#include <functional>

namespace sparkle {
namespace {

// An 8x8 picture shaped like an L (rows top first): opaque in the three left columns and in the
// three bottom rows, so a flip or a quarter turn shows up as a different shape.
std::shared_ptr<Texture> lShapedPicture() {
    auto image = Image::create(8, 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool opaque = x < 3 || y >= 5;
            image->setPixel(x, y, opaque ? premultiply({200, 40, 90, 255}) : 0u);
        }
    }
    auto texture = std::make_shared<Texture>();
    texture->image = image;
    texture->key = "l-shape";
    return texture;
}

struct Placement {
    const char* name;
    std::function<std::shared_ptr<Sprite>(const std::shared_ptr<Texture>&)> make;
};

// The sampled answer must agree with what the compositor draws, pixel for pixel, wherever the
// drawn pixel is fully opaque or fully clear (filtered edges are left out).
TEST(NodePictures, SamplingAgreesWithDrawing) {
    const Placement placements[] = {
        {"plain", [](const auto& t) { return Sprite::createWithTexture(t); }},
        {"scaled",
         [](const auto& t) {
             auto s = Sprite::createWithTexture(t);
             s->setScale(3);
             return s;
         }},
        {"rotated",
         [](const auto& t) {
             auto s = Sprite::createWithTexture(t);
             s->setScale(2);
             s->setRotation(90);
             return s;
         }},
        {"flipped x",
         [](const auto& t) {
             auto s = Sprite::createWithTexture(t);
             s->setScale(2);
             s->setFlipX(true);
             return s;
         }},
        {"flipped y",
         [](const auto& t) {
             auto s = Sprite::createWithTexture(t);
             s->setScale(2);
             s->setFlipY(true);
             return s;
         }},
        {"part of the picture",
         [](const auto& t) {
             auto s = Sprite::createWithTexture(t, Rect(2, 1, 5, 6));
             s->setScale(2);
             return s;
         }},
        {"rotated, trimmed frame",
         [](const auto& t) {
             auto s = Sprite::createWithSpriteFrame(
                 SpriteFrame::create(t, Rect(1, 0, 6, 8), true, {3, -2}, {14, 12}));
             s->setScale(2);
             return s;
         }},
    };
    for (const Placement& placement : placements) {
        SCOPED_TRACE(placement.name);
        auto holder = Node::create();
        holder->setPosition(10, 6);
        holder->setScale(1.5f);
        auto sprite = placement.make(lShapedPicture());
        sprite->setPosition(20, 22);
        holder->addChild(sprite);

        auto target = RenderTexture::create(64, 64);
        target->begin();
        target->drawNode(*holder);
        target->end();
        const Image& drawn = *target->image();

        int compared = 0;
        int opaque = 0;
        for (int row = 0; row < 64; ++row) {
            for (int column = 0; column < 64; ++column) {
                const uint8_t alpha = static_cast<uint8_t>(drawn.pixel(column, row) >> 24);
                if (alpha != 0 && alpha != 255) {
                    continue;
                }
                const Vec2 world{column + 0.5f, 63 - row + 0.5f};
                ASSERT_EQ(isTransparentAt(*holder, world), alpha == 0) << "at " << world;
                ++compared;
                opaque += alpha == 255;
            }
        }
        EXPECT_GT(opaque, 20);
        EXPECT_GT(compared, 64 * 64 / 2);
    }
}

// Touches often land on whole points, which lie on pixel edges: a point belongs to the pixel
// above and to the right of it, as in drawing.
TEST(NodePictures, PointsOnPixelEdgesBelongToThePixelAboveAndRight) {
    auto sprite = Sprite::createWithTexture(lShapedPicture());
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(0, 0);
    auto target = RenderTexture::create(8, 8);
    target->begin();
    target->drawNode(*sprite);
    target->end();
    struct Case {
        Vec2 point;
        bool transparent;
    };
    // The L is opaque in world rows y < 3 and world columns x < 3.
    const Case cases[] = {
        {{5, 0}, false}, {{5, 2}, false},     {{5, 2.99f}, false}, {{5, 3}, true},  {{5, 7}, true},
        {{2, 6}, false}, {{2.99f, 6}, false}, {{3, 6}, true},      {{0, 7}, false}, {{8, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.point);
        EXPECT_EQ(isTransparentAt(*sprite, c.point), c.transparent);
        if (c.point.x < 8 && c.point.y < 8) {
            const int column = static_cast<int>(c.point.x);
            const int row = 7 - static_cast<int>(c.point.y);
            EXPECT_EQ(target->image()->pixel(column, row) >> 24 == 0, c.transparent) << "as drawn";
        }
    }
}

TEST(NodePictures, TopmostPictureAnswersAndHiddenOnesDoNot) {
    auto root = Node::create();
    auto back = Sprite::createWithTexture(lShapedPicture());
    back->setPosition(4, 4);
    auto front = Sprite::createWithTexture(lShapedPicture());
    front->setPosition(4, 4);
    front->setFlipX(true);
    root->addChild(back);
    root->addChild(front, 1);
    // The top row's middle is clear in the L and in its mirror image alike; its right end only
    // in the L, which lies behind.
    EXPECT_TRUE(isTransparentAt(*root, {4.5f, 7.5f}));
    EXPECT_FALSE(isTransparentAt(*root, {7.5f, 7.5f}));
    // (0.5, 7.5): the L's left column; the mirrored front sprite is clear there, the back is not.
    EXPECT_FALSE(isTransparentAt(*root, {0.5f, 7.5f}));
    back->setVisible(false);
    EXPECT_TRUE(isTransparentAt(*root, {0.5f, 7.5f}));
    back->setVisible(true);
    back->setOpacity(0);
    EXPECT_TRUE(isTransparentAt(*root, {0.5f, 7.5f}));
    EXPECT_TRUE(isTransparentAt(*root, {100, 100}));
    EXPECT_TRUE(isTransparentAt(*Node::create(), {0, 0}));
}

TEST(NodePictures, DimDarkensThePicturesAndRestoresTheirOwnColours) {
    auto root = Node::create();
    auto tinted = Sprite::createWithTexture(lShapedPicture());
    tinted->setColor({255, 100, 0});
    auto plain = Sprite::createWithTexture(lShapedPicture());
    auto group = Node::create();
    group->addChild(plain);
    root->addChild(tinted);
    root->addChild(group);

    ColorDimmer dimmer;
    dimmer.setDim(root, true);
    dimmer.setDim(root, true); // twice is once
    EXPECT_TRUE(dimmer.isDimmed(root));
    EXPECT_EQ(tinted->getColor(), (Color3B{128, 50, 0}));
    EXPECT_EQ(plain->getColor(), (Color3B{128, 128, 128}));
    EXPECT_EQ(root->getColor(), Color3B::white());
    dimmer.setDim(root, false);
    EXPECT_FALSE(dimmer.isDimmed(root));
    EXPECT_EQ(tinted->getColor(), (Color3B{255, 100, 0}));
    EXPECT_EQ(plain->getColor(), Color3B::white());
    dimmer.setDim(root, false); // restoring what is not dim changes nothing
    EXPECT_EQ(tinted->getColor(), (Color3B{255, 100, 0}));
}

TEST(NodePictures, DimSurvivesPicturesThatAreGone) {
    auto root = Node::create();
    auto sprite = Sprite::createWithTexture(lShapedPicture());
    root->addChild(sprite);
    ColorDimmer dimmer;
    dimmer.setDim(root, true);
    root->removeAllChildren();
    sprite.reset();
    dimmer.setDim(root, false);
    EXPECT_FALSE(dimmer.isDimmed(root));
}

} // namespace
} // namespace sparkle
