/*
 * Creates scratch surfaces for model layers and lets a tool knock items off by moving over them. A
 * surface keeps its picture's path beside the picture, so it can drop the picture on exit and load
 * it again on entry. The drop behaviour lives in closures registered on the tool, which share a
 * weak list of the items and record progress in each item's `isDrop`.
 */
#include "game/kit/toolsFunc.h"

#include "engine/scene/NodeFacts.h"
#include "game/shell/Cclog.h"

#include <algorithm>

namespace sparkle {

std::shared_ptr<ModelScratchLayer> ModelScratchLayer::create() {
    return std::make_shared<ModelScratchLayer>();
}

void ModelScratchLayer::onExitHook() {
    cclog("cleanup the scratch layer (tag %d) on exit", getTag());
    // Only the picture goes. `scratchImage` stays, because onEnterHook needs it to load the
    // picture again.
    scratchSprite.reset();
    ScratchLayer::onExitHook();
}

void ModelScratchLayer::onEnterHook() {
    // A surface fresh from addScratchLayer already has its picture, so its first entry loads
    // nothing.
    if (!scratchSprite && !scratchImage.empty()) {
        scratchSprite = Sprite::create(scratchImage);
    }
    ScratchLayer::onEnterHook();
}

void ModelScratchLayer::describe(NodeFacts& facts) const {
    ScratchLayer::describe(facts);
    facts.className = "ScratchLayer";
}

namespace toolsFunc {

std::shared_ptr<ModelScratchLayer> addScratchLayer(const std::string& scratchImage, bool isScratchOut,
                                                   const std::shared_ptr<Sprite>& brushSprite,
                                                   const std::shared_ptr<Node>& parentLayer, float x, float y,
                                                   int z, int tag) {
    auto surface = ModelScratchLayer::create();
    surface->scratchOut = isScratchOut;
    surface->scratchImage = scratchImage;
    surface->scratchSprite = Sprite::create(scratchImage);
    surface->brushSprite = brushSprite;
    surface->setupScratch(false);
    surface->reset();
    surface->isTouchEnabled = true;
    const Size size = surface->getContentSize();
    // The position is the surface's centre, so half the size is added: 200 x 100 at (10, 20) goes
    // to (110, 70).
    surface->setPosition(x + size.width / 2, y + size.height / 2);
    if (parentLayer) {
        parentLayer->addChild(surface, z, tag);
    }
    return surface;
}

namespace {

bool underToolPoint(const OneByOneItem& item, Vec2 toolPoint) {
    // The test runs in the item's own space, so the margin follows its scale and rotation. A width
    // of 100 accepts local x from -20 to 120.
    const Vec2 local = item.convertToNodeSpace(toolPoint);
    const Size size = item.getContentSize();
    return local.x >= -ONE_BY_ONE_HIT_MARGIN && local.x <= size.width + ONE_BY_ONE_HIT_MARGIN &&
           local.y >= -ONE_BY_ONE_HIT_MARGIN && local.y <= size.height + ONE_BY_ONE_HIT_MARGIN;
}

} // namespace

void performOneByOneDrop(ToolLayer& aTool, const std::shared_ptr<Node>& aParenLayer,
                         const OneByOneData& dropData, ToolPointHook touchBeganCallBack,
                         HitOneHook hitOneCallBack, ToolHook allHitCallBack, ToolHook touchEndedCallBack) {
    // Weak references, so the closure kept by the tool does not keep removed items alive.
    std::vector<std::weak_ptr<OneByOneItem>> items;
    for (const auto& item : config_model::getOneByOneLayers(dropData, aParenLayer)) {
        items.push_back(item);
    }
    if (touchBeganCallBack) {
        aTool.addTouchBeganAction(touchBeganCallBack);
    }
    aTool.addTouchMovedAction([items, hitOneCallBack, allHitCallBack](ToolLayer& tool, float x, float y) {
        if (!tool.toolPoint) {
            return;
        }
        for (size_t i = 0; i < items.size(); ++i) {
            auto item = items[i].lock();
            if (!item || !underToolPoint(*item, *tool.toolPoint)) {
                continue;
            }
            // An item already knocked off ends this move's check.
            if (item->isDrop) {
                break;
            }
            item->stopAllActions();
            if (hitOneCallBack) {
                // The index counts from 1 over the whole list, expired items included. The hook
                // still sees `isDrop` as false.
                hitOneCallBack(item, static_cast<int>(i + 1), x, y, tool);
            }
            item->isDrop = true;
            const bool allDropped = std::all_of(items.begin(), items.end(), [](const auto& weak) {
                auto other = weak.lock();
                // An expired item counts as dropped; otherwise one removed item would block the
                // all-dropped hook for good.
                return !other || other->isDrop;
            });
            if (allDropped && allHitCallBack) {
                allHitCallBack(tool);
            }
        }
    });
    if (touchEndedCallBack) {
        aTool.addTouchEndedAction(
            [touchEndedCallBack](ToolLayer& tool, float, float) { touchEndedCallBack(tool); });
    }
}

} // namespace toolsFunc
} // namespace sparkle
