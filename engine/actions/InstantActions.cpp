/*
 * Acts on the target from update whatever the progress, so each further update acts again; with no
 * target nothing happens.
 */
#include "engine/actions/InstantActions.h"

#include "engine/scene/Node.h"

namespace sparkle {

std::shared_ptr<CallFunc> CallFunc::create(std::function<void()> function) {
    return std::make_shared<CallFunc>(std::move(function));
}

void CallFunc::update(float) {
    if (target_ != nullptr && function_) {
        // A copy: the call may stop and release this action.
        auto function = function_;
        // Stays the last statement: this action may no longer exist once the call returns.
        function();
    }
}

std::shared_ptr<Show> Show::create() {
    return std::make_shared<Show>();
}

void Show::update(float) {
    if (target_ != nullptr) {
        target_->setVisible(true);
    }
}

std::shared_ptr<Hide> Hide::create() {
    return std::make_shared<Hide>();
}

void Hide::update(float) {
    if (target_ != nullptr) {
        target_->setVisible(false);
    }
}

} // namespace sparkle
