#pragma once
// The scenes' shared model-layer helpers: scratch surfaces that release their picture when they
// leave a scene and load it again in the next (their canvas, and so the make-up, survives), and
// the tool behaviour that knocks one-by-one items off.

#include "game/kit/config_model.h"
#include "game/widgets/ScratchLayer.h"
#include "game/widgets/ToolLayer.h"

#include <functional>
#include <memory>
#include <string>

namespace sparkle {

// A scratch surface of a model layer.
class ModelScratchLayer : public ScratchLayer {
public:
    static std::shared_ptr<ModelScratchLayer> create();

    // The picture's file, to load it again after a scene change.
    std::string scratchImage;

    // Leaving: log, release the picture, then the surface's own exit.
    void onExitHook() override;
    // Entering: load the released picture again, then the surface's own enter.
    void onEnterHook() override;
    // Dumps and selectors know it as the scratch surface it is.
    void describe(NodeFacts& facts) const override;
};

namespace toolsFunc {

// Adds a surface showing `scratchImage` (scratch-out: whole; scratch-in: empty) with its
// lower-left corner at (x, y) of the parent.
std::shared_ptr<ModelScratchLayer> addScratchLayer(const std::string& scratchImage, bool isScratchOut,
                                                   const std::shared_ptr<Sprite>& brushSprite,
                                                   const std::shared_ptr<Node>& parentLayer, float x, float y,
                                                   int z, int tag);

// The margin around an item within which the tool point knocks it off.
inline constexpr float ONE_BY_ONE_HIT_MARGIN = 20;

using ToolPointHook = std::function<void(ToolLayer& tool, float x, float y)>;
using HitOneHook = std::function<void(const std::shared_ptr<OneByOneItem>& item, int index, float x, float y,
                                      ToolLayer& tool)>;
using ToolHook = std::function<void(ToolLayer& tool)>;

// Wires the tool to the set's items that exist now. Each move knocks off the undropped items
// under the tool point, in item order, until it meets an item already dropped; the all-dropped
// hook runs on the move that drops the last one.
void performOneByOneDrop(ToolLayer& aTool, const std::shared_ptr<Node>& aParenLayer,
                         const OneByOneData& dropData, ToolPointHook touchBeganCallBack = {},
                         HitOneHook hitOneCallBack = {}, ToolHook allHitCallBack = {},
                         ToolHook touchEndedCallBack = {});

} // namespace toolsFunc
} // namespace sparkle
