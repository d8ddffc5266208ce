/*
 * Builds a simple scene for an activity from a background, the chosen character, a caption and a
 * home button, all placed relative to the canvas globals. Activity 3 is passed on to the dress-up
 * scene before anything is built. The character comes from `__G__characterId`, so it must be set
 * before create is called.
 */
#include "game/scenes/scene_activity.h"

#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "game/scenes/scene_dress.h"
#include "game/scenes/scene_home.h"
#include "game/shell/Globals.h"
#include "game/shell/config_preload.h"
#include "game/shell/loadings/VESKOR/scene_loading.h"
#include "game/widgets/ButtonLayer.h"

namespace sparkle::scene_activity {
namespace {

struct Activity {
    const char* name;
    const char* sceneName;
    // The number in the background's file name: 2 on the iPad gives "backgrounds/2-ipad.png".
    int background;
};
const Activity kActivities[] = {
    {"Spa", "spa", 2},
    {"Makeup", "makeup", 2},
};

const Activity& activityOf(int activity) {
    // Numbers outside the table fall back to the first row, so the index stays in range: 2 gives
    // row 1, while 0 or 7 gives row 0, the spa.
    return kActivities[(activity >= 1 && activity <= 2 ? activity : 1) - 1];
}

} // namespace

std::string caption(int activity, int characterId) {
    return std::string(activityOf(activity).name) + ", character " + std::to_string(characterId);
}

std::shared_ptr<Scene> create(int activity) {
    // This must come before activityOf, which would turn 3 into the spa.
    if (activity == 3) {
        return scene_dress::create();
    }
    const Activity& chosen = activityOf(activity);
    const std::string device = __G__iOSValue(std::string("i4"), std::string("i5"), std::string("ipad"));

    auto root = Layer::create();
    auto background =
        Sprite::create("backgrounds/" + std::to_string(chosen.background) + "-" + device + ".png");
    // Anchored at its lower-left corner, so the canvas origin can be used as its position
    // directly.
    background->setAnchorPoint({0, 0});
    background->setPosition(__G__canvasOrigin);
    root->addChild(background, 0);

    // The character as the choice screen showed her in this activity's look: picture n shows
    // character 3 for n = 1, character 1 for n = 2 and character 2 for n = 3.
    const int picture = __G__characterId == 3 ? 1 : __G__characterId + 1;
    auto model =
        Sprite::create("characters/" + std::to_string(activity >= 1 && activity <= 3 ? activity : 1) + "/" +
                       std::to_string(picture) + ".png");
    model->setPosition(__G__canvasCenter.x, __G__canvasOrigin.y + __G__canvasSize.height * 0.45f);
    const Size modelSize = model->getContentSize();
    // A picture without height keeps its scale, which avoids a division by zero. Otherwise it is
    // fitted to half the canvas height: 1200 high on a 960 canvas gives 480 / 1200 = 0.4.
    if (modelSize.height > 0) {
        model->setScale(__G__canvasSize.height * 0.5f / modelSize.height);
    }
    root->addChild(model, 1);

    // The dress-up stand-in shows the made-up face layers as they arrive, at half size over the
    // right side, and takes them over from their slots.
    if (activity == 3) {
        for (auto* slot :
             {&__G__makeup2dressupLayer1, &__G__makeup2dressupLayer2, &__G__makeup2dressupLayer}) {
            if (auto layer = *slot) {
                layer->removeFromParent(false);
                layer->setAnchorPoint({0, 0});
                layer->setScale(HANDED_OVER_SCALE);
                layer->setPosition(__G__canvasOrigin.x + __G__canvasSize.width * 0.45f,
                                   __G__canvasOrigin.y + __G__canvasSize.height * 0.1f);
                root->addChild(layer, 1);
                slot->reset();
            }
        }
    }

    // Beside the home button, above the scene's own pictures.
    auto text = Label::create(caption(activity, __G__characterId), "Helvetica", __G__iOSValue2(40.0f, 48.0f));
    text->setColor({120, 40, 120});
    const float top = __G__canvasOrigin.y + __G__canvasSize.height - 70;
    // The middle of the strip from x = 140 to the canvas width, which leaves the left end to the
    // home button. A width of 640 gives 390.
    text->setPosition((__G__canvasSize.width + 140) / 2, top);
    root->addChild(text, 2, TEXT_TAG);

    // Set around this one creation and then cleared, since the value belongs to the class and not
    // to the button.
    ButtonLayer::classDefaultTouchSound = "sfx/common/menu-item-click.mp3";
    auto home = ButtonLayer::create("menu/home.png");
    ButtonLayer::classDefaultTouchSound.clear();
    const Size homeSize = home->getContentSize();
    // Leaves 20 units to the left and top edges. An 80 x 80 button on a 640 x 960 canvas with
    // origin (0, 0) is centred at (60, 900).
    home->setPosition(__G__canvasOrigin.x + 20 + homeSize.width / 2,
                      __G__canvasOrigin.y + __G__canvasSize.height - 20 - homeSize.height / 2);
    home->minClickInterval = 1.0f;
    home->clickHandler = [](ButtonLayer&) {
        scene_loading::replaceWith(config_preload::home(), [] { return scene_home::create(); });
    };
    root->addChild(home, 3, HOME_TAG);
    home->setTouchPriority(1);
    root->addToTouchResponders(home);
    root->enableTouchDispatching(true);

    auto scene = Scene::create();
    scene->setName(chosen.sceneName);
    scene->addChild(root);
    return scene;
}

} // namespace sparkle::scene_activity
