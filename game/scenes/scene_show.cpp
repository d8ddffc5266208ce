#include "game/scenes/scene_show.h"

#include "engine/audio/AudioEngine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "game/crosspromo/MoreGamesUI.h"
#include "game/kit/MenuLayer.h"
#include "game/kit/config_popup.h"
#include "game/loadings/VESKOR/scene_loading.h"
#include "game/scenes/scene_dress.h"
#include "game/scenes/scene_home.h"
#include "game/scenes/scene_makeup.h"
#include "game/scenes/scene_spa.h"
#include "game/shell/Cclog.h"
#include "game/shell/Globals.h"
#include "game/shell/config_preload.h"
#include "game/widgets/ButtonLayer.h"
#include "game/widgets/Layout.h"

#include <cmath>

namespace sparkle::scene_show {
namespace {

const char* const kStageMusic = "sfx/bgs/Show_music.mp3";
const char* const kBackgroundMusic = "sfx/bgs/BG Music.mp3";
const char* const kStageVoice = "sfx/endpage/young now.mp3";
const char* const kClick = "sfx/common/menu-item-click.mp3";

using Tap = std::function<void(Layer&)>;

std::shared_ptr<Layer> rootOf(Layer& button) {
    auto* root = dynamic_cast<Layer*>(button.getParent());
    return root ? std::static_pointer_cast<Layer>(root->shared_from_this()) : nullptr;
}

void showPopup(Layer& button, const PopupFactory& factory) {
    auto root = rootOf(button);
    if (auto menu = root ? root->getChildByTag<MenuLayer>(MENU_TAG) : nullptr) {
        menu->showPopup(factory);
    }
}

void goHome(Layer&) {
    // The home starts its own music when it enters.
    scene_loading::replaceWith(config_preload::home(), [] { return scene_home::create(); });
}

void rateUs(Layer& button) {
    showPopup(button, [](PopupDismiss close) { return config_popup::createRateUs(std::move(close)); });
}

// The capture holds the background layer alone, so the buttons stay out of the picture.
void savePicture(Layer& button) {
    auto root = rootOf(button);
    auto background = root ? root->getChildByTag(BACKGROUND_TAG) : nullptr;
    if (!background) {
        return;
    }
    auto texture = RenderTexture::create(static_cast<int>(std::lround(__G__canvasSize.width)),
                                         static_cast<int>(std::lround(__G__canvasSize.height)));
    // The texture's lower-left corner is the canvas origin.
    const Vec2 position = background->getPosition();
    background->setPosition(position - __G__canvasOrigin);
    texture->begin();
    texture->drawNode(*background);
    texture->end();
    background->setPosition(position);
    showPopup(button, [texture](PopupDismiss close) {
        return config_popup::createSaveImage(texture, std::move(close));
    });
}

// Each activity starts again without the dressed character, to the game's own music.
Tap startActivity(PreloadLists (*lists)(), std::shared_ptr<Scene> (*createScene)()) {
    return [lists, createScene](Layer&) {
        AudioEngine& audio = AudioEngine::getInstance();
        audio.stopBackgroundMusic();
        audio.playBackgroundMusic(kBackgroundMusic, true);
        scene_loading::replaceWith(lists(), createScene);
    };
}

struct ButtonEntry {
    const char* image;
    int tag;
    Vec2 corner; // lower-left, canvas coordinates
    float minClickInterval;
    Tap act;
};

// Lower-left corners per device class: iPhone 4 (640 x 960), iPhone 5 (640 x 1136), iPad
// (768 x 1024). Home and save sit on the left, save at the bottom; rate-us on the right above
// the more-games button's corner; the three activities in a column at the top right.
std::vector<ButtonEntry> buttonEntries() {
    const float right = __G__iOSValue(505.0f, 505.0f, 628.0f);
    const float rate = __G__iOSValue(510.0f, 507.0f, 612.0f);
    return {
        {"menu/2.png", HOME_TAG, __G__iOSValue(Vec2{20, 140}, Vec2{20, 150}, Vec2{20, 140}), 0, goHome},
        {"menu/4.png", RATE_TAG, Vec2{rate, __G__iOSValue(145.0f, 215.0f, 155.0f)}, 0, rateUs},
        {"menu/5.png", SAVE_TAG, __G__iOSValue(Vec2{20, 15}, Vec2{20, 20}, Vec2{20, 15}), 0, savePicture},
        {"menu/spa.png", SPA_TAG, Vec2{right, __G__iOSValue(800.0f, 960.0f, 870.0f)},
         ACTIVITY_MIN_CLICK_INTERVAL, startActivity(config_preload::spa, scene_spa::create)},
        {"menu/makeup.png", MAKEUP_TAG, Vec2{right, __G__iOSValue(670.0f, 825.0f, 735.0f)},
         ACTIVITY_MIN_CLICK_INTERVAL, startActivity(config_preload::makeup, scene_makeup::create)},
        {"menu/dress.png", DRESS_TAG, Vec2{right, __G__iOSValue(540.0f, 690.0f, 600.0f)},
         ACTIVITY_MIN_CLICK_INTERVAL, startActivity(config_preload::dress, scene_dress::create)},
    };
}

std::vector<LayoutRecord> buttonLayout() {
    std::vector<LayoutRecord> records;
    for (ButtonEntry& entry : buttonEntries()) {
        LayoutRecord record = layoutRecord("ButtonLayer", __G__canvasOrigin + entry.corner, BUTTON_Z,
                                           entry.tag, BUTTON_TOUCH_PRIORITY);
        record.image = entry.image;
        // The buttons act when the touch ends, with the click; they have no touch sound.
        Tap act = std::move(entry.act);
        record.attributes = {{"minClickInterval", static_cast<double>(entry.minClickInterval)},
                             {"tapHandler", Tap([act](Layer& button) {
                                  AudioEngine::getInstance().playEffect(kClick);
                                  act(button);
                              })}};
        records.push_back(std::move(record));
    }
    return records;
}

std::shared_ptr<Layer> sparkleLayer() {
    auto layer = Layer::create();
    auto sparkles = ParticleSystem::create(__G__iOSValue2(std::string("particles/dressblink.plist"),
                                                          std::string("particles/dressblink-ipad.plist")));
    // Near the top of the stage, above the character.
    sparkles->setPosition(__G__visibleCenter.x, __G__canvasOrigin.y + __G__iOSValue(836.0f, 1000.0f, 869.0f));
    layer->addChild(sparkles);
    return layer;
}

// The dress-up scene's model layer moves onto the stage with everything on it.
void takeOverModel(Layer& root) {
    // The extra hold: the slot's reference stays until she is on the stage.
    std::shared_ptr<Layer> model = __G__dressup2showLayer;
    auto background = root.getChildByTag<Layer>(BACKGROUND_TAG);
    if (!model || !background) {
        cclog("show: no dressed character to take over");
        return;
    }
    // Out of the dress-up scene, still on screen during the fade, without cleanup: her
    // actions, timers and painted surfaces carry on here.
    model->removeFromParent(false);
    background->addChild(model, MODEL_Z, MODEL_TAG);
    model->setTouchPriority(MODEL_TOUCH_PRIORITY);
    background->addToTouchResponders(model);
    // Only her own pixels catch a touch; everywhere else it goes on to the buttons.
    model->touchThroughTransparentStrict = true;
    const Vec2 centre = __G__canvasCenter + __G__iOSValue(Vec2{-65, -80}, Vec2{-80, 0}, Vec2{-20, -50});
    if (auto holder = std::dynamic_pointer_cast<SpriteLayer>(model)) {
        // She follows the finger and stays where she is dropped.
        holder->moveOnTouch = true;
        holder->moveOnTouchAutoCenter = false;
        holder->moveBounds.reset();
        holder->restoreOnTouchEnded = false;
        holder->setPosition(centre);
    } else {
        // A plain layer is placed by its lower-left corner and cannot be dragged.
        cclog("show: the dressed character is not a SpriteLayer and cannot be dragged");
        const Size size = model->getContentSize();
        model->setPosition(centre.x - size.width / 2, centre.y - size.height / 2);
    }
    __G__dressup2showLayer.reset();
}

void onEnter(Layer& root) {
    AudioEngine& audio = AudioEngine::getInstance();
    audio.stopBackgroundMusic();
    audio.playBackgroundMusic(kStageMusic, true);
    audio.playEffect(kStageVoice);
    std::weak_ptr<Node> weakRoot = root.shared_from_this();
    root.scheduleOnce(
        [weakRoot] {
            if (auto node = weakRoot.lock()) {
                takeOverModel(static_cast<Layer&>(*node));
            }
        },
        TAKE_OVER_DELAY);
}

std::string stagePicture() {
    return __G__iOSValue(std::string("backgrounds/3-i4.png"), std::string("backgrounds/3-i5.png"),
                         std::string("backgrounds/3-ipad.png"));
}

} // namespace

std::shared_ptr<Scene> create() {
    auto background = Layer::create();
    auto stage = Sprite::create(stagePicture());
    stage->setPosition(__G__canvasCenter);
    background->addChild(stage, 0, STAGE_TAG);

    auto root = Layer::create();
    root->addChild(MenuLayer::create(), MENU_Z, MENU_TAG);
    root->layout(buttonLayout());
    MoreGamesUI::addButton(root, MoreGamesUI::Placement::Show);

    root->addChild(background, BACKGROUND_Z, BACKGROUND_TAG);
    // It takes a touch only where one of its responders, the character, is hit.
    background->touchThroughTransparent = true;
    background->setTouchPriority(BACKGROUND_TOUCH_PRIORITY);
    root->addToTouchResponders(background);
    root->enableTouchDispatching(true);
    background->addChild(sparkleLayer(), SPARKLE_Z, SPARKLE_TAG);

    root->onEnterReplacement = onEnter;

    auto scene = Scene::create();
    scene->setName("show");
    scene->addChild(root);
    return scene;
}

} // namespace sparkle::scene_show
