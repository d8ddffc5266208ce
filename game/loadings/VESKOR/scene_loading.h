#pragma once
// The loading scene: a full-screen picture shown while the previous scene's unused pictures are
// released and the next scene's lists are preloaded; then the picture fades out and the scene
// that the factory makes replaces it.

#include "game/shell/config_preload.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace sparkle {

class Scene;

namespace scene_loading {

using SceneFactory = std::function<std::shared_ptr<Scene>()>;

inline constexpr int BACKGROUND_TAG = 10;
inline constexpr float CHECK_INTERVAL = 0.5f;
inline constexpr float PRELOAD_DELAY = 0.3f;
inline constexpr float FADE_DURATION = 0.5f;

// "loadings/VESKOR/portrait/640x1136.jpg" and the like, by orientation and device class.
std::string backgroundPicture();

// The clock that times the preload's slices: each frame decodes pictures for about two
// milliseconds (for tests; none puts back the steady clock).
using SliceClock = std::function<std::chrono::steady_clock::time_point()>;
void setSliceClock(SliceClock clock);

// The caller replaces the running scene by the result, without a transition.
std::shared_ptr<Scene> create(const PreloadList& images, const PreloadList& sounds, const PreloadList& musics,
                              SceneFactory nextSceneCreateFunc);
std::shared_ptr<Scene> create(const PreloadLists& lists, SceneFactory nextSceneCreateFunc);

// The usual road between scenes: replaces the running scene by a loading scene for `lists`.
void replaceWith(const PreloadLists& lists, SceneFactory nextSceneCreateFunc);

} // namespace scene_loading
} // namespace sparkle
