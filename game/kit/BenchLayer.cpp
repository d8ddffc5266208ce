/*
 * Places tools and their shadows in one wide scroll container and records the tools by page.
 * setupBench must run first, as create does, because addTool ignores tools while there is no
 * container and files them only under pages that setupBench made room for. The container finds
 * tools and shadows by tag, while pageTools finds tools by page and order of adding.
 */
#include "game/kit/BenchLayer.h"

#include <algorithm>

namespace sparkle {

std::shared_ptr<Node> ShadowSource::resolve() const {
    // A given node wins over a path. With neither, the result is null and addTool places no
    // shadow.
    if (node) {
        return node;
    }
    if (!path.empty()) {
        return Sprite::create(path);
    }
    return nullptr;
}

std::shared_ptr<BenchLayer> BenchLayer::create(float width, float height, int pages) {
    auto bench = std::make_shared<BenchLayer>();
    bench->setupBench(width, height, pages);
    return bench;
}

BenchLayer::BenchLayer() = default;

void BenchLayer::setupBench(float width, float height, int pageCount) {
    pageCount = std::max(1, pageCount);
    setContentSize({width, height});
    paginated = true;
    pages = pageCount;
    setupScroll();
    // Tools may be drawn beyond the bench's box (held, or larger than their slot).
    getScrollView()->setClippingToBounds(false);
    pageTools.assign(static_cast<size_t>(pageCount), {});
}

void BenchLayer::addTool(const std::shared_ptr<Layer>& tool, int tag, int page, float x, float y, int z,
                         const ShadowSource& shadow, std::optional<float> shadowX,
                         std::optional<float> shadowY) {
    if (!tool || !container) {
        return;
    }
    // Pages count from 1. On a bench 640 wide, a tool 80 wide at x 100 of page 2 gets its centre
    // at 640 + 100 + 40 = 780.
    const float pageLeft = static_cast<float>(page - 1) * getContentSize().width;
    const Size size = tool->getContentSize();
    tool->setPosition(pageLeft + x + size.width / 2, y + size.height / 2);
    tool->setTouchPriority(1);
    container->addChild(tool, z, tag);
    container->addToTouchResponders(tool);
    if (auto shadowNode = shadow.resolve()) {
        const Vec2 corner{pageLeft + shadowX.value_or(x), shadowY.value_or(y)};
        // Sprites are placed by their centre, plain nodes by their anchor: go through the
        // anchor so the corner lands where asked either way.
        const Vec2 anchor =
            shadowNode->isIgnoreAnchorPointForPosition() ? Vec2{} : shadowNode->getAnchorPointInPoints();
        shadowNode->setPosition(corner.x + anchor.x, corner.y + anchor.y);
        container->addChild(shadowNode, -1, _SHADOW_TAG_START + tag);
    }
    if (auto toolLayer = std::dynamic_pointer_cast<ToolLayer>(tool)) {
        toolLayer->benchParent = std::static_pointer_cast<BenchLayer>(shared_from_this());
    }
    // A tool with a page number out of range is still shown and found by its tag; it just gets no
    // place in the page lists.
    if (page >= 1 && static_cast<size_t>(page) <= pageTools.size()) {
        pageTools[static_cast<size_t>(page - 1)].push_back(tool);
    }
}

std::shared_ptr<Layer> BenchLayer::getTool(int tag) const {
    return container ? container->getChildByTag<Layer>(tag) : nullptr;
}

std::shared_ptr<Layer> BenchLayer::getTool(int page, int index) const {
    if (page < 1 || static_cast<size_t>(page) > pageTools.size()) {
        return nullptr;
    }
    const auto& list = pageTools[static_cast<size_t>(page - 1)];
    if (index < 1 || static_cast<size_t>(index) > list.size()) {
        return nullptr;
    }
    // A destroyed tool keeps its slot and yields null, so the indices of the tools after it do not
    // shift.
    return list[static_cast<size_t>(index - 1)].lock();
}

void BenchLayer::toggleToolShadow(int toolTag, bool visible) {
    if (!container) {
        return;
    }
    if (auto shadow = container->getChildByTag(_SHADOW_TAG_START + toolTag)) {
        shadow->setVisible(visible);
    }
}

} // namespace sparkle
