#pragma once
// One-by-one items of a model layer: small sprites from a sheet that a tool knocks off one at a
// time (the spa's stray brow hairs). Making a set and finding its items again.

#include "engine/scene/Sprite.h"

#include <memory>
#include <string>
#include <vector>

namespace sparkle {

// The record of one set of items.
struct OneByOneData {
    std::string plist;            // sheet description, e.g. "spa/drop1.plist"
    std::string plistImage;       // its picture, e.g. "spa/drop1.png"
    std::string plistImageFormat; // frame name with the item number, e.g. "drop%d.png"
    std::vector<Vec2> xy;         // lower-left corner of each item in the parent
    int z = 0;
    int baseTag = 0; // item i has the tag baseTag + i
    int cout = 0;    // number of items
};

// An item of a set; `isDrop` once a tool has knocked it off.
class OneByOneItem : public Sprite {
public:
    static std::shared_ptr<OneByOneItem> create(std::shared_ptr<SpriteFrame> frame);
    bool isDrop = false;
};

namespace config_model {

// Loads the sheet and adds items 1 to `cout` to the parent; an item without a position or frame
// is logged and left out.
void newOneByOneLayers(const OneByOneData& aData, const std::shared_ptr<Node>& aParentLayer);
// The set's items that exist in the parent, in item-number order.
std::vector<std::shared_ptr<OneByOneItem>> getOneByOneLayers(const OneByOneData& aData,
                                                             const std::shared_ptr<Node>& aParentLayer);

} // namespace config_model
} // namespace sparkle
