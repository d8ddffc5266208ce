#pragma once
// A node of the scene tree: children ordered by z-order, a place in its parent (position, anchor,
// scale, rotation), visibility, opacity and colour, and the timers and actions it owns.

#include "engine/math/Vec2.h"
#include "engine/scene/NodeValues.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace sparkle {

class Action;
class RenderContext;
struct DrawState;
struct NodeFacts;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class Node : public std::enable_shared_from_this<Node> {
public:
    static constexpr int INVALID_TAG = -1;
    using TimerId = int;

    static std::shared_ptr<Node> create();

    // Use create(); the constructor is public only so that make_shared can reach it.
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // --- Tree ---
    // Children are kept in drawing order: by z-order, equal z-orders in order of arrival.
    void addChild(std::shared_ptr<Node> child);
    void addChild(std::shared_ptr<Node> child, int zOrder);
    void addChild(std::shared_ptr<Node> child, int zOrder, int tag);
    // With cleanup the child's actions and timers stop for good; without, they pause until the
    // child is added to a running tree again.
    void removeChild(const std::shared_ptr<Node>& child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    // A reordered child goes after the children that already have that z-order.
    void reorderChild(const std::shared_ptr<Node>& child, int zOrder);
    void setZOrder(int zOrder);
    int getZOrder() const { return zOrder_; }
    // The first child with that tag in drawing order, or null.
    std::shared_ptr<Node> getChildByTag(int tag) const;
    // The same, as a given node class; null when the child is of another class.
    template <typename T> std::shared_ptr<T> getChildByTag(int tag) const {
        return std::dynamic_pointer_cast<T>(getChildByTag(tag));
    }
    const std::vector<std::shared_ptr<Node>>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

    // --- Geometry (points, y up) ---
    void setPosition(Vec2 position) { position_ = position; }
    void setPosition(float x, float y) { position_ = {x, y}; }
    Vec2 getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    // Normalised: (0, 0) the lower-left corner, (0.5, 0.5) the centre of the content box.
    void setAnchorPoint(Vec2 anchor) { anchor_ = anchor; }
    Vec2 getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const {
        return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    }
    // When ignored, the position places the lower-left corner; scale and rotation still turn
    // about the anchor point.
    void ignoreAnchorPointForPosition(bool ignore) { ignoreAnchor_ = ignore; }
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
    virtual void setContentSize(Size size) { contentSize_ = size; }
    Size getContentSize() const { return contentSize_; }
    void setScale(float scale) { scaleX_ = scaleY_ = scale; }
    void setScale(float scaleX, float scaleY) {
        scaleX_ = scaleX;
        scaleY_ = scaleY;
    }
    void setScaleX(float scale) { scaleX_ = scale; }
    void setScaleY(float scale) { scaleY_ = scale; }
    // The uniform scale; with different x and y scales, the x scale.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Degrees, clockwise positive.
    void setRotation(float degrees) { rotation_ = degrees; }
    float getRotation() const { return rotation_; }
    // Degrees. A positive x skew leans the node's vertical edges so that its top goes right; a
    // positive y skew leans its horizontal edges so that its right side goes up. Like rotation,
    // it turns about the anchor point.
    void setSkewX(float degrees) { skewX_ = degrees; }
    void setSkewY(float degrees) { skewY_ = degrees; }
    float getSkewX() const { return skewX_; }
    float getSkewY() const { return skewY_; }
    void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }

    // Maps this node's own space (origin at its lower-left corner) to its parent's.
    Affine nodeToParentTransform() const;
    Affine nodeToWorldTransform() const;
    Affine worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    // The same, with node points measured from the anchor point instead of the lower-left corner.
    Vec2 convertToNodeSpaceAR(Vec2 worldPoint) const {
        return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
    }
    Vec2 convertToWorldSpaceAR(Vec2 nodePoint) const {
        return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
    }
    // Touches arrive as world points (origin at the lower left of the visible area).
    Vec2 convertTouchToNodeSpace(Vec2 touchWorldPoint) const { return convertToNodeSpace(touchWorldPoint); }
    Vec2 convertTouchToNodeSpaceAR(Vec2 touchWorldPoint) const {
        return convertToNodeSpaceAR(touchWorldPoint);
    }
    // The content box in the parent's space (the bounding box once rotated).
    Rect boundingBox() const;
    Rect getBoundingBox() const { return boundingBox(); }

    // --- Opacity and colour ---
    // Every node has them; only drawable nodes paint with them. With cascading on (the default)
    // a node's displayed opacity and colour multiply into its children's, so fading a layer
    // fades everything it shows.
    virtual void setOpacity(uint8_t opacity) { opacity_ = opacity; }
    uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(Color3B color) { color_ = color; }
    Color3B getColor() const { return color_; }
    void setCascadeOpacityEnabled(bool enabled) { cascadeOpacity_ = enabled; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool enabled) { cascadeColor_ = enabled; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }

    // --- Lifecycle ---
    // Overrides must call the base, which passes the event on to the children.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions and timers of this node and its subtree for good.
    virtual void cleanup();
    // True between onEnter and onExit: the node is in the running scene.
    bool isRunning() const { return running_; }

