/*
 * Bends the progress of an inner action: EaseAction takes over its duration, forwards start and
 * stop, and passes each progress through a curve before the inner update. The create functions
 * differ only in the curve they hand to make, so all of them return null for a null inner action.
 */
#include "engine/actions/EaseActions.h"

#include "engine/base/Log.h"

#include <cmath>

namespace sparkle {

namespace {

// The usual overshoot of the back curves: about 10 % past the end.
constexpr float BACK_OVERSHOOT = 1.70158f;
constexpr float HALF_PI = 1.57079632679489661923f;

std::shared_ptr<EaseAction> make(std::shared_ptr<FiniteTimeAction> inner, EaseAction::Curve curve,
                                 const char* name) {
    if (!inner) {
        log("%s: null action", name);
        return nullptr;
    }
    return std::make_shared<EaseAction>(std::move(inner), std::move(curve));
}

} // namespace

// The base reads the duration before inner is moved into inner_, since bases are initialized
// before members.
EaseAction::EaseAction(std::shared_ptr<FiniteTimeAction> inner, Curve curve)
    : FiniteTimeAction(inner ? inner->getDuration() : 0), inner_(std::move(inner)), curve_(std::move(curve)) {
}

void EaseAction::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    if (inner_) {
        inner_->startWithTarget(target);
    }
}

void EaseAction::stop() {
    // update never stops the inner action, not even at 1, so this does. A null target means it is
    // not running and needs no stop.
    if (inner_ && inner_->getTarget() != nullptr) {
        inner_->stop();
    }
    FiniteTimeAction::stop();
}

void EaseAction::update(float progress) {
    if (!inner_ || target_ == nullptr) {
        return;
    }
    // The ends are passed as they are, whatever the curve's rounding.
    inner_->update(progress <= 0 ? 0.0f : progress >= 1 ? 1.0f : curve_(progress));
}

std::shared_ptr<EaseAction> EaseIn::create(std::shared_ptr<FiniteTimeAction> inner, float rate) {
    // Rate 2 turns 0.5 into 0.25; a rate of 1 is linear.
    return make(
        std::move(inner), [rate](float t) { return std::pow(t, rate); }, "EaseIn");
}

std::shared_ptr<EaseAction> EaseOut::create(std::shared_ptr<FiniteTimeAction> inner, float rate) {
    // Rate 2 turns 0.25 into 0.5. Rate 0 would divide by zero, so it falls back to a linear run.
    const float exponent = rate != 0 ? 1 / rate : 1;
    return make(
        std::move(inner), [exponent](float t) { return std::pow(t, exponent); }, "EaseOut");
}

std::shared_ptr<EaseAction> EaseInOut::create(std::shared_ptr<FiniteTimeAction> inner, float rate) {
    return make(
        std::move(inner),
        [rate](float t) {
            // Two mirrored halves that meet at 0.5: with rate 2, 0.25 gives 0.125 and 0.75 gives
            // 0.875.
            const float doubled = t * 2;
            return doubled < 1 ? 0.5f * std::pow(doubled, rate) : 1 - 0.5f * std::pow(2 - doubled, rate);
        },
        "EaseInOut");
}

std::shared_ptr<EaseAction> EaseBackIn::create(std::shared_ptr<FiniteTimeAction> inner) {
    // Negative while t is below 1.70158 / 2.70158, about 0.63: at 0.5 it gives about -0.088.
    return make(
        std::move(inner), [](float t) { return t * t * ((BACK_OVERSHOOT + 1) * t - BACK_OVERSHOOT); },
        "EaseBackIn");
}

std::shared_ptr<EaseAction> EaseBackOut::create(std::shared_ptr<FiniteTimeAction> inner) {
    return make(
        std::move(inner),
        [](float t) {
            // EaseBackIn mirrored: u runs from -1 to 0, and t = 0.5 gives about 1.088.
            const float u = t - 1;
            return u * u * ((BACK_OVERSHOOT + 1) * u + BACK_OVERSHOOT) + 1;
        },
        "EaseBackOut");
}

std::shared_ptr<EaseAction> EaseSineOut::create(std::shared_ptr<FiniteTimeAction> inner) {
    return make(
        std::move(inner), [](float t) { return std::sin(t * HALF_PI); }, "EaseSineOut");
}

} // namespace sparkle
