#include "game/kit/BenchLayer2.h"

#include "game/shell/Globals.h"

namespace sparkle {

std::shared_ptr<BenchLayer2> BenchLayer2::create() {
    auto page = std::make_shared<BenchLayer2>();
    page->setupBench(__G__canvasSize.width, __G__canvasSize.height, 1);
    page->pageTools.clear();
    // The scroll view stays bounceable: the page's offset would otherwise be held inside its
    // one-page container, and a finger dragged over the page's empty space could not take the
    // tools sideways with it (the scroll layer itself keeps them within 3/4 of the page).
    return page;
}

BenchLayer2::BenchLayer2() {
    playSoundOnSwipe = false;
    touchContainerDirect = true;
}

void BenchLayer2::addTool(const std::shared_ptr<Layer>& tool, int tag, int page, float x, float y, int z,
                          const ShadowSource&, std::optional<float>, std::optional<float>,
                          std::optional<bool>, bool touchEnable, std::optional<int> touchPriority) {
    if (!tool || !container) {
        return;
    }
    // Creates the page's list on first use, so page numbers need not start at 1 or follow each
    // other.
    auto& list = pageToolsByNumber[page];
    tool->setPosition(x, y);
    tool->setTouchPriority(touchPriority.value_or(1));
    container->addChild(tool, z, tag);
    if (touchEnable) {
        container->addToTouchResponders(tool);
    }
    if (auto toolLayer = std::dynamic_pointer_cast<ToolLayer>(tool)) {
        toolLayer->benchParent = std::static_pointer_cast<BenchLayer2>(shared_from_this());
    }
    // The list shares ownership: a tool taken out of the container stays alive and is still
    // returned by getTool.
    list.push_back(tool);
}

std::shared_ptr<Layer> BenchLayer2::getTool(int page, int index) const {
    auto it = pageToolsByNumber.find(page);
    if (it == pageToolsByNumber.end() || index < 1 || static_cast<size_t>(index) > it->second.size()) {
        return nullptr;
    }
    return it->second[static_cast<size_t>(index - 1)];
}

} // namespace sparkle
