/*
 * Runs the loading scene frame by frame against a temporary resource folder and checks its
 * sequence: hide the banner, show a picture, release unused textures, preload the lists, fade the
 * picture, then build the next scene through a factory. Progress is observed from outside, by the
 * "loaded ..." log line, the texture cache and what the factory notes when it is called. Times are
 * checked as frame counts at 60 per second. The fixture sets up state that is global to the
 * process, such as the Director, the texture cache and the device selector, and its destructor
 * puts it back.
 */
#include "game/loadings/VESKOR/scene_loading.h"

#include "engine/base/EventTrace.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/ResourceFetch.h"
#include "engine/render/Codec.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "game/shell/Globals.h"
#include "game/widgets/SpriteLayer.h"
#include "native/AdsPopupManager.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <stdlib.h>

namespace sparkle {
namespace {

// At this step 0.3 s is 18 frames and 0.5 s is 30, which is where the frame counts in the tests
// come from.
constexpr float kFrame = 1.0f / 60.0f;

// Gives each test its own resource folder and a fresh Director, and records when and in what state
// the next scene's factory was called.
class SceneLoadingTest : public testing::Test {
protected:
    SceneLoadingTest() {
        std::string pattern = (std::filesystem::path(testing::TempDir()) / "loading-XXXXXX").string();
        // mkdtemp writes the unique name into the string it is given, so the pattern has to be a
        // modifiable buffer.
        root = ::mkdtemp(pattern.data());
        std::filesystem::create_directories(root / "loadings/VESKOR/portrait");
        std::filesystem::create_directories(root / "pics");
        const auto image = Image::create(8, 8);
        image->fill(0xff808080u);
        // The one loading picture that exists here; it matches the portrait 640 x 1136 phone
        // installed below. EXPECT is used because ASSERT returns from the function, which a
        // constructor does not allow.
        EXPECT_TRUE(saveJpeg(*image, (root / "loadings/VESKOR/portrait/640x1136.jpg").string(), 90));
        EXPECT_TRUE(savePng(*image, (root / "pics/next.png").string()));
        EXPECT_TRUE(savePng(*image, (root / "pics/old.png").string()));
        // Names such as pics/next.png are resolved against this folder from here on.
        FileUtils::getInstance().setResourceRoot(root.string());
        TextureCache::getInstance().removeAllTextures();
        Director::reset();
        installDeviceSelector(DeviceSelector::forFlags(deviceFlagsFor(TargetDevice::IPhone, {640, 1136})));
        __G__isOrientationLandscape = false;
        AdsPopupManager::install(std::make_unique<SimulatedAdsPopupManager>());
    }
    // Drops the scenes first and deletes the folder last, once the resource root no longer points
    // to it.
    ~SceneLoadingTest() override {
        Director::reset();
        AdsPopupManager::install(nullptr);
        installDeviceSelector(DeviceSelector{});
        __G__isOrientationLandscape = false;
        TextureCache::getInstance().removeAllTextures();
        FileUtils::getInstance().setResourceRoot("");
        std::filesystem::remove_all(root);
    }

