#pragma once
// The dress-up scene: the chosen character full length in her underwear, dressed from a column
// of categories and an item pop-up; the hair colour is painted on with a dye brush. After the
// makeup scene her made-up face, earrings and necklace are laid onto the body. Done hands the
// dressed model layer on to the show stage.

#include "game/kit/popItemsLayer.h"

#include <memory>
#include <string>

namespace sparkle {

class Layer;
class Node;
class Scene;

namespace scene_dress {

// Children of the root layer.
inline constexpr int BACKGROUND_LAYER_TAG = 1;
inline constexpr int BACKGROUND_LAYER_Z = -1000;
// Children of the background layer.
inline constexpr int BACKGROUND_PICTURE_TAG = 1;
inline constexpr int MODEL_LAYER_TAG = 2;
inline constexpr int MODEL_LAYER_Z = 1000;

// Children of the model layer.
inline constexpr int TAG_BODY = 0;
inline constexpr int TAG_HEAD = 299;
inline constexpr int TAG_TOP = 111;
inline constexpr int TAG_CROWN = 108;
inline constexpr int TAG_DRESS = 101;
inline constexpr int TAG_CAPE = 209;
inline constexpr int TAG_CAPE_FRONT = 207;
inline constexpr int TAG_EARRINGS = 203;
inline constexpr int TAG_NECKLACE = 104;
inline constexpr int TAG_COLLAR = 210;
inline constexpr int TAG_GLOVES = 208;
inline constexpr int TAG_SHOES = 105;
inline constexpr int TAG_STAFF = 301;
inline constexpr int TAG_STAFF_BACK = 302;
inline constexpr int TAG_FRONT_HAIR = 1999;
inline constexpr int TAG_BACK_HAIR = 211;
inline constexpr int TAG_MAKEUP_UPPER = 213;
inline constexpr int TAG_MAKEUP_FACE = 214;
inline constexpr int TAG_MAKEUP_NECKLACE = 215;
// The towel wrap of the handed-over upper layer, hidden under the dress-up hair.
inline constexpr int TAG_MAKEUP_TOWEL = 105;

inline constexpr int Z_MAKEUP_UPPER = 160;
inline constexpr int Z_MAKEUP_FACE = 138;
inline constexpr int Z_MAKEUP_NECKLACE = 50;
inline constexpr int Z_FRONT_HAIR = 139;
inline constexpr int Z_BACK_HAIR = -10;

inline constexpr float HAND_OVER_SCALE = 0.21875f;
inline constexpr float IGNORE_TOUCHES_SECONDS = 1.7f;
inline constexpr float DONE_FADE_SECONDS = 0.2f;

inline constexpr const char* STYLE_INDEX = "styleIndex";
inline constexpr const char* ENTER_VOICE = "sfx/dress/a perfect outfit.mp3";

// Which records the earrings and necklace use: their own sprites on the model layer, or the
// sprites of the made-up layers that the makeup scene handed over.
enum class Variant { Plain, MadeUp };

// The hair the character starts with (its front and its back piece), its style and her crown.
std::string defaultHair(int characterId);
std::string defaultBackHair(int characterId);
int defaultStyle(int characterId);
int defaultCrown(int characterId);

// The style number kept on the front hair surface (1 to 6), and setting it.
int styleIndex(const Node& frontHair);
void setStyleIndex(Node& frontHair, int style);

// The record of bench category `number` = (page - 1) x 5 + index (3 to 11). `upper` and
// `necklace` are the handed-over layers that the made-up variant's earrings and necklace use.
CategoryRecord categoryRecord(int number, Variant variant, const std::shared_ptr<Node>& model,
                              const std::shared_ptr<Node>& upper, const std::shared_ptr<Node>& necklace);
// The two hair records, made when their button is clicked; the colour record for `style`. The
// colour record repaints the back hair with the picture it shows when the record is made (the
// style 1 back piece when the model has none yet), so the dye never changes its shape.
CategoryRecord hairStyleRecord(const std::shared_ptr<Node>& model);
CategoryRecord hairColourRecord(const std::shared_ptr<Node>& model, int style);

// A new dress-up scene for the current __G__characterId.
std::shared_ptr<Scene> create();

} // namespace scene_dress
} // namespace sparkle
