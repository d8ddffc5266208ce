/*
 * Drives child actions on one node by turning the composite's own progress or elapsed time into a
 * progress for each child. A child goes through startWithTarget, update and stop in that order,
 * and gets update(1) before stop when it ends normally. A child's update can run code that stops
 * the composite, so target_ is tested again afterwards; null means the run is over. The loops let
 * one long step finish several children, so none is skipped at a low frame rate.
 */
#include "engine/actions/CompositeActions.h"

#include "engine/base/Log.h"

#include <algorithm>

namespace sparkle {

namespace {

// Tolerance for rounding in the time sums and products: a part that ends at 0.3 still ends when
// time comes out as 0.2999999.
constexpr float TIME_EPSILON = 1e-6f;

// owner names the caller in the log line; null stays silent.
FiniteActions withoutNulls(FiniteActions actions, const char* owner) {
    const auto before = actions.size();
    std::erase(actions, nullptr);
    if (owner != nullptr && actions.size() != before) {
        log("%s: null action ignored", owner);
    }
    return actions;
}

float totalDuration(const FiniteActions& actions) {
    float total = 0;
    for (const auto& action : actions) {
        total += action->getDuration();
    }
    return total;
}

float longestDuration(const FiniteActions& actions) {
    float longest = 0;
    for (const auto& action : actions) {
        longest = std::max(longest, action->getDuration());
    }
    return longest;
}

} // namespace

// --- Sequence ---

std::shared_ptr<Sequence> Sequence::create(FiniteActions actions) {
    return std::make_shared<Sequence>(std::move(actions));
}

// The base is built before actions_, so the duration comes from a filtered copy while the
// parameter is still intact; the move comes afterwards. Only the second filtering passes a name,
// so nulls are logged once.
Sequence::Sequence(FiniteActions actions)
    : FiniteTimeAction(totalDuration(withoutNulls(actions, nullptr))),
      actions_(withoutNulls(std::move(actions), "Sequence")) {
    // starts_[i] is the sum of the durations before part i: parts of 0.5 and 1.5 give 0 and 0.5.
    float start = 0;
    for (const auto& action : actions_) {
        starts_.push_back(start);
        start += action->getDuration();
    }
}

void Sequence::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

// Only a part that was started is stopped. Putting current_ past the end makes later updates do
// nothing until the next startWithTarget.
void Sequence::stop() {
    if (current_ < actions_.size() && currentStarted_) {
        actions_[current_]->stop();
    }
    current_ = actions_.size();
    FiniteTimeAction::stop();
}

void Sequence::update(float progress) {
    const bool finishing = progress >= 1;
    const float time = progress * getDuration();
    while (current_ < actions_.size() && target_ != nullptr) {
        // Copying the shared pointer keeps the part alive while its update runs.
        const auto action = actions_[current_];
        if (!currentStarted_) {
            currentStarted_ = true;
            action->startWithTarget(target_);
        }
        const float start = starts_[current_];
        const float duration = action->getDuration();
        // At progress 1 every part left is finished, even if rounding puts its end beyond time. A
        // part of zero duration also ends here once reached, which keeps 0 out of the division
        // below.
        if (finishing || time + TIME_EPSILON >= start + duration) {
            action->update(1);
            // The part may have stopped the whole sequence (a call that removes the node).
            if (target_ == nullptr) {
                return;
            }
            action->stop();
            ++current_;
            currentStarted_ = false;
            continue;
        }
        // With parts of 0.5 and 1.5, progress 0.5 gives time 1: the first part has ended and the
        // second gets (1 - 0.5) / 1.5, about 0.33.
        action->update((time - start) / duration);
        return;
    }
}

// --- Spawn ---

std::shared_ptr<Spawn> Spawn::create(FiniteActions actions) {
    return std::make_shared<Spawn>(std::move(actions));
}

Spawn::Spawn(FiniteActions actions)
    : FiniteTimeAction(longestDuration(withoutNulls(actions, nullptr))),
      actions_(withoutNulls(std::move(actions), "Spawn")) {}

void Spawn::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    // One flag per part, cleared for each run; a part that ends before the longest one is then
    // neither updated nor stopped again.
    finished_.assign(actions_.size(), false);
    for (const auto& action : actions_) {
        action->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i) {
        // Before the first start finished_ is empty, so no part is stopped.
        if (i < finished_.size() && !finished_[i]) {
            actions_[i]->stop();
            finished_[i] = true;
        }
    }
    FiniteTimeAction::stop();
}

