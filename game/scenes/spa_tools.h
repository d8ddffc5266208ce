#pragma once
// What each tool of the spa bench does on the character's face: washing (soap, mask brush,
// towel, shower head), cucumber eye masks, steamer, pimple tool, tweezers, dark-circle tool,
// nose strip and BB cream. Run once when the spa is entered, after its surfaces exist.

#include "game/scenes/scene_spa.h"

#include <memory>

namespace sparkle::spa_tools {

inline constexpr float WATER_SLIDE_DURATION = 0.5f;
inline constexpr float WATER_SURFACE_DELAY = 0.55f;
inline constexpr float MASK_SLIDE_DURATION = 0.4f;
inline constexpr float MASK_OFF_DELAY = 0.3f;
inline constexpr float MASK_SLIDE_TO_Y = -200;
inline constexpr int MASK_ACTION_TAG = 0x3a5c;
inline constexpr float NOSE_STRIP_SCALE = 2.0f;
inline constexpr float NOSE_PLACE_MARGIN = 40;
inline constexpr float NOSE_PEEL_START = 0.4f;
inline constexpr float NOSE_PEEL_END = 1.7f;
inline constexpr float NOSE_PEEL_FRAME = 0.3f;
inline constexpr float PLUCK_PICTURE_TIME = 0.2f;
inline constexpr float FEATURES_FADE = 1.2f;
inline constexpr float FEATURES_EYE_FADE = 0.8f;
// The name under which the strip on the nose keeps its busy flag.
inline constexpr const char* NOSE_BUSY_VALUE = "busy";

void configureTools(const std::shared_ptr<scene_spa::SpaState>& state);

// A page change: cancels the shower's pending water step and the masks' take-off steps, and
// takes both masks off at once.
void clearOnPageChange(scene_spa::SpaState& state);

// Replaces the displayed picture of a tool and sizes its hit box to it, the centre kept.
void showToolPicture(SpriteLayer& tool, const std::string& picture);

} // namespace sparkle::spa_tools