    // Runs the loading scene for `lists`; the factory notes the frame it runs in and the opacity
    // the loading picture had then.
    // With `fadeSeconds`, it comes in by a fade from an empty scene.
    void start(const PreloadLists& lists, float fadeSeconds = 0) {
        auto scene = scene_loading::create(lists, [this] {
            ++factoryCalls;
            factoryFrame = frame;
            // Compared later with the index of the preload line: a larger count means that line
            // was already logged when the factory ran.
            factoryLogLines = log.lines().size();
            // If the picture is already gone, the opacity stays -1 and a check for 0 fails instead
            // of passing by accident.
            if (auto background = loadingBackground()) {
                opacityAtFactory = background->getSprite()->getOpacity();
            }
            next = Scene::create();
            return next;
        });
        // Held weakly, so that the fixture does not keep the loading scene alive after the switch.
        loading = scene;
        if (fadeSeconds > 0) {
            // A fade needs a scene to come from, so an empty one is run first.
            Director::instance().runWithScene(Scene::create());
            Director::instance().replaceScene(scene, fadeSeconds);
        } else {
            Director::instance().runWithScene(scene);
        }
    }
    // Returns null once the loading scene has gone, or if it does not have exactly one child. The
    // picture is looked up by tag in that child, the root layer.
    std::shared_ptr<SpriteLayer> loadingBackground() const {
        auto scene = loading.lock();
        if (!scene || scene->getChildrenCount() != 1) {
            return nullptr;
        }
        return scene->getChildren().front()->getChildByTag<SpriteLayer>(scene_loading::BACKGROUND_TAG);
    }
    void runFrames(int count) {
        for (int i = 0; i < count; ++i) {
            // Counted before the tick, so code that runs in the first tick sees frame 1.
            ++frame;
            Director::instance().tick(kFrame);
        }
    }
    // Gives the index of the first log line that starts with "loaded ", or the number of lines if
    // there is none. Tests compare with that number to tell whether the preload has happened, and
    // must do so before using the index.
    size_t preloadLine() const {
        const auto& lines = log.lines();
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].rfind("loaded ", 0) == 0) {
                return i;
            }
        }
        return lines.size();
    }

    std::filesystem::path root;
    LogCapture log;
    EventTraceCapture trace;
    std::weak_ptr<Scene> loading;
    std::shared_ptr<Scene> next;
    int frame = 0;
    int factoryCalls = 0;
    // -1 until the factory has run.
    int factoryFrame = -1;
    size_t factoryLogLines = 0;
    int opacityAtFactory = -1;
};

TEST_F(SceneLoadingTest, HidesTheBannerOnEntryAndShowsThePictureAsItsOnlyChild) {
    start({});
    // No frame has run yet, so both events belong to entering the scene. The whole trace is
    // compared, so an extra event would fail as well.
    EXPECT_EQ(trace.lines(), (std::vector<std::string>{"scene loading", "ad hideBannerAd"}));
    auto scene = loading.lock();
    ASSERT_TRUE(scene);
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    auto rootLayer = std::dynamic_pointer_cast<Layer>(scene->getChildren().front());
    ASSERT_TRUE(rootLayer);
    // Touches are switched off on the layer under the picture while loading.
    EXPECT_FALSE(rootLayer->isTouchDispatchingEnabled());
    ASSERT_EQ(rootLayer->getChildrenCount(), 1u);
    auto background = loadingBackground();
    ASSERT_TRUE(background);
    EXPECT_TRUE(background->getSprite()->hasPicture());
    // Placed by its lower-left corner at the origin.
    const Size size = background->getContentSize();
    // The position is that of the centre, so half the size puts the lower-left corner at (0, 0).
    EXPECT_FLOAT_EQ(background->getPositionX(), size.width / 2);
    EXPECT_FLOAT_EQ(background->getPositionY(), size.height / 2);
}

TEST_F(SceneLoadingTest, PreloadsThenFadesThenBuildsTheNextSceneOnce) {
    start({std::vector<std::string>{"pics/next.png"}, std::vector<std::string>{"a.mp3"}, std::nullopt});
    // 17 frames are 0.283 s, just short of the 0.3 s delay; the three that follow bring it to
    // 0.333 s.
    runFrames(17);
    EXPECT_EQ(preloadLine(), log.lines().size()) << "preloaded before 0.3 s";
    runFrames(3);
    ASSERT_LT(preloadLine(), log.lines().size());
    // Compared only up to "in " because the time that follows differs from run to run.
    EXPECT_EQ(log.lines()[preloadLine()].rfind("loaded 1 images, 1 sounds and 0 musics in ", 0), 0u);
    // Runs far beyond the switch, so that a second call of the factory would be counted.
    runFrames(120);
    EXPECT_EQ(factoryCalls, 1);
    // First check at 0.5 s finds the preload done, then a fade of 0.5 s.
    EXPECT_GE(factoryFrame, 59);
    // 30 frames to the first check and 30 for the fade make 60; the range allows for rounding in
    // the summed frame times.
    EXPECT_LE(factoryFrame, 62);
    // Zero shows that the fade had finished, not merely begun, when the next scene was built.
    EXPECT_EQ(opacityAtFactory, 0);
    EXPECT_GT(factoryLogLines, preloadLine());
    EXPECT_EQ(Director::instance().getRunningScene(), next);
}

