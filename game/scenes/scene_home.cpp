#include "game/scenes/scene_home.h"

#include "engine/actions/IntervalActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Scene.h"
#include "game/crosspromo/MoreGamesUI.h"
#include "game/loadings/VESKOR/scene_loading.h"
#include "game/scenes/scene_characters.h"
#include "game/shell/Globals.h"
#include "game/shell/config_preload.h"
#include "game/widgets/ButtonLayer.h"
#include "game/widgets/Layout.h"
#include "native/AdsPopupManager.h"

namespace sparkle::scene_home {
namespace {

const char* const kMusic = "sfx/bgs/BG Music.mp3";
const char* const kVoice = "sfx/home/Vorlaine.mp3";

std::string soundTogglePicture() {
    return __G__isSoundMute ? "home/3b.png" : "home/3a.png";
}

// Draws from the mute global, so a caller changes that first. Selecting the state again after its
// picture is replaced puts the new one on show.
void showSoundState(ButtonLayer& toggle) {
    toggle.setStateSprite(soundTogglePicture(), "normal");
    toggle.setState("normal");
}

LayoutRecord record(const char* className, Vec2 corner, int z, int tag, int touch, std::string image) {
    LayoutRecord r = layoutRecord(className, corner, z, tag, touch);
    r.image = std::move(image);
    return r;
}

std::vector<LayoutRecord> homeLayout() {
    // Lower-left corners per device class: iPhone 4 (640 x 960), iPhone 5 (640 x 1136), iPad
    // (768 x 1024). Title, play button and girls each keep a space of their own: on the phones
    // they stack, title under the bunting, the button below it and the girls, scaled to the room
    // left, on the floor; the iPad's wider screen puts the button beside the girls, clear of the
    // screen's edge. The sound toggle sits beside the button, off the dresses. The background
    // keeps its balloons out of the buttons' way.
    const Vec2 title = __G__iOSValue(Vec2{30, 585}, Vec2{30, 761}, Vec2{94, 618});
    const Vec2 play = __G__iOSValue(Vec2{210, 376}, Vec2{210, 555}, Vec2{532, 290});
    const Vec2 sound = __G__iOSValue(Vec2{470, 436}, Vec2{470, 615}, Vec2{620, 165});
    // The girls' picture is scaled about its centre: these corners put their feet on the floor.
    const Vec2 girls = __G__iOSValue(Vec2{0, -134}, Vec2{0, -48}, Vec2{-55, -61});
    const float girlsScale = __G__iOSValue(0.585f, 0.86f, 0.82f);

    LayoutRecord titleRecord = record("SpriteLayer", title, 2, TITLE_TAG, -1, "home/1a.png");
    LayoutRecord figure = record("SpriteLayer", girls, 1, 0, -1, "home/man.png");
    figure.scale = girlsScale;
    LayoutRecord playRecord = record("ButtonLayer", play, 3, PLAY_TAG, 1, "home/2.png");
    playRecord.attributes = {{"minClickInterval", 3.0},
                             {"clickHandler", std::function<void(ButtonLayer&)>([](ButtonLayer&) {
                                  scene_loading::replaceWith(config_preload::characters(),
                                                             [] { return scene_characters::create(); });
                              })}};
    LayoutRecord soundRecord = record("ButtonLayer", sound, 3, SOUND_TAG, 1, soundTogglePicture());
    soundRecord.attributes = {{"minClickInterval", 0.5},
                              {"clickHandler", std::function<void(ButtonLayer&)>([](ButtonLayer& toggle) {
                                   __G__soundMute(!__G__isSoundMute);
                                   showSoundState(toggle);
                               })}};
    return {titleRecord, figure, playRecord, soundRecord};
}

void onEnter(Layer& root) {
    AudioEngine& audio = AudioEngine::getInstance();
    audio.stopBackgroundMusic(true);
    audio.playBackgroundMusic(kMusic, true);
    root.scheduleOnce([] { AudioEngine::getInstance().playEffect(kVoice); }, VOICE_DELAY);
    AdsPopupManager::sharedManager().hideBannerAd();
    if (auto toggle = root.getChildByTag<ButtonLayer>(SOUND_TAG)) {
        showSoundState(*toggle);
    }
    if (auto title = root.getChildByTag(TITLE_TAG)) {
        // One number is both the duration and the final size: with 0.9 the title grows from 0.2 to
        // 0.9 in 0.9 seconds.
        const float scale = __G__iOSValue2(0.9f, 1.0f);
        title->setScale(0.2f);
        title->runAction(ScaleTo::create(scale, scale));
    }
    if (auto play = root.getChildByTag(PLAY_TAG)) {
        // At scale 0 the button is out of sight until the delayed action grows it to full size.
        // The weak pointer turns that action into nothing if the button is gone by then.
        play->setScale(0);
        std::weak_ptr<Node> weakPlay = play;
        root.scheduleOnce(
            [weakPlay] {
                if (auto button = weakPlay.lock()) {
                    button->runAction(ScaleTo::create(1.0f, 1.0f));
                }
            },
            PLAY_APPEAR_DELAY);
    }
    // The flag is cleared as soon as the news is scheduled, so a later entry does not ask again
    // while it stays false.
    if (__G__isHomeInit) {
        root.scheduleOnce([] { AdsPopupManager::sharedManager().showNewsBlast(); }, NEWS_BLAST_DELAY);
        __G__isHomeInit = false;
    }
}

} // namespace

std::shared_ptr<Scene> create() {
    __G__resetAllInstance();

    auto root = SpriteLayer::create(
        __G__iOSValue(std::string("home/i4.png"), std::string("home/i5.png"), std::string("home/ipad.png")));
    const Size size = root->getContentSize();
    root->setPosition(size.width / 2, size.height / 2);

    // The default click sound is shared by the whole class, so it is set just while this scene's
    // buttons are made; left in place, it would reach buttons built elsewhere.
    ButtonLayer::classDefaultTouchSound = "sfx/common/menu-item-click.mp3";
    root->layout(homeLayout());
    MoreGamesUI::addButton(root, MoreGamesUI::Placement::Home);
    ButtonLayer::classDefaultTouchSound.clear();

    root->onEnterReplacement = onEnter;
    root->enableTouchDispatching(true);

    auto scene = Scene::create();
    scene->setName("home");
    scene->addChild(root);
    return scene;
}

} // namespace sparkle::scene_home
