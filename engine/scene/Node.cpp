/*
 * Keeps the scene tree and sends enter and exit events, draw states and time through it. Drawing
 * runs from visit through childState to visitChildren, which relies on insertChild keeping the
 * children sorted by z-order. The running flag, set by onEnter and cleared by onExit, decides
 * whether timers and actions advance and whether an added child enters at once. Handlers and
 * callbacks may change the tree, timers or actions in mid-walk, so the event and tick walks go
 * over copies.
 */
#include "engine/scene/Node.h"

#include "engine/scene/NodeFacts.h"

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/scene/DrawState.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scheduler.h"

#include <algorithm>
#include <cmath>

namespace sparkle {

namespace {

// Ties in z-order keep the order of arrival, across the whole program.
uint64_t nextArrival() {
    static uint64_t counter = 0;
    return ++counter;
}

// Time values add up in doubles; a step of 1/60 s thirty times must reach 0.5 s.
constexpr double TIME_EPSILON = 1e-6;

} // namespace

std::shared_ptr<Node> Node::create() {
    return std::make_shared<Node>();
}

Node::Node() = default;

Node::~Node() {
    // The node is going away: its actions let go of it without touching it.
    for (auto& running : actions_) {
        running.action->detachFromTarget();
    }
    for (auto& child : children_) {
        // Children held elsewhere outlive this node, and their raw parent pointer would dangle.
        child->parent_ = nullptr;
    }
}

NodeValues& Node::values() {
    if (!values_) {
        values_ = std::make_unique<NodeValues>();
    }
    return *values_;
}

// --- Tree ---

void Node::addChild(std::shared_ptr<Node> child) {
    // Read before the move empties the pointer. A null child gets a placeholder here and is logged
    // by the last overload.
    const int z = child ? child->zOrder_ : 0;
    addChild(std::move(child), z);
}

void Node::addChild(std::shared_ptr<Node> child, int zOrder) {
    const int tag = child ? child->tag_ : INVALID_TAG;
    addChild(std::move(child), zOrder, tag);
}

void Node::addChild(std::shared_ptr<Node> child, int zOrder, int tag) {
    if (!child) {
        log("Node::addChild: null child ignored");
        return;
    }
    if (child->parent_ != nullptr || child.get() == this) {
        log("Node::addChild: the child already has a parent (tag %d)", child->tag_);
        return;
    }
    // A node under its own descendant would make the tree a loop that every walk follows for ever.
    for (const Node* ancestor = parent_; ancestor != nullptr; ancestor = ancestor->parent_) {
        if (ancestor == child.get()) {
            log("Node::addChild: a node cannot be added under its own descendant (tag %d)", child->tag_);
            return;
        }
    }
    // The links are complete before onEnter runs, so a handler already finds the node in its
    // parent.
    child->zOrder_ = zOrder;
    child->tag_ = tag;
    child->parent_ = this;
    insertChild(child);
    if (running_) {
        child->onEnter();
        // onEnter may have removed the child or moved it to another parent; then the second event
        // is not for this node to send.
        if (transitionFinished_ && child->parent_ == this) {
            child->onEnterTransitionDidFinish();
        }
    }
}

void Node::insertChild(std::shared_ptr<Node> child) {
    child->arrival_ = nextArrival();
    // upper_bound finds the place after equal z-orders: a child with z 0 added to z-orders -1, 0,
    // 0, 5 goes in at index 3, just before the 5.
    auto position = std::upper_bound(children_.begin(), children_.end(), child,
                                     [](const std::shared_ptr<Node>& a, const std::shared_ptr<Node>& b) {
                                         return a->zOrder_ < b->zOrder_;
                                     });
    children_.insert(position, std::move(child));
}

void Node::removeChild(const std::shared_ptr<Node>& child, bool cleanup) {
    if (!child || child->parent_ != this) {
        return;
    }
    detachChild(child, cleanup);
}

void Node::detachChild(const std::shared_ptr<Node>& child, bool cleanup) {
    // Pinned: the exit handlers may drop the last other reference.
    std::shared_ptr<Node> pinned = child;
    // Both exit events and the cleanup run while the child still has its parent, so handlers can
    // reach it. A child that is not running gets no exit events.
    if (pinned->running_) {
        pinned->onExitTransitionDidStart();
        pinned->onExit();
    }
    if (cleanup) {
        pinned->cleanup();
    }
    // A handler may already have moved or removed it.
    if (pinned->parent_ == this) {
        auto it = std::find(children_.begin(), children_.end(), pinned);
        if (it != children_.end()) {
            children_.erase(it);
        }
        pinned->parent_ = nullptr;
    }
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (auto child = getChildByTag(tag)) {
        detachChild(child, cleanup);
    }
}

// Found through the parent's list rather than shared_from_this, which throws for a node that no
// shared_ptr owns.
std::shared_ptr<Node> Node::selfInParent() const {
    if (parent_ == nullptr) {
        return nullptr;
    }
    for (const auto& child : parent_->children_) {
        if (child.get() == this) {
            return child;
        }
    }
    return nullptr;
}

void Node::removeFromParent(bool cleanup) {
    if (auto self = selfInParent()) {
        parent_->detachChild(self, cleanup);
    }
}

void Node::removeAllChildren(bool cleanup) {
    // Handlers may add or remove siblings, which would invalidate iterators into children_.
    // Children that a handler adds during the walk stay.
    const auto snapshot = children_;
    for (const auto& child : snapshot) {
        if (child->parent_ == this) {
            detachChild(child, cleanup);
        }
    }
}

void Node::reorderChild(const std::shared_ptr<Node>& child, int zOrder) {
    if (!child || child->parent_ != this) {
        return;
    }
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) {
        return;
    }
    // The caller may have passed a reference to the very element of children_ that is erased next,
    // so from here on only this copy is used.
    std::shared_ptr<Node> pinned = *it;
    children_.erase(it);
    pinned->zOrder_ = zOrder;
    insertChild(std::move(pinned));
}

