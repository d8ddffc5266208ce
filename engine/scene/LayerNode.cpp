/*
 * Builds a centre-anchored layer whose size is read from the director once, in the constructor.
 */
#include "engine/scene/LayerNode.h"

#include "engine/director/Director.h"

namespace sparkle {

std::shared_ptr<LayerNode> LayerNode::create() {
    return std::make_shared<LayerNode>();
}

LayerNode::LayerNode() {
    setAnchorPoint({0.5f, 0.5f});
    ignoreAnchorPointForPosition(true);
    setContentSize(Director::instance().getVisibleSize());
}

} // namespace sparkle
