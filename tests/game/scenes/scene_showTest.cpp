// The show stage on the generated resources: the real start-up, then a stand-in dress-up scene
// hands a dressed model over the way the dress-up's done does (the slot, then a fade of 0.2 s),
// and the stage is played with touches in 1/60 s frames.

#include "game/scenes/scene_show.h"

#include "BodyPlacements.h"
#include "OpeningFixture.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Codec.h"
#include "game/crosspromo/MoreGamesUI.h"
#include "game/kit/MenuLayer.h"
#include "game/kit/config_popup.h"
#include "game/widgets/SpriteLayer.h"
#include "native/NodePictures.h"

#include <array>
#include <cstdlib>
#include <optional>

namespace sparkle {
namespace {

// On the iPhone 4 the screen and the canvas have the same size, but the iPad's 1536x2048 screen
// goes with a 768x1024 canvas, so one canvas point there covers 2x2 pixels.
const OpeningDevice kIPhone4{TargetDevice::IPhone, {640, 960}};
const OpeningDevice kIPad{TargetDevice::IPad, {1536, 2048}};

// Children of the stand-in model.
constexpr int BODY_TAG = 1;
constexpr int GOWN_TAG = 2;
constexpr int HEAD_TAG = 3;

// What one device class must show, written out as plain numbers. The parameterized tests compare
// the built stage with this row, so a layout change in the scene needs the matching change here.
struct DeviceCase {
    const char* name;
    OpeningDevice device;
    Size canvas;
    // Differs from the offset standInModel gives her, so the position check proves that the stage
    // moved her.
    Vec2 modelOffset; // from the canvas centre
    float modelScale; // the dress-up scene's
    // Height of the sparkle emitter in world points; its x is expected at the visible centre on
    // every device.
    float sparkleY;
    const char* sparklePlist;
    // Used in two ways: none of the six buttons may overlap it, and the more-games button's
    // position must lie inside it.
    Rect moreGamesSlot; // the more-games button's place
};

const DeviceCase kDevices[] = {
    {"iphone4",
     kIPhone4,
     {640, 960},
     {-65, -80},
     0.95f,
     836,
     "particles/dressblink.plist",
     {{500, 0}, {130, 130}}},
    {"iphone5",
     kIPhone5,
     {640, 1136},
     {-80, 0},
     1.1f,
     1000,
     "particles/dressblink.plist",
     {{497, 70}, {130, 130}}},
    {"ipad",
     kIPad,
     {768, 1024},
     {-20, -50},
     1.0f,
     869,
     "particles/dressblink-ipad.plist",
     {{602, 10}, {130, 130}}},
};

// GoogleTest finds this by argument-dependent lookup and prints the device name for a failing
// parameter; without it the report would show the raw bytes of the struct.
void PrintTo(const DeviceCase& c, std::ostream* out) {
    *out << c.name;
}

// Adds up the absolute differences of the three lowest bytes and leaves the top byte out, so the
// result runs from 0 to 765. For 0x0000ff and 0x000a00 it is 255 + 10 = 265. The sum has no sign:
// it tells how far apart two colours are, not which is brighter.
int channelDistance(uint32_t a, uint32_t b) {
    int sum = 0;
    for (int shift : {0, 8, 16}) {
        sum += std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff));
    }
    return sum;
}

// The pixel of a picture whose lower-left corner is the world origin (rows are stored top first).
uint32_t at(const Image& image, Vec2 world) {
    // Turns the upward y into a row counted from the top: in a picture 1136 high, y = 0 reads row
    // 1135 and y = 1135 reads row 0. Fractions are cut off. World points serve directly as pixel
    // indices, so this holds only where one point is one pixel and the point lies inside the
    // picture.
    return image.pixel(static_cast<int>(world.x), image.height() - 1 - static_cast<int>(world.y));
}

