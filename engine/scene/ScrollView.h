#pragma once
// A clipping view of a given size over a larger container that moves inside it. The content
// offset is the container's position: (0, 0) puts the container's lower-left corner on the
// view's; a negative x shows content further right. It takes no touches itself: its owner
// drives the offset.

#include "engine/scene/Node.h"

#include <memory>

namespace sparkle {

enum class ScrollDirection { Horizontal, Vertical, Both };

class ScrollView : public Node {
public:
    static constexpr int OFFSET_ACTION_TAG = 0x5c011;
    static constexpr float DEFAULT_ANIMATION_SECONDS = 0.2f;

    // Placed by its lower-left corner; a container is made when none is given.
    static std::shared_ptr<ScrollView> create(Size viewSize, std::shared_ptr<Node> container = nullptr);
    explicit ScrollView(Size viewSize);

    void setViewSize(Size size);
    Size getViewSize() const { return getContentSize(); }
    // The container replaces the old one (which is removed with cleanup) at offset (0, 0).
    void setContainer(std::shared_ptr<Node> container);
    const std::shared_ptr<Node>& getContainer() const { return container_; }
    // Sets the container's size; the view's own size stays (see setViewSize).
    void setContentSize(Size size) override;
    Size getContainerSize() const;

    // Animated: over DEFAULT_ANIMATION_SECONDS. Any call replaces an offset animation under way.
    void setContentOffset(Vec2 offset, bool animated = false);
    void setContentOffsetInDuration(Vec2 offset, float seconds);
    Vec2 getContentOffset() const;
    // The range of offsets that keep the container covering the view (when it is larger):
    // from (view - container) up to (0, 0), with the container's scale.
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const { return {0, 0}; }

    void setDirection(ScrollDirection direction) { direction_ = direction; }
    ScrollDirection getDirection() const { return direction_; }
    // Not bounceable: offsets are held within [minContainerOffset, maxContainerOffset].
    void setBounceable(bool bounceable) { bounceable_ = bounceable; }
    bool isBounceable() const { return bounceable_; }
    void setClippingToBounds(bool clipping) { clipping_ = clipping; }
    bool isClippingToBounds() const { return clipping_; }
    // Always off: the game's scroll layer handles the touches.
    bool isTouchEnabled() const { return false; }

    // Brings the offset range up to date with the container's size and scale: without bouncing, an
    // offset that the range no longer allows is moved to its nearest end. A new container or
    // container size does this by itself.
    void updateInset();

    // Used by the offset animation: moves the container without stopping the animation.
    void applyContentOffset(Vec2 offset);

protected:
    void visitChildren(RenderContext& context, const DrawState& state) override;

private:
    std::shared_ptr<Node> container_;
    ScrollDirection direction_ = ScrollDirection::Both;
    bool bounceable_ = true;
    bool clipping_ = true;
};

} // namespace sparkle
