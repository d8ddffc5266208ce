/*
 * Keeps one sprite as a child under a fixed tag, and on a drag moves the holder rather than the
 * sprite. setSprite() swaps that child in the place of the one before it, and fits the holder's
 * size only when there was no sprite yet. A drag runs from onTouchBegan(), which notes the start
 * position and the finger's offset, through onTouchMoved(), which works out and clamps the new
 * centre, to onTouchEnded(), which may glide back to the noted position. Fingers arrive in world
 * coordinates while positions are in the parent's space, so toParentSpace() comes before any
 * arithmetic between them.
 */
#include "game/widgets/SpriteLayer.h"

#include "engine/actions/IntervalActions.h"

namespace sparkle {

// A sprite given as an object wins over a path. With a path, each call makes a new sprite; with
// neither, the result is null.
std::shared_ptr<Sprite> SpriteSource::resolve() const {
    if (sprite_) {
        return sprite_;
    }
    if (!path_.empty()) {
        // A picture that does not load gives an empty sprite; the texture cache logs the path.
        return Sprite::create(path_);
    }
    return nullptr;
}

SpriteLayer::SpriteLayer() {
    // Position must mean the centre of the holder: the clamping in onTouchMoved() adds and
    // subtracts half the size on that ground.
    ignoreAnchorPointForPosition(false);
    setAnchorPoint({0.5f, 0.5f});
}

std::shared_ptr<SpriteLayer> SpriteLayer::create() {
    return std::make_shared<SpriteLayer>();
}

std::shared_ptr<SpriteLayer> SpriteLayer::create(SpriteSource sprite) {
    auto layer = create();
    layer->setSprite(std::move(sprite));
    return layer;
}

std::shared_ptr<SpriteLayer> SpriteLayer::create(float width, float height) {
    auto layer = create();
    layer->setContentSize({width, height});
    return layer;
}

std::shared_ptr<SpriteLayer> SpriteLayer::create(float, float, Color3B, uint8_t) {
    return create();
}

// The old sprite goes before the source is resolved, so an empty source just clears the holder.
// The sprite set after that counts as a first one again and is centred.
void SpriteLayer::setSprite(SpriteSource source) {
    std::optional<Vec2> oldPosition;
    if (auto old = getSprite()) {
        oldPosition = old->getPosition();
        removeChild(old, true);
    }
    auto sprite = source.resolve();
    if (!sprite) {
        return;
    }
    if (oldPosition) {
        sprite->setPosition(*oldPosition);
    } else {
        if (autosize) {
            setContentSize(sprite->getContentSize());
        }
        // Read after the possible resize above: a first sprite of 200 x 100 gives a holder of 200
        // x 100 and sits at (100, 50).
        const Size size = getContentSize();
        sprite->setPosition(size.width / 2, size.height / 2);
    }
    addChild(sprite, 0, SPRITE_TAG);
}

std::shared_ptr<Sprite> SpriteLayer::getSprite() const {
    return getChildByTag<Sprite>(SPRITE_TAG);
}

Vec2 SpriteLayer::toParentSpace(Vec2 worldPoint) const {
    if (const Node* parent = getParent()) {
        return parent->convertToNodeSpace(worldPoint);
    }
    return worldPoint;
}

bool SpriteLayer::onTouchBegan(float x, float y) {
    if (moveOnTouch) {
        if (restoreOnTouchEnded) {
            // Has to be noted before the automatic centring below moves the holder.
            originalPosition = getPosition();
        }
        const Vec2 p = toParentSpace({x, y});
        if (moveOnTouchAutoCenter) {
            setPosition(p.x - moveOnTouchCenterOffset.x * getScaleX(),
                        p.y - moveOnTouchCenterOffset.y * getScaleY());
        } else {
            // Keeps the grip: with the holder at 100 and the finger at 110 the offset is 10, so a
            // finger moved to 150 puts the holder at 140 instead of jumping to the finger.
            touchOffset = Vec2{p.x - getPositionX(), p.y - getPositionY()};
        }
    }
    return Layer::onTouchBegan(x, y);
}

void SpriteLayer::onTouchMoved(float x, float y) {
    if (moveOnTouch) {
        const Vec2 p = toParentSpace({x, y});
        Vec2 centre;
        if (moveOnTouchAutoCenter) {
            centre = {p.x - moveOnTouchCenterOffset.x * getScaleX(),
                      p.y - moveOnTouchCenterOffset.y * getScaleY()};
        } else {
            const Vec2 offset = touchOffset.value_or(Vec2{});
            centre = {p.x - offset.x, p.y - offset.y};
        }
        if (moveBounds) {
            // The bounds are given in world coordinates, so both corners are converted before they
            // are compared with the centre. With edges at 0 and 640 and a holder 100 wide, the
            // centre stays within 50 to 590.
            const Vec2 low = toParentSpace({moveBounds->origin.x, moveBounds->origin.y});
            const Vec2 high = toParentSpace({moveBounds->origin.x + moveBounds->size.width,
                                             moveBounds->origin.y + moveBounds->size.height});
            // Unscaled size; the low edges are tested first, so a holder larger than the bounds
            // sticks to the left and lower edges.
            const Size size = getContentSize();
            if (centre.x - size.width / 2 < low.x) {
                centre.x = low.x + size.width / 2;
            } else if (centre.x + size.width / 2 > high.x) {
                centre.x = high.x - size.width / 2;
            }
            if (centre.y - size.height / 2 < low.y) {
                centre.y = low.y + size.height / 2;
            } else if (centre.y + size.height / 2 > high.y) {
                centre.y = high.y - size.height / 2;
            }
        }
        setPosition(centre);
    }
    Layer::onTouchMoved(x, y);
}

void SpriteLayer::onTouchEnded(float x, float y) {
    if (moveOnTouch && restoreOnTouchEnded && originalPosition) {
        runActionSafe(MoveTo::create(RESTORE_DURATION, *originalPosition));
    }
    Layer::onTouchEnded(x, y);
}

// A name known here is settled here: a value that attributeAs() does not take ends in
// rejectAttribute(), and only other names go on to Layer.
bool SpriteLayer::setAttribute(const std::string& name, const AttributeValue& value) {
    if (name == "autosize") {
        return attributeAs(value, autosize) || rejectAttribute(name);
    }
    if (name == "moveOnTouch") {
        return attributeAs(value, moveOnTouch) || rejectAttribute(name);
    }
    if (name == "moveOnTouchAutoCenter") {
        return attributeAs(value, moveOnTouchAutoCenter) || rejectAttribute(name);
    }
    if (name == "moveOnTouchCenterOffset") {
        return attributeAs(value, moveOnTouchCenterOffset) || rejectAttribute(name);
    }
    if (name == "restoreOnTouchEnded") {
        return attributeAs(value, restoreOnTouchEnded) || rejectAttribute(name);
    }
    return Layer::setAttribute(name, value);
}

} // namespace sparkle