// Fixture that brings the game to the stage with a dressed character on her way to it. enterShow
// fills the fields at the bottom, so it must run before a helper that uses the model. Tests wrap
// it in ASSERT_NO_FATAL_FAILURE because an ASSERT inside a helper returns from that helper alone
// and the test would go on.
class ShowScene : public OpeningFixture {
protected:
    // The real start-up on the device, the home, a stand-in dress-up scene, and its done.
    void enterShow(const OpeningDevice& device = kIPhone5) {
        start(device);
        UtilsServices services;
        services.pauseGame = [] { Director::instance().pause(); };
        services.resumeGame = [] { Director::instance().resume(); };
        // The album is a folder in the test's writable directory, which lets the tests count saved
        // pictures as files.
        services.albumFolder = album();
        Utils::configure(std::move(services));
        // Long enough for the start-up to reach the home scene, which the next line insists on
        // before the scene is replaced.
        wait(2.5f);
        ASSERT_EQ(runningName(), "home");

        auto dressRoot = Layer::create();
        auto dressBackground = Layer::create();
        // The model hangs two layers deep in the dress-up scene, so the stage has to take her from
        // a parent that is still alive and on screen during the fade.
        dressRoot->addChild(dressBackground, -1000);
        model = standInModel();
        dressBackground->addChild(model, 1000);
        auto dress = Scene::create();
        dress->setName("dress");
        dress->addChild(dressRoot);
        Director::instance().replaceScene(dress);
        // A scene change is carried out by a frame, so one must pass before the dress-up scene is
        // running and can be faded out.
        frames(1);
        // Kept as weak pointers: a strong one here would hold the dress-up scene in memory and the
        // check that it goes away after the fade could not succeed.
        oldParent = dressBackground;
        oldScene = dress;

        // The slot is filled before the stage is created. The stage empties it when it takes her
        // over, about 0.1 s after entering, so until then the character has to stay reachable
        // through it.
        __G__dressup2showLayer = model;
        Director::instance().replaceScene(scene_show::create(), 0.2f);
        frames(1);
        ASSERT_EQ(runningName(), "show");
        // Taken once the stage is the running scene; the music test reads the trace from this
        // frame on.
        showFrame = frame;
    }

    // Body, gown and head of character 1 where the dress-up places them, with a timer running
    // that the dress-up scene started.
    std::shared_ptr<SpriteLayer> standInModel() {
        auto layer = SpriteLayer::create();
        const auto add = [&layer](const char* picture, placements::body::Group group, int z, int tag) {
            // Each picture is centred on its placement box, so pictures of different sizes still
            // line up as one figure.
            auto sprite = Sprite::create(picture);
            const placements::body::Box box = placements::body::box(group);
            sprite->setPosition({static_cast<float>(box.centreX()), static_cast<float>(box.centreY())});
            layer->addChild(sprite, z, tag);
        };
        add("dress/model/1.png", placements::body::Group::Body, 1, BODY_TAG);
        add("dress/dress/1.png", placements::body::Group::Dress, 2, GOWN_TAG);
        // With z 299 the head is drawn over the gown at 2, and the gown over the body at 1.
        add("dress/model/1h.png", placements::body::Group::Head, 299, HEAD_TAG);
        // The three values stand in the order of kDevices. They equal DeviceCase::modelScale, so
        // the later scale check shows that the handover leaves her size as it was.
        layer->setScale(__G__iOSValue(0.95f, 1.1f, 1.0f));
        // On the iPhone 5 she starts at {-90, 50} from the centre while the stage must put her at
        // {-80, 0}; the other two device classes differ in the same way.
        layer->setPosition(__G__canvasCenter + __G__iOSValue(Vec2{-90, -45}, Vec2{-90, 50}, Vec2{25, -15}));
        // An interval of 0 fires once a frame, so ten frames add exactly ten ticks. The lambda
        // holds a plain pointer to the fixture and must not run after the fixture is gone.
        layer->schedule([this](float) { ++modelTicks; }, 0);
        return layer;
    }

