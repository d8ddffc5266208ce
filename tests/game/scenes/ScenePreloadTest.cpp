// Each scene's lists hold every picture its factory puts up, so that the frame that builds the
// scene decodes none: on every device class, for every character, on each road into the spa,
// the makeup and the dress-up (plain and made up).

#include "OpeningFixture.h"
#include "engine/render/PictureLoader.h"
#include "game/loadings/VESKOR/scene_loading.h"
#include "game/scenes/scene_dress.h"
#include "game/scenes/scene_makeup.h"
#include "game/scenes/scene_spa.h"
#include "game/shell/config_preload.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace sparkle {
namespace {

constexpr int kMakeupNext = 1001;
const std::set<std::string> kNone;
const OpeningDevice kPhone4{TargetDevice::IPhone, {640, 960}};
const OpeningDevice kTablet{TargetDevice::IPad, {1536, 2048}};

struct Case {
    const char* device;
    OpeningDevice screen;
    int character;
};

class ScenePreloadTest : public OpeningFixture, public testing::WithParamInterface<Case> {
protected:
    // The whole preload in its first slice, so that it has ended well before the fade's end
    // builds the scene and the two can be told apart.
    ScenePreloadTest() { PictureLoader::setSpread(false); }
    ~ScenePreloadTest() override { PictureLoader::setSpread(true); }

    // Waits for the loading scene's preload to end, then for `scene`: the pictures of the game
    // that came into the cache in between, which the scene's build loaded itself.
    std::set<std::string> loadedWhileBuilding(const std::string& scene) {
        const size_t mark = log.lines().size();
        const auto preloaded = [&] {
            return std::any_of(log.lines().begin() + static_cast<std::ptrdiff_t>(mark), log.lines().end(),
                               [](const std::string& line) { return line.rfind("loaded ", 0) == 0; });
        };
        for (int i = 0; i < 600 && !preloaded(); ++i) {
            frames(1);
        }
        EXPECT_TRUE(preloaded()) << scene;
        const std::set<std::string> before = cachedPictures();
        EXPECT_TRUE(waitForScene(scene)) << scene;
        std::set<std::string> gained;
        for (const std::string& name : cachedPictures()) {
            if (!before.count(name)) {
                gained.insert(name);
            }
        }
        return gained;
    }

    static std::set<std::string> cachedPictures() {
        static const std::vector<std::string> pictures = [] {
            std::vector<std::string> names;
            std::ifstream file(SPARKLE_RESOURCE_LIST);
            for (std::string line; std::getline(file, line);) {
                if (line.size() > 4 && (line.ends_with(".png") || line.ends_with(".jpg"))) {
                    names.push_back(line);
                }
            }
            return names;
        }();
        EXPECT_FALSE(pictures.empty()) << SPARKLE_RESOURCE_LIST;
        std::set<std::string> cached;
        for (const std::string& name : pictures) {
            if (TextureCache::getInstance().textureForKey(name)) {
                cached.insert(name);
            }
        }
        return cached;
    }
};

TEST_P(ScenePreloadTest, BuildingAScenePutsUpOnlyPreloadedPictures) {
    const Case& c = GetParam();
    start(c.screen);
    wait(2.5f);
    __G__characterId = c.character;

    __G__sceneId = 1;
    scene_loading::replaceWith(config_preload::spa(), [] { return scene_spa::create(); });
    EXPECT_EQ(loadedWhileBuilding("spa"), kNone);

    // As the spa's done does.
    scene_loading::replaceWith(config_preload::makeup(), [] { return scene_makeup::create(); });
    EXPECT_EQ(loadedWhileBuilding("makeup"), kNone);

    // Done on the makeup's last page hands the made-up face to the dress-up.
    wait(1.8f);
    tap(centreOf(kMakeupNext));
    wait(1.1f);
    tap(centreOf(kMakeupNext));
    EXPECT_EQ(loadedWhileBuilding("dress"), kNone);
    EXPECT_FALSE(__G__makeup2dressupLayer1);

    // With nothing handed over, the character's own face.
    scene_loading::replaceWith(config_preload::dress(), [] { return scene_dress::create(); });
    EXPECT_EQ(loadedWhileBuilding("dress"), kNone);
}

const Case kCases[] = {
    {"iphone4", kPhone4, 1},  {"iphone4", kPhone4, 2},  {"iphone4", kPhone4, 3},  {"iphone5", kIPhone5, 1},
    {"iphone5", kIPhone5, 2}, {"iphone5", kIPhone5, 3}, {"ipad", kTablet, 1},     {"ipad", kTablet, 2},
    {"ipad", kTablet, 3},     {"android", kAndroid, 1}, {"android", kAndroid, 2}, {"android", kAndroid, 3},
};

INSTANTIATE_TEST_SUITE_P(EveryDeviceAndCharacter, ScenePreloadTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& param) {
                             return std::string(param.param.device) + "_character" +
                                    std::to_string(param.param.character);
                         });

} // namespace
} // namespace sparkle
