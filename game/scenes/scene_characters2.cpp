/*
 * Builds the character choice for the activity already stored in `__G__sceneId` and opens that
 * activity. The activity number picks the folder of the button pictures, and a click stores the
 * character in `__G__characterId` and makes the next button visible. The next button then goes
 * through openChosenActivity, which pairs the activity's preload lists with its scene factory, so
 * both globals must be set by the time that factory runs.
 */
#include "game/scenes/scene_characters2.h"

#include "engine/audio/AudioEngine.h"
#include "game/loadings/VESKOR/scene_loading.h"
#include "game/scenes/ChoiceLayout.h"
#include "game/scenes/scene_dress.h"
#include "game/scenes/scene_makeup.h"
#include "game/scenes/scene_spa.h"
#include "game/shell/Globals.h"
#include "game/shell/config_preload.h"
#include "game/widgets/ButtonLayer.h"

namespace sparkle::scene_characters2 {
namespace {

using choice_layout::Place;

// The pictures of a folder are numbered by character; the screen's order is not that order.
struct CharacterButton {
    Place place;
    int picture;
    // Goes into `__G__characterId`; it differs from the picture number, as the lower left button
    // shows picture 2 but stores character 1.
    int characterId;
};
const CharacterButton kButtons[] = {
    {Place::UpperCentre, 1, 3},
    {Place::LowerLeft, 2, 1},
    {Place::LowerRight, 3, 2},
};

std::function<void(ButtonLayer&)> choose(const CharacterButton& entry) {
    // Place counts from 0 in the order of the check marks: LowerRight is 2, so its mark is 100 + 2
    // = 102.
    const int check = choice_layout::FIRST_CHECK_TAG + static_cast<int>(entry.place);
    const int characterId = entry.characterId;
    return [check, characterId](ButtonLayer& button) {
        if (auto* root = dynamic_cast<Layer*>(button.getParent())) {
            choice_layout::showOnlyCheckMark(*root, check);
            if (auto next = root->getChildByTag(NEXT_TAG)) {
                next->setVisible(true);
            }
        }
        __G__characterId = characterId;
    };
}

} // namespace

void openChosenActivity() {
    switch (__G__sceneId) {
    case 1:
        scene_loading::replaceWith(config_preload::spa(), [] { return scene_spa::create(); });
        return;
    case 2:
        scene_loading::replaceWith(config_preload::makeup(), [] { return scene_makeup::create(); });
        return;
    case 3:
        // No makeup before: the plain variant, with the character's own earrings and necklace.
        scene_loading::replaceWith(config_preload::dress(), [] { return scene_dress::create(); });
        return;
    default:
        return;
    }
}

std::shared_ptr<Scene> create() {
    std::vector<LayoutRecord> records{choice_layout::background()};
    for (const CharacterButton& entry : kButtons) {
        // The three buttons share tag 2, so a click is told apart by the values its handler
        // captured, not by the tag. Activity 3 and picture 2 give "characters/3/2.png".
        records.push_back(choice_layout::choice(entry.place, 2,
                                                "characters/" + std::to_string(__G__sceneId) + "/" +
                                                    std::to_string(entry.picture) + ".png",
                                                choose(entry)));
    }
    for (const CharacterButton& entry : kButtons) {
        records.push_back(choice_layout::checkMark(entry.place));
    }
    records.push_back(choice_layout::nextButton(NEXT_TAG, [](ButtonLayer&) { openChosenActivity(); }));
    return choice_layout::buildScreen("characters2", records, [](Layer& root) {
        // Cuts off the activity clip that may still be playing.
        AudioEngine::getInstance().stopAllEffects();
        // Scheduled after the stop above, so the stop cannot cut this clip off too.
        root.scheduleOnce(
            [] { AudioEngine::getInstance().playEffect("sfx/characters/Choose your favorite mode.mp3"); },
            VOICE_DELAY);
    });
}

} // namespace sparkle::scene_characters2