    std::filesystem::path album() const { return writable / "album"; }
    // Counts the directory entries. The folder may not exist before the first save, and a
    // directory_iterator on a missing path throws, so that case is answered with 0 first.
    size_t albumFiles() const {
        if (!std::filesystem::exists(album())) {
            return 0;
        }
        return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(album()), {}));
    }

    // Gives null when the stage has no such child or it is not a Layer; tests that use the result
    // without a check rely on enterShow having succeeded.
    std::shared_ptr<Layer> background() const {
        return std::dynamic_pointer_cast<Layer>(child(scene_show::BACKGROUND_TAG));
    }
    void move(Vec2 point) { Director::instance().handleTouch(TouchPhase::Moved, point, 1); }
    // Moves the finger in equal steps with a frame after each one, and the last step lands on the
    // end point. A drag by {150, 40} in 10 steps moves {15, 4} at a time.
    void drag(Vec2 from, Vec2 to, int steps = 10) {
        down(from);
        frames(1);
        for (int i = 1; i <= steps; ++i) {
            move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
            frames(1);
        }
        up(to);
        frames(1);
    }

    // World points on a grid over one of her pictures where she is (or is not) transparent.
    std::vector<Vec2> pointsOn(int pictureTag, bool transparent, int step = 8) const {
        // Samples the picture in its own coordinates but asks the whole model about transparency.
        // A spot where the body is clear and the gown covers it therefore counts as solid, which
        // matches what a finger would meet. The list is empty when the picture is missing, so
        // callers check it before taking an element.
        std::vector<Vec2> found;
        auto picture = model->getChildByTag(pictureTag);
        if (!picture) {
            return found;
        }
        const Size size = picture->getContentSize();
        // The grid stays 2 points inside the border. The step is measured in picture points, so on
        // screen it grows with her scale: 8 becomes 8.8 at scale 1.1.
        for (float y = 2; y < size.height - 2; y += static_cast<float>(step)) {
            for (float x = 2; x < size.width - 2; x += static_cast<float>(step)) {
                const Vec2 world = picture->convertToWorldSpace({x, y});
                if (isTransparentAt(*model, world) == transparent) {
                    found.push_back(world);
                }
            }
        }
        return found;
    }

    // The popup open over the stage, if any.
    std::shared_ptr<Node> openPopup() const {
        // Recognizes a popup by its z order alone and returns the first child that has it, or null
        // if there is no root layer or no popup.
        auto layer = root();
        if (!layer) {
            return nullptr;
        }
        for (const auto& node : layer->getChildren()) {
            if (node->getZOrder() == POPUP_ZORDER) {
                return node;
            }
        }
        return nullptr;
    }
    // Presses the save button of the open save-image popup.
    bool pressPopupSave() {
        // Returns false instead of failing by itself, so that the calling test reports the missing
        // popup or button at its own line.
        auto popup = openPopup();
        auto save = popup ? popup->getChildByTag(config_popup::ACTION_TAG) : nullptr;
        if (!save) {
            return false;
        }
        // The middle is worked out in the button's own space and then converted, so the tap still
        // lands when the popup is scaled or moved.
        tap(save->convertToWorldSpace({save->getContentSize().width / 2, save->getContentSize().height / 2}));
        return true;
    }
    std::vector<std::string> withPrefixSince(int from, const std::string& prefix) const {
        std::vector<std::string> found;
        for (const std::string& line : traceSince(from)) {
            // rfind with start position 0 can match at the beginning only, which makes it a prefix
            // test.
            if (line.rfind(prefix, 0) == 0) {
                found.push_back(line);
            }
        }
        return found;
    }

    // Compares whole trace lines, so the quotes and the loop value are part of what must match.
    size_t countSince(int from, const std::string& line) const {
        const auto lines = traceSince(from);
        return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
    }

    // A strong pointer, so she outlives the dress-up scene even if the stage should fail to take
    // her.
    std::shared_ptr<SpriteLayer> model;
    std::weak_ptr<Node> oldParent;
    std::weak_ptr<Scene> oldScene;
    int modelTicks = 0;
    int showFrame = 0;
};

class ShowSceneOnDevice : public ShowScene, public testing::WithParamInterface<DeviceCase> {};

