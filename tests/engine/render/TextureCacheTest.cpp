#include "engine/render/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Codec.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace sparkle {
namespace {

namespace fs = std::filesystem;

// A root with assets/iPhone/ as search path, holding a 3x2 picture "a.png", a 1x1 "b.png" and
// "broken.png", which is not a picture.
class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "sparkle-textures-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        fs::create_directories(root / "assets/iPhone");
        ASSERT_TRUE(savePng(*Image::create(3, 2), (root / "assets/iPhone/a.png").string()).ok());
        ASSERT_TRUE(savePng(*Image::create(1, 1), (root / "assets/iPhone/b.png").string()).ok());
        std::ofstream(root / "assets/iPhone/broken.png") << "not a picture";
        FileUtils::getInstance().setResourceRoot(root.string());
        FileUtils::getInstance().addSearchPath("assets/iPhone");
        cache.removeAllTextures();
    }
    void TearDown() override {
        FileUtils::getInstance().setResourceRoot("");
        fs::remove_all(root);
    }

    fs::path root;
    TextureCache cache;
};

TEST_F(TextureCacheTest, APictureIsLoadedOnceAndShared) {
    std::shared_ptr<Texture> first = cache.addImage("a.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->size(), Size(3, 2));
    EXPECT_EQ(first->key, (root / "assets/iPhone/a.png").string());
    // The same name, another name of the same file, and a lookup all give the one texture.
    EXPECT_EQ(cache.addImage("a.png"), first);
    EXPECT_EQ(cache.addImage("assets/iPhone/a.png"), first);
    EXPECT_EQ(cache.textureForKey("a.png"), first);
    EXPECT_EQ(cache.textureCount(), 1u);
    EXPECT_EQ(cache.textureForKey("b.png"), nullptr); // looking up does not load
}

TEST_F(TextureCacheTest, RemoveUnusedTexturesKeepsWhatOthersHold) {
    std::shared_ptr<Texture> held = cache.addImage("a.png");
    cache.addImage("b.png"); // dropped by the caller at once
    std::shared_ptr<SpriteFrame> frame =
        SpriteFrame::create(cache.addImage(Image::create(4, 4), "made-in-code"));
    ASSERT_EQ(cache.textureCount(), 3u);

    cache.removeUnusedTextures();
    EXPECT_EQ(cache.textureCount(), 2u);
    EXPECT_EQ(cache.textureForKey("a.png"), held);
    EXPECT_EQ(cache.textureForKey("b.png"), nullptr);
    EXPECT_NE(cache.textureForKey("made-in-code"), nullptr);

    held.reset();
    frame.reset();
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.textureCount(), 0u);
    // Loaded again on demand, as a new texture.
    EXPECT_NE(cache.addImage("a.png"), nullptr);
}

TEST_F(TextureCacheTest, ABudgetDropsUnusedPicturesFirstAndThenRefuses) {
    // a.png takes 3 x 2 x 4 = 24 bytes, b.png 4: a budget of 24 holds one of them.
    cache.setBudget(24);
    std::shared_ptr<Texture> a = cache.addImage("a.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(cache.bytesInUse(), 24u);
    {
        LogCapture log;
        EXPECT_EQ(cache.addImage("b.png"), nullptr); // a is still shown: b does not fit
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find("cannot load image " + (root / "assets/iPhone/b.png").string()),
                  std::string::npos)
            << log.lines()[0];
    }
    EXPECT_EQ(cache.textureForKey("a.png"), a);
    a.reset(); // nobody shows a any more: it makes room
    EXPECT_NE(cache.addImage("b.png"), nullptr);
    EXPECT_EQ(cache.textureForKey("a.png"), nullptr);
    EXPECT_EQ(cache.bytesInUse(), 4u);
    cache.removeTextureForKey("b.png");
    EXPECT_EQ(cache.bytesInUse(), 0u);
}

