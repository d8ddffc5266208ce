#pragma once
// Layer: the base of every touch-aware display element. It passes touches on to its responders
// by touch priority (capture, swallowing, one touch at a time), hit-tests itself, builds
// children from layout records and runs actions while it takes no touches.

#include "engine/actions/Action.h"
#include "engine/scene/LayerNode.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace sparkle {

class ButtonLayer;
class Layer;
struct LayoutRecord;

// The priority of a responder that holds the current touch; no responder has it otherwise.
inline constexpr int MAX_TOUCH_PRIORITY = 99999999;

// The global touch-intercepted flag: set when an advertisement may have swallowed the end of a
// touch, cleared by the dispatch. Atomic: on Android the advertising callback sets it off the
// rendering thread. Set it through Layer::setGlobalTouchIntercepted.
inline std::atomic<bool> GLOBAL_TOUCH_INTERCEPTED{false};

// A value that a layout record or an attribute table assigns to a member by name.
using AttributeValue = std::variant<bool, double, std::string, Vec2, std::function<void(Layer&)>,
                                    std::function<void(ButtonLayer&)>>;
using Attributes = std::vector<std::pair<std::string, AttributeValue>>;

class Layer : public LayerNode {
public:
    using TouchBeganHandler = std::function<std::optional<bool>(Layer& sender, float x, float y)>;
    using TouchHandler = std::function<void(Layer& sender, float x, float y)>;
    using TapHandler = std::function<void(Layer& sender)>;
    using TouchReplacement = std::function<bool(Layer& self, TouchPhase phase, float x, float y)>;
    using HookReplacement = std::function<void(Layer& self)>;

    static std::shared_ptr<Layer> create();
    Layer();

    // --- Members (set directly by callers and by layout attributes) ---
    bool isTouchEnabled = false;
    TouchBeganHandler touchBeganHandler;
    TouchHandler touchMovedHandler;
    TouchHandler touchEndedHandler;
    TapHandler tapHandler;
    std::weak_ptr<Layer> touchDispatcher;
    float touchHitScaleX = 1.0f;
    float touchHitScaleY = 1.0f;
    bool swallowTouch = true;
    bool touchThroughTransparent = false;
    bool touchThroughTransparentStrict = false;
    std::vector<std::weak_ptr<Layer>> touchResponders;
    bool touchHasBegan = false;
    std::optional<int> oldTouchPriority;
    std::shared_ptr<Action> _actionRunningSafe;
    std::optional<bool> _origIsTouchEnabled;

    // Per-instance replacements: when set, called instead of the class's operation; clearing
    // one puts the class's operation back.
    TouchReplacement onTouchReplacement;
    HookReplacement onEnterReplacement;
    HookReplacement onExitReplacement;
    HookReplacement onEnterTransitionFinishReplacement;
    HookReplacement onExitTransitionStartReplacement;
    HookReplacement onCleanupReplacement;

    // --- Touch ---
    virtual bool touchHit(float x, float y);
    virtual bool onTouchBegan(float x, float y);
    virtual void onTouchMoved(float x, float y);
    virtual void onTouchEnded(float x, float y);
    // The dispatch; the engine calls it for the scene root, dispatchers for their responders.
    bool onTouch(TouchPhase phase, float x, float y);
    bool onTouch(TouchPhase phase, Vec2 worldPoint) final {
        return onTouch(phase, worldPoint.x, worldPoint.y);
    }
    // The class's dispatch, which onTouch runs unless the instance replaced it.
    virtual bool dispatchTouch(TouchPhase phase, float x, float y);
    void enableTouchDispatching(bool enabled) { setTouchDispatchingEnabled(enabled); }

    void setTouchPriority(int priority);
    int getTouchPriority() const { return touchPriority_; }
    void addToTouchResponders(const std::shared_ptr<Layer>& child);
    void removeFromTouchResponders(const std::shared_ptr<Layer>& child);
    void removeAllTouchResponders();
    void reorderTouchResponders();
    // The first live responder, or null.
    std::shared_ptr<Layer> firstTouchResponder() const;

    static void setGlobalTouchIntercepted(bool state);
    static bool isGlobalTouchIntercepted();

    // --- Layout ---
    // One child per record, in order; a record of an unknown class is logged and skipped.
    void layout(const std::vector<LayoutRecord>& records);
    // Assigns a member by name; false (and a log line) when this class has no such member or
    // the value has the wrong kind. Subclasses add their members and fall back to their base.
    virtual bool setAttribute(const std::string& name, const AttributeValue& value);
    void applyAttributes(const Attributes& attributes);
    // Logs a member this class does not have, or a value of the wrong kind; gives false.
    bool rejectAttribute(const std::string& name) const;

    // --- Scene events (the engine's, then the layer's hook) ---
    void onEnter() override;
    void onExit() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void cleanup() override;
    // The class's hooks; empty here.
    virtual void onEnterHook() {}
    virtual void onExitHook() {}
    virtual void onEnterTransitionFinish() {}
    virtual void onExitTransitionStart() {}
    virtual void onCleanup() {}

    // Its touch state for dumps: enabled, priority and whether the parent offers it touches.
    void describe(NodeFacts& facts) const override;

    // Runs the action while the layer cannot be hit; a second call replaces the first without
    // losing the touch-enabled state the layer had before it.
    std::shared_ptr<Action> runActionSafe(std::shared_ptr<FiniteTimeAction> action);

private:
    bool dispatchToResponders(TouchPhase phase, float x, float y, bool& handled);
    void purgeExpiredResponders();
    void answerBegan(bool taken);
    // For a responder that refused "began": kept captured when the touch was taken after all,
    // else given its priority back; the same for the responders that refused it below.
    void settleRefusal(bool taken);

    int touchPriority_ = 0;
    // Non-swallowing responders that refused the current "began", until it is known whether the
    // touch was taken.
    std::vector<std::shared_ptr<Layer>> pendingRefusers_;
};

// Reads a value of one kind out of an attribute, with the numeric kinds converted.
bool attributeAs(const AttributeValue& value, bool& out);
bool attributeAs(const AttributeValue& value, float& out);
bool attributeAs(const AttributeValue& value, int& out);
bool attributeAs(const AttributeValue& value, std::string& out);
bool attributeAs(const AttributeValue& value, Vec2& out);

} // namespace sparkle