TEST_P(ShowSceneOnDevice, BuildsTheStageTheMenuAndTheSixButtons) {
    const DeviceCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(enterShow(c.device));
    // Checked first, because the expected positions in the table mean nothing on a canvas of
    // another size.
    ASSERT_EQ(__G__canvasSize, c.canvas);
    auto root = this->root();
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->isTouchDispatchingEnabled());

    auto menu = root->getChildByTag<MenuLayer>(scene_show::MENU_TAG);
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->getZOrder(), 100);
    // The buttons hang on the root layer, so the menu itself stays empty.
    EXPECT_EQ(menu->getChildrenCount(), 0u);
    EXPECT_TRUE(menu->needHideBannerAdOnPopup);

    auto back = background();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getZOrder(), -1000);
    EXPECT_EQ(back->getTouchPriority(), 20);
    EXPECT_TRUE(back->touchThroughTransparent);
    auto stage = back->getChildByTag<Sprite>(scene_show::STAGE_TAG);
    ASSERT_TRUE(stage);
    EXPECT_EQ(stage->getZOrder(), 0);
    // Each device class has its own stage picture, the size of its canvas.
    EXPECT_EQ(stage->getContentSize(), c.canvas);
    EXPECT_EQ(stage->boundingBox(), Rect(__G__canvasOrigin, c.canvas));
    auto sparkleLayer = back->getChildByTag(scene_show::SPARKLE_TAG);
    ASSERT_TRUE(sparkleLayer);
    EXPECT_EQ(sparkleLayer->getZOrder(), 8);
    ASSERT_EQ(sparkleLayer->getChildrenCount(), 1u);
    auto sparkles = std::dynamic_pointer_cast<ParticleSystem>(sparkleLayer->getChildren().front());
    ASSERT_TRUE(sparkles);
    EXPECT_EQ(sparkles->getPosition(), Vec2(__G__visibleCenter.x, c.sparkleY));
    // The emitter does not tell which file it came from, so a freshly loaded plist is compared
    // with it in one setting.
    const auto plist = ParticleSystem::create(c.sparklePlist);
    EXPECT_EQ(sparkles->config().sourcePositionVariance, plist->config().sourcePositionVariance);

    struct Expected {
        int tag;
        float minClickInterval;
    };
    // The three activity buttons need a second between clicks; home, rate and save accept clicks
    // without a pause.
    const Expected buttons[] = {{scene_show::HOME_TAG, 0},   {scene_show::RATE_TAG, 0},
                                {scene_show::SAVE_TAG, 0},   {scene_show::SPA_TAG, 1},
                                {scene_show::MAKEUP_TAG, 1}, {scene_show::DRESS_TAG, 1}};
    std::vector<Rect> boxes;
    for (const Expected& e : buttons) {
        SCOPED_TRACE(e.tag);
        auto button = root->getChildByTag<ButtonLayer>(e.tag);
        ASSERT_TRUE(button);
        EXPECT_EQ(button->getTouchPriority(), 1);
        EXPECT_TRUE(button->tapHandler);
        EXPECT_FALSE(button->clickHandler);
        EXPECT_TRUE(button->touchSound.empty());
        EXPECT_TRUE(button->defaultTouchSound.empty());
        EXPECT_EQ(button->minClickInterval, e.minClickInterval);
        // The responders are weak pointers, so each is locked before it is compared with the
        // button.
        EXPECT_NE(std::find_if(root->touchResponders.begin(), root->touchResponders.end(),
                               [&](const std::weak_ptr<Layer>& r) { return r.lock() == button; }),
                  root->touchResponders.end());
        const Rect box = button->boundingBox();
        EXPECT_TRUE(box.minX() >= __G__canvasOrigin.x && box.minY() >= __G__canvasOrigin.y &&
                    box.maxX() <= __G__canvasOrigin.x + c.canvas.width &&
                    box.maxY() <= __G__canvasOrigin.y + c.canvas.height)
            << box;
        EXPECT_FALSE(box.intersects(c.moreGamesSlot)) << box;
        // Each box is compared with the ones gathered so far and then added, which covers each
        // pair once: 15 pairs for the six buttons.
        for (const Rect& other : boxes) {
            EXPECT_FALSE(box.intersects(other)) << box << " and " << other;
        }
        boxes.push_back(box);
    }
    // The more-games button fills its slot, above the buttons and below everything else.
    auto moreGames = root->getChildByTag<MoreGamesButton>(scene_show::MORE_GAMES_TAG);
    ASSERT_TRUE(moreGames);
    EXPECT_EQ(moreGames->getZOrder(), scene_show::MORE_GAMES_Z);
    EXPECT_EQ(moreGames->getTouchPriority(), 0);
    EXPECT_TRUE(c.moreGamesSlot.containsPoint(moreGames->getPosition())) << moreGames->getPosition();
    // The background is asked first, then the buttons.
    EXPECT_EQ(root->firstTouchResponder(), back);
    // The menu is never a responder.
    for (const auto& responder : root->touchResponders) {
        EXPECT_NE(responder.lock(), menu);
    }

    // Well past the 0.2 s fade, so the picture shows the stage alone with the sparkles already
    // running.
    wait(1.0f);
    const std::filesystem::path shots = SPARKLE_SHOW_SHOT_DIR;
    std::filesystem::create_directories(shots);
    auto shot = Director::instance().renderFrame();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(savePng(*shot, (shots / (std::string("show-") + c.name + ".png")).string()));
}