TEST_F(TextureCacheTest, MissingOrBrokenPicturesAreLoggedAndBrokenOnesOfTheTreeShowAPlaceholder) {
    // A picture cut off in the middle, as a damaged install leaves it.
    fs::copy_file(root / "assets/iPhone/a.png", root / "assets/iPhone/cut.png");
    fs::resize_file(root / "assets/iPhone/cut.png", fs::file_size(root / "assets/iPhone/cut.png") / 2);
    const std::string brokenPath = (root / "assets/iPhone/broken.png").string();
    struct Case {
        std::string name;
        std::string logStart;
        bool placeholder;
    };
    const Case cases[] = {
        {"missing.png", "image not found: missing.png", false},
        {"broken.png", "cannot load image " + brokenPath + ": ", true},
        {"cut.png", "cannot load image " + (root / "assets/iPhone/cut.png").string() + ": ", true},
        // Addressed by its full path, as a downloaded icon is: the caller copes with null.
        {brokenPath, "cannot load image " + brokenPath + ": ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture capture;
        std::shared_ptr<Texture> texture = cache.addImage(c.name);
        ASSERT_EQ(capture.lines().size(), 1u);
        EXPECT_EQ(capture.lines()[0].rfind(c.logStart, 0), 0u) << capture.lines()[0];
        if (!c.placeholder) {
            EXPECT_EQ(texture, nullptr);
            continue;
        }
        ASSERT_NE(texture, nullptr);
        EXPECT_TRUE(texture->placeholder);
        EXPECT_GE(texture->size().width, 100);
        EXPECT_GE(texture->size().height, 100);
        EXPECT_EQ(texture->name, c.name);
        // Seen: opaque, not the transparent nothing a missing picture draws.
        EXPECT_EQ(unpremultiply(texture->image->pixel(64, 64)).a, 255);
    }
    // Never cached: a mended file is loaded the next time.
    EXPECT_EQ(cache.textureCount(), 0u);
    EXPECT_EQ(cache.bytesInUse(), 0u);
    fs::copy_file(root / "assets/iPhone/a.png", root / "assets/iPhone/cut.png",
                  fs::copy_options::overwrite_existing);
    std::shared_ptr<Texture> mended = cache.addImage("cut.png");
    ASSERT_NE(mended, nullptr);
    EXPECT_FALSE(mended->placeholder);
    EXPECT_EQ(mended->size(), Size(3, 2));
}

// Loading a list at once (decoded on several threads) must leave the cache, the logs and the
// budget as loading the names one at a time does: many pictures, so the threads really share them.
TEST_F(TextureCacheTest, ALoadedListEndsAsLoadingOneAtATime) {
    std::vector<std::string> names;
    for (int i = 0; i < 24; ++i) {
        const std::string name = "many/" + std::to_string(i) + ".png";
        fs::create_directories(root / "assets/iPhone/many");
        auto picture = Image::create(5 + i, 3);
        picture->fill(premultiply({uint8_t(10 * i), 20, 30, uint8_t(i % 2 ? 255 : 128)}));
        ASSERT_TRUE(savePng(*picture, (root / "assets/iPhone" / name).string()).ok());
        names.push_back(name);
    }
    for (const char* odd :
         {"a.png", "missing.png", "broken.png", "many/3.png", "assets/iPhone/a.png", "b.png"}) {
        names.insert(names.begin() + 5, odd);
    }
    // b.png's 4 bytes do not fit once everything else is in: refused, and logged, by either road.
    size_t everything = 24; // a.png
    for (int i = 0; i < 24; ++i) {
        everything += size_t(5 + i) * 3 * 4;
    }
    struct Outcome {
        std::vector<std::string> log;
        std::vector<std::string> keys;
        std::vector<uint32_t> corners;
        size_t loaded = 0;
        size_t bytes = 0;
    };
    auto load = [&](bool atOnce) {
        Outcome outcome;
        cache.removeAllTextures();
        cache.setBudget(everything);
        cache.addImage("b.png"); // cached by an earlier scene and shown no more
        LogCapture capture;
        if (atOnce) {
            outcome.loaded = cache.addImages(names);
        } else {
            for (const auto& name : names) {
                const auto texture = cache.addImage(name);
                outcome.loaded += texture && !texture->placeholder;
            }
        }
        outcome.log = capture.lines();
        for (const auto& name : names) {
            auto texture = cache.textureForKey(name);
            outcome.keys.push_back(texture ? texture->key : "-");
            outcome.corners.push_back(texture ? texture->image->pixel(0, 0) : 0);
        }
        outcome.bytes = cache.bytesInUse();
        return outcome;
    };
    const Outcome one = load(false), all = load(true);
    EXPECT_EQ(all.log, one.log);
    EXPECT_EQ(all.keys, one.keys);
    EXPECT_EQ(all.corners, one.corners);
    EXPECT_EQ(all.loaded, one.loaded);
    EXPECT_EQ(all.bytes, one.bytes);
    EXPECT_EQ(one.loaded, names.size() - 2); // missing.png and broken.png
    EXPECT_EQ(one.log.size(), 2u);
    cache.setBudget(TextureCache::DEFAULT_BUDGET_BYTES);
}

TEST_F(TextureCacheTest, RemovingByTextureOrNameOrAll) {
    std::shared_ptr<Texture> a = cache.addImage("a.png");
    cache.addImage("b.png");
    cache.addImage(Image::create(1, 1), "dot");
    cache.removeTexture(a);
    EXPECT_EQ(cache.textureForKey("a.png"), nullptr);
    EXPECT_NE(cache.addImage("a.png"), a); // a new load, though `a` lives on for its holder
    cache.removeTextureForKey("b.png");
    cache.removeTextureForKey("dot");
    EXPECT_EQ(cache.textureCount(), 1u);
    cache.removeAllTextures();
    EXPECT_EQ(cache.textureCount(), 0u);
}

TEST(SpriteFrameCache, FramesAreFoundByNameAndKeepTheirGeometry) {
    auto texture = std::make_shared<Texture>();
    texture->image = Image::create(64, 32);
    SpriteFrameCache frames;
    frames.addSpriteFrame(SpriteFrame::create(texture, Rect(2, 4, 10, 20), true, Vec2(1, -1), Size(22, 12)),
                          "nose.png");
    frames.addSpriteFrame(SpriteFrame::create(texture, Rect(0, 0, 10, 20), true), "turned.png");
    frames.addSpriteFrame(SpriteFrame::create(texture), "whole.png");

    std::shared_ptr<SpriteFrame> nose = frames.spriteFrameByName("nose.png");
    ASSERT_NE(nose, nullptr);
    EXPECT_EQ(nose->texture, texture);
    EXPECT_EQ(nose->rect, Rect(2, 4, 10, 20));
    EXPECT_TRUE(nose->rotated);
    EXPECT_EQ(nose->offset, Vec2(1, -1));
    EXPECT_EQ(nose->originalSize, Size(22, 12));
    // Untrimmed: as large as the rectangle, turned back when stored turned.
    EXPECT_EQ(frames.spriteFrameByName("turned.png")->originalSize, Size(20, 10));
    EXPECT_EQ(frames.spriteFrameByName("whole.png")->rect, Rect(0, 0, 64, 32));
    EXPECT_EQ(frames.spriteFrameByName("none.png"), nullptr);

    std::shared_ptr<SpriteFrame> shown = frames.spriteFrameByName("whole.png");
    frames.removeUnusedSpriteFrames(); // "turned.png" goes; `nose` and `shown` hold the others
    EXPECT_EQ(frames.frameCount(), 2u);
    EXPECT_EQ(frames.spriteFrameByName("turned.png"), nullptr);
    frames.removeSpriteFrames();
    EXPECT_EQ(frames.spriteFrameByName("whole.png"), nullptr);
}

} // namespace
} // namespace sparkle
