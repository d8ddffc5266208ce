#pragma once
// A plain stand-in for the spa and makeup scenes while they are being built: it names the chosen
// activity and character, shows the character, and has a home button. Dress-up is the real
// scene: asked for activity 3, create gives a new dress-up scene.

#include <memory>
#include <string>

namespace sparkle {

class Scene;

namespace scene_activity {

inline constexpr int HOME_TAG = 994;
inline constexpr int TEXT_TAG = 2;
// The made-up face layers handed to the dress-up stand-in are shown at this scale.
inline constexpr float HANDED_OVER_SCALE = 0.5f;

// "Spa, character 2" and the like; activity 1 spa, 2 makeup.
std::string caption(int activity, int characterId);

std::shared_ptr<Scene> create(int activity);

} // namespace scene_activity
} // namespace sparkle