TEST_P(ShowSceneOnDevice, TakesTheCharacterOverATenthOfASecondAfterEnteringWithoutCleaningHerUp) {
    const DeviceCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(enterShow(c.device));
    // enterShow has already run one frame since the change was asked for. Four more make 5 frames
    // or 0.083 s, just short of the 0.1 s at which she is taken over.
    frames(4);
    // Not yet: she still stands in the dress-up scene, which fades out.
    EXPECT_EQ(model->getParent(), oldParent.lock().get());
    EXPECT_EQ(__G__dressup2showLayer, model);
    EXPECT_EQ(background()->getChildByTag(scene_show::MODEL_TAG), nullptr);

    // Now 8 frames or 0.133 s have passed: after the takeover at 0.1 s and before the fade ends at
    // 0.2 s. Both limits are close, so changing either frame count can make the test miss this
    // window.
    frames(3);
    ASSERT_TRUE(Director::instance().isInTransition()) << "the fade is still running";
    ASSERT_EQ(model->getParent(), background().get());
    EXPECT_EQ(model->getTag(), 272);
    EXPECT_EQ(model->getZOrder(), 1);
    EXPECT_EQ(__G__dressup2showLayer, nullptr);
    EXPECT_EQ(model->getTouchPriority(), 3);
    EXPECT_EQ(background()->firstTouchResponder(), model);
    EXPECT_TRUE(model->touchThroughTransparentStrict);
    EXPECT_TRUE(model->moveOnTouch);
    EXPECT_FALSE(model->restoreOnTouchEnded);
    // With no bounds set she may be dragged right off the stage, which a later test does.
    EXPECT_FALSE(model->moveBounds.has_value());
    EXPECT_FLOAT_EQ(model->getScale(), c.modelScale);
    EXPECT_EQ(model->getPosition(), __G__canvasCenter + c.modelOffset);

    // The dress-up scene goes when the fade ends; her own timer goes on running on the stage.
    wait(0.5f);
    EXPECT_TRUE(oldScene.expired());
    const int ticks = modelTicks;
    frames(10);
    // Had the move between the parents cleaned her up, her timer would have been dropped and the
    // count would stand still.
    EXPECT_EQ(modelTicks, ticks + 10);
    EXPECT_TRUE(model->isRunning());
}

// Runs both parameterized tests once for each device, six in all. The device name becomes the end
// of the test name, so it must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(DeviceClasses, ShowSceneOnDevice, testing::ValuesIn(kDevices),
                         [](const testing::TestParamInfo<DeviceCase>& param) {
                             return std::string(param.param.name);
                         });

// Only the dress-up's done builds the stage; reached without a character it still plays.
TEST_F(ShowScene, WithoutAHandedOverCharacterTheStageSaysSoAndStillWorks) {
    start(kIPhone5);
    wait(2.5f);
    // The slot is global and survives from test to test, so a character left in it would defeat
    // this case.
    ASSERT_EQ(__G__dressup2showLayer, nullptr);
    Director::instance().replaceScene(scene_show::create(), 0.2f);
    // Covers the fade and the moment at which a character would have been taken over.
    wait(0.5f);
    ASSERT_EQ(runningName(), "show");
    EXPECT_TRUE(logged("show: no dressed character to take over"));
    EXPECT_FALSE(background()->getChildByTag(scene_show::MODEL_TAG));
    tap(centreOf(scene_show::HOME_TAG));
    EXPECT_TRUE(waitForScene("home", 5));
}

TEST_F(ShowScene, EnteringPlaysTheStageMusicAndItsVoice) {
    ASSERT_NO_FATAL_FAILURE(enterShow());
    const auto lines = traceSince(showFrame);
    const std::vector<std::string> expected = {"music-stop release=0",
                                               "music \"sfx/bgs/Show_music.mp3\" loop=1",
                                               "effect \"sfx/endpage/young now.mp3\" loop=0"};
    auto next = lines.begin();
    for (const std::string& line : expected) {
        // Each search starts where the last one ended, so the lines must come in this order while
        // others may stand between them. As the three differ, one trace line cannot serve twice.
        next = std::find(next, lines.end(), line);
        ASSERT_NE(next, lines.end()) << "missing, in order: " << line;
    }
}