// Holds each request until the test answers it, as a page fetching files would.
class HeldFetcher final : public ResourceFetcher {
public:
    // Keeps references to the test's vectors, because the fetcher itself is handed over and the
    // test can no longer reach it. The vectors must outlive it.
    explicit HeldFetcher(std::vector<std::vector<std::string>>& asked,
                         std::vector<std::function<void()>>& ready)
        : asked_(asked), ready_(ready) {}
    void fetch(const std::vector<std::string>& names, std::function<void()> ready) override {
        // Both vectors grow together, so ready[i] answers the request in asked[i].
        asked_.push_back(names);
        ready_.push_back(std::move(ready));
    }

private:
    std::vector<std::vector<std::string>>& asked_;
    std::vector<std::function<void()>>& ready_;
};

TEST_F(SceneLoadingTest, FilesThatArriveLateAreWaitedForBeforeTheListsLoad) {
    std::vector<std::vector<std::string>> asked;
    std::vector<std::function<void()>> ready;
    setResourceFetcher(std::make_unique<HeldFetcher>(asked, ready));
    start({std::vector<std::string>{"pics/next.png"}, std::vector<std::string>{"a.mp3"},
           std::vector<std::string>{"b.mp3"}});
    // Two seconds, twice what the switch takes when files are at hand, so only the held request
    // can be what delays it.
    runFrames(120);
    ASSERT_EQ(asked.size(), 1u);
    // The three lists go out as one request: images, then sounds, then musics.
    EXPECT_EQ(asked[0], (std::vector<std::string>{"pics/next.png", "a.mp3", "b.mp3"}));
    EXPECT_EQ(preloadLine(), log.lines().size()) << "loaded before the files came";
    EXPECT_EQ(factoryCalls, 0);
    // Answers the request; after this the preload and the switch must both happen within one more
    // second.
    ready[0]();
    runFrames(60);
    // The fetcher is global and refers to vectors local to this test, so it is removed before they
    // go.
    setResourceFetcher(nullptr);
    ASSERT_LT(preloadLine(), log.lines().size());
    EXPECT_EQ(log.lines()[preloadLine()].rfind("loaded 1 images, 1 sounds and 1 musics in ", 0), 0u);
    EXPECT_EQ(factoryCalls, 1);
}

TEST_F(SceneLoadingTest, ComingInByAFadeItsTimesCountFromTheFadesEnd) {
    start({}, 0.5f);
    // The fade takes 30 frames and the delay 18, so the preload is due near frame 48. Had the
    // delay counted from the start of the fade, it would have come at about frame 18.
    runFrames(45);
    EXPECT_EQ(preloadLine(), log.lines().size()) << "preloaded before the fade's end and 0.3 s";
    runFrames(6);
    EXPECT_LT(preloadLine(), log.lines().size());
    runFrames(120);
    EXPECT_EQ(factoryCalls, 1);
    // The fade, then the first check at 0.5 s and the picture's fade of 0.5 s.
    EXPECT_GE(factoryFrame, 89);
    EXPECT_LE(factoryFrame, 92);
}

// With no lists the preload still runs, logs zero counts and leads on to the next scene.
TEST_F(SceneLoadingTest, ReleasesUnusedPicturesBeforeLoadingAndStillSwitchesWithNoLists) {
    // The returned texture is not kept, so the cache alone holds it and it counts as unused.
    ASSERT_TRUE(TextureCache::getInstance().addImage("pics/old.png"));
    start({});
    runFrames(20);
    EXPECT_FALSE(TextureCache::getInstance().textureForKey("pics/old.png"));
    // The picture on screen is held by its sprite and stays.
    EXPECT_TRUE(loadingBackground()->getSprite()->hasPicture());
    ASSERT_LT(preloadLine(), log.lines().size());
    EXPECT_EQ(log.lines()[preloadLine()].rfind("loaded 0 images, 0 sounds and 0 musics in ", 0), 0u);
    runFrames(60);
    EXPECT_EQ(factoryCalls, 1);
    EXPECT_EQ(Director::instance().getRunningScene(), next);
}

