#pragma once
// The spa: the chosen character's face cleaned and pampered with the tools of a nine-page bench.
// The character closes her eyes while most tools work and blinks otherwise; a page change clears
// foam, mask, water and eye masks and keeps the rest.

#include "engine/scene/Sprite.h"
#include "game/kit/BenchLayer3.h"
#include "game/kit/config_model.h"
#include "game/widgets/Layer.h"
#include "game/widgets/SpriteLayer.h"

#include <memory>
#include <optional>

namespace sparkle {

class Scene;

namespace scene_spa {

// Tags of the model layer's children.
inline constexpr int _tagClosedEyeHalf = 50;
inline constexpr int _tagClosedEye = 52;
inline constexpr int _tagFeatures = 53;
inline constexpr int _tagEyeLash1 = 55;
inline constexpr int _tagEyeLash2 = 56;
inline constexpr int _tagEyeLash3 = 57;
inline constexpr int _tagBlackEye = 59;
inline constexpr int _tagEyeMaskLeft = 100;
inline constexpr int _tagEyeMaskRight = 101;
inline constexpr int _tagNose = 102;
inline constexpr int _tagNoseMask = 103;
inline constexpr int _tagFeaturesEye1 = 120;
inline constexpr int _tagScratchAcnes = 11;
inline constexpr int _tagScratchMask = 13;
inline constexpr int _tagScratchSoap = 40;
inline constexpr int _tagScratchWater = 46;

inline constexpr int BENCH_Z = 1000;
inline constexpr int BACKGROUND_Z = -100;
inline constexpr int BACKGROUND_TOUCH_PRIORITY = 10;
inline constexpr int MODEL_Z = 10;
inline constexpr int FRAME_Z = 1;
inline constexpr int BLINK_ACTION_TAG = 0x5ba;

inline constexpr float BLINK_OPEN = 2.5f;
inline constexpr float BLINK_HALF = 0.1f;
inline constexpr float BLINK_CLOSED = 0.3f;

// The state of the one spa scene that exists at a time.
struct SpaState {
    std::weak_ptr<Layer> _layer;
    std::weak_ptr<Layer> _layerBackground;
    std::weak_ptr<SpriteLayer> _layerModel;
    std::weak_ptr<BenchLayer3> _layerBench;
    // Made on entering, released on leaving.
    std::shared_ptr<Sprite> _brushSolid;
    std::shared_ptr<Sprite> _brushSolidMedium;
    std::shared_ptr<Sprite> _brushSolidSmall;
    std::weak_ptr<Sprite> _waterAnimateLayer;
    int eyecount = 0;
    bool _canWinkEye = true;
    // The shower's pending step that turns the sliding drops into the water surface.
    std::weak_ptr<Node> waterPendingOwner;
    std::optional<Node::TimerId> waterPending;
    // The BB cream faded the face features once.
    bool bbCreamDone = false;
};

// The character's hair set: 8 hairs around the brows.
OneByOneData dropData(int characterId);

// A new spa scene for the current `__G__characterId`.
std::shared_ptr<Scene> create();

// The state of the spa scene built last, or null once it is gone.
std::shared_ptr<SpaState> current();

// Enabled: eyes open and blinking; while the can-wink flag is false, held closed instead.
void winkEyes(bool enabled);

// The bench hooks: after every page change, and on done.
void switchHandle();
void doneHandle();

} // namespace scene_spa
} // namespace sparkle
