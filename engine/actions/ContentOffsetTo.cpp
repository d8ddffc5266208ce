/*
 * Moves a scroll view's content offset in a straight line from its value at the start to end_.
 */
#include "engine/actions/ContentOffsetTo.h"

#include "engine/base/Log.h"
#include "engine/scene/ScrollView.h"

namespace sparkle {

std::shared_ptr<ContentOffsetTo> ContentOffsetTo::create(float duration, Vec2 offset) {
    return std::make_shared<ContentOffsetTo>(duration, offset);
}

void ContentOffsetTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    // Set anew on each start; for another kind of node it becomes null, and update then does
    // nothing.
    view_ = dynamic_cast<ScrollView*>(target);
    if (view_ == nullptr) {
        log("ContentOffsetTo: the target is not a scroll view");
        return;
    }
    start_ = view_->getContentOffset();
}

void ContentOffsetTo::update(float progress) {
    if (target_ == nullptr || view_ == nullptr) {
        return;
    }
    // Progress of 1 or more writes end_ itself, free of rounding. From 0 to -200, progress 0.25
    // gives -50.
    view_->applyContentOffset(progress >= 1 ? end_ : start_ + (end_ - start_) * progress);
}

} // namespace sparkle
