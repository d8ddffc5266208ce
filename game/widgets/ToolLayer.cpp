/*
 * Dresses a tool up when it is picked up (sprite state, scale, tilt, z-order, bench shadow) and
 * undoes this on release. At each handled touch the tool point is worked out first and the
 * attached actions run next, so an action can read toolPoint from the tool it is given. Dragging
 * and gliding home are left to the base classes, switched on in create() through moveOnTouch and
 * restoreOnTouchEnded.
 */
#include "game/widgets/ToolLayer.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"

#include <cmath>
#include <numbers>

namespace sparkle {

std::shared_ptr<ToolLayer> ToolLayer::create(SpriteSource sprite, const Attributes& attributes) {
    auto tool = std::make_shared<ToolLayer>();
    if (!sprite.empty()) {
        tool->setStateSprite(std::move(sprite), "normal");
        tool->setState("normal");
    }
    // The centre is only the default tip, (40, 100) for a tool of 80 x 200. It is set after the
    // sprite, which can change the size, and before the attributes, which can replace it.
    const Size size = tool->getContentSize();
    tool->toolPointLocal = {size.width / 2, size.height / 2};
    tool->applyAttributes(attributes);
    // Read after the attributes, since they can turn canPickUp off.
    if (tool->canPickUp) {
        tool->moveOnTouch = true;
        tool->restoreOnTouchEnded = true;
    }
    return tool;
}

ToolLayer::ToolLayer() {
    enableOnTouchAnimation = false;
    enableAutoState = false;
    dimOnPress = false;
}

// The finger's offset from the tip is measured in the tool's turned frame (by the tilt it
// takes when held, not the tilt of this instant) and scaled by the scale of this instant.
void ToolLayer::updateToolPoint(float x, float y) {
    toolPoint = workingPoint({x, y});
}

// The minus sign turns the clockwise angle into the counterclockwise one of the rotation formula.
// Example at scale 1: tip (40, 100), finger at (40, 20) in the tool's space. Without tilt the
// offset is (0, -80) and the tip lies 80 above the finger; with a tilt of 90 it is (-80, 0) and
// the tip lies 80 to the right.
std::optional<Vec2> ToolLayer::workingPoint(Vec2 finger) const {
    const float x = finger.x;
    const float y = finger.y;
    const float radians = -rotateOnPickUp * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const Vec2 p = convertToNodeSpace({x, y});
    const Vec2 l{p.x * c - p.y * s, p.x * s + p.y * c};
    const Vec2 t{toolPointLocal.x * c - toolPointLocal.y * s, toolPointLocal.x * s + toolPointLocal.y * c};
    const Vec2 offset{(l.x - t.x) * getScaleX(), (l.y - t.y) * getScaleY()};
    return Vec2{x - offset.x, y - offset.y};
}

void ToolLayer::runActions(const std::vector<TouchAction>& actions, float x, float y) {
    // A copy: an action may attach further actions.
    const auto snapshot = actions;
    for (const auto& action : snapshot) {
        // Calling an empty std::function would throw, so such entries are skipped.
        if (action) {
            action(*this, x, y);
        }
    }
}

bool ToolLayer::onTouchBegan(float x, float y) {
    if (!touchEnable) {
        return false;
    }
    // Keeps the tool alive until the method returns, even if an action drops its last other owner.
    auto self = shared_from_this();
    if (auto bench = benchParent.lock()) {
        bench->toggleToolShadow(getTag(), false);
    }
    if (!spriteStateOnPickUp.empty()) {
        setState(spriteStateOnPickUp);
    }
    if (scaleOnPickUp != 1.0f) {
        setScale(scaleOnPickUp);
    }
    // Saved before the tool is raised, for onTouchEnded() to put back.
    savedZOrder_ = getZOrder();
    setZOrder(TOOL_MAX_ZORDER);
    const bool result = ButtonLayer::onTouchBegan(x, y);
    updateToolPoint(x, y);
    runActions(touchBeganActions_, x, y);
    // The tilt can be animated because workingPoint() already counts with the final angle. The
    // scale is set at once above, because there the current scale is used.
    if (rotateOnPickUp != 0.0f) {
        runAction(RotateTo::create(pickUpAnimationDuraton, rotateOnPickUp));
    }
    return result;
}

void ToolLayer::onTouchMoved(float x, float y) {
    if (!touchEnable) {
        return;
    }
    auto self = shared_from_this();
    // Measured before the base class handles the move, so the actions see the tip where the
    // previous event left the tool.
    updateToolPoint(x, y);
    runActions(touchMovedActions_, x, y);
    ButtonLayer::onTouchMoved(x, y);
}

void ToolLayer::onTouchEnded(float x, float y) {
    if (!touchEnable) {
        return;
    }
    auto self = shared_from_this();
    if (!spriteStateOnPickUp.empty()) {
        setState("normal");
    }
    if (scaleOnPickUp != 1.0f || rotateOnPickUp != 0.0f) {
        // Both glides run side by side and end at scale 1 and tilt 0, whatever the tool had before
        // it was picked up.
        runAction(Spawn::create(
            {ScaleTo::create(pickUpAnimationDuraton, 1.0f), RotateTo::create(pickUpAnimationDuraton, 0.0f)}));
    }
    if (auto bench = benchParent.lock()) {
        bench->toggleToolShadow(getTag(), true);
    }
    if (savedZOrder_) {
        setZOrder(*savedZOrder_);
    }
    updateToolPoint(x, y);
    runActions(touchEndedActions_, x, y);
    // The base class comes last, so the actions run before it handles the release.
    ButtonLayer::onTouchEnded(x, y);
}

bool ToolLayer::setAttribute(const std::string& name, const AttributeValue& value) {
    if (name == "canPickUp") {
        return attributeAs(value, canPickUp) || rejectAttribute(name);
    }
    if (name == "scaleOnPickUp") {
        return attributeAs(value, scaleOnPickUp) || rejectAttribute(name);
    }
    if (name == "rotateOnPickUp") {
        return attributeAs(value, rotateOnPickUp) || rejectAttribute(name);
    }
    if (name == "spriteStateOnPickUp") {
        return attributeAs(value, spriteStateOnPickUp) || rejectAttribute(name);
    }
    if (name == "toolPointLocal") {
        return attributeAs(value, toolPointLocal) || rejectAttribute(name);
    }
    if (name == "pickUpAnimationDuraton") {
        return attributeAs(value, pickUpAnimationDuraton) || rejectAttribute(name);
    }
    if (name == "touchEnable") {
        return attributeAs(value, touchEnable) || rejectAttribute(name);
    }
    return ButtonLayer::setAttribute(name, value);
}

} // namespace sparkle
