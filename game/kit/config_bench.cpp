#include "game/kit/config_bench.h"

#include "engine/audio/AudioEngine.h"
#include "game/scenes/scene_home.h"
#include "game/shell/config_preload.h"
#include "game/shell/loadings/VESKOR/scene_loading.h"

namespace sparkle::config_bench {

void goHome() {
    AudioEngine::getInstance().playEffect("sfx/common/menu-item-click.mp3");
    scene_loading::replaceWith(config_preload::home(), [] { return scene_home::create(); });
}

} // namespace sparkle::config_bench