TEST_F(ShowScene, ATouchOnATransparentPartOfHerReachesTheButtonBelow) {
    ASSERT_NO_FATAL_FAILURE(enterShow());
    wait(0.5f);
    auto home = std::dynamic_pointer_cast<ButtonLayer>(child(scene_show::HOME_TAG));
    ASSERT_TRUE(home);
    const Vec2 button = centreOf(scene_show::HOME_TAG);
    // Lay a transparent pixel inside her body's picture over the home button.
    const auto clear = pointsOn(BODY_TAG, true);
    const auto solid = pointsOn(BODY_TAG, false);
    ASSERT_FALSE(clear.empty());
    ASSERT_FALSE(solid.empty());
    const Vec2 grip = solid[solid.size() / 2];
    // She moves by exactly as much as the finger. The offset from the clear pixel to the button
    // therefore brings that pixel onto the button, wherever on her the grip lies.
    drag(grip, grip + (button - clear.front()));
    // A child's bounding box is given in its parent's space, so the button is converted to the
    // model's space first. This makes sure the tap falls inside her picture and not beside it.
    ASSERT_TRUE(
        model->getChildByTag(BODY_TAG)->boundingBox().containsPoint(model->convertToNodeSpace(button)));
    ASSERT_TRUE(isTransparentAt(*model, button));
    const Vec2 placed = model->getPosition();

    const int from = frame;
    tap(button);
    EXPECT_EQ(model->getPosition(), placed);
    EXPECT_EQ(countSince(from, "effect \"sfx/common/menu-item-click.mp3\" loop=0"), 1u);
    EXPECT_TRUE(waitForScene("home", 5));
}

TEST_F(ShowScene, ATouchOnHerOpaquePixelsDragsHerAndFiresNoButton) {
    ASSERT_NO_FATAL_FAILURE(enterShow());
    wait(0.5f);
    const Vec2 button = centreOf(scene_show::HOME_TAG);
    const auto solid = pointsOn(BODY_TAG, false);
    ASSERT_FALSE(solid.empty());
    const Vec2 grip = solid[solid.size() / 2];
    // Her opaque pixel onto the home button, then a second drag that starts on the button.
    drag(grip, button);
    // Makes sure the second drag starts on her and on the button at once; otherwise the missing
    // click would prove nothing.
    ASSERT_FALSE(isTransparentAt(*model, button));
    const Vec2 before = model->getPosition();
    const int from = frame;
    drag(button, button + Vec2{150, 40});
    EXPECT_EQ(model->getPosition(), before + Vec2(150, 40));
    // Gives a button that fired by mistake time to change the scene before the trace is read.
    wait(1.5f);
    EXPECT_EQ(runningName(), "show");
    EXPECT_EQ(countSince(from, "effect \"sfx/common/menu-item-click.mp3\" loop=0"), 0u);
    EXPECT_TRUE(withPrefixSince(from, "scene ").empty());

    // Wholly off the stage: she stays there.
    const Vec2 grip2 = button + Vec2{150, 40};
    drag(grip2, grip2 + Vec2{2000, 0});
    const Vec2 away = model->getPosition();
    EXPECT_GT(model->boundingBox().minX(), __G__canvasSize.width);
    // A second without a touch would reveal a slide back to the stage or to an earlier place.
    wait(1.0f);
    EXPECT_EQ(model->getPosition(), away);
}