// Fixes the order of the two steps: unused pictures are released first, then the new ones are
// loaded.
TEST_F(SceneLoadingTest, ReleasesThePreviousPicturesBeforeLoadingTheNextOnes) {
    ASSERT_TRUE(TextureCache::getInstance().addImage("pics/old.png"));
    start({std::vector<std::string>{"pics/next.png"}, std::nullopt, std::nullopt});
    // Frame 20 is past the preload but well before the switch near frame 60, so the cache is seen
    // while the loading scene is still up.
    runFrames(20);
    ASSERT_LT(preloadLine(), log.lines().size());
    EXPECT_FALSE(TextureCache::getInstance().textureForKey("pics/old.png"));
    // Nothing shows the new picture yet: released after loading, it would be gone again.
    EXPECT_TRUE(TextureCache::getInstance().textureForKey("pics/next.png"));
}

TEST_F(SceneLoadingTest, AListOfManySlicesIsAllCachedWhenTheNextSceneIsMade) {
    // Pictures of noise, which do not compress: far more than one frame's slice.
    std::vector<std::string> names;
    uint32_t seed = 7;
    for (int i = 0; i < 8; ++i) {
        const auto noise = Image::create(200, 200);
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 200; ++x) {
                // A fixed seed and unsigned arithmetic, which wraps around, give the same noise on
                // every run. The alpha byte is then forced to full.
                seed = seed * 1664525u + 1013904223u;
                noise->setPixel(x, y, seed | 0xff000000u);
            }
        }
        names.push_back("pics/noise" + std::to_string(i) + ".png");
        ASSERT_TRUE(savePng(*noise, (root / names.back()).string()));
    }
    size_t cachedAtFactory = 0;
    auto scene = scene_loading::create(names, std::nullopt, std::nullopt, [&] {
        for (const auto& name : names) {
            // Counted inside the factory, so it shows what was cached at the moment the next scene
            // was made, not some frames later. Each picture found adds 1.
            cachedAtFactory += TextureCache::getInstance().textureForKey(name) != nullptr;
        }
        return Scene::create();
    });
    Director::instance().runWithScene(scene);
    // 80 frames instead of the 60 a short list needs, leaving room for loading spread over several
    // frames.
    runFrames(80);
    EXPECT_EQ(cachedAtFactory, names.size());
    ASSERT_LT(preloadLine(), log.lines().size());
    EXPECT_EQ(log.lines()[preloadLine()].rfind("loaded 8 images, 0 sounds and 0 musics in ", 0), 0u);
}

