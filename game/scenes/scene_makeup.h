#pragma once
// The makeup scene: a close-up of the chosen character, made up from a column of categories.
// Shades and styles are chosen in the item pop-up; painted kinds are then brushed on where the
// category's brush passes, eye colour, earrings and necklace change at once, and the pupils look
// toward a held brush. Done hands the face, upper and necklace layers on to the dress-up.

#include "engine/math/Vec2.h"
#include "game/kit/popItemsLayer.h"

#include <memory>

namespace sparkle {

class Node;
class Scene;
class SpriteLayer;

namespace scene_makeup {

// On the root layer.
inline constexpr int BACKGROUND_LAYER_TAG = 1;
inline constexpr int BACKGROUND_LAYER_Z = -1000;
// In the background layer.
inline constexpr int BACKGROUND_PICTURE_TAG = 1;
inline constexpr int MODEL_LAYER_TAG = 2;
inline constexpr int MODEL_LAYER_Z = 1000;
// In the model layer.
inline constexpr int BODY_TAG = 1001;
inline constexpr int FACE_LAYER_TAG = 1;
inline constexpr int NECKLACE_LAYER_TAG = 2;
inline constexpr int UPPER_LAYER_TAG = 3;
inline constexpr int FACE_LAYER_Z = 998;
inline constexpr int NECKLACE_LAYER_Z = 999;
inline constexpr int UPPER_LAYER_Z = 1000;
// In the face layer.
inline constexpr int HEAD_TAG = 1000;
inline constexpr int EYE_WHITES_TAG = 1003;
inline constexpr int PUPILS_TAG = 204;
inline constexpr int SPA_EYE_SHADOW_TAG = 194;
inline constexpr int OPEN_LASHES_TAG = 0;
inline constexpr int NATURAL_LASHES_TAG = 1004;
inline constexpr int BLUSHER_TAG = 201;
inline constexpr int BROWS_TAG = 202;
inline constexpr int EYE_SHADOW_TAG = 205;
inline constexpr int LASHES_TAG = 206;
inline constexpr int LIPSTICK_TAG = 207;
inline constexpr int EYE_LINE_TAG = 208;
// In the necklace layer and the upper layer.
inline constexpr int NECKLACE_TAG = 104;
inline constexpr int EARRINGS_TAG = 203;
inline constexpr int TOWEL_TAG = 105;

// Touches are ignored this long after entering.
inline constexpr float TOUCH_PAUSE = 1.7f;
// The pupils stand this far from rest toward a held brush.
inline constexpr float PUPIL_MOVE = 8;

// A new makeup scene for the current `__G__characterId`.
std::shared_ptr<Scene> create();

// The category button tagged 1000 x page + index: its page and index, and the record it opens.
struct CategoryPlace {
    int page;
    int index;
};
CategoryPlace decodeCategoryTag(int tag);
int recordOf(CategoryPlace place);

// Record 1 to 9 of the item pop-up, over the given face, upper and necklace layers.
CategoryRecord categoryRecord(int record, int characterId, const std::shared_ptr<Node>& face,
                              const std::shared_ptr<Node>& upper, const std::shared_ptr<Node>& necklace);

enum class EyeStage { Began, Moved, End };

// Puts the pupils back at `rest` (End) or PUPIL_MOVE points from it toward the touch (a world
// point), measured in the pupils' parent space.
void updateEyesPosition(Node& eye, Vec2 rest, float x, float y, EyeStage stage);

} // namespace scene_makeup
} // namespace sparkle
