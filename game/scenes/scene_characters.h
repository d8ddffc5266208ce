#pragma once
// The activity choice: spa, makeup or dress-up, each with its voice clip and check mark; the
// next button leads to the character choice.

#include <memory>

namespace sparkle {

class Scene;

namespace scene_characters {

inline constexpr int NEXT_TAG = 103;
inline constexpr float VOICE_DELAY = 0.1f;

std::shared_ptr<Scene> create();

} // namespace scene_characters
} // namespace sparkle
