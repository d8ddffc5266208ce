/*
 * Runs the home scene under OpeningFixture and checks its timing, layout, buttons and sound. Most
 * tests begin with start(), advance the scene with wait() or frames(), then look at nodes found by
 * tag, at lines of the recorded trace, or at the __G__ globals. Order matters: the play button has
 * scale 0 at first, so layout and most press tests first wait a little over two seconds. Globals
 * such as the mute and first-run flags outlive a scene, which is why several tests build a second
 * home and compare.
 */
#include "game/scenes/scene_home.h"

#include "OpeningFixture.h"
#include "engine/render/Image.h"
#include "game/loadings/VESKOR/scene_loading.h"
#include "game/scenes/scene_characters.h"
#include "game/widgets/SpriteLayer.h"

namespace sparkle {
namespace {

using SceneHomeTest = OpeningFixture;

// A complete trace line, since the tests compare whole lines: a different path or loop value would
// count as no match.
const std::string kVoice = "effect \"sfx/home/Vorlaine.mp3\" loop=0";

// Reduces a sprite's texture key to the part from the first "home/" on, so a key like
// "x/home/3a.png" gives "home/3a.png" whatever folder precedes it. A node that is not a
// SpriteLayer, has no sprite or texture, or whose key lacks "home/" gives an empty string, so it
// simply fails to match in comparisons.
std::string pictureOf(const std::shared_ptr<Node>& node) {
    auto layer = std::dynamic_pointer_cast<SpriteLayer>(node);
    if (!layer || !layer->getSprite() || !layer->getSprite()->getTexture()) {
        return {};
    }
    const std::string& key = layer->getSprite()->getTexture()->key;
    const size_t folder = key.find("home/");
    return folder == std::string::npos ? std::string() : key.substr(folder);
}

TEST_F(SceneHomeTest, EntryRestartsTheMusicThenSpeaksAndAsksForTheNewsBlastOnlyTheFirstTime) {
    start();
    const std::vector<std::string> entry = traceSince(0);
    const auto stop = std::find(entry.begin(), entry.end(), "music-stop release=1");
    ASSERT_NE(stop, entry.end());
    // Guards the dereference below: if the stop were the last line recorded, stop + 1 would be the
    // end iterator.
    ASSERT_NE(stop + 1, entry.end());
    EXPECT_EQ(*(stop + 1), "music \"sfx/bgs/BG Music.mp3\" loop=1");
    wait(3);
    EXPECT_EQ(frameOf(kVoice), 30);
    EXPECT_EQ(frameOf("ad showNewsBlast"), 90);
    // This global carries over to the second home below, which runs with it already false and is
    // expected to show no advertisement.
    EXPECT_FALSE(__G__isHomeInit);

    // A later home of the same run: music restarted and the voice again, no advertisement.
    const int second = frame;
    // The frame number is taken before this call, so the counts below see the second home's lines
    // and not those of the first.
    Director::instance().replaceScene(scene_home::create());
    wait(3);
    const std::vector<std::string> later = traceSince(second);
    EXPECT_EQ(std::count(later.begin(), later.end(), "music-stop release=1"), 1);
    EXPECT_EQ(std::count(later.begin(), later.end(), kVoice), 1);
    EXPECT_EQ(std::count(later.begin(), later.end(), "ad showNewsBlast"), 0);
}

TEST_F(SceneHomeTest, TitleAndPlayButtonGrowIntoPlace) {
    start();
    auto title = child(scene_home::TITLE_TAG);
    auto play = child(scene_home::PLAY_TAG);
    ASSERT_TRUE(title && play);
    EXPECT_FLOAT_EQ(title->getScale(), 0.2f);
    EXPECT_FLOAT_EQ(play->getScale(), 0);
    wait(1);
    // One second in, the play button has not begun to grow; by 2.1 seconds in total both nodes
    // must have reached their final scale.
    EXPECT_FLOAT_EQ(play->getScale(), 0);
    wait(1.1f);
    EXPECT_FLOAT_EQ(title->getScale(), 0.9f);
    EXPECT_FLOAT_EQ(play->getScale(), 1);
}

TEST_F(SceneHomeTest, TitleGrowsToItsDeviceScaleInAsManySeconds) {
    struct Case {
        OpeningDevice device;
        // Serves as both the final scale and the growing time in seconds: 0.9 means the title
        // reaches 0.9 after 0.9 seconds.
        float scale;
    };
    const Case cases[] = {
        {{TargetDevice::IPhone, {640, 960}}, 0.9f},
        {kIPhone5, 0.9f},
        {{TargetDevice::IPad, {1536, 2048}}, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        start(c.device);
        auto title = child(scene_home::TITLE_TAG);
        ASSERT_TRUE(title);
        // Stops 0.1 seconds before the end. For 0.9 that is at 0.8 seconds, where the scale must
        // lie strictly between 0.2 and 0.89; the further 0.15 seconds reach 0.95, just past the
        // end.
        wait(c.scale - 0.1f);
        EXPECT_LT(title->getScale(), c.scale - 0.01f);
        EXPECT_GT(title->getScale(), 0.2f);
        wait(0.15f);
        EXPECT_FLOAT_EQ(title->getScale(), c.scale);
    }
}

TEST_F(SceneHomeTest, TitlePlayButtonSoundToggleAndGirlsEachHaveTheirOwnSpace) {
    // Grown to full size, no two of them overlap on any device class, and the girls stand
    // wholly on the screen.
    const struct {
        const char* name;
        OpeningDevice device;
    } cases[] = {
        {"iPhone 4", {TargetDevice::IPhone, {640, 960}}},
        {"iPhone 5", kIPhone5},
        {"iPad", {TargetDevice::IPad, {1536, 2048}}},
        {"Android", kAndroid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.device);
        // Boxes depend on scale, so measuring before the title and play button are fully grown
        // would hide overlaps.
        wait(2.1f);
        auto layer = root();
        ASSERT_TRUE(layer);
        std::shared_ptr<Node> girls;
        for (const auto& node : layer->getChildren()) {
            // The girls are found by their picture, not by a tag. If several nodes showed it, the
            // last one would be used.
            if (pictureOf(node) == "home/man.png") {
                girls = node;
            }
        }
        auto title = child(scene_home::TITLE_TAG), play = child(scene_home::PLAY_TAG),
             sound = child(scene_home::SOUND_TAG);
        ASSERT_TRUE(girls && title && play && sound);
        const std::pair<const char*, Rect> boxes[] = {{"title", title->getBoundingBox()},
                                                      {"play button", play->getBoundingBox()},
                                                      {"sound toggle", sound->getBoundingBox()},
                                                      {"girls", girls->getBoundingBox()}};
        for (size_t i = 0; i < std::size(boxes); ++i) {
            // Starting at i + 1 compares each pair once and no box with itself: four boxes give
            // six pairs.
            for (size_t j = i + 1; j < std::size(boxes); ++j) {
                EXPECT_FALSE(boxes[i].second.intersects(boxes[j].second))
                    << boxes[i].first << " overlaps " << boxes[j].first;
            }
        }
        // The picture's own clear margin may stand a few points past the edges.
        const Rect girlsBox = girls->getBoundingBox();
        const Size size = layer->getContentSize();
        EXPECT_GE(girlsBox.minX(), -10);
        EXPECT_GE(girlsBox.minY(), -10);
        EXPECT_LE(girlsBox.maxX(), size.width + 10);
        // The ten points of tolerance apply to the other three edges; here the box must end within
        // the layer's height.
        EXPECT_LE(girlsBox.maxY(), size.height);
    }
}

TEST_F(SceneHomeTest, OnAndroidTheTopAndBottomRowsOfTheFrameAreNotBlack) {
    // The screen is 1137.8 points tall against the 1136-point background.
    start(kAndroid);
    wait(2.1f);
    const auto picture = Director::instance().renderFrame();
    ASSERT_TRUE(picture);
    // The screen is 1.8 points taller than the background, so a gap would show only at the very
    // edges. Hence the two outermost rows at either end are read.
    for (int y : {0, 1, picture->height() - 2, picture->height() - 1}) {
        int black = 0;
        for (int x = 0; x < picture->width(); ++x) {
            // The mask drops the top eight bits, so a pixel counts as black only when its lower 24
            // bits are all zero. A single such pixel fails the row.
            black += (picture->pixel(x, y) & 0xffffffu) == 0 ? 1 : 0;
        }
        EXPECT_EQ(black, 0) << "row " << y << " of " << picture->height();
    }
}

TEST_F(SceneHomeTest, TwoPressesOfPlayWithinThreeSecondsStartOneChange) {
    start();
    wait(2.2f);
    const int from = frame;
    // Read once, before the first press, so both presses land on the same point even while the
    // button's bounce changes its size.
    const Vec2 play = centreOf(scene_home::PLAY_TAG);
    // The second press comes while the first one's bounce still runs.
    down(play);
    frames(1);
    up(play);
    frames(2);
    down(play);
    frames(1);
    up(play);
    frames(30);
    const std::vector<std::string> lines = traceSince(from);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "scene loading"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "effect \"sfx/common/menu-item-click.mp3\" loop=0"), 1);
    EXPECT_TRUE(waitForScene("characters"));
}

TEST_F(SceneHomeTest, PlayWorksWhileTheButtonIsStillGrowing) {
    start();
    wait(1.3f);
    // These two checks prove that 1.3 seconds falls inside the growth; without them the tap could
    // be testing a button at rest.
    ASSERT_GT(child(scene_home::PLAY_TAG)->getScale(), 0);
    ASSERT_LT(child(scene_home::PLAY_TAG)->getScale(), 1);
    tap(centreOf(scene_home::PLAY_TAG));
    frames(1);
    EXPECT_EQ(runningName(), "loading");
}

TEST_F(SceneHomeTest, SoundToggleMutesAndShowsTheStateAlsoOnTheNextHome) {
    start();
    wait(2.2f);
    EXPECT_EQ(pictureOf(child(scene_home::SOUND_TAG)), "home/3a.png");
    tap(centreOf(scene_home::SOUND_TAG));
    EXPECT_TRUE(__G__isSoundMute);
    EXPECT_FLOAT_EQ(AudioEngine::getInstance().getBackgroundMusicVolume(), 0);
    EXPECT_EQ(pictureOf(child(scene_home::SOUND_TAG)), "home/3b.png");

    // The mute flag is global, so the new scene must read it when choosing its picture, and the
    // music it starts must stay at volume 0.
    Director::instance().replaceScene(scene_home::create());
    frames(2);
    EXPECT_EQ(pictureOf(child(scene_home::SOUND_TAG)), "home/3b.png");
    EXPECT_FLOAT_EQ(AudioEngine::getInstance().getBackgroundMusicVolume(), 0);

    wait(1);
    tap(centreOf(scene_home::SOUND_TAG));
    EXPECT_FALSE(__G__isSoundMute);
    EXPECT_EQ(pictureOf(child(scene_home::SOUND_TAG)), "home/3a.png");
}

TEST_F(SceneHomeTest, SoundToggleIgnoresASecondTouchWithinHalfASecond) {
    start();
    wait(2.2f);
    const Vec2 toggle = centreOf(scene_home::SOUND_TAG);
    tap(toggle);
    ASSERT_TRUE(__G__isSoundMute);
    wait(0.2f);
    tap(toggle);
    EXPECT_TRUE(__G__isSoundMute) << "touched again within 0.5 s";
    // Brings the third touch to at least 0.7 seconds after the first, outside the half second, so
    // it must switch the sound back on.
    wait(0.5f);
    tap(toggle);
    EXPECT_FALSE(__G__isSoundMute);
    EXPECT_EQ(pictureOf(child(scene_home::SOUND_TAG)), "home/3a.png");
}

TEST_F(SceneHomeTest, BuildingTheHomeResetsThePlayStateAndKeepsTheTouchSoundToItsButtons) {
    start();
    // Values other than 1 are set first, so the checks below can tell a reset from globals that
    // were 1 all along.
    __G__characterId = 3;
    __G__sceneId = 2;
    __G__makeup2dressupLayer = Layer::create();
    // A weak pointer does not keep the layer alive, so it expires only if building the home
    // releases the reference held by the global.
    std::weak_ptr<Layer> handedOver = __G__makeup2dressupLayer;
    auto home = scene_home::create();
    EXPECT_EQ(__G__characterId, 1);
    EXPECT_EQ(__G__sceneId, 1);
    EXPECT_TRUE(handedOver.expired());
    EXPECT_TRUE(ButtonLayer::classDefaultTouchSound.empty());
    // A button made after the home is built must not inherit the click sound; the home's own two
    // buttons keep it as their instance value.
    EXPECT_TRUE(ButtonLayer::create()->defaultTouchSound.empty());
    // This home is built but never made the running scene, so its root layer is taken from its own
    // children. The local name hides the fixture's root() from here on.
    auto root = std::dynamic_pointer_cast<Layer>(home->getChildren().front());
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->isTouchDispatchingEnabled());
    for (int tag : {scene_home::PLAY_TAG, scene_home::SOUND_TAG}) {
        auto button = root->getChildByTag<ButtonLayer>(tag);
        ASSERT_TRUE(button);
        EXPECT_EQ(button->defaultTouchSound, "sfx/common/menu-item-click.mp3");
        EXPECT_EQ(button->getTouchPriority(), 1);
    }
    // The more-games slot, filled while the class-wide sound was set, plays its own sound.
    auto moreGames = root->getChildByTag<ButtonLayer>(scene_home::MORE_GAMES_TAG);
    ASSERT_TRUE(moreGames);
    EXPECT_EQ(moreGames->touchSound, "sfx/common/bottom icon click.mp3");
    EXPECT_EQ(moreGames->getTouchPriority(), 0);
    EXPECT_EQ(moreGames->getZOrder(), 11);
    // Responders are held weakly, so each is locked and compared by identity to find this very
    // button.
    EXPECT_TRUE(
        std::any_of(root->touchResponders.begin(), root->touchResponders.end(),
                    [&moreGames](const std::weak_ptr<Layer>& weak) { return weak.lock() == moreGames; }));
}

TEST_F(SceneHomeTest, ReplacedWithinTwoSecondsTheAdvertisementPreloadNeverRuns) {
    start();
    wait(1.3f);
    tap(centreOf(scene_home::PLAY_TAG));
    // Waits well past the two-second mark, so a preload that survived the scene change would have
    // shown up in the trace by then.
    wait(4);
    EXPECT_EQ(count("ad preloadAllAds"), 0u);
}

} // namespace
} // namespace sparkle