void Spawn::update(float progress) {
    const float time = progress * getDuration();
    for (size_t i = 0; i < actions_.size() && target_ != nullptr; ++i) {
        if (finished_[i]) {
            continue;
        }
        const auto action = actions_[i];
        const float duration = action->getDuration();
        // With parts of 1 and 2, progress 0.75 gives time 1.5: the first gets 1 and is stopped,
        // the second gets 0.75.
        const bool finishing = progress >= 1 || time + TIME_EPSILON >= duration;
        action->update(finishing ? 1.0f : time / duration);
        // If the update stopped this Spawn, stop() has already stopped the part.
        if (finishing && target_ != nullptr) {
            action->stop();
            finished_[i] = true;
        }
    }
}

// --- Repeat ---

std::shared_ptr<Repeat> Repeat::create(std::shared_ptr<FiniteTimeAction> action, int times) {
    return std::make_shared<Repeat>(std::move(action), times);
}

// The duration is read from action before the member initializer moves it away. A negative count
// becomes 0, which gives duration 0 and no rounds.
Repeat::Repeat(std::shared_ptr<FiniteTimeAction> action, int times)
    : FiniteTimeAction(action ? action->getDuration() * static_cast<float>(std::max(0, times)) : 0),
      action_(std::move(action)), times_(std::max(0, times)) {
    if (!action_) {
        log("Repeat: null action ignored");
        times_ = 0;
    }
}

void Repeat::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    completed_ = 0;
    if (times_ > 0) {
        action_->startWithTarget(target);
    }
}

void Repeat::stop() {
    // The next round starts as soon as one ends, so completed_ below times_ means the action is
    // running and needs its stop.
    if (completed_ < times_) {
        action_->stop();
        completed_ = times_;
    }
    FiniteTimeAction::stop();
}

void Repeat::update(float progress) {
    const bool finishing = progress >= 1;
    const float duration = action_ ? action_->getDuration() : 0;
    const float time = progress * getDuration();
    while (completed_ < times_ && target_ != nullptr) {
        const float roundStart = duration * static_cast<float>(completed_);
        // With a duration of 2 and 3 times, progress 0.75 gives time 4.5: two rounds end and the
        // third gets (4.5 - 4) / 2 = 0.25. An action of zero duration runs all its rounds in one
        // update.
        if (finishing || time + TIME_EPSILON >= roundStart + duration) {
            action_->update(1);
            if (target_ == nullptr) {
                return;
            }
            action_->stop();
            ++completed_;
            if (completed_ < times_) {
                action_->startWithTarget(target_);
            }
            continue;
        }
        action_->update((time - roundStart) / duration);
        return;
    }
}

// --- RepeatForever ---

std::shared_ptr<RepeatForever> RepeatForever::create(std::shared_ptr<FiniteTimeAction> action) {
    if (!action) {
        log("RepeatForever: null action");
        return nullptr;
    }
    return std::make_shared<RepeatForever>(std::move(action));
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    action_->startWithTarget(target);
}

void RepeatForever::stop() {
    if (target_ != nullptr) {
        action_->stop();
    }
    Action::stop();
}

void RepeatForever::step(float dt) {
    if (target_ == nullptr) {
        return;
    }
    const double duration = action_->getDuration();
    // Handled apart because the loop below could not use up elapsed_ by subtracting 0 and would
    // never end.
    if (duration <= 0) {
        action_->update(1);
        if (target_ != nullptr) {
            action_->stop();
            action_->startWithTarget(target_);
        }
        return;
    }
    elapsed_ += dt;
    while (elapsed_ + TIME_EPSILON >= duration) {
        action_->update(1);
        if (target_ == nullptr) {
            return;
        }
        action_->stop();
        // Subtracting, not resetting, carries the surplus over: with a duration of 0.5, a first
        // step of 1.2 ends two rounds and leaves 0.2, so the third gets progress 0.4.
        elapsed_ -= duration;
        action_->startWithTarget(target_);
    }
    action_->update(static_cast<float>(elapsed_ / duration));
}

} // namespace sparkle
