/*
 * Finds a tool in two steps: page 3 means the child tagged 1003, then list 3 inside that child.
 */
#include "game/kit/BenchLayer3.h"

namespace sparkle {

std::shared_ptr<BenchLayer3> BenchLayer3::create() {
    return std::make_shared<BenchLayer3>();
}

std::shared_ptr<Layer> BenchLayer3::getTool(int page, int index) const {
    auto pageLayer = getChildByTag<BenchLayer2>(page + PAGE_TAG_BASE);
    return pageLayer ? pageLayer->getTool(page, index) : nullptr;
}

} // namespace sparkle
