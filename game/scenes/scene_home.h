#pragma once
// The home: title, figure, play button and sound toggle over the device's background, and the
// slot of the more-games button. Building it returns the play state to its start.

#include <memory>

namespace sparkle {

class Scene;

namespace scene_home {

inline constexpr int TITLE_TAG = 1;
inline constexpr int PLAY_TAG = 2;
inline constexpr int MORE_GAMES_TAG = 3;
inline constexpr int SOUND_TAG = 5;
inline constexpr float VOICE_DELAY = 0.5f;
inline constexpr float NEWS_BLAST_DELAY = 1.5f;
inline constexpr float PLAY_APPEAR_DELAY = 1.0f;

std::shared_ptr<Scene> create();

} // namespace scene_home
} // namespace sparkle
