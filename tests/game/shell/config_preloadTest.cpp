/*
 * Checks the preload lists by name, by character and by device, then checks the loader that
 * consumes them. The list tests steer the code through global state: the character number, the
 * handed-over layer and the installed device selector. Character entries are read from that state
 * when a list is built, while device entries stay as they were at the last fixDeviceEntries call.
 * The loader tests run against a temporary resource folder and judge the result by the log line,
 * the texture cache and the event trace.
 */
#include "game/shell/config_preload.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/EventTrace.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Codec.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "game/shell/Globals.h"
#include "game/widgets/Layer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <stdlib.h>

namespace sparkle {
namespace {

// An absent list counts as 0, the same as an empty one, so a test that cares about the difference
// must also look at has_value().
size_t sizeOf(const PreloadList& list) {
    return list ? list->size() : 0;
}

bool contains(const PreloadList& list, const std::string& name) {
    return list && std::find(list->begin(), list->end(), name) != list->end();
}

class ConfigPreloadTest : public testing::Test {
protected:
    // Puts back character 1 and a default selector for whatever runs next. The entries must be
    // fixed again after the selector is installed, because installing one does not change them.
    ~ConfigPreloadTest() override {
        __G__characterId = 1;
        installDeviceSelector(DeviceSelector{});
        config_preload::fixDeviceEntries();
    }
    // Both steps are needed, in this order: the entries are worked out from the selector in place
    // when fixDeviceEntries runs.
    static void useDevice(TargetDevice device, Size frame) {
        installDeviceSelector(DeviceSelector::forFlags(deviceFlagsFor(device, frame)));
        config_preload::fixDeviceEntries();
    }
};

TEST_F(ConfigPreloadTest, NamedTriplesHaveTheirSizes) {
    // The two flags tell an absent list from an empty one, which the sizes cannot do;
    // "characters", for instance, expects 0 images and no image list at all.
    struct Case {
        const char* name;
        size_t images, sounds, musics;
        bool hasImages, hasMusics;
    };
    const Case cases[] = {
        {"global", 0, 9, 1, false, true},      {"home", 5, 1, 1, true, true},
        {"characters", 0, 4, 0, false, false}, {"characters2", 0, 1, 0, false, false},
        {"spa", 71, 16, 0, true, false},       {"makeup", 170, 8, 0, true, false},
        {"dress", 118, 10, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<PreloadLists> lists = config_preload::named(c.name);
        ASSERT_TRUE(lists);
        EXPECT_EQ(sizeOf(lists->images), c.images);
        EXPECT_EQ(sizeOf(lists->sounds), c.sounds);
        EXPECT_EQ(sizeOf(lists->musics), c.musics);
        EXPECT_EQ(lists->images.has_value(), c.hasImages);
        EXPECT_EQ(lists->musics.has_value(), c.hasMusics);
        if (lists->images) {
            std::vector<std::string> sorted = *lists->images;
            std::sort(sorted.begin(), sorted.end());
            // Sorting brings equal names side by side, so adjacent_find reaches the end only if no
            // picture is listed twice.
            EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "duplicate picture";
        }
    }
    // An unknown name yields an empty optional rather than a triple of empty lists.
    EXPECT_FALSE(config_preload::named("show"));
}

TEST_F(ConfigPreloadTest, CharacterEntriesFollowTheChoiceAtTheMomentOfUse) {
    __G__characterId = 2;
    EXPECT_TRUE(contains(config_preload::spa().images, "spa/model/2.png"));
    EXPECT_TRUE(contains(config_preload::makeup().images, "makeup/model/2.png"));
    // No call to fixDeviceEntries follows the change, so the new number has to show up in the very
    // next list that is built.
    __G__characterId = 3;
    EXPECT_TRUE(contains(config_preload::dress().images, "dress/model/3.png"));
    EXPECT_FALSE(contains(config_preload::dress().images, "dress/model/2.png"));
}

TEST_F(ConfigPreloadTest, DeviceEntriesAreFixedAtStartUp) {
    struct Case {
        TargetDevice device;
        Size frame;
        const char* home;
        const char* spaBackground;
        const char* dressBackground;
    };
    // The 1080 by 1920 Android frame expects the same i5 pictures as the 640 by 1136 iPhone.
    const Case cases[] = {
        {TargetDevice::IPhone, {640, 960}, "home/i4.png", "backgrounds/2-i4.png", "backgrounds/1-i4.png"},
        {TargetDevice::IPhone, {640, 1136}, "home/i5.png", "backgrounds/2-i5.png", "backgrounds/1-i5.png"},
        {TargetDevice::IPad,
         {1536, 2048},
         "home/ipad.png",
         "backgrounds/2-ipad.png",
         "backgrounds/1-ipad.png"},
        {TargetDevice::Android, {1080, 1920}, "home/i5.png", "backgrounds/2-i5.png", "backgrounds/1-i5.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.home);
        useDevice(c.device, c.frame);
        EXPECT_TRUE(contains(config_preload::home().images, c.home));
        EXPECT_TRUE(contains(config_preload::spa().images, c.spaBackground));
        EXPECT_TRUE(contains(config_preload::makeup().images, c.spaBackground));
        EXPECT_TRUE(contains(config_preload::dress().images, c.dressBackground));
    }
    // A later change of selector does not move the fixed entries.
    useDevice(TargetDevice::IPad, {1536, 2048});
    // Installs the selector directly instead of through useDevice, which would fix the entries
    // again and defeat the check.
    installDeviceSelector(DeviceSelector::forFlags(deviceFlagsFor(TargetDevice::IPhone, {640, 960})));
    EXPECT_TRUE(contains(config_preload::home().images, "home/ipad.png"));
}

TEST_F(ConfigPreloadTest, EveryEntryIsAResourceOfTheGame) {
    std::ifstream file(SPARKLE_RESOURCE_LIST);
    ASSERT_TRUE(file) << SPARKLE_RESOURCE_LIST;
    std::set<std::string> resources;
    // The list holds one resource per line, and whole lines are compared, so a stray trailing
    // space would make an entry look missing.
    for (std::string line; std::getline(file, line);) {
        resources.insert(line);
    }
    // Every character, and the dress-up's list with a made-up face handed over and without.
    for (const bool madeUp : {false, true}) {
        // Only whether this pointer is null matters here; the layer stands for the made-up face.
        __G__makeup2dressupLayer1 = madeUp ? Layer::create() : nullptr;
        for (int character = 1; character <= 3; ++character) {
            __G__characterId = character;
            for (const char* name :
                 {"global", "home", "characters", "characters2", "spa", "makeup", "dress"}) {
                SCOPED_TRACE(std::string(name) + " " + std::to_string(character) +
                             (madeUp ? " made up" : ""));
                const PreloadLists lists = *config_preload::named(name);
                for (const PreloadList* list : {&lists.images, &lists.sounds, &lists.musics}) {
                    // A copy, since the list is const and gets sorted below; an absent list
                    // becomes an empty one and passes trivially.
                    std::vector<std::string> entries = list->value_or(std::vector<std::string>{});
                    for (const std::string& entry : entries) {
                        EXPECT_TRUE(resources.count(entry)) << entry;
                    }
                    std::sort(entries.begin(), entries.end());
                    EXPECT_EQ(std::adjacent_find(entries.begin(), entries.end()), entries.end())
                        << "duplicate";
                }
            }
        }
    }
    // The fixture's destructor does not reset this pointer, so it is cleared here to keep it from
    // reaching later tests.
    __G__makeup2dressupLayer1 = nullptr;
}

class LoadResourcesTest : public testing::Test {
protected:
    LoadResourcesTest() {
        std::string pattern = (std::filesystem::path(testing::TempDir()) / "preload-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, hence the writable buffer, and returns
        // that same buffer as the path.
        root = ::mkdtemp(pattern.data());
        std::filesystem::create_directories(root / "pics");
        const auto image = Image::create(4, 4);
        // EXPECT rather than ASSERT, because a fatal assertion returns from the function and
        // cannot be used in a constructor.
        EXPECT_TRUE(savePng(*image, (root / "pics/a.png").string()));
        EXPECT_TRUE(savePng(*image, (root / "pics/b.png").string()));
        FileUtils::getInstance().setResourceRoot(root.string());
        // Textures cached by earlier tests would otherwise still be there and could hide a failed
        // load.
        TextureCache::getInstance().removeAllTextures();
        AudioEngine::getInstance().reset();
    }
    ~LoadResourcesTest() override {
        TextureCache::getInstance().removeAllTextures();
        FileUtils::getInstance().setResourceRoot("");
        std::filesystem::remove_all(root);
    }
    std::string lastLine() const { return log.lines().empty() ? std::string() : log.lines().back(); }

    std::filesystem::path root;
    // Being a member, it is already capturing before the constructor body runs, so lines logged
    // during set-up can be in it too.
    LogCapture log;
};

TEST_F(LoadResourcesTest, CountsLoadedPicturesAndListedSounds) {
    struct Case {
        PreloadList images, sounds, musics;
        const char* counts;
    };
    using Names = std::vector<std::string>;
    // In the last case three pictures are listed but pics/missing.png was never written, so 2 are
    // counted; neither sound file exists, yet both count.
    const Case cases[] = {
        {std::nullopt, std::nullopt, std::nullopt, "0 images, 0 sounds and 0 musics"},
        {Names{}, Names{}, Names{}, "0 images, 0 sounds and 0 musics"},
        // A picture that does not load is not counted; sounds count whether they exist or not.
        {Names{"pics/a.png", "pics/missing.png", "pics/b.png"}, Names{"sfx/x.mp3", "sfx/y.mp3"},
         Names{"sfx/m.mp3"}, "2 images, 2 sounds and 1 musics"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counts);
        // Without this, lastLine() could return the previous case's summary if the loader logged
        // nothing.
        log.clear();
        __G__loadResources(c.images, c.sounds, c.musics);
        // The elapsed time varies, so only its form is checked: "in 0.03 seconds" matches, "in 0.3
        // seconds" does not.
        const std::regex expected(std::string("loaded ") + c.counts + " in [0-9]+\\.[0-9]{2} seconds");
        EXPECT_TRUE(std::regex_match(lastLine(), expected)) << lastLine();
    }
    // The cache key is the name as listed, not the full path under the temporary root.
    EXPECT_TRUE(TextureCache::getInstance().textureForKey("pics/a.png"));
}

TEST_F(LoadResourcesTest, PreloadsSoundsAsEffectsAndMusicAsMusic) {
    EventTraceCapture trace;
    __G__loadResources(std::nullopt, std::vector<std::string>{"e.mp3", "f.mp3"},
                       std::vector<std::string>{"m.mp3"});
    const std::vector<std::string> expected{"effect-preload \"e.mp3\"", "effect-preload \"f.mp3\"",
                                            "music-preload \"m.mp3\""};
    // Comparing whole vectors also pins the order, effects before music, and rules out extra
    // events.
    EXPECT_EQ(trace.lines(), expected);
}

} // namespace
} // namespace sparkle