TEST_F(ShowScene, TheSavedPictureShowsHerWhereSheWasDroppedWithSparklesAndNoButtons) {
    ASSERT_NO_FATAL_FAILURE(enterShow());
    wait(1.5f);
    // The solid points are collected before the drag, because afterwards they are needed to find a
    // place she has left.
    const auto solidBefore = pointsOn(BODY_TAG, false, 6);
    ASSERT_FALSE(solidBefore.empty());
    const Vec2 grip = solidBefore[solidBefore.size() / 2];
    drag(grip, grip + Vec2{30, -200});

    // Probes below the sparkles and clear of the watermark and the buttons: a pixel of her
    // where she now stands, and one where she stood and stands no longer.
    const auto inProbeArea = [](Vec2 p) { return p.y > 200 && p.y < 740 && p.x > 150 && p.x < 490; };
    std::optional<Vec2> nowHer;
    for (const Vec2& p : pointsOn(GOWN_TAG, false, 6)) {
        if (inProbeArea(p)) {
            nowHer = p;
            break;
        }
    }
    std::optional<Vec2> wasHer;
    for (const Vec2& p : solidBefore) {
        // A point that was solid before the drag and is transparent now shows the bare stage.
        if (inProbeArea(p) && isTransparentAt(*model, p)) {
            wasHer = p;
            break;
        }
    }
    ASSERT_TRUE(nowHer && wasHer);
    const Vec2 buttonProbes[] = {centreOf(scene_show::HOME_TAG), centreOf(scene_show::SAVE_TAG),
                                 centreOf(scene_show::RATE_TAG)};
    // If she covered a button, its pixel would show her and the comparison with the stage picture
    // below would mean nothing.
    for (const Vec2& p : buttonProbes) {
        ASSERT_TRUE(isTransparentAt(*model, p)) << p;
    }
    auto stageResult = loadImage(std::string(SPARKLE_ASSETS) + "/assets/iPhone/backgrounds/3-i5.png");
    ASSERT_TRUE(stageResult);
    const Image& stage = *stageResult.value();
    // Rendered before the popup opens, so it holds her and the buttons as the reference for the
    // saved picture.
    auto screen = Director::instance().renderFrame();

    tap(centreOf(scene_show::SAVE_TAG));
    wait(0.3f);
    const std::filesystem::path shots = SPARKLE_SHOW_SHOT_DIR;
    std::filesystem::create_directories(shots);
    ASSERT_TRUE(
        savePng(*Director::instance().renderFrame(), (shots / "show-save-popup-iphone5.png").string()));
    ASSERT_TRUE(pressPopupSave());
    wait(0.5f);

    auto saved = loadImage((writable / "screenshot.jpg").string());
    ASSERT_TRUE(saved);
    const Image& shot = *saved.value();
    // At 640x1136 a pixel is a point, which the pixel lookups below depend on.
    ASSERT_EQ(shot.width(), 640);
    ASSERT_EQ(shot.height(), 1136);
    std::filesystem::copy_file(writable / "screenshot.jpg", shots / "show-saved-iphone5.jpg",
                               std::filesystem::copy_options::overwrite_existing);

    // She is where she was dropped, and only there.
    EXPECT_GT(channelDistance(at(*screen, *nowHer), at(stage, *nowHer)), 90);
    EXPECT_LT(channelDistance(at(shot, *nowHer), at(*screen, *nowHer)), 45) << *nowHer;
    EXPECT_LT(channelDistance(at(shot, *wasHer), at(stage, *wasHer)), 45) << *wasHer;
    // The buttons, on screen at their places, are not in the picture.
    for (const Vec2& p : buttonProbes) {
        // The screen must show a button at this point for its absence from the saved picture to
        // count.
        EXPECT_GT(channelDistance(at(*screen, p), at(stage, p)), 90) << p;
        EXPECT_LT(channelDistance(at(shot, p), at(stage, p)), 45) << p;
    }
    // Sparkles above her: many pixels brighter than the stage picture.
    int sparkled = 0;
    // The band from y = 800 to the top has 336 rows of 640 pixels, 215040 in all, of which more
    // than 500 must stand out from the plain stage.
    for (int y = 800; y < 1136; ++y) {
        for (int x = 0; x < 640; ++x) {
            const Vec2 p{static_cast<float>(x), static_cast<float>(y)};
            if (channelDistance(at(shot, p), at(stage, p)) > 90) {
                ++sparkled;
            }
        }
    }
    EXPECT_GT(sparkled, 500);
    EXPECT_EQ(albumFiles(), 1u);
    EXPECT_EQ(count("message-box \"Photo Saved!\" \"Your image was saved to your Camera Roll!\" \"Ok\""), 1u);
}

// On the iPad class, whose canvas is drawn at two pixels a point.
TEST_F(ShowScene, TwoSavesInTheSameSecondGiveTwoAlbumFiles) {
    ASSERT_NO_FATAL_FAILURE(enterShow(kIPad));
    wait(0.5f);
    // The second save must add a file of its own; if it reused the first name, the count below
    // would stay at 1.
    for (int i = 0; i < 2; ++i) {
        tap(centreOf(scene_show::SAVE_TAG));
        wait(0.3f);
        ASSERT_TRUE(pressPopupSave());
        // The box closes at once; the popup goes 0.3 s later.
        wait(0.5f);
    }
    EXPECT_EQ(albumFiles(), 2u);
    auto saved = loadImage((writable / "screenshot.jpg").string());
    ASSERT_TRUE(saved);
    // The saved picture is measured in pixels, twice the 768x1024 canvas in each direction.
    EXPECT_EQ(saved.value()->width(), 1536);
    EXPECT_EQ(saved.value()->height(), 2048);
    EXPECT_EQ(count("message-box \"Photo Saved!\" \"Your image was saved to your Camera Roll!\" \"Ok\""), 2u);
    EXPECT_FALSE(openPopup());
}