TEST_F(SceneLoadingTest, EachFrameDecodesPicturesForItsTimeWhateverTheirFileSizes) {
    // Pictures whose files are small: their bytes would all fit in one slice. Each file smaller
    // than the one before, so that the largest-first decoding goes in the list's order. On one
    // core, so that only the frames decode, and on a clock that moves by `tick` at each reading.
    std::vector<std::string> names;
    for (int i = 0; i < 8; ++i) {
        names.push_back("pics/flat" + std::to_string(i) + ".png");
        // Sides go from 512 down to 64 in steps of 64.
        const auto flat = Image::create(64 + 64 * (7 - i), 64 + 64 * (7 - i));
        flat->fill(0xff203040u);
        ASSERT_TRUE(savePng(*flat, (root / names.back()).string()));
        // Checks the assumption about file sizes, since the order of decoding depends on it.
        if (i > 0) {
            ASSERT_LT(std::filesystem::file_size(root / names[i]),
                      std::filesystem::file_size(root / names[i - 1]));
        }
    }
    // Remembers the cores allowed now, to be restored at the end.
    cpu_set_t cores;
    ASSERT_EQ(sched_getaffinity(0, sizeof(cores), &cores), 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    // Takes the first core the thread is allowed on; core 0 may not be among them.
    for (int core = 0; core < CPU_SETSIZE; ++core) {
        if (CPU_ISSET(core, &cores)) {
            CPU_SET(core, &one);
            break;
        }
    }
    // A pid of 0 means the calling thread, and threads it starts later inherit the setting.
    ASSERT_EQ(sched_setaffinity(0, sizeof(one), &one), 0);
    struct Case {
        std::chrono::microseconds tick;
        size_t perFrame;
    };
    // Within a slice of 2 ms: a picture that took 0.8 ms leaves room for one more, one of 3 ms
    // for none.
    const Case cases[] = {{std::chrono::microseconds(800), 2}, {std::chrono::microseconds(3000), 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tick.count());
        // The second case would otherwise find the first one's pictures still cached and its scene
        // still running.
        TextureCache::getInstance().removeAllTextures();
        Director::reset();
        auto now = std::chrono::steady_clock::time_point{};
        // Each reading first moves the clock on by one tick and then returns it, so measured time
        // depends on the number of readings and not on the speed of the machine.
        scene_loading::setSliceClock([&now, &c] { return now += c.tick; });
        const auto cached = [&names] {
            return static_cast<size_t>(std::count_if(names.begin(), names.end(), [](const std::string& name) {
                return TextureCache::getInstance().textureForKey(name) != nullptr;
            }));
        };
        Director::instance().runWithScene(
            scene_loading::create(names, std::nullopt, std::nullopt, [] { return Scene::create(); }));
        // Steps one frame at a time until something is cached, so the count below is that of the
        // first decoding frame alone. The limit of 60 ends the loop if nothing ever loads.
        for (int i = 0; i < 60 && cached() == 0; ++i) {
            runFrames(1);
        }
        EXPECT_EQ(cached(), c.perFrame);
        runFrames(1);
        // One more frame must add exactly one more slice: four pictures in the first case, two in
        // the second.
        EXPECT_EQ(cached(), 2 * c.perFrame);
        runFrames(60);
        EXPECT_EQ(cached(), names.size());
    }
    // Takes out the test clock, which refers to variables of the loop above, and then gives the
    // thread its cores back.
    scene_loading::setSliceClock(nullptr);
    ASSERT_EQ(sched_setaffinity(0, sizeof(cores), &cores), 0);
}

// Only the chosen path is compared, so these pictures need not exist in the temporary folder. File
// names give the shorter side first in both orientations; portrait pictures are jpg and landscape
// ones png.
TEST_F(SceneLoadingTest, PictureFollowsOrientationAndDeviceClass) {
    struct Case {
        TargetDevice device;
        Size frame;
        bool landscape;
        const char* picture;
    };
    const Case cases[] = {
        {TargetDevice::IPad, {1536, 2048}, false, "loadings/VESKOR/portrait/768x1024.jpg"},
        {TargetDevice::IPhone, {1136, 640}, true, "loadings/VESKOR/landscape/640x1136.png"},
        {TargetDevice::IPhone, {640, 960}, false, "loadings/VESKOR/portrait/640x960.jpg"},
        {TargetDevice::IPad, {2048, 1536}, true, "loadings/VESKOR/landscape/768x1024.png"},
        {TargetDevice::Android, {1080, 1920}, false, "loadings/VESKOR/portrait/640x1136.jpg"},
    };
    for (const Case& c : cases) {
        // The choice depends on two globals, the device selector and the orientation flag, so both
        // are set before asking. The fixture's destructor resets them.
        installDeviceSelector(DeviceSelector::forFlags(deviceFlagsFor(c.device, c.frame)));
        __G__isOrientationLandscape = c.landscape;
        EXPECT_EQ(scene_loading::backgroundPicture(), c.picture);
    }
}

} // namespace
} // namespace sparkle
