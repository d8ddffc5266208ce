#include "game/kit/BenchLayer.h"

#include "game/shell/Globals.h"
#include "game/widgets/ButtonLayer.h"

namespace sparkle {

std::shared_ptr<Node> ShadowSource::resolve() const {
    if (node) {
        return node;
    }
    if (!path.empty()) {
        return Sprite::create(path);
    }
    return nullptr;
}

// --- BenchLayer ---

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

// --- BenchLayer2 ---

std::shared_ptr<BenchLayer2> BenchLayer2::create() {
    auto page = std::make_shared<BenchLayer2>();
    page->setupBench(__G__canvasSize.width, __G__canvasSize.height, 1);
    page->pageTools.clear();
    // The scroll view stays bounceable: ours holds a non-bouncing offset inside the container,
    // and a one-page container would then never let the page slide with the finger.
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
    list.push_back(tool);
}

std::shared_ptr<Layer> BenchLayer2::getTool(int page, int index) const {
    auto it = pageToolsByNumber.find(page);
    if (it == pageToolsByNumber.end() || index < 1 || static_cast<size_t>(index) > it->second.size()) {
        return nullptr;
    }
    return it->second[static_cast<size_t>(index - 1)];
}

// --- BenchLayer3 ---

std::shared_ptr<BenchLayer3> BenchLayer3::create() {
    return std::make_shared<BenchLayer3>();
}

std::shared_ptr<Layer> BenchLayer3::getTool(int page, int index) const {
    auto pageLayer = getChildByTag<BenchLayer2>(page + PAGE_TAG_BASE);
    return pageLayer ? pageLayer->getTool(page, index) : nullptr;
}

// --- dressBench ---

std::shared_ptr<dressBench> dressBench::create() {
    return std::make_shared<dressBench>();
}

dressBench::dressBench() {
    setVisible(false);
}

std::shared_ptr<Layer> dressBench::getTool(int page, int index) const {
    const Node* parent = getParent();
    return parent ? parent->getChildByTag<Layer>(10000 * page + index) : nullptr;
}

} // namespace sparkle
