#include "game/widgets/Layer.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "game/shell/Cclog.h"
#include "game/shell/Globals.h"
#include "game/widgets/NativeHooks.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace sparkle {

namespace {

int priorityOf(const std::weak_ptr<Layer>& weak) {
    auto layer = weak.lock();
    return layer ? layer->getTouchPriority() : std::numeric_limits<int>::min();
}

bool isEnd(TouchPhase phase) {
    return phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
}

} // namespace

std::shared_ptr<Layer> Layer::create() {
    return std::make_shared<Layer>();
}

Layer::Layer() = default;

// --- Touch ---

bool Layer::touchHit(float x, float y) {
    if (!isTouchEnabled || !isVisible()) {
        return false;
    }
    const Size size = getContentSize();
    const float width = size.width * touchHitScaleX;
    const float height = size.height * touchHitScaleY;
    const float left = -(width - size.width) / 2;
    const float bottom = -(height - size.height) / 2;
    const Affine toWorld = nodeToWorldTransform();
    if (toWorld.determinant() == 0) {
        // Scaled to nothing (a pop-in starting from scale 0): no point lies on it.
        return false;
    }
    const Vec2 local = toWorld.inverse().apply({x, y});
    // Not a number (a scale of NaN or beyond float's range): on no layer; every comparison
    // below would be false and read as inside.
    if (!std::isfinite(local.x) || !std::isfinite(local.y)) {
        return false;
    }
    if (local.x < left || local.x > left + width || local.y < bottom || local.y > bottom + height) {
        return false;
    }
    if (touchThroughTransparentStrict) {
        return !widgetTransparentHitTest(*this, {x, y});
    }
    if (touchThroughTransparent) {
        purgeExpiredResponders();
        const auto responders = touchResponders;
        for (const auto& weak : responders) {
            if (auto responder = weak.lock(); responder && responder->touchHit(x, y)) {
                return true;
            }
        }
        return false;
    }
    return true;
}

bool Layer::onTouchBegan(float x, float y) {
    if (touchBeganHandler) {
        return touchBeganHandler(*this, x, y).value_or(true);
    }
    return true;
}

void Layer::onTouchMoved(float x, float y) {
    if (touchMovedHandler) {
        touchMovedHandler(*this, x, y);
    }
}

void Layer::onTouchEnded(float x, float y) {
    // Pin: a handler may remove this layer from its parent.
    auto self = std::static_pointer_cast<Layer>(shared_from_this());
    if (touchEndedHandler) {
        touchEndedHandler(*this, x, y);
    }
    if (tapHandler) {
        tapHandler(*this);
    }
}

bool Layer::onTouch(TouchPhase phase, float x, float y) {
    // Pinned for the call: a handler may remove this layer from the tree.
    auto self = std::static_pointer_cast<Layer>(shared_from_this());
    if (onTouchReplacement) {
        auto replacement = onTouchReplacement;
        return replacement(*this, phase, x, y);
    }
    return dispatchTouch(phase, x, y);
}

// One touch at a time, then capture: the first responder hit on "began" takes the priority
// MAX_TOUCH_PRIORITY and so stands first; later phases go to captured responders only, wherever
// the finger is. A swallowing responder ends the walk; otherwise the layer's own handlers run.
bool Layer::dispatchTouch(TouchPhase phase, float x, float y) {
    // In the background nothing new may act; an end or a cancel still closes the touch that
    // began before, or this layer would refuse every later touch.
    if (__G__isAndroid && __G__isBackground && !isEnd(phase)) {
        cclog("++++++ discard touch events when application is in background ++++++");
        return false;
    }
    if (phase == TouchPhase::Began) {
        if (touchHasBegan) {
            if (GLOBAL_TOUCH_INTERCEPTED.load()) {
                // The end of the previous touch was lost to an advertisement: end it here.
                dispatchTouch(TouchPhase::Ended, x, y);
            }
            return false;
        }
        touchHasBegan = true;
    } else if (isEnd(phase)) {
        if (!touchHasBegan) {
            return true;
        }
        touchHasBegan = false;
    }
    GLOBAL_TOUCH_INTERCEPTED.store(false);

    bool handled = false;
    const bool result = dispatchToResponders(phase, x, y, handled);
    if (handled) {
        if (phase == TouchPhase::Began) {
            answerBegan(result);
        }
        return result;
    }
    switch (phase) {
    case TouchPhase::Began: {
        const bool accepted = onTouchBegan(x, y);
        answerBegan(accepted);
        return accepted;
    }
    case TouchPhase::Moved:
        onTouchMoved(x, y);
        return true;
    case TouchPhase::Ended:
    case TouchPhase::Cancelled:
        onTouchEnded(x, y);
        return true;
    }
    return false;
}

