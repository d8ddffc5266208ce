#include "engine/actions/Action.h"

#include <algorithm>

namespace sparkle {

namespace {
// Steps of 1/60 s add up in doubles to just under whole values; they still count as arrived.
constexpr double TIME_EPSILON = 1e-6;
} // namespace

void Action::startWithTarget(Node* target) {
    target_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

FiniteTimeAction::FiniteTimeAction(float duration) : duration_(std::max(0.0f, duration)) {}

void FiniteTimeAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    done_ = false;
}

void FiniteTimeAction::step(float dt) {
    if (done_) {
        return;
    }
    elapsed_ += dt;
    float progress = 1;
    if (duration_ > 0 && elapsed_ + TIME_EPSILON < duration_) {
        progress = static_cast<float>(elapsed_ / duration_);
    }
    done_ = progress >= 1;
    update(progress);
}

} // namespace sparkle
