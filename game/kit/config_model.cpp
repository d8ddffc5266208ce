/*
 * Builds a set of small sprites from one sheet and finds them again later. The two functions share
 * no list: the link between them is the tag, baseTag + i, on the parent's children. Both therefore
 * need the same record and the same parent, and baseTag + 1 to baseTag + cout must be free of
 * other children.
 */
#include "game/kit/config_model.h"

#include "engine/render/SpriteFrameCache.h"
#include "engine/render/SpriteSheetLoader.h"
#include "game/kit/PathPattern.h"
#include "game/shell/Cclog.h"

namespace sparkle {

std::shared_ptr<OneByOneItem> OneByOneItem::create(std::shared_ptr<SpriteFrame> frame) {
    auto item = std::make_shared<OneByOneItem>();
    if (frame) {
        item->setSpriteFrame(std::move(frame));
    }
    return item;
}

namespace config_model {

void newOneByOneLayers(const OneByOneData& aData, const std::shared_ptr<Node>& aParentLayer) {
    if (!aParentLayer) {
        return;
    }
    // A broken sheet is logged by the loader; frames already in the cache still serve.
    (void)addSpriteFramesWithFile(aData.plist, aData.plistImage);
    for (int i = 1; i <= aData.cout; ++i) {
        const std::string name = formatPathPattern(aData.plistImageFormat, i);
        auto frame = SpriteFrameCache::getInstance().spriteFrameByName(name);
        // Item numbers start at 1 and positions at index 0, so item i needs at least i positions.
        // A skipped item leaves a gap; later items keep their numbers.
        if (!frame || static_cast<size_t>(i) > aData.xy.size()) {
            cclog("one-by-one item %d of %s: no frame %s or position", i, aData.plist.c_str(), name.c_str());
            continue;
        }
        auto item = OneByOneItem::create(frame);
        // Turns the corner into a centre: corner (100, 200) with a 20 by 10 frame gives (110,
        // 205).
        const Vec2 corner = aData.xy[static_cast<size_t>(i - 1)];
        const Size size = item->getContentSize();
        item->setPosition(corner.x + size.width / 2, corner.y + size.height / 2);
        item->isDrop = false;
        item->setVisible(true);
        aParentLayer->addChild(item, aData.z, aData.baseTag + i);
    }
}

std::vector<std::shared_ptr<OneByOneItem>> getOneByOneLayers(const OneByOneData& aData,
                                                             const std::shared_ptr<Node>& aParentLayer) {
    std::vector<std::shared_ptr<OneByOneItem>> items;
    if (!aParentLayer) {
        return items;
    }
    for (int i = 1; i <= aData.cout; ++i) {
        // Skipped or removed items are passed over, so an index in the result need not match the
        // item number.
        if (auto item = aParentLayer->getChildByTag<OneByOneItem>(aData.baseTag + i)) {
            items.push_back(std::move(item));
        }
    }
    return items;
}

} // namespace config_model
} // namespace sparkle
