#pragma once
// config_bench: the benches of the three make-over scenes. The spa bench shows one page of tools
// at a time with page buttons along the top; the makeup and dress-up benches put a paged column
// of category buttons, their tools, the navigation buttons and the item pop-up on the scene's
// root layer and route their events through a dressBench.

#include "game/kit/BenchLayer3.h"
#include "game/kit/dressBench.h"
#include "game/kit/popItemsLayer.h"
#include "game/loadings/VESKOR/scene_loading.h"
#include "game/widgets/Layer.h"

#include <memory>

namespace sparkle::config_bench {

// Tags of children of the scene's root layer.
inline constexpr int _tagPreBtn = 100;      // spa previous-page button
inline constexpr int _tagNextBtn = 101;     // spa next-page button
inline constexpr int _tagDoneBtn = 102;     // spa done button
inline constexpr int _tagMakeupDone = 1002; // reset button of the makeup and dress-up benches
inline constexpr int _tagHome = 994;        // home button of every bench

// The click of every bench's home button: the click sound, then the loading scene into a new home.
void goHome();
// What builds the home for goHome: the start-up hands it in, since the scenes sit above the kit.
void setHomeScene(scene_loading::SceneFactory factory);

// The spa bench, built into the spa scene's root layer at `layerZ`.
std::shared_ptr<BenchLayer3> createSpaBench(const std::shared_ptr<Layer>& parentLayer, int layerZ);

// What the makeup and dress-up factories give back: the handler holder and the item pop-up.
struct MakeoverBench {
    std::shared_ptr<dressBench> bench;
    std::shared_ptr<popItemsLayer> popup;
};
MakeoverBench createMakeupBench(const std::shared_ptr<Layer>& parentLayer, int layerZ);
MakeoverBench createDressBench(const std::shared_ptr<Layer>& parentLayer, int layerZ);

} // namespace sparkle::config_bench
