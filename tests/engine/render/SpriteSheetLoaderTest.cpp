/*
 * Writes a small picture and a plist describing it to a temporary folder, loads them through the
 * sprite sheet loader, and checks the frames that reach the shared cache. Each test writes its own
 * sheet over the common picture from SetUp. The caches are process-wide, so they are emptied
 * around the tests to keep one sheet's frames from satisfying another's lookups.
 */
#include "engine/render/SpriteSheetLoader.h"

#include "engine/platform/FileUtils.h"
#include "engine/render/Codec.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace sparkle;
namespace fs = std::filesystem;

namespace {

constexpr uint32_t RED = 0xffff0000;
constexpr uint32_t BLUE = 0xff0000ff;

// A sheet of two 4x4 frames side by side: red "left.png" and blue "right.png".
class SpriteSheetLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder.
        folder_ = fs::temp_directory_path() / ("sheet-test-" + std::to_string(::getpid()));
        fs::create_directories(folder_ / "spa");
        auto image = Image::create(8, 4);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 8; ++x) {
                image->setPixel(x, y, x < 4 ? RED : BLUE);
            }
        }
        ASSERT_TRUE(savePng(*image, (folder_ / "spa" / "pair.png").string()).ok());
        FileUtils::getInstance().setResourceRoot(folder_.string());
        SpriteFrameCache::getInstance().removeSpriteFrames();
    }
    void TearDown() override {
        SpriteFrameCache::getInstance().removeSpriteFrames();
        TextureCache::getInstance().removeAllTextures();
        fs::remove_all(folder_);
    }
    void writeSheet(const std::string& frames) {
        // The stream is a temporary, closed at the end of this statement, so the sheet is
        // completely written before a test loads it. The picture is named without its folder, so
        // it has to be found beside the sheet.
        std::ofstream(folder_ / "spa" / "pair.plist")
            << "<plist version=\"1.0\"><dict><key>frames</key><dict>" << frames
            << "</dict><key>metadata</key><dict><key>image</key><string>pair.png</string></dict></dict></"
               "plist>";
    }
    static std::string frame(const char* name, const char* rect) {
        return std::string("<key>") + name + "</key><dict><key>rect</key><string>" + rect +
               "</string></dict>";
    }

    fs::path folder_;
};

} // namespace

TEST_F(SpriteSheetLoaderTest, FramesShowTheirPartOfThePicture) {
    writeSheet(frame("left.png", "{{0,0},{4,4}}") + frame("right.png", "{{4,0},{4,4}}"));
    ASSERT_TRUE(addSpriteFramesWithFile("spa/pair.plist").ok());
    // The right frame starts at x = 4; a loader or renderer that ignored the rectangle's origin
    // would show red.
    auto sprite = Sprite::createWithSpriteFrameName("right.png");
    EXPECT_EQ(sprite->getContentSize(), Size(4, 4));
    // Anchored at its corner, the 4x4 frame covers the 4x4 target exactly, so both opposite
    // corners must be blue.
    sprite->setAnchorPoint({0, 0});
    auto target = Image::create(4, 4);
    Renderer::drawTree(*sprite, *target);
    EXPECT_EQ(target->pixel(0, 0), BLUE);
    EXPECT_EQ(target->pixel(3, 3), BLUE);
}

TEST_F(SpriteSheetLoaderTest, APictureHandedOverSeparatelyIsUsed) {
    writeSheet(frame("left.png", "{{0,0},{4,4}}"));
    ASSERT_TRUE(addSpriteFramesWithFile("spa/pair.plist", "spa/pair.png").ok());
    EXPECT_TRUE(SpriteFrameCache::getInstance().spriteFrameByName("left.png"));
}

TEST_F(SpriteSheetLoaderTest, BrokenSheetsAddNoFrames) {
    // The second frame spans x 4 to 12 in a picture 8 wide. The valid left.png must be withheld
    // too: a sheet loads whole or not at all.
    writeSheet(frame("left.png", "{{0,0},{4,4}}") + frame("wide.png", "{{4,0},{8,4}}"));
    EXPECT_FALSE(addSpriteFramesWithFile("spa/pair.plist").ok());
    EXPECT_FALSE(SpriteFrameCache::getInstance().spriteFrameByName("left.png"));
    EXPECT_FALSE(addSpriteFramesWithFile("spa/missing.plist").ok());
    writeSheet(frame("left.png", "{{0,0},{4,4}}"));
    // The sheet and the picture it names are both fine here, so a missing picture given explicitly
    // must fail without falling back to the named one.
    EXPECT_FALSE(addSpriteFramesWithFile("spa/pair.plist", "spa/no-picture.png").ok());
}
