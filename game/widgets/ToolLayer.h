#pragma once
// ToolLayer: a make-over tool picked up from its bench, dragged over the character and gliding
// home on release. It tracks its working tip (the tool point) and runs behaviours attached from
// outside as ordered lists of touch actions.

#include "game/widgets/ButtonLayer.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sparkle {

// The z-order a tool takes among its siblings while it is held.
inline constexpr int TOOL_MAX_ZORDER = 100860;

class ToolLayer;

// What a bench offers the tools it holds: showing and hiding their shadows.
class ToolShadowHolder {
public:
    virtual ~ToolShadowHolder() = default;
    virtual void toggleToolShadow(int toolTag, bool visible) = 0;
};

class ToolLayer : public ButtonLayer {
public:
    using TouchAction = std::function<void(ToolLayer& sender, float x, float y)>;

    static std::shared_ptr<ToolLayer> create(SpriteSource sprite = {}, const Attributes& attributes = {});
    ToolLayer();

    bool canPickUp = true;
    float scaleOnPickUp = 1.0f;
    // Degrees, clockwise positive.
    float rotateOnPickUp = 0.0f;
    // Empty: none.
    std::string spriteStateOnPickUp;
    // In the tool's own unscaled, unrotated space (origin at its lower-left corner).
    Vec2 toolPointLocal;
    // World coordinates, recomputed at every touch event.
    std::optional<Vec2> toolPoint;
    float pickUpAnimationDuraton = 0.2f;
    bool touchEnable = true;
    std::weak_ptr<ToolShadowHolder> benchParent;

    void addTouchBeganAction(TouchAction action) { touchBeganActions_.push_back(std::move(action)); }
    void addTouchMovedAction(TouchAction action) { touchMovedActions_.push_back(std::move(action)); }
    void addTouchEndedAction(TouchAction action) { touchEndedActions_.push_back(std::move(action)); }
    void updateToolPoint(float x, float y);
    // The tool point a finger at `finger` would give now.
    std::optional<Vec2> workingPoint(Vec2 finger) const override;

    bool onTouchBegan(float x, float y) override;
    void onTouchMoved(float x, float y) override;
    void onTouchEnded(float x, float y) override;
    bool setAttribute(const std::string& name, const AttributeValue& value) override;

private:
    void runActions(const std::vector<TouchAction>& actions, float x, float y);

    std::vector<TouchAction> touchBeganActions_;
    std::vector<TouchAction> touchMovedActions_;
    std::vector<TouchAction> touchEndedActions_;
    std::optional<int> savedZOrder_;
};

} // namespace sparkle
