/*
 * Moves a container inside a view of fixed size and clips what the container draws. The offset is
 * kept nowhere but in the container's position; applyContentOffset limits it when bouncing is off
 * and then moves the container. Animated changes run as a tagged action on the view, so that a
 * later request can find and stop them.
 */
#include "engine/scene/ScrollView.h"

#include "engine/actions/ContentOffsetTo.h"
#include "engine/scene/DrawState.h"

#include <algorithm>
#include <cmath>

namespace sparkle {

std::shared_ptr<ScrollView> ScrollView::create(Size viewSize, std::shared_ptr<Node> container) {
    auto view = std::make_shared<ScrollView>(viewSize);
    view->setContainer(container ? std::move(container) : Node::create());
    return view;
}

ScrollView::ScrollView(Size viewSize) {
    // The override in this class resizes the container and would do nothing here, as there is none
    // yet; the base version sizes the view itself.
    Node::setContentSize(viewSize);
}

void ScrollView::setViewSize(Size size) {
    Node::setContentSize(size);
}

void ScrollView::setContainer(std::shared_ptr<Node> container) {
    // Setting the same container again keeps its offset, and null leaves the present one in place.
    if (!container || container == container_) {
        return;
    }
    if (container_) {
        removeChild(container_, true);
    }
    container_ = std::move(container);
    // The offset range assumes that the position is the container's lower-left corner, so the
    // anchor must count and be (0, 0).
    container_->ignoreAnchorPointForPosition(false);
    container_->setAnchorPoint({0, 0});
    container_->setPosition(0, 0);
    addChild(container_);
    updateInset();
}

void ScrollView::setContentSize(Size size) {
    if (container_) {
        container_->setContentSize(size);
        updateInset();
    }
}

void ScrollView::updateInset() {
    if (container_ && !bounceable_) {
        applyContentOffset(getContentOffset());
    }
}

Size ScrollView::getContainerSize() const {
    return container_ ? container_->getContentSize() : Size{};
}

Vec2 ScrollView::minContainerOffset() const {
    if (!container_) {
        return {0, 0};
    }
    const Size view = getViewSize();
    const Size content = container_->getContentSize();
    // A view 100 wide over content 300 wide at scale 1 gives -200; content 60 wide gives 40, which
    // is above the maximum of 0.
    return {view.width - content.width * container_->getScaleX(),
            view.height - content.height * container_->getScaleY()};
}

void ScrollView::setContentOffset(Vec2 offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, DEFAULT_ANIMATION_SECONDS);
        return;
    }
    // Stopped first, or an animation under way would go on moving the container away from this
    // offset.
    stopActionByTag(OFFSET_ACTION_TAG);
    applyContentOffset(offset);
}

void ScrollView::setContentOffsetInDuration(Vec2 offset, float seconds) {
    stopActionByTag(OFFSET_ACTION_TAG);
    auto tween = ContentOffsetTo::create(seconds, offset);
    tween->setTag(OFFSET_ACTION_TAG);
    runAction(tween);
}

void ScrollView::applyContentOffset(Vec2 offset) {
    if (!container_) {
        return;
    }
    if (!bounceable_) {
        const Vec2 low = minContainerOffset();
        const Vec2 high = maxContainerOffset();
        // std::clamp requires its low bound not to exceed the high one. Content smaller than the
        // view gives a positive low, such as 40 against 0; std::min turns that into the range 0 to
        // 0, which pins the content to the lower-left corner.
        offset.x = std::clamp(offset.x, std::min(low.x, high.x), high.x);
        offset.y = std::clamp(offset.y, std::min(low.y, high.y), high.y);
    }
    container_->setPosition(offset);
}

Vec2 ScrollView::getContentOffset() const {
    return container_ ? container_->getPosition() : Vec2{};
}

void ScrollView::visitChildren(RenderContext& context, const DrawState& state) {
    if (!clipping_) {
        Node::visitChildren(context, state);
        return;
    }
    // The view's box in target pixels (its bounding box when turned), whole pixels, inside any
    // clip already in force.
    const Size view = getViewSize();
    Rect box = state.transform.applyToRect({0, 0, view.width, view.height});
    float left = std::round(box.minX());
    float top = std::round(box.minY());
    float right = std::round(box.maxX());
    float bottom = std::round(box.maxY());
    if (state.clip) {
        left = std::max(left, state.clip->minX());
        top = std::max(top, state.clip->minY());
        right = std::min(right, state.clip->maxX());
        bottom = std::min(bottom, state.clip->maxY());
    }
    // No area is left to draw in, so the children are not visited at all.
    if (right <= left || bottom <= top) {
        return;
    }
    // The narrowed clip goes into a copy, so it holds for this subtree and not for what the caller
    // draws next.
    DrawState clipped = state;
    clipped.clip = Rect{left, top, right - left, bottom - top};
    Node::visitChildren(context, clipped);
}

} // namespace sparkle