void Node::setZOrder(int zOrder) {
    if (auto self = selfInParent()) {
        parent_->reorderChild(self, zOrder);
    } else {
        // Without a parent there is no list to sort; the value is kept for the addChild overload
        // that takes no z-order.
        zOrder_ = zOrder;
    }
}

std::shared_ptr<Node> Node::getChildByTag(int tag) const {
    for (const auto& child : children_) {
        if (child->tag_ == tag) {
            return child;
        }
    }
    return nullptr;
}

// --- Geometry ---

Affine Node::nodeToParentTransform() const {
    // The rightmost factor acts first: the anchor is moved to the origin, then scale, skew and
    // rotation apply, then the translation. For a 100 by 50 box anchored at its centre, at
    // position (200, 100) with scale 2, the corner (0, 0) goes to (-50, -25), then (-100, -50),
    // then (100, 50). With the anchor ignored, the translation is (250, 125) and the corner ends
    // at (150, 75).
    const Vec2 anchor = getAnchorPointInPoints();
    Vec2 translation = position_;
    if (ignoreAnchor_) {
        translation += anchor;
    }
    Affine transform = Affine::translation(translation.x, translation.y);
    if (rotation_ != 0) {
        transform = transform * Affine::rotationClockwiseDegrees(rotation_);
    }
    // The tangent is the shift per point of distance from the anchor: an x skew of 45 degrees
    // moves a point 10 above it by 10 to the right.
    if (skewX_ != 0 || skewY_ != 0) {
        transform =
            transform *
            Affine{1, std::tan(skewY_ * DEGREES_TO_RADIANS), std::tan(skewX_ * DEGREES_TO_RADIANS), 1, 0, 0};
    }
    if (scaleX_ != 1 || scaleY_ != 1) {
        transform = transform * Affine::scaling(scaleX_, scaleY_);
    }
    if (anchor.x != 0 || anchor.y != 0) {
        transform = transform * Affine::translation(-anchor.x, -anchor.y);
    }
    return transform;
}

