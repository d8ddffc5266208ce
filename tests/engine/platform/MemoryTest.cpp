#include "engine/platform/Memory.h"

#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace sparkle {
namespace {

TEST(Memory, TheResidentSetIsRead) {
    EXPECT_GT(residentBytes(), 1u << 20);
}

#if !defined(__SANITIZE_ADDRESS__)
// Scene after scene of large pictures, dropped again at each change of scene, with a little that
// lives on after each (as a scene's nodes do): the memory of the scenes passed goes back to the
// system instead of staying with the allocator at the peak. (The sanitizers bring an allocator
// of their own, which this says nothing about.)
TEST(Memory, PicturesOfScenesPassedAreGivenBackToTheSystem) {
    setEagerMemoryReclamation(); // as the start-up does
    TextureCache cache;
    {
        // A large block freed once, as the first scene change frees one.
        std::vector<uint32_t> first(4u << 20, 1);
    }
    std::vector<std::unique_ptr<std::string>> survivors;
    auto passScene = [&](int scene) {
        std::vector<std::shared_ptr<Texture>> shown;
        for (int i = 0; i < 10; ++i) {
            // Canvases and captures of varying sizes, each followed by what outlives the scene.
            auto picture = Image::create(400 + 16 * ((i + scene) % 7), 600);
            shown.push_back(cache.addImage(picture, std::to_string(scene) + "/" + std::to_string(i)));
            for (int k = 0; k < 20; ++k) {
                survivors.push_back(std::make_unique<std::string>(200, 'x'));
            }
        }
        shown.clear();
        cache.removeUnusedTextures();
    };
    const unsigned long long before = residentBytes();
    ASSERT_GT(before, 0u);
    for (int scene = 0; scene < 8; ++scene) {
        passScene(scene);
    }
    const unsigned long long after = residentBytes();
    // One scene's pictures take about 10 MB: kept, they would show at once.
    EXPECT_LT(after, before + (3u << 20))
        << "before " << (before >> 20) << " MB, after " << (after >> 20) << " MB";
}
#endif

} // namespace
} // namespace sparkle
