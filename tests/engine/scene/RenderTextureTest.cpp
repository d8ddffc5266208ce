/*
 * Draws nodes into an off-screen texture and reads the pixels back, directly, through a scene and
 * through saved files. Drawing has to happen between begin and end; nested pairs behave as a
 * stack, with current() giving the innermost texture. Nodes are placed with y pointing up while
 * image rows count down from the top, so a node at y 0 lands in the last rows. The fixture gives
 * each test a directory of its own for files.
 */
#include "engine/scene/RenderTexture.h"
#include "engine/render/Codec.h"
#include "engine/render/Image.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Renderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace sparkle {
namespace {

class RenderTextureTest : public ::testing::Test {
protected:
    // The test's name is part of the path, so tests of this fixture don't share files. TearDown
    // removes the directory even after a failed ASSERT, which ends only the test body.
    std::filesystem::path directory;
    void SetUp() override {
        directory =
            std::filesystem::temp_directory_path() /
            ("render-texture-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(directory);
    }
    void TearDown() override { std::filesystem::remove_all(directory); }
};

TEST_F(RenderTextureTest, DrawsNodesAtTheirPositionInItsPixels) {
    auto texture = RenderTexture::create(4, 4);
    auto square = ColorLayer::create({255, 0, 0, 255}, 2, 2);
    // At (2, 0) the square covers columns 2 and 3 and the lowest two units of height, which are
    // rows 2 and 3 of the four. Pixels read as 0xAARRGGBB.
    square->setPosition(2, 0); // lower-right quarter
    texture->beginWithClear(0, 0, 1, 1);
    texture->drawNode(*square);
    texture->end();
    // The reference is kept across the later calls, so the final check also needs clear to write
    // into this same image.
    const Image& image = *texture->image();
    EXPECT_EQ(image.pixel(3, 3), 0xffff0000u);
    EXPECT_EQ(image.pixel(2, 2), 0xffff0000u);
    EXPECT_EQ(image.pixel(1, 3), 0xff0000ffu);
    EXPECT_EQ(image.pixel(3, 1), 0xff0000ffu);

    // Drawing without begin changes nothing.
    square->setPosition(0, 0);
    texture->drawNode(*square);
    EXPECT_EQ(image.pixel(0, 3), 0xff0000ffu);

    // Unlike drawNode, clear takes effect without a begin.
    texture->clear(0, 0, 0, 0);
    EXPECT_EQ(image.pixel(3, 3), 0u);
}

TEST_F(RenderTextureTest, ItsSpriteShowsItInTheScene) {
    auto texture = RenderTexture::create(2, 2);
    auto fill = ColorLayer::create({0, 255, 0, 255}, 1, 2);
    texture->beginWithClear(0, 0, 0, 0);
    texture->drawNode(*fill);
    texture->end();
    EXPECT_EQ(texture->getContentSize(), Size(2, 2));
    EXPECT_EQ(texture->getSprite()->getContentSize(), Size(2, 2));

    // Placed by its centre, the right way up.
    auto scene = Node::create();
    // Centred at (3, 1), the 2 x 2 texture covers columns 2 and 3 of the frame. Only its left
    // column was filled, so green shows in column 2 and column 3 stays transparent.
    texture->setPosition(3, 1);
    scene->addChild(texture);
    auto frame = Image::create(4, 2);
    Renderer::drawTree(*scene, *frame);
    EXPECT_EQ(frame->pixel(2, 0), 0xff00ff00u);
    EXPECT_EQ(frame->pixel(2, 1), 0xff00ff00u);
    EXPECT_EQ(frame->pixel(3, 0), 0u);
    EXPECT_EQ(frame->pixel(1, 0), 0u);
}

TEST_F(RenderTextureTest, SavesPngExactlyAndJpegClosely) {
    auto texture = RenderTexture::create(8, 8);
    // Fills the lower half, rows 4 to 7, over white. The checks can then tell top from bottom: row
    // 7 holds the colour and row 0 is white.
    auto half = ColorLayer::create({200, 100, 50, 255}, 8, 4);
    texture->beginWithClear(1, 1, 1, 1);
    texture->drawNode(*half);
    texture->end();

    const std::string png = (directory / "shot.png").string();
    // An ASSERT, because the steps after it read the file back and would have nothing to work on.
    ASSERT_TRUE(texture->saveToFile(png, ImageFormat::Png).ok());
    auto reloaded = loadImage(png);
    ASSERT_TRUE(reloaded.ok()) << reloaded.error();
    EXPECT_EQ(reloaded.value()->pixel(0, 7), texture->image()->pixel(0, 7));
    EXPECT_EQ(reloaded.value()->pixel(0, 0), 0xffffffffu);

    const std::string jpeg = (directory / "shot.jpg").string();
    ASSERT_TRUE(texture->saveToFile(jpeg, ImageFormat::Jpeg, 90).ok());
    auto photo = loadImage(jpeg);
    ASSERT_TRUE(photo.ok()) << photo.error();
    // JPEG is lossy, so channels are compared within 6 levels. Pixels are stored premultiplied,
    // hence the conversion back to plain colour first.
    const Color4B bottom = unpremultiply(photo.value()->pixel(2, 6));
    EXPECT_NEAR(bottom.r, 200, 6);
    EXPECT_NEAR(bottom.g, 100, 6);
    EXPECT_NEAR(bottom.b, 50, 6);

    // Saving does not create missing directories; it reports failure through its result.
    EXPECT_FALSE(
        texture->saveToFile((directory / "missing" / "dir" / "x.png").string(), ImageFormat::Png).ok());
}

TEST_F(RenderTextureTest, VisitDrawsIntoTheInnermostTextureBetweenBeginAndEnd) {
    auto outer = RenderTexture::create(2, 2);
    auto inner = RenderTexture::create(2, 2);
    auto red = ColorLayer::create({255, 0, 0, 255}, 2, 2);
    auto blue = ColorLayer::create({0, 0, 255, 255}, 2, 2);

    red->visit(); // nothing is drawing: skipped
    EXPECT_EQ(RenderTexture::current(), nullptr);

    // The inner texture opens while the outer is still drawing. Its end must hand the target back
    // to the outer one, so that blue lands there and red stays in the inner.
    outer->begin();
    inner->beginWithClear(0, 1, 0, 1);
    EXPECT_EQ(RenderTexture::current(), inner.get());
    red->visit();
    inner->end();
    EXPECT_EQ(RenderTexture::current(), outer.get());
    blue->visit();
    outer->end();
    EXPECT_EQ(RenderTexture::current(), nullptr);

    EXPECT_EQ(inner->image()->pixel(1, 1), 0xffff0000u);
    EXPECT_EQ(outer->image()->pixel(1, 1), 0xff0000ffu);

    // A texture dropped while drawing is no longer the target.
    auto dropped = RenderTexture::create(2, 2);
    dropped->begin();
    // No end was called, so destroying the texture must itself take it off as the current target,
    // or current() would point to freed memory.
    dropped.reset();
    EXPECT_EQ(RenderTexture::current(), nullptr);
}

} // namespace
} // namespace sparkle
