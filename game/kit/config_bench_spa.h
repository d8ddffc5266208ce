#pragma once
// The spa half of config_bench: the module lists every bench build refills, and the spa's tool
// rows (nine pages, tool n of page p addressed as (p, n) by the spa scene).

#include "engine/math/Vec2.h"
#include "engine/scene/Sprite.h"
#include "game/kit/BenchLayer3.h"
#include "game/widgets/Layer.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sparkle::config_bench {

// Module lists, cleared at the start of each build: the page layers in page order, the 11 tip
// sprites, and the number of the page shown (from 1). They hold no ownership.
extern std::vector<std::weak_ptr<Layer>> pages;
extern std::vector<std::weak_ptr<Sprite>> _tipsLayer;
extern int curPage;

// The name under which a bench's root layer keeps the tip sprites for scene code.
inline constexpr const char* TIP_LAYERS_VALUE = "tipLayers";
using TipLayers = std::vector<std::weak_ptr<Sprite>>;

inline constexpr float PAGE_SLIDE_DURATION = 0.5f;
inline constexpr float TIP_SCALE_DURATION = 0.5f;
inline constexpr float PAGE_BUTTON_CLICK_INTERVAL = 1.0f;
inline constexpr int HOME_TOUCH_PRIORITY = 20;

// The options copied onto a tool at creation.
struct ToolOptions {
    bool canPickUp = true;
    // Empty: the class-wide default of the build.
    std::string touchSound;
    // Nothing: the picture's centre.
    std::optional<Vec2> toolPointLocal;
    float scaleOnPickUp = 1.0f;
};

struct SpaToolRow {
    std::string image;
    int page = 1;
    // The tool's centre on its page: one value for the iPhone classes, one for the iPad class.
    Vec2 iphone;
    Vec2 ipad;
    int z = 1;
    ToolOptions toolOptions;
    // 1 to 11; 0 for none.
    int tip = 0;
    bool touchEnable = false;
};
using BenchData = std::vector<std::vector<SpaToolRow>>;

// The spa's rows, by page.
const BenchData& _spaBench2();

// The build step for `data`: the bench, its four buttons, tips and pages, into `parentLayer`.
std::function<std::shared_ptr<BenchLayer3>()>
createBenchFunc(const BenchData& data, const std::shared_ptr<Layer>& parentLayer, int layerZ);

// Whether a bench button already asked for a scene change; from then on the bench takes no touches.
bool sceneChangeAsked(const Layer& parentLayer);

} // namespace sparkle::config_bench