TEST_F(ShowScene, RateUsOpensItsPopupOverTheStageAndHidesTheBanner) {
    ASSERT_NO_FATAL_FAILURE(enterShow());
    wait(0.5f);
    const int from = frame;
    tap(centreOf(scene_show::RATE_TAG));
    auto popup = openPopup();
    ASSERT_TRUE(popup);
    EXPECT_TRUE(popup->getChildByTag(config_popup::PANEL_TAG));
    // Being asked first is what lets the popup keep touches from the buttons under it.
    EXPECT_EQ(root()->firstTouchResponder(), popup);
    EXPECT_EQ(countSince(from, "ad hideBannerAd"), 1u);
    EXPECT_EQ(countSince(from, "effect \"sfx/common/menu-item-click.mp3\" loop=0"), 1u);
    // While it is open, the stage's buttons take nothing.
    tap(centreOf(scene_show::HOME_TAG));
    // Long enough for a home click that slipped through to have changed the scene.
    wait(1.5f);
    EXPECT_EQ(runningName(), "show");
}

TEST_F(ShowScene, TwoTapsOfAnActivityButtonWithinASecondLeaveOnceToTheGameMusic) {
    struct Case {
        int tag;
        const char* scene;
    };
    const Case cases[] = {
        {scene_show::SPA_TAG, "spa"}, {scene_show::MAKEUP_TAG, "makeup"}, {scene_show::DRESS_TAG, "dress"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // Starts the whole game again for each button, since the round before ended in another
        // scene.
        ASSERT_NO_FATAL_FAILURE(enterShow());
        wait(0.5f);
        const Vec2 button = centreOf(c.tag);
        const int from = frame;
        // Both before the scene changes, which happens at the end of the next frame.
        down(button);
        frames(1);
        up(button);
        down(button);
        up(button);
        ASSERT_TRUE(waitForScene(c.scene, 5));
        const auto lines = traceSince(from);
        // The second press came within the button's one-second interval, so neither its sound nor
        // its scene change may appear.
        EXPECT_EQ(countSince(from, "effect \"sfx/common/menu-item-click.mp3\" loop=0"), 1u);
        EXPECT_EQ(countSince(from, "music \"sfx/bgs/BG Music.mp3\" loop=1"), 1u);
        const auto stop = std::find(lines.begin(), lines.end(), "music-stop release=0");
        const auto play = std::find(lines.begin(), lines.end(), "music \"sfx/bgs/BG Music.mp3\" loop=1");
        // Both iterators point into the same list, so the comparison means that the stage music
        // stops before the game music starts. The count above has already shown that the second
        // line exists.
        EXPECT_LT(stop, play);
        EXPECT_EQ(withPrefixSince(from, "scene "),
                  (std::vector<std::string>{"scene loading", std::string("scene ") + c.scene}));
    }
}

TEST_F(ShowScene, HomeLeavesWithoutTouchingTheMusicWhichTheHomeRestartsItself) {
    ASSERT_NO_FATAL_FAILURE(enterShow());
    wait(0.5f);
    const int from = frame;
    tap(centreOf(scene_show::HOME_TAG));
    ASSERT_TRUE(waitForScene("home", 5));
    const auto lines = traceSince(from);
    const auto home = std::find(lines.begin(), lines.end(), "scene home");
    ASSERT_NE(home, lines.end());
    // Preloading the home's music for later is not playing it.
    const auto playsOrStops = [](const std::string& line) {
        // The space after "music" keeps other words that begin the same way from matching, so the
        // stop line needs a test of its own.
        return line.rfind("music ", 0) == 0 || line.rfind("music-stop", 0) == 0;
    };
    EXPECT_TRUE(std::none_of(lines.begin(), home, playsOrStops));
    // Adding one to the stop's place must give the start's place, so nothing is traced between the
    // two.
    EXPECT_EQ(std::find(home, lines.end(), "music-stop release=1") + 1,
              std::find(home, lines.end(), "music \"sfx/bgs/BG Music.mp3\" loop=1"));
    EXPECT_EQ(countSince(from, "effect \"sfx/common/menu-item-click.mp3\" loop=0"), 1u);
}

} // namespace
} // namespace sparkle