Affine Node::nodeToWorldTransform() const {
    Affine transform = nodeToParentTransform();
    for (const Node* ancestor = parent_; ancestor != nullptr; ancestor = ancestor->parent_) {
        // Each ancestor multiplies from the left, so its transform acts after those below it; the
        // root's own transform is included.
        transform = ancestor->nodeToParentTransform() * transform;
    }
    return transform;
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
    return worldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

Rect Node::boundingBox() const {
    return nodeToParentTransform().applyToRect({0, 0, contentSize_.width, contentSize_.height});
}

// --- Lifecycle ---

void Node::onEnter() {
    // Set before the walk, so a child that a handler adds here enters at once through addChild.
    // The running check below keeps the event from reaching a child twice.
    running_ = true;
    const auto snapshot = children_;
    for (const auto& child : snapshot) {
        if (child->parent_ == this && !child->running_) {
            child->onEnter();
        }
    }
}

void Node::onEnterTransitionDidFinish() {
    // Set first, so a child added during the walk gets this event from addChild; it is not in the
    // snapshot and does not get it again.
    transitionFinished_ = true;
    const auto snapshot = children_;
    for (const auto& child : snapshot) {
        if (child->parent_ == this) {
            child->onEnterTransitionDidFinish();
        }
    }
}

void Node::onExitTransitionDidStart() {
    const auto snapshot = children_;
    for (const auto& child : snapshot) {
        if (child->parent_ == this) {
            child->onExitTransitionDidStart();
        }
    }
}

void Node::onExit() {
    // Cleared before the children exit, so a child added by an exit handler is not entered into a
    // tree that is leaving.
    running_ = false;
    transitionFinished_ = false;
    const auto snapshot = children_;
    for (const auto& child : snapshot) {
        if (child->parent_ == this && child->running_) {
            child->onExit();
        }
    }
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAll();
    // Unlike the event walks, this one does not check the parent: a child detached along the way
    // is still cleaned up. The children stay attached.
    const auto snapshot = children_;
    for (const auto& child : snapshot) {
        child->cleanup();
    }
}

bool Node::onTouch(TouchPhase, Vec2) {
    return false;
}

// --- Inspection ---

void Node::describe(NodeFacts& facts) const {
    // typeid on the dereferenced pointer gives the most derived class, so subclasses report their
    // own name without overriding this.
    facts.className = unqualifiedClassName(typeid(*this));
}

// --- Drawing ---

namespace {
uint8_t multiply(uint8_t a, uint8_t b) {
    return static_cast<uint8_t>(multiplyChannel(a, b));
}
} // namespace

DrawState Node::childState(const DrawState& parentState) const {
    // Starts from a copy so that the clip is inherited unchanged.
    DrawState state = parentState;
    state.transform = parentState.transform * nodeToParentTransform();
    // These plain values stand when the parent does not cascade; the node then shows its own
    // opacity and colour whatever its parent shows.
    state.opacity = opacity_;
    state.color = color_;
    // The parent passes on what it shows only when it cascades; the state that reaches a node
    // carries its parent's displayed values, so a chain of cascading nodes multiplies down.
    if (parent_ == nullptr || parent_->cascadeOpacity_) {
        state.opacity = multiply(opacity_, parentState.opacity);
    }
    if (parent_ == nullptr || parent_->cascadeColor_) {
        state.color = {multiply(color_.r, parentState.color.r), multiply(color_.g, parentState.color.g),
                       multiply(color_.b, parentState.color.b)};
    }
    return state;
}

void Node::visit(RenderContext& context, const DrawState& parentState) {
    // Children are reached only through visitChildren, so a hidden node hides its whole subtree
    // whatever their own flags say.
    if (!visible_) {
        return;
    }
    visitChildren(context, childState(parentState));
}

void Node::visit() {
    RenderTexture* target = RenderTexture::current();
    if (target == nullptr) {
        log("Node::visit: no render texture is between begin and end");
        return;
    }
    target->drawNode(*this);
}

void Node::visitChildren(RenderContext& context, const DrawState& state) {
    // One index serves both loops: with z-orders -2, 0, 3 the first loop draws one child and stops
    // at index 1, the node paints itself, and the second loop draws the other two. This holds only
    // while the list is sorted.
    size_t index = 0;
    for (; index < children_.size() && children_[index]->zOrder_ < 0; ++index) {
        children_[index]->visit(context, state);
    }
    draw(context, state);
    for (; index < children_.size(); ++index) {
        children_[index]->visit(context, state);
    }
}

// --- Timers ---

Node::TimerId Node::addTimer(Timer timer) {
    // Ids count up from 1 and are not handed out again when a timer ends, so an old id does not
    // hit a newer timer.
    timer.id = nextTimerId_++;
    timer.addedTick = Scheduler::currentTick();
    timers_.push_back(std::move(timer));
    return timers_.back().id;
}

Node::TimerId Node::scheduleOnce(std::function<void()> callback, float delay) {
    Timer timer;
    timer.once = std::move(callback);
    // A delay of zero or less is due the first time the timer is advanced, not inside this call.
    timer.interval = delay;
    return addTimer(std::move(timer));
}

Node::TimerId Node::schedule(std::function<void(float)> callback, float interval) {
    Timer timer;
    timer.repeating = std::move(callback);
    timer.interval = std::max(0.0f, interval);
    return addTimer(std::move(timer));
}

void Node::scheduleUpdate() {
    // At most one update timer exists per node, so repeated calls do not make update run twice a
    // tick.
    for (const auto& timer : timers_) {
        if (timer.isUpdate) {
            return;
        }
    }
    Timer timer;
    timer.isUpdate = true;
    addTimer(std::move(timer));
}

void Node::unscheduleUpdate() {
    std::erase_if(timers_, [](const Timer& timer) { return timer.isUpdate; });
}

void Node::unschedule(TimerId id) {
    std::erase_if(timers_, [id](const Timer& timer) { return timer.id == id; });
}

void Node::unscheduleAll() {
    timers_.clear();
}

bool Node::isScheduled(TimerId id) const {
    return std::any_of(timers_.begin(), timers_.end(), [id](const Timer& timer) { return timer.id == id; });
}

void Node::advanceTimers(float dt, uint64_t tick) {
    // Walk by id: a callback may add, remove or reschedule timers, or remove this node.
    std::vector<TimerId> ids;
    ids.reserve(timers_.size());
    for (const auto& timer : timers_) {
        // A timer made in tick 7 is skipped while tick 7 runs and gets its first dt in tick 8.
        if (timer.addedTick < tick) {
            ids.push_back(timer.id);
        }
    }
    for (TimerId id : ids) {
        // A callback may have taken the node out of the running scene; the remaining timers then
        // keep their elapsed time. The flag is read after callbacks, so the caller must keep this
        // node alive until the method returns.
        if (!running_) {
            return;
        }
        // Looked up afresh for each id because callbacks can grow or shrink timers_, which
        // invalidates iterators and references into it.
        auto it = std::find_if(timers_.begin(), timers_.end(), [id](const Timer& t) { return t.id == id; });
        if (it == timers_.end()) {
            continue;
        }
        it->elapsed += dt;
        if (it->isUpdate) {
            // The iterator is not used after this call, since update may change the timers.
            update(dt);
        } else if (it->once) {
            if (it->elapsed + TIME_EPSILON >= it->interval) {
                // Moved out and erased before the call, so the callback finds its own timer gone
                // and can schedule a new one freely.
                auto callback = std::move(it->once);
                timers_.erase(it);
                callback();
            }
        } else if (it->elapsed + TIME_EPSILON >= it->interval) {
            // With interval 0.5 and ticks of 0.2 s, the third tick reaches 0.6: the callback gets
            // 0.6, and 0.1 is carried over so that the rhythm does not drift. There is one call
            // per tick at most: a first tick of 1.2 s leaves 0.7, and the next tick calls again.
            // The clamp covers a timer that fired within the epsilon just before its interval,
            // where the remainder would be negative.
            const float sinceLastCall = static_cast<float>(it->elapsed);
            it->elapsed = it->interval > 0 ? std::max(0.0, it->elapsed - it->interval) : 0.0;
            // A copy: the callback may unschedule itself.
            auto callback = it->repeating;
            callback(it->interval > 0 ? sinceLastCall : dt);
        }
    }
}

// --- Actions ---

std::shared_ptr<Action> Node::runAction(std::shared_ptr<Action> action) {
    if (!action) {
        log("Node::runAction: null action ignored");
        return nullptr;
    }
    // The same pointer comes back although nothing was started; this also covers an action already
    // running on this node.
    if (action->getTarget() != nullptr) {
        log("Node::runAction: the action already runs on a node");
        return action;
    }
    // The action takes its start values before it joins the list, and its tick stamp then holds
    // back the first step until the next tick.
    action->startWithTarget(this);
    actions_.push_back({action, Scheduler::currentTick()});
    return action;
}

void Node::stopAction(const std::shared_ptr<Action>& action) {
    auto it = std::find_if(actions_.begin(), actions_.end(),
                           [&](const RunningAction& running) { return running.action == action; });
    if (it == actions_.end()) {
        return;
    }
    // Taken off the list but kept alive by this copy, so whatever stop sets off sees a list
    // without the action.
    auto pinned = it->action;
    actions_.erase(it);
    pinned->stop();
}

void Node::stopActionByTag(int tag) {
    if (auto action = getActionByTag(tag)) {
        stopAction(action);
    }
}

void Node::stopAllActions() {
    // The list is emptied before the first stop, so an action started while the others stop goes
    // into the fresh list and keeps running.
    auto stopped = std::move(actions_);
    actions_.clear();
    for (auto& running : stopped) {
        running.action->stop();
    }
}

std::shared_ptr<Action> Node::getActionByTag(int tag) const {
    for (const auto& running : actions_) {
        if (running.action->getTag() == tag) {
            return running.action;
        }
    }
    return nullptr;
}

void Node::advanceActions(float dt, uint64_t tick) {
    // Holding shared pointers keeps each action alive through its own step, even when that step
    // stops it or clears the list.
    std::vector<std::shared_ptr<Action>> snapshot;
    snapshot.reserve(actions_.size());
    for (const auto& running : actions_) {
        if (running.addedTick < tick) {
            snapshot.push_back(running.action);
        }
    }
    for (const auto& action : snapshot) {
        if (!running_) {
            return;
        }
        // Stopped by an earlier action's callback.
        if (action->getTarget() != this) {
            continue;
        }
        action->step(dt);
        // The step may have stopped the action or moved it elsewhere, so its target is checked
        // again before it is retired as done.
        if (action->getTarget() == this && action->isDone()) {
            stopAction(action);
        }
    }
}

} // namespace sparkle
