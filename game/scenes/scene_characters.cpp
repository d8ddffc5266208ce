/*
 * Builds the activity choice screen and carries its result to the character choice. A click on one
 * of the three buttons runs chooseActivity, which moves the check mark, makes the next button
 * visible, stores the activity number in `__G__sceneId` and plays its voice clip. The next button
 * passes nothing along itself: the character screen reads that global when the loading scene's
 * factory creates it, so the number must be stored before then.
 */
#include "game/scenes/scene_characters.h"

#include "engine/audio/AudioEngine.h"
#include "game/loadings/VESKOR/scene_loading.h"
#include "game/scenes/ChoiceLayout.h"
#include "game/scenes/scene_characters2.h"
#include "game/shell/Globals.h"
#include "game/shell/config_preload.h"
#include "game/widgets/ButtonLayer.h"

namespace sparkle::scene_characters {
namespace {

using choice_layout::Place;

// In activity order, read at activity - 1: activity 2 plays the makeup clip at index 1.
const char* const kActivityVoices[] = {"sfx/characters/2 - SPA.mp3", "sfx/characters/3 - MAKEUP.mp3",
                                       "sfx/characters/4 - DRESSUP.mp3"};

// Activity n (1 spa, 2 makeup, 3 dress-up) chosen on the root that holds the button.
void chooseActivity(ButtonLayer& button, int activity) {
    // With a parent that is no Layer the marks are skipped, but the number is still stored and the
    // clip still played.
    auto* root = dynamic_cast<Layer*>(button.getParent());
    if (root) {
        // The check marks carry tags 100 to 102, so activity 1 gives 99 + 1 = 100 and activity 3
        // gives 102.
        choice_layout::showOnlyCheckMark(*root, 99 + activity);
        if (auto next = root->getChildByTag(NEXT_TAG)) {
            next->setVisible(true);
        }
    }
    __G__sceneId = activity;
    AudioEngine::getInstance().playEffect(kActivityVoices[activity - 1]);
}

std::function<void(ButtonLayer&)> choose(int activity) {
    return [activity](ButtonLayer& button) { chooseActivity(button, activity); };
}

} // namespace

std::shared_ptr<Scene> create() {
    const std::vector<LayoutRecord> records{
        choice_layout::background(),
        choice_layout::choice(Place::UpperCentre, 2, "characters/scene/1.png", choose(1)),
        choice_layout::choice(Place::LowerLeft, 3, "characters/scene/2.png", choose(2)),
        choice_layout::choice(Place::LowerRight, 4, "characters/scene/3.png", choose(3)),
        choice_layout::checkMark(Place::UpperCentre),
        choice_layout::checkMark(Place::LowerLeft),
        choice_layout::checkMark(Place::LowerRight),
        choice_layout::nextButton(NEXT_TAG,
                                  [](ButtonLayer&) {
                                      scene_loading::replaceWith(config_preload::characters2(),
                                                                 [] { return scene_characters2::create(); });
                                  }),
    };
    return choice_layout::buildScreen("characters", records, [](Layer& root) {
        root.scheduleOnce(
            [] {
                AudioEngine::getInstance().playEffect(
                    "sfx/characters/1 - Choose a session to start playing.mp3");
            },
            VOICE_DELAY);
    });
}

} // namespace sparkle::scene_characters