bool Layer::dispatchToResponders(TouchPhase phase, float x, float y, bool& handled) {
    purgeExpiredResponders();
    // The walk goes over the list as it stood when the event came: captures and releases
    // re-sort the live list, and every captured responder must still see its event.
    std::vector<std::shared_ptr<Layer>> snapshot;
    snapshot.reserve(touchResponders.size());
    for (const auto& weak : touchResponders) {
        if (auto responder = weak.lock()) {
            snapshot.push_back(std::move(responder));
        }
    }
    for (const auto& responder : snapshot) {
        const bool captured = responder->getTouchPriority() == MAX_TOUCH_PRIORITY;
        if (!captured && !responder->touchHit(x, y)) {
            continue;
        }
        if (phase == TouchPhase::Began) {
            responder->oldTouchPriority = responder->getTouchPriority();
            responder->setTouchPriority(MAX_TOUCH_PRIORITY);
        } else if (!captured) {
            continue;
        }
        const bool result = responder->onTouch(phase, x, y);
        if (isEnd(phase)) {
            responder->setTouchPriority(responder->oldTouchPriority.value_or(0));
        } else if (phase == TouchPhase::Began && !result) {
            if (responder->swallowTouch) {
                // The refusal ends the dispatch: no end will come for it.
                responder->settleRefusal(false);
            } else {
                // The walk goes on: whether the touch is taken is known only once this layer
                // (or a dispatcher above it) has answered.
                pendingRefusers_.push_back(responder);
            }
        }
        if (responder->swallowTouch) {
            handled = true;
            return result;
        }
    }
    return false;
}

// A "began" this layer answered. Taken: the non-swallowing responders that refused it stay
// captured and get the rest of the touch. Refused: a dispatcher above may still take it and
// settles this layer (and so its refusers) then; without one, no end will come.
void Layer::answerBegan(bool taken) {
    if (taken) {
        for (const auto& refuser : std::exchange(pendingRefusers_, {})) {
            refuser->settleRefusal(true);
        }
        return;
    }
    // Refused: let go, so that the next touch reaches this layer again.
    touchHasBegan = false;
    if (touchDispatcher.expired()) {
        for (const auto& refuser : std::exchange(pendingRefusers_, {})) {
            refuser->settleRefusal(false);
        }
    }
}

void Layer::settleRefusal(bool taken) {
    if (taken) {
        // Still captured: its own dispatch must let the moves and the end through.
        touchHasBegan = true;
    } else {
        setTouchPriority(oldTouchPriority.value_or(0));
    }
    for (const auto& refuser : std::exchange(pendingRefusers_, {})) {
        refuser->settleRefusal(taken);
    }
}

void Layer::purgeExpiredResponders() {
    std::erase_if(touchResponders, [](const std::weak_ptr<Layer>& weak) { return weak.expired(); });
}

void Layer::setTouchPriority(int priority) {
    if (priority == touchPriority_) {
        return;
    }
    touchPriority_ = priority;
    if (auto dispatcher = touchDispatcher.lock()) {
        dispatcher->reorderTouchResponders();
    }
}

void Layer::addToTouchResponders(const std::shared_ptr<Layer>& child) {
    if (!child) {
        return;
    }
    child->isTouchEnabled = true;
    child->touchDispatcher = std::static_pointer_cast<Layer>(shared_from_this());
    const int priority = child->getTouchPriority();
    auto at =
        std::find_if(touchResponders.begin(), touchResponders.end(), [&](const std::weak_ptr<Layer>& weak) {
            auto responder = weak.lock();
            return responder && responder->getTouchPriority() <= priority;
        });
    touchResponders.insert(at, child);
}

void Layer::removeFromTouchResponders(const std::shared_ptr<Layer>& child) {
    if (!child) {
        return;
    }
    child->isTouchEnabled = false;
    child->touchDispatcher.reset();
    auto at = std::find_if(touchResponders.begin(), touchResponders.end(),
                           [&](const std::weak_ptr<Layer>& weak) { return weak.lock() == child; });
    if (at != touchResponders.end()) {
        touchResponders.erase(at);
    }
}

void Layer::removeAllTouchResponders() {
    touchResponders.clear();
}

void Layer::reorderTouchResponders() {
    purgeExpiredResponders();
    std::stable_sort(touchResponders.begin(), touchResponders.end(),
                     [](const std::weak_ptr<Layer>& a, const std::weak_ptr<Layer>& b) {
                         return priorityOf(a) > priorityOf(b);
                     });
}

std::shared_ptr<Layer> Layer::firstTouchResponder() const {
    for (const auto& weak : touchResponders) {
        if (auto responder = weak.lock()) {
            return responder;
        }
    }
    return nullptr;
}

void Layer::setGlobalTouchIntercepted(bool state) {
    GLOBAL_TOUCH_INTERCEPTED.store(state);
}

bool Layer::isGlobalTouchIntercepted() {
    return GLOBAL_TOUCH_INTERCEPTED.load();
}

// --- Attributes ---

