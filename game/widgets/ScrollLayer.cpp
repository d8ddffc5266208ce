/*
 * Scrolls a container by touch, freely or page by page, and lets an item be dragged out of it or
 * clicked in place. touchBegan records the starting point and offset, touchMoved measures the
 * scroll from those two, and touchEnded settles the content. The container's own dispatch is not
 * told of a touch until touchContainer starts one for a pick-up; containerTouched_ then remembers
 * that it is owed an end. Touches have no effect on the content before setupScroll has run.
 */
#include "game/widgets/ScrollLayer.h"

#include "engine/audio/AudioEngine.h"
#include "game/shell/Cclog.h"
#include "game/shell/Geometry.h"
#include "game/widgets/NativeHooks.h"
#include "game/widgets/SpriteLayer.h"

#include <algorithm>
#include <cmath>

namespace sparkle {

float SCROLL_STATIC_TOOL_CLICK_MOVE_THRESHOLD() {
    return __G__iOSValue2(20.0f, 30.0f);
}

std::shared_ptr<ScrollLayer> ScrollLayer::create() {
    return std::make_shared<ScrollLayer>();
}

ScrollLayer::ScrollLayer() {
    ignoreAnchorPointForPosition(false);
    setAnchorPoint({0.5f, 0.5f});
}

// Replaces the scrolling component and keeps the other: in a horizontal layer (5, 7) with value
// 100 becomes (100, 7).
Vec2 ScrollLayer::withAlong(Vec2 v, float value) const {
    if (direction == SCROLL_DIRECTION_HORIZONTAL) {
        v.x = value;
    } else {
        v.y = value;
    }
    return v;
}

float ScrollLayer::pageSize() const {
    return along({getContentSize().width, getContentSize().height});
}

float ScrollLayer::containerExtent() const {
    // The live container comes first, so a list whose creator resizes it after setupScroll scrolls
    // over the new extent.
    const Size size = container ? container->getContentSize() : containerSize;
    return along({size.width, size.height});
}

// May be called again: the scroll view and container are made once, while the direction and
// container size are refreshed. Three pages of a 320-wide horizontal view give a container 960
// wide; without pagination it starts at the view's size, and the creator enlarges it.
void ScrollLayer::setupScroll() {
    const Size view = getContentSize();
    if (!scrollView_) {
        scrollView_ = ScrollView::create(view);
        scrollView_->setPosition(0, 0);
        scrollView_->setClippingToBounds(true);
        scrollView_->setBounceable(true);
        addChild(scrollView_);
    }
    scrollView_->setDirection(direction == SCROLL_DIRECTION_HORIZONTAL ? ScrollDirection::Horizontal
                                                                       : ScrollDirection::Vertical);
    if (!container) {
        container = Layer::create();
        scrollView_->setContainer(container);
    }
    if (!paginated) {
        containerSize = view;
    } else if (direction == SCROLL_DIRECTION_HORIZONTAL) {
        containerSize = {view.width * static_cast<float>(pages), view.height};
    } else {
        containerSize = {view.width, view.height * static_cast<float>(pages)};
    }
    container->setContentSize(containerSize);
}

bool ScrollLayer::hasContainerItemTouched() const {
    if (!container) {
        return false;
    }
    // A responder holding a touch has the maximum priority and so stands first in the list;
    // looking at the first one is enough.
    auto first = container->firstTouchResponder();
    return first && first->getTouchPriority() == MAX_TOUCH_PRIORITY;
}

void ScrollLayer::touchContainer(float x, float y) {
    if (!container) {
        cclog("ScrollLayer::touchContainer: no container on layer tag %d", getTag());
        return;
    }
    // Set even if no item accepts the touch; the caller finds that out with
    // hasContainerItemTouched.
    containerTouched_ = true;
    container->onTouch(TouchPhase::Began, x, y);
}

// Replaces the base dispatch instead of extending it, and answers true in each phase, even before
// setupScroll.
bool ScrollLayer::dispatchTouch(TouchPhase phase, float x, float y) {
    if (!container || !scrollView_) {
        return true;
    }
    switch (phase) {
    case TouchPhase::Began:
        touchBegan(x, y);
        break;
    case TouchPhase::Moved:
        touchMoved(x, y);
        break;
    case TouchPhase::Ended:
        touchEnded(x, y);
        break;
    case TouchPhase::Cancelled:
        break;
    }
    return true;
}

void ScrollLayer::touchBegan(float x, float y) {
    if (containerTouched_) {
        // Left over from a cancelled touch: free the container's dispatcher for this one.
        containerTouched_ = false;
        container->onTouch(TouchPhase::Ended, previousPoint_.x, previousPoint_.y);
    }
    isScrollTouched = true;
    isScrollMoving = false;
    isScrollEnded = false;
    pickUpReleasedScroll_ = false;
    downPoint_ = previousPoint_ = {x, y};
    // Moves are measured from this offset rather than added up, so a move blocked at the border
    // leaves no drift behind.
    downOffset_ = scrollView_->getContentOffset();
    totalMove_ = 0;
    touchedItem_.reset();
    // Responders stand in priority order, so the first hit has the highest priority and, among
    // equals, comes first in the list.
    const auto responders = container->touchResponders;
    for (const auto& weak : responders) {
        if (auto item = weak.lock(); item && item->touchHit(x, y)) {
            touchedItem_ = item;
            widgetSetColorDim(item, true);
            break;
        }
    }
}

// The decision, move by move:
//   an item holds the touch             -> the move goes to the container (the item follows)
//   mostly across, >= 30 across,        -> probe four points on the way for an item; one that
//   <= 1/8 page along (or direct mode)     accepts is picked up, the content settles back
//   otherwise, beyond 1 point along     -> the content follows, within the 3/4 border
void ScrollLayer::touchMoved(float x, float y) {
    const Vec2 point{x, y};
    if (containerTouched_ && hasContainerItemTouched()) {
        container->onTouch(TouchPhase::Moved, x, y);
        previousPoint_ = point;
        return;
    }
    const float diff = along(point) - along(downPoint_);
    const float diff2 = across(point) - across(downPoint_);
    const float candidate = along(downOffset_) + diff;
    // Sums the path, not the distance: 15 points out and 15 back count as 30, which touchEnded
    // compares with the click threshold.
    totalMove_ += std::fabs(along(point) - along(previousPoint_));

    const float view = pageSize();
    // Only the limit on the side of the drag is checked. For a view of 400 and a container of
    // 1200, the offset may reach 300 one way and -1100 the other; past that the content stays
    // where it last was.
    const bool allowed =
        diff >= 0 ? candidate <= SCROLL_BORDER_RESTRICTION_FACTOR * view
                  : candidate >= -containerExtent() + view - SCROLL_BORDER_RESTRICTION_FACTOR * view;

    bool pickedUp = false;
    auto item = touchedItem_.lock();
    auto sprite = std::dynamic_pointer_cast<SpriteLayer>(item);
    // With no item under the first point the probes may still find one on the way. An item that
    // was pressed has to be a sprite layer that moves on touch; others only scroll or click.
    const bool draggable = !item || (sprite && sprite->moveOnTouch);
    const bool farAcross = touchContainerDirect ||
                           (std::fabs(diff2) >= SCROLL_TOOL_PICKUP_THRESHOLD &&
                            std::fabs(diff2) > std::fabs(diff) && std::fabs(diff) <= view * paginateFactor);
    if (draggable && farAcross) {
        pickedUp = tryPickUp(x, y);
    }
    if (!pickedUp) {
        // The dead zone holds only until scrolling starts; after that the content also follows the
        // finger back to its starting point.
        if (!isScrollMoving && diff >= -SCROLL_MOVE_THRESHOLD && diff <= SCROLL_MOVE_THRESHOLD) {
            // Not moving yet.
        } else {
            isScrollMoving = true;
            if (allowed) {
                scrollView_->setContentOffset(withAlong(downOffset_, candidate));
            }
        }
    }
    previousPoint_ = point;
}

// Probes the start, the end and two points between them, so an item the finger crossed between two
// moves is still found: from (0, 0) to (30, 0) the probes are at x = 0, 10, 20 and 30.
bool ScrollLayer::tryPickUp(float x, float y) {
    const Vec2 end{x, y};
    // Nothing changes the list until a probe hits, and the walk stops there.
    const auto responders = container->touchResponders;
    for (int k = 0; k <= 3; ++k) {
        const float t = static_cast<float>(k) / 3.0f;
        const Vec2 probe{downPoint_.x + (end.x - downPoint_.x) * t,
                         downPoint_.y + (end.y - downPoint_.y) * t};
        const bool hit =
            std::any_of(responders.begin(), responders.end(), [&](const std::weak_ptr<Layer>& weak) {
                auto responder = weak.lock();
                return responder && responder->touchHit(probe.x, probe.y);
            });
        if (!hit) {
            continue;
        }
        touchContainer(probe.x, probe.y);
        if (!hasContainerItemTouched()) {
            // Refused: end it here so the container's dispatcher is free for a later touch.
            container->onTouch(TouchPhase::Ended, probe.x, probe.y);
            // One refusal ends the probing for this move, and the caller may scroll instead.
            return false;
        }
        // The touch began at the probe, where the item was hit; this brings the item to the
        // finger.
        container->onTouch(TouchPhase::Moved, x, y);
        // Makes the touchEnded below settle the content without passing an end to the container,
        // so the item keeps the touch. The real end later finds the flag cleared and goes to the
        // item.
        pickUpReleasedScroll_ = true;
        touchEnded(x, y);
        if (auto item = touchedItem_.lock()) {
            widgetSetColorDim(item, false);
        }
        return true;
    }
    return false;
}

void ScrollLayer::settle(float diff) {
    const float page = pageSize();
    const float extent = containerExtent();
    if (paginated) {
        const int previousPage = currentPage;
        // With a page of 400 and a factor of 1/8, a drag of 50 turns the page; a scroll released
        // by a pick-up returns to the current one. On the first or last page the clamp keeps the
        // number, and the handler below is not called.
        if (!pickUpReleasedScroll_ && std::fabs(diff) >= page * paginateFactor) {
            if (diff < 0) {
                currentPage = std::min(currentPage + 1, pages);
            } else {
                currentPage = std::max(currentPage - 1, 1);
            }
            if (playSoundOnSwipe) {
                AudioEngine::getInstance().playEffect(
                    diff < 0 ? "sfx/common/swipe left.mp3" : "sfx/common/swipe right.mp3", false);
            }
        }
        // Pages count from 1: page 1 rests at 0 and page 3 of 400 points at -800.
        const float target = -page * static_cast<float>(currentPage - 1);
        scrollView_->setContentOffsetInDuration(withAlong(downOffset_, target), SCROLL_MOVE_DURATION);
        if (currentPage != previousPage && onPagingDone) {
            // Called through a copy, so the handler may replace or clear onPagingDone while it
            // runs.
            auto handler = onPagingDone;
            handler(*this, currentPage, previousPage);
        }
        return;
    }
    const float reached = along(downOffset_) + diff;
    // A container of 1200 in a view of 400 rests between -800 and 0, and a release inside that
    // range leaves it where it is. For a vertical list of 300 in the same view both limits are
    // 100, which puts its top at the view's top.
    const float lowest = page - extent;
    // A vertical list shorter than the view settles with its top at the view's top.
    const float highest = direction == SCROLL_DIRECTION_HORIZONTAL ? 0.0f : std::max(0.0f, lowest);
    if (diff > 0 && reached > 0) {
        scrollView_->setContentOffsetInDuration(withAlong(downOffset_, highest), SCROLL_MOVE_DURATION);
    } else if (diff < 0 && reached < lowest) {
        scrollView_->setContentOffsetInDuration(withAlong(downOffset_, lowest), SCROLL_MOVE_DURATION);
    }
}

void ScrollLayer::touchEnded(float x, float y) {
    // Keeps the layer alive to the end of this method, as a paging or click handler may remove it
    // from the scene.
    auto self = shared_from_this();
    isScrollTouched = false;
    isScrollMoving = false;
    isScrollEnded = true;
    // While an item holds the touch, the finger's travel was a drag of that item and must not turn
    // a page.
    if (pickUpReleasedScroll_ || !hasContainerItemTouched()) {
        settle(along({x, y}) - along(downPoint_));
    }
    if (pickUpReleasedScroll_) {
        pickUpReleasedScroll_ = false;
        return;
    }
    if (auto item = touchedItem_.lock(); item && !hasContainerItemTouched()) {
        widgetSetColorDim(item, false);
        if (totalMove_ <= SCROLL_STATIC_TOOL_CLICK_MOVE_THRESHOLD()) {
            // The item got no touch while the finger was down, since it might have become a
            // scroll; a short enough path is now replayed to it as a whole click at the release
            // point.
            item->onTouch(TouchPhase::Began, x, y);
            item->onTouch(TouchPhase::Ended, x, y);
        }
    }
    if (containerTouched_) {
        // Cleared before the call, so code triggered by the end finds the container already
        // released.
        containerTouched_ = false;
        container->onTouch(TouchPhase::Ended, x, y);
    }
}

bool ScrollLayer::setAttribute(const std::string& name, const AttributeValue& value) {
    if (name == "paginated") {
        return attributeAs(value, paginated) || rejectAttribute(name);
    }
    if (name == "pages") {
        // The container's size follows a new page count only at the next setupScroll, so set these
        // attributes before calling it.
        return attributeAs(value, pages) || rejectAttribute(name);
    }
    if (name == "paginateFactor") {
        return attributeAs(value, paginateFactor) || rejectAttribute(name);
    }
    if (name == "playSoundOnSwipe") {
        return attributeAs(value, playSoundOnSwipe) || rejectAttribute(name);
    }
    if (name == "touchContainerDirect") {
        return attributeAs(value, touchContainerDirect) || rejectAttribute(name);
    }
    return Layer::setAttribute(name, value);
}

} // namespace sparkle
