#pragma once
// The show stage, the end of a play-through: the dressed character from the dress-up scene on a
// stage with sparkles and its own music. The player drags her about, saves a picture of the
// stage, rates the game, starts an activity again or goes home.

#include <memory>

namespace sparkle {

class Scene;

namespace scene_show {

// Children of the root layer.
inline constexpr int MENU_TAG = 300;
inline constexpr int MENU_Z = 100;
inline constexpr int BACKGROUND_TAG = 1;
inline constexpr int BACKGROUND_Z = -1000;
inline constexpr int BACKGROUND_TOUCH_PRIORITY = 20;
// Kept for the more-games button.
inline constexpr int MORE_GAMES_TAG = 3;
inline constexpr int MORE_GAMES_Z = 11;
inline constexpr int BUTTON_Z = 10;
inline constexpr int BUTTON_TOUCH_PRIORITY = 1;
inline constexpr int HOME_TAG = 21;
inline constexpr int RATE_TAG = 22;
inline constexpr int SAVE_TAG = 23;
inline constexpr int SPA_TAG = 24;
inline constexpr int MAKEUP_TAG = 25;
inline constexpr int DRESS_TAG = 26;
inline constexpr float ACTIVITY_MIN_CLICK_INTERVAL = 1.0f;

// Children of the background layer.
inline constexpr int STAGE_TAG = 10;
inline constexpr int SPARKLE_TAG = 8;
inline constexpr int SPARKLE_Z = 8;
inline constexpr int MODEL_TAG = 272;
inline constexpr int MODEL_Z = 1;
inline constexpr int MODEL_TOUCH_PRIORITY = 3;

// The character arrives this long after the stage is entered.
inline constexpr float TAKE_OVER_DELAY = 0.1f;

// Builds the stage; the dressed model layer must be in __G__dressup2showLayer by the time the
// stage takes her over, which then clears the slot.
std::shared_ptr<Scene> create();

} // namespace scene_show
} // namespace sparkle