bool attributeAs(const AttributeValue& value, bool& out) {
    if (const auto* b = std::get_if<bool>(&value)) {
        out = *b;
        return true;
    }
    return false;
}

bool attributeAs(const AttributeValue& value, float& out) {
    if (const auto* d = std::get_if<double>(&value)) {
        out = static_cast<float>(*d);
        return true;
    }
    return false;
}

bool attributeAs(const AttributeValue& value, int& out) {
    if (const auto* d = std::get_if<double>(&value)) {
        out = static_cast<int>(*d);
        return true;
    }
    return false;
}

bool attributeAs(const AttributeValue& value, std::string& out) {
    if (const auto* s = std::get_if<std::string>(&value)) {
        out = *s;
        return true;
    }
    return false;
}

bool attributeAs(const AttributeValue& value, Vec2& out) {
    if (const auto* v = std::get_if<Vec2>(&value)) {
        out = *v;
        return true;
    }
    return false;
}

bool Layer::setAttribute(const std::string& name, const AttributeValue& value) {
    if (name == "isTouchEnabled") {
        return attributeAs(value, isTouchEnabled) || rejectAttribute(name);
    }
    if (name == "swallowTouch") {
        return attributeAs(value, swallowTouch) || rejectAttribute(name);
    }
    if (name == "touchHitScaleX") {
        return attributeAs(value, touchHitScaleX) || rejectAttribute(name);
    }
    if (name == "touchHitScaleY") {
        return attributeAs(value, touchHitScaleY) || rejectAttribute(name);
    }
    if (name == "touchThroughTransparent") {
        return attributeAs(value, touchThroughTransparent) || rejectAttribute(name);
    }
    if (name == "touchThroughTransparentStrict") {
        return attributeAs(value, touchThroughTransparentStrict) || rejectAttribute(name);
    }
    if (name == "tapHandler") {
        if (const auto* f = std::get_if<std::function<void(Layer&)>>(&value)) {
            tapHandler = *f;
            return true;
        }
    }
    return rejectAttribute(name);
}

bool Layer::rejectAttribute(const std::string& name) const {
    cclog("layout: layer tag %d has no member %s taking this value", getTag(), name.c_str());
    return false;
}

void Layer::applyAttributes(const Attributes& attributes) {
    for (const auto& [name, value] : attributes) {
        setAttribute(name, value);
    }
}

// --- Scene events ---

void Layer::onEnter() {
    LayerNode::onEnter();
    if (onEnterReplacement) {
        onEnterReplacement(*this);
    } else {
        onEnterHook();
    }
}

void Layer::onExit() {
    if (onExitReplacement) {
        onExitReplacement(*this);
    } else {
        onExitHook();
    }
    LayerNode::onExit();
}

void Layer::onEnterTransitionDidFinish() {
    LayerNode::onEnterTransitionDidFinish();
    if (onEnterTransitionFinishReplacement) {
        onEnterTransitionFinishReplacement(*this);
    } else {
        onEnterTransitionFinish();
    }
}

void Layer::onExitTransitionDidStart() {
    if (onExitTransitionStartReplacement) {
        onExitTransitionStartReplacement(*this);
    } else {
        onExitTransitionStart();
    }
    LayerNode::onExitTransitionDidStart();
}

void Layer::cleanup() {
    if (onCleanupReplacement) {
        onCleanupReplacement(*this);
    } else {
        onCleanup();
    }
    LayerNode::cleanup();
    // The cleanup stopped a touch-safe action before it could give the state back: give it now,
    // so that a layer added again later can still be touched.
    if (_origIsTouchEnabled) {
        isTouchEnabled = *_origIsTouchEnabled;
        _origIsTouchEnabled.reset();
    }
    _actionRunningSafe.reset();
}

// --- Actions ---

std::shared_ptr<Action> Layer::runActionSafe(std::shared_ptr<FiniteTimeAction> action) {
    if (_actionRunningSafe) {
        stopAction(_actionRunningSafe);
        if (_origIsTouchEnabled) {
            isTouchEnabled = *_origIsTouchEnabled;
        }
    }
    // Saved and cleared now rather than at the next tick, so no touch slips in before it.
    _origIsTouchEnabled = isTouchEnabled;
    isTouchEnabled = false;
    std::weak_ptr<Node> weak = weak_from_this();
    auto restore = CallFunc::create([weak] {
        if (auto node = weak.lock()) {
            auto& layer = static_cast<Layer&>(*node);
            layer.isTouchEnabled = layer._origIsTouchEnabled.value_or(layer.isTouchEnabled);
            // Given back: a later call must not bring this value back over a caller's change.
            layer._origIsTouchEnabled.reset();
        }
    });
    auto sequence = Sequence::create({std::move(action), restore});
    _actionRunningSafe = sequence;
    runAction(sequence);
    return sequence;
}

} // namespace sparkle