    // --- Touches ---
    // The director hands each touch to the running scene's children that enabled dispatching
    // (topmost first) until one accepts "began" by returning true; that node alone then gets
    // the touch's later phases. The result of the later phases has no meaning.
    virtual bool onTouch(TouchPhase phase, Vec2 worldPoint);
    void setTouchDispatchingEnabled(bool enabled) { touchDispatching_ = enabled; }
    bool isTouchDispatchingEnabled() const { return touchDispatching_; }

    // --- Timers ---
    // Timers run only while the node is running and end at cleanup. A callback must not capture
    // a strong reference to its own node (the node owns the callback: that would be a cycle);
    // capture a weak_ptr or a raw pointer, which the node outlives while the callback runs.
    // A timer made during a tick first counts time in the next tick.
    TimerId scheduleOnce(std::function<void()> callback, float delay);
    // First call after one interval, then every interval; interval 0 calls every tick. The
    // callback gets the time since its previous call.
    TimerId schedule(std::function<void(float)> callback, float interval);
    // Calls update(dt) every tick.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt) {}
    void unschedule(TimerId id);
    void unscheduleAll();
    bool isScheduled(TimerId id) const;

    // --- Actions ---
    // The action starts at once (it takes its start values now) and advances from the next tick
    // while the node is running. An action runs on one node at a time.
    std::shared_ptr<Action> runAction(std::shared_ptr<Action> action);
    void stopAction(const std::shared_ptr<Action>& action);
    void stopActionByTag(int tag);
    void stopAllActions();
    std::shared_ptr<Action> getActionByTag(int tag) const;
    size_t numberOfRunningActions() const { return actions_.size(); }

    // --- Drawing ---
    // Draws children with z < 0, then the node itself, then the other children.
    void visit(RenderContext& context, const DrawState& parentState);
    // Draws this node and its subtree into the render texture that is between begin and end (the
    // innermost one when several are); logged and skipped when none is.
    void visit();
    // The node's own painting, in the state already composed for it.
    virtual void draw(RenderContext& context, const DrawState& state) {}
    // Draw state of this node's own space given its parent's.
    DrawState childState(const DrawState& parentState) const;

    // --- Inspection: scene dumps and touches addressed to a node; no frame asks ---
    // The class's name; subclasses that show a picture or take touches add theirs.
    virtual void describe(NodeFacts& facts) const;
    // Where the node works on what it is dragged over while a finger at `finger` (world points)
    // holds it, such as a tool's tip; null: under the finger.
    virtual std::optional<Vec2> workingPoint(Vec2 finger) const { return std::nullopt; }

    // --- Named values that game code keeps on the node (see NodeValues) ---
    // The store, made on first use.
    NodeValues& values();
    // The store, or null while nothing was ever stored.
    const NodeValues* storedValues() const { return values_.get(); }
    template <typename T> std::decay_t<T>& setValue(const std::string& name, T&& value) {
        return values().set(name, std::forward<T>(value));
    }
    // Null when absent or stored with another type.
    template <typename T> T* getValue(const std::string& name) {
        return values_ ? values_->get<T>(name) : nullptr;
    }
    template <typename T> const T* getValue(const std::string& name) const {
        return values_ ? values_->get<T>(name) : nullptr;
    }
    bool hasValue(const std::string& name) const { return values_ && values_->has(name); }
    bool eraseValue(const std::string& name) { return values_ && values_->erase(name); }

    // --- Called by the scheduler once per tick ---
    void advanceTimers(float dt, uint64_t tick);
    void advanceActions(float dt, uint64_t tick);

protected:
    // Subclasses that clip (the scroll view) narrow the state their children are drawn with.
    virtual void visitChildren(RenderContext& context, const DrawState& state);

private:
    struct Timer {
        TimerId id = 0;
        std::function<void()> once;
        std::function<void(float)> repeating;
        bool isUpdate = false;
        float interval = 0;
        double elapsed = 0;
        uint64_t addedTick = 0;
    };
    struct RunningAction {
        std::shared_ptr<Action> action;
        uint64_t addedTick = 0;
    };

    std::shared_ptr<Node> selfInParent() const;
    void insertChild(std::shared_ptr<Node> child);
    void detachChild(const std::shared_ptr<Node>& child, bool cleanup);
    TimerId addTimer(Timer timer);

    std::vector<std::shared_ptr<Node>> children_;
    Node* parent_ = nullptr;
    int tag_ = INVALID_TAG;
    int zOrder_ = 0;
    uint64_t arrival_ = 0;

    Vec2 position_;
    Vec2 anchor_;
    bool ignoreAnchor_ = false;
    Size contentSize_;
    float scaleX_ = 1;
    float scaleY_ = 1;
    float rotation_ = 0;
    float skewX_ = 0;
    float skewY_ = 0;
    bool visible_ = true;

    uint8_t opacity_ = 255;
    Color3B color_ = Color3B::white();
    bool cascadeOpacity_ = true;
    bool cascadeColor_ = true;

    bool running_ = false;
    bool transitionFinished_ = false;
    bool touchDispatching_ = false;

    std::vector<Timer> timers_;
    TimerId nextTimerId_ = 1;
    std::vector<RunningAction> actions_;
    std::unique_ptr<NodeValues> values_;
};

} // namespace sparkle
