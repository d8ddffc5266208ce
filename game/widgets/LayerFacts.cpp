// What the widgets add to a node's facts for scene dumps and touches addressed to a node: kept
// apart from their behaviour, since only a script that dumps or names a node asks.

#include "engine/scene/NodeFacts.h"
#include "game/widgets/Layer.h"
#include "game/widgets/ScratchLayer.h"
#include "game/widgets/SpriteLayer.h"

#include <algorithm>

namespace sparkle {
namespace {

void describePicture(const std::shared_ptr<Sprite>& sprite, NodeFacts& facts) {
    if (sprite) {
        NodeFacts spriteFacts;
        sprite->describe(spriteFacts);
        facts.picture = std::move(spriteFacts.picture);
    }
}

} // namespace

void Layer::describe(NodeFacts& facts) const {
    LayerNode::describe(facts);
    TouchFacts touch;
    touch.enabled = isTouchEnabled;
    touch.priority = touchPriority_;
    if (const auto* parent = dynamic_cast<const Layer*>(getParent())) {
        touch.responder = std::any_of(
            parent->touchResponders.begin(), parent->touchResponders.end(),
            [this](const std::weak_ptr<Layer>& responder) { return responder.lock().get() == this; });
    }
    facts.touch = touch;
}

void SpriteLayer::describe(NodeFacts& facts) const {
    Layer::describe(facts);
    describePicture(getSprite(), facts);
}

void ScratchLayer::describe(NodeFacts& facts) const {
    Layer::describe(facts);
    describePicture(scratchSprite, facts);
}

} // namespace sparkle
