/*
 * Checks that a PictureLoader, which fills a TextureCache bit by bit, ends where a single
 * TextureCache::addImages call would. Each test works in a temporary resource root with small
 * pictures and a cache of its own, and drives a loader with step() until that returns true, with
 * finish(), or not at all. The log counts as part of the result, so it is captured for both ways
 * of loading and compared line by line.
 */
#include "engine/render/PictureLoader.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Codec.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace sparkle {
namespace {

namespace fs = std::filesystem;

// Pictures "p0.png" to "p4.png" of growing size and "broken.png", which is not one.
class PictureLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "sparkle-loader-XXXXXX").string();
        // mkdtemp writes the real name over the X's, so it needs the string's own buffer, and
        // `root` can only be set afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        fs::create_directories(root / "pics");
        for (int i = 0; i < 5; ++i) {
            ASSERT_TRUE(savePng(*Image::create(4 + 8 * i, 3), (root / "pics" / name(i)).string()).ok());
        }
        std::ofstream(root / "pics/broken.png") << "not a picture";
        FileUtils::getInstance().setResourceRoot(root.string());
        FileUtils::getInstance().addSearchPath("pics");
    }
    void TearDown() override {
        // FileUtils outlives the test, so it must stop pointing at the folder before that goes.
        FileUtils::getInstance().setResourceRoot("");
        fs::remove_all(root);
    }
    static std::string name(int i) { return "p" + std::to_string(i) + ".png"; }

    fs::path root;
    TextureCache cache;
};

TEST_F(PictureLoaderTest, EachStepLoadsASliceAndTheListEndsUpCachedAsAddImagesWouldCacheIt) {
    const std::vector<std::string> names = {name(0), "broken.png", name(1), "missing.png",
                                            name(2), name(0),      name(3), name(4)};
    TextureCache reference;
    size_t referenceCount = 0;
    std::vector<std::string> referenceLines;
    {
        // Captured in a block of its own, so that this capture has ended before the loader's
        // begins.
        LogCapture expected;
        referenceCount = reference.addImages(names);
        referenceLines = expected.lines();
    }

    LogCapture log;
    // No threads and one file a step: each step decodes one picture here.
    PictureLoader loader(names, 1, 0, cache);
    int steps = 0;
    while (!loader.step()) {
        ++steps;
        // Ends the test when step() never reports the end, instead of looping for ever.
        ASSERT_LT(steps, 10);
    }
    // Six files to decode (the broken one too, the repeated one once, the missing one not at
    // all): five steps leave more to do, the sixth finishes.
    EXPECT_EQ(steps, 5);
    EXPECT_TRUE(loader.isFinished());
    EXPECT_EQ(loader.loadedCount(), referenceCount);
    EXPECT_EQ(log.lines(), referenceLines);
    for (const auto& n : names) {
        EXPECT_EQ(cache.textureForKey(n) != nullptr, reference.textureForKey(n) != nullptr) << n;
    }
}

TEST_F(PictureLoaderTest, FinishLoadsTheRestWhateverTheThreads) {
    for (const size_t workers : {0u, 1u, 3u}) {
        SCOPED_TRACE(workers);
        // The rounds share the fixture's cache: left full, it would satisfy the count below
        // without any loading.
        cache.removeAllTextures();
        PictureLoader loader({name(0), name(1), name(2), name(3), name(4)}, 1, workers, cache);
        loader.finish();
        EXPECT_TRUE(loader.isFinished());
        EXPECT_EQ(loader.loadedCount(), 5u);
        EXPECT_EQ(cache.textureCount(), 5u);
    }
}

TEST_F(PictureLoaderTest, ALoaderLetGoMidwayStopsItsThreads) {
    auto loader =
        std::make_unique<PictureLoader>(std::vector<std::string>{name(0), name(1), name(2)}, 1, 2, cache);
    // Destroyed before any step, with two workers started: the test passes when the destructor
    // returns.
    loader.reset();
    SUCCEED();
}

} // namespace
} // namespace sparkle
