#pragma once
// The character choice: the three characters in the look of the chosen activity; the next
// button opens that activity through the loading scene.

#include <memory>

namespace sparkle {

class Scene;

namespace scene_characters2 {

inline constexpr int NEXT_TAG = 106;
inline constexpr float VOICE_DELAY = 0.1f;

// Reads `__G__sceneId` now: the activity is chosen first.
std::shared_ptr<Scene> create();

// The next button's road: the loading scene with the activity's lists, then the activity;
// nothing for an activity number other than 1, 2 or 3.
void openChosenActivity();

} // namespace scene_characters2
} // namespace sparkle
