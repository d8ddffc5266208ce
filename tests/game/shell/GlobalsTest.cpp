/*
 * Exercises the shell's global state and the helpers that read it. Initialisation fills the sizes,
 * flags, selector and default volumes, and setting the design size afterwards derives the canvas
 * from the director's visible area, so that order has to be kept. The remaining tests cover the
 * reset of hand-over slots, muting, node rectangles and the screenshot path from plan to saved
 * file. Globals, director and audio engine last across tests, so each test sets the values it
 * depends on.
 */
#include "game/shell/Globals.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Codec.h"
#include "engine/render/Image.h"
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <stdlib.h>
#include <string>
#include <vector>

namespace sparkle {
namespace {

TEST(Globals, InitialisationSetsGeometryFlagsAndDefaults) {
    // This value and the false below are deliberately wrong, so the checks at the end prove that
    // initialisation overwrites them.
    __G__AppStoreID = "stale";
    __G__isHomeInit = false;
    __G__initialiseGlobals({TargetDevice::IPad, {768, 1024}, {0, 10}, {1536, 2048}});
    EXPECT_EQ(__G__visibleSize, Size(768, 1024));
    // The centre is the visible origin plus half the size: 768 / 2 = 384 and 10 + 1024 / 2 = 522.
    EXPECT_EQ(__G__visibleCenter, Vec2(384, 522));
    EXPECT_EQ(__G__frameSize, Size(1536, 2048));
    EXPECT_FALSE(__G__isOrientationLandscape);
    EXPECT_TRUE(__G__isIPAD);
    EXPECT_FALSE(__G__isIPHONE || __G__isIPHONE5 || __G__isAndroid || __G__isDesktopPreview);
    EXPECT_EQ(__G__iOSValue(1, 2, 3), 3);
    EXPECT_EQ(__G__AppStoreID, "");
    EXPECT_EQ(__G__defaultMusicVolume, 0.6f);
    EXPECT_EQ(__G__defaultEffectsVolume, 1.0f);
    EXPECT_TRUE(__G__isHomeInit);
}

TEST(Globals, AndroidReplacesTheSelectorsAfterTheFeedIsMade) {
    // Zero is not one of the three values on offer, so the 1 found later also proves that the
    // callback ran.
    int pickSeenByFeed = 0;
    __G__initialiseGlobals({TargetDevice::Android, {1136, 640}, {0, 0}, {1920, 1080}},
                           [&pickSeenByFeed] { pickSeenByFeed = __G__iOSValue(1, 2, 3); });
    // The feed is made before the Android flag is set, so it still sees the three-way selector.
    EXPECT_EQ(pickSeenByFeed, 1);
    EXPECT_TRUE(__G__isAndroid);
    EXPECT_TRUE(__G__isOrientationLandscape);
    // The same call that gave 1 inside the callback now gives 2. A feed that needs the Android
    // choice cannot take it from the selector while it is being made.
    EXPECT_EQ(__G__iOSValue(1, 2, 3), 2);
    EXPECT_EQ(__G__iOSValue2(1, 2), 1);
}

TEST(Globals, DesignResolutionComputesTheCanvasFromTheDirectorsVisibleArea) {
    Director::reset();
    // The overload that takes only a device reads the sizes from the director, so the frame has to
    // be set first.
    Director::instance().setFrameSize({960, 720});
    __G__initialiseGlobals(TargetDevice::DesktopPreview);
    __G__setDesignResolutionSize(960, 640);
    EXPECT_EQ(__G__designResolutionSize, Size(960, 640));
    EXPECT_EQ(__G__canvasOrigin, Vec2(0, 40));
    EXPECT_EQ(__G__canvasSize, Size(960, 640));
    EXPECT_EQ(__G__canvasCenter, Vec2(480, 360));
    EXPECT_EQ(__G__canvasScaleFactor, 1.0f);

    // A frame larger than the design: the visible area is the design width at the frame's shape.
    Director::reset();
    Director::instance().setFrameSize({1536, 2048});
    __G__initialiseGlobals(TargetDevice::IPad);
    // Until a design size is set, the visible size is the frame in pixels. Afterwards it is in
    // design units: 2048 x 640 / 1536 = 853.33.
    EXPECT_EQ(__G__visibleSize, Size(1536, 2048));
    __G__setDesignResolutionSize(640, 1136);
    EXPECT_NEAR(__G__visibleSize.height, 853.33f, 0.01f);
    EXPECT_NEAR(__G__visibleCenter.y, 426.67f, 0.01f);
    // The design height of 1136 does not fit into the visible 853.33, so the canvas is cut to the
    // visible height.
    EXPECT_NEAR(__G__canvasSize.height, 853.33f, 0.01f);
    EXPECT_NEAR(__G__canvasScaleFactor, 640.0f / 1536.0f, 0.0001f);
    Director::reset();
}

TEST(Globals, AndroidShowsTheWholeDesignOnScreensShorterThanIt) {
    // Screens shorter than 16:9 show the whole 640 x 1136 design, scaled to the height, so no
    // button falls off the screen; 16:9 and taller keep the design width at the frame's shape.
    struct Case {
        Size frame;
        Size visible;
        Vec2 canvasOrigin;
        float scaleFactor;
    };
    // At 1200 x 1920 the design width would leave a height of 1920 x 640 / 1200 = 1024, less than
    // 1136, so the height sets the scale: 1136 / 1920. At 1080 x 2400 the height is 1422.22, and
    // the spare 286.22 is split into an origin of 143.11.
    for (const Case& c : {Case{{1200, 1920}, {640, 1136}, {0, 0}, 1136.0f / 1920},             // 16:10
                          Case{{1536, 2048}, {640, 1136}, {0, 0}, 1136.0f / 2048},             // 4:3
                          Case{{720, 1280}, {640, 1137.78f}, {0, 0.89f}, 640.0f / 720},        // 16:9
                          Case{{1080, 2400}, {640, 1422.22f}, {0, 143.11f}, 640.0f / 1080}}) { // 20:9
        SCOPED_TRACE(::testing::Message() << c.frame.width << "x" << c.frame.height);
        Director::reset();
        Director::instance().setFrameSize(c.frame);
        __G__initialiseGlobals(TargetDevice::Android);
        __G__setDesignResolutionSize(640, 1136);
        EXPECT_NEAR(__G__visibleSize.width, c.visible.width, 0.01f);
        EXPECT_NEAR(__G__visibleSize.height, c.visible.height, 0.01f);
        EXPECT_NEAR(__G__canvasOrigin.x, c.canvasOrigin.x, 0.01f);
        EXPECT_NEAR(__G__canvasOrigin.y, c.canvasOrigin.y, 0.01f);
        // The canvas is the full design in all four rows; only the visible area, origin and factor
        // change.
        EXPECT_EQ(__G__canvasSize, Size(640, 1136));
        EXPECT_NEAR(__G__canvasScaleFactor, c.scaleFactor, 0.0001f);
    }
    // Landscape: a 16:9 frame is a hair shorter than the 1136 x 640 design and keeps its numbers;
    // a wider one shows the whole design.
    struct LandscapeCase {
        Size frame;
        Size visible;
    };
    // For 1920 x 1080 the height is 1080 x 1136 / 1920 = 639, one unit short of the design, and it
    // is kept. For 2400 x 1080 it would be 511.2, so the whole height of 640 is shown instead.
    for (const LandscapeCase& c :
         {LandscapeCase{{1920, 1080}, {1136, 639}}, LandscapeCase{{2400, 1080}, {1136, 640}}}) {
        SCOPED_TRACE(::testing::Message() << c.frame.width << "x" << c.frame.height);
        Director::reset();
        Director::instance().setFrameSize(c.frame);
        __G__initialiseGlobals(TargetDevice::Android);
        __G__setDesignResolutionSize(1136, 640);
        EXPECT_NEAR(__G__visibleSize.width, c.visible.width, 0.01f);
        EXPECT_NEAR(__G__visibleSize.height, c.visible.height, 0.01f);
        EXPECT_NEAR(__G__canvasSize.height, c.visible.height, 0.01f);
    }
    // Elsewhere a short frame still clips the canvas to the visible height.
    Director::reset();
    Director::instance().setFrameSize({1200, 1920});
    __G__initialiseGlobals(TargetDevice::IPhone);
    __G__setDesignResolutionSize(640, 1136);
    // This is the frame of the first Android row, with 1920 x 640 / 1200 = 1024. There the canvas
    // kept its 1136; here it loses the difference.
    EXPECT_EQ(__G__canvasSize, Size(640, 1024));
    Director::reset();
}

TEST(Globals, ResetReleasesTheHandOverReferences) {
    // The slots only count references; a stand-in owner shows the count without a real layer.
    auto owner = std::make_shared<int>(0);
    // The aliasing constructor shares the owner's count while pointing at something that is no
    // Layer. The pointer may be stored and compared, but never dereferenced.
    auto asLayer = [&owner] { return std::shared_ptr<Layer>(owner, reinterpret_cast<Layer*>(owner.get())); };
    __G__makeup2dressupLayer = asLayer();
    __G__makeup2dressupLayer1 = asLayer();
    __G__makeup2dressupLayer2 = asLayer();
    __G__dressup2showLayer = asLayer();
    __G__characterId = 3;
    __G__sceneId = 2;
    // The owner itself and the four slots make five; the lambda holds a reference and adds
    // nothing.
    EXPECT_EQ(owner.use_count(), 5);
    __G__resetAllInstance();
    // Back at one, the count proves that all four slots were released, including the two that are
    // not compared with null below.
    EXPECT_EQ(owner.use_count(), 1);
    EXPECT_EQ(__G__makeup2dressupLayer, nullptr);
    EXPECT_EQ(__G__dressup2showLayer, nullptr);
    EXPECT_EQ(__G__characterId, 1);
    EXPECT_EQ(__G__sceneId, 1);
}

TEST(Globals, SoundMuteSetsTheAudioVolumes) {
    // Initialisation supplies the default volumes, 0.6 and 1.0, that switching mute off goes back
    // to.
    __G__initialiseGlobals({TargetDevice::IPhone, {640, 1136}, {0, 0}, {640, 1136}});
    AudioEngine& audio = AudioEngine::getInstance();
    __G__soundMute(true);
    EXPECT_EQ(audio.getBackgroundMusicVolume(), 0.0f);
    EXPECT_EQ(audio.getEffectsVolume(), 0.0f);
    EXPECT_TRUE(__G__isSoundMute);
    __G__soundMute(false);
    EXPECT_EQ(audio.getBackgroundMusicVolume(), 0.6f);
    EXPECT_EQ(audio.getEffectsVolume(), 1.0f);
    EXPECT_FALSE(__G__isSoundMute);
    // The audio engine is shared, so its volumes must not carry over into other tests.
    audio.reset();
}

TEST(Globals, NodeRectIsCentredOnThePosition) {
    // Half the size is taken off on each axis: 100 - 40 / 2 = 80 and 50 - 20 / 2 = 40.
    EXPECT_EQ(__G__nodeRect({100, 50}, {40, 20}), Rect(80, 40, 40, 20));
    EXPECT_EQ(__G__nodeRect({0, 0}, {0, 0}), Rect(0, 0, 0, 0));
}

TEST(Globals, NodeRectOfANodeIgnoresScaleAndAnchor) {
    auto node = Node::create();
    node->setContentSize({40, 20});
    node->setPosition(100, 50);
    // Were the scale counted, the rectangle would be 120 x 60, and the corner anchor would move
    // it. The expected result equals the one for the bare position and size.
    node->setScale(3);
    node->setAnchorPoint({0, 0});
    EXPECT_EQ(__G__nodeRect(*node), Rect(80, 40, 40, 20));
}

TEST(Globals, ScreenshotPlanIsTheCanvasInPixels) {
    // Canvas units are divided by the factor to get pixels: 480 / 0.5 = 960. The node is enlarged
    // by 1 / 0.5 = 2 and placed at the middle of the shot, (480, 320), which only happens to equal
    // the canvas size here.
    const ScreenshotPlan plan = screenshotPlanFor({480, 320}, 0.5f);
    EXPECT_EQ(plan.width, 960);
    EXPECT_EQ(plan.height, 640);
    EXPECT_EQ(plan.nodeScale, 2.0f);
    EXPECT_EQ(plan.nodePosition, Vec2(480, 320));
    const ScreenshotPlan ipad = screenshotPlanFor({640, 853.333f}, 640.0f / 1536.0f);
    EXPECT_EQ(ipad.width, 1536);
    // 853.333 divided by the factor comes to just under 2048, so the plan has to round; cutting
    // off the fraction would give 2047.
    EXPECT_EQ(ipad.height, 2048);
    // No factor, or a broken one, plans nothing, so the save reports failure.
    for (const float broken : {0.0f, -1.0f, std::nanf(""), std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(broken);
        const ScreenshotPlan none = screenshotPlanFor({480, 320}, broken);
        EXPECT_EQ(none.width, 0);
        EXPECT_EQ(none.height, 0);
    }
}

TEST(Globals, SaveImageFileWritesAJpegOfTheCanvasAndPutsTheNodeBack) {
    std::string pattern = (std::filesystem::path(testing::TempDir()) / "shot-XXXXXX").string();
    const std::filesystem::path root = ::mkdtemp(pattern.data());
    ASSERT_TRUE(FileUtils::getInstance().setWritablePath(root.string()).ok());
    // The save takes canvas size and factor from these globals. 48 x 32 at 0.5 gives a shot of 96
    // x 64 pixels.
    __G__canvasSize = {48, 32};
    __G__canvasScaleFactor = 0.5f;
    auto picture = Image::create(48, 32);
    picture->fill(premultiply({250, 20, 20, 255}));
    auto texture = std::make_shared<Texture>();
    texture->image = picture;
    auto model = Sprite::createWithTexture(texture);
    // Position and uneven scale are unlike anything the shot uses, so the later checks can tell
    // whether each was put back. A restore that set one scale for both axes would fail on scaleY.
    model->setPosition(7, 9);
    model->setScaleX(0.75f);

    const std::optional<std::string> path = __G__saveImageFile(*model, "screenshot.jpg");
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(*path, FileUtils::getInstance().getWritablePath() + "screenshot.jpg");
    Result<std::shared_ptr<Image>> saved = loadImage(*path);
    ASSERT_TRUE(saved.ok()) << saved.error();
    EXPECT_EQ(saved.value()->width(), 96);
    EXPECT_EQ(saved.value()->height(), 64);
    // Drawn at twice its size from the centre, the picture fills the whole shot.
    EXPECT_GT(unpremultiply(saved.value()->pixel(2, 2)).r, 200);
    // This pixel is as near the far corner as (2, 2) is to the first one. The limit is 200 and not
    // 250 because JPEG does not keep colours exactly.
    EXPECT_GT(unpremultiply(saved.value()->pixel(93, 61)).r, 200);
    EXPECT_EQ(model->getPosition(), Vec2(7, 9));
    EXPECT_EQ(model->getScaleX(), 0.75f);
    EXPECT_EQ(model->getScaleY(), 1.0f);

    // The capture starts after the successful save, so the single line counted below belongs to
    // the failed one.
    LogCapture log;
    EXPECT_FALSE(__G__saveImageFile(*model, "no-such-folder/screenshot.jpg").has_value());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("no-such-folder/screenshot.jpg"), std::string::npos) << log.lines()[0];
    std::filesystem::remove_all(root);
}

TEST(Globals, LogNodeGeometry) {
    auto node = Node::create();
    node->setContentSize({40, 20.5f});
    // The half and the zero show that whole numbers and fractions alike are written with two
    // decimals.
    node->setAnchorPoint({0.5f, 0});
    node->setPosition(100, 50);
    LogCapture log;
    logNodeGeometry(*node, "face");
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"------face------", "contentSize: 40.00, 20.50",
                                                     "anchor point: 0.50, 0.00", "position: 100.00, 50.00"}));
}

} // namespace
} // namespace sparkle
