/*
 * Changes one node property per action: startWithTarget records the start value, and update
 * computes the new value from that and the progress, not from the last step, so errors do not add
 * up. The relative variants and JumpTo work out their missing end or delta after the base start
 * has read the node, which makes a repeated action continue from where the node then is.
 * startWithTarget needs a node that is not null; the updates here do nothing while target_ is
 * null.
 */
#include "engine/actions/IntervalActions.h"

#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace sparkle {

namespace {
// Not clamped, so progress below 0 or above 1 runs past the ends, as the back curves need.
float lerp(float from, float to, float progress) {
    return from + (to - from) * progress;
}
} // namespace

std::shared_ptr<DelayTime> DelayTime::create(float duration) {
    return std::make_shared<DelayTime>(duration);
}

// --- Move ---

std::shared_ptr<MoveTo> MoveTo::create(float duration, Vec2 position) {
    return std::make_shared<MoveTo>(duration, position);
}

void MoveTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveTo::update(float progress) {
    if (target_ == nullptr) {
        return;
    }
    // Tests for exactly 1, not for 1 or more, so an overshoot such as 1.08 still goes through
    // lerp, while the final update writes end_ without rounding.
    target_->setPosition(
        progress == 1 ? end_ : Vec2{lerp(start_.x, end_.x, progress), lerp(start_.y, end_.y, progress)});
}

std::shared_ptr<MoveBy> MoveBy::create(float duration, Vec2 delta) {
    return std::make_shared<MoveBy>(duration, delta);
}

void MoveBy::startWithTarget(Node* target) {
    MoveTo::startWithTarget(target);
    // Needs start_, so it follows the base call. From x = 10 with a delta of 5 the first run ends
    // at 15 and a repeat at 20.
    end_ = start_ + delta_;
}

// --- Scale ---

std::shared_ptr<ScaleTo> ScaleTo::create(float duration, float scale) {
    return std::make_shared<ScaleTo>(duration, scale, scale);
}

std::shared_ptr<ScaleTo> ScaleTo::create(float duration, float scaleX, float scaleY) {
    return std::make_shared<ScaleTo>(duration, scaleX, scaleY);
}

void ScaleTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float progress) {
    if (target_ == nullptr) {
        return;
    }
    if (progress == 1) {
        target_->setScale(endX_, endY_);
    } else {
        target_->setScale(lerp(startX_, endX_, progress), lerp(startY_, endY_, progress));
    }
}

std::shared_ptr<ScaleBy> ScaleBy::create(float duration, float factor) {
    return std::make_shared<ScaleBy>(duration, factor, factor);
}

std::shared_ptr<ScaleBy> ScaleBy::create(float duration, float factorX, float factorY) {
    return std::make_shared<ScaleBy>(duration, factorX, factorY);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // The factors apply to the scale at the start: 2 with factor 1.5 ends at 3, and a second run
    // at 4.5.
    endX_ = startX_ * factorX_;
    endY_ = startY_ * factorY_;
}

// --- Rotate ---

std::shared_ptr<RotateTo> RotateTo::create(float duration, float degrees) {
    return std::make_shared<RotateTo>(duration, degrees);
}

void RotateTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    start_ = target->getRotation();
    // remainder gives a turn between -180 and 180: from 350 to 10 the difference of -340 becomes
    // 20.
    delta_ = std::remainder(end_ - start_, 360.0f);
}

void RotateTo::update(float progress) {
    if (target_ == nullptr) {
        return;
    }
    // The turn from 350 to 10 passes through 360 towards 370; the last update then writes 10, the
    // same direction.
    target_->setRotation(progress == 1 ? end_ : start_ + delta_ * progress);
}

std::shared_ptr<RotateBy> RotateBy::create(float duration, float degrees) {
    return std::make_shared<RotateBy>(duration, degrees);
}

void RotateBy::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float progress) {
    if (target_ == nullptr) {
        return;
    }
    // The angle is not wrapped: 350 turned by 20 ends as 370.
    target_->setRotation(start_ + delta_ * progress);
}

// --- Jump ---

std::shared_ptr<JumpBy> JumpBy::create(float duration, Vec2 delta, float height, int jumps) {
    return std::make_shared<JumpBy>(duration, delta, height, jumps);
}

void JumpBy::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    start_ = target->getPosition();
}

void JumpBy::update(float progress) {
    if (target_ == nullptr) {
        return;
    }
    if (progress == 1) {
        target_->setPosition(start_ + delta_);
        return;
    }
    // Each hop is a parabola over its share of the time, zero at both ends.
    const float hop = std::fmod(progress * static_cast<float>(jumps_), 1.0f);
    // The factor 4 makes the peak equal height_, as hop * (1 - hop) is at most 0.25. With 2 jumps,
    // progress 0.25 gives hop 0.5 and full height; progress 0.5 gives hop 0, back on the path.
    const float lift = height_ * 4 * hop * (1 - hop);
    target_->setPosition(start_ + delta_ * progress + Vec2{0, lift});
}

std::shared_ptr<JumpTo> JumpTo::create(float duration, Vec2 position, float height, int jumps) {
    return std::make_shared<JumpTo>(duration, position, height, jumps);
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // Replaces the empty delta from the constructor; JumpBy::update then does the rest.
    delta_ = end_ - start_;
}

// --- Tint ---

std::shared_ptr<TintTo> TintTo::create(float duration, Color3B color) {
    return std::make_shared<TintTo>(duration, color);
}

std::shared_ptr<TintTo> TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b) {
    return std::make_shared<TintTo>(duration, Color3B{r, g, b});
}

void TintTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    start_ = target->getColor();
}

void TintTo::update(float progress) {
    if (target_ == nullptr) {
        return;
    }
    if (progress == 1) {
        target_->setColor(end_);
        return;
    }
    auto channel = [progress](uint8_t from, uint8_t to) {
        // Clamping comes before the cast because an overshoot can leave the byte range: from 200
        // to 255 at progress 1.1 gives 260.5, which is held at 255.
        return static_cast<uint8_t>(std::lround(std::clamp(lerp(from, to, progress), 0.0f, 255.0f)));
    };
    target_->setColor({channel(start_.r, end_.r), channel(start_.g, end_.g), channel(start_.b, end_.b)});
}

std::shared_ptr<TintBy> TintBy::create(float duration, int deltaR, int deltaG, int deltaB) {
    return std::make_shared<TintBy>(duration, deltaR, deltaG, deltaB);
}

void TintBy::startWithTarget(Node* target) {
    TintTo::startWithTarget(target);
    auto channel = [](uint8_t from, int delta) {
        // The sum is an int, so it can leave the byte range before it is clamped: 200 + 100 gives
        // 255 and 20 - 50 gives 0.
        return static_cast<uint8_t>(std::clamp(from + delta, 0, 255));
    };
    end_ = {channel(start_.r, deltaR_), channel(start_.g, deltaG_), channel(start_.b, deltaB_)};
}

// --- Blink ---

std::shared_ptr<Blink> Blink::create(float duration, int blinks) {
    return std::make_shared<Blink>(duration, blinks);
}

void Blink::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    wasVisible_ = target->isVisible();
}

void Blink::stop() {
    // Restores before the base stop, while target_ is still at hand. A blink cut off in its hidden
    // half would otherwise leave the node hidden.
    if (target_ != nullptr) {
        target_->setVisible(wasVisible_);
    }
    FiniteTimeAction::stop();
}

void Blink::update(float progress) {
    if (target_ == nullptr) {
        return;
    }
    if (progress >= 1) {
        target_->setVisible(wasVisible_);
        return;
    }
    // With 2 blinks, progress 0.1 gives phase 0.2, hidden; progress 0.25 gives 0.5, shown.
    const float phase = std::fmod(std::max(0.0f, progress) * static_cast<float>(blinks_), 1.0f);
    target_->setVisible(phase >= 0.5f);
}

// --- Fade ---

std::shared_ptr<FadeTo> FadeTo::create(float duration, uint8_t opacity) {
    return std::make_shared<FadeTo>(duration, opacity);
}

void FadeTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float progress) {
    if (target_ == nullptr) {
        return;
    }
    if (progress == 1) {
        target_->setOpacity(end_);
        return;
    }
    // Held within 0 to 255 before the cast, as in TintTo; from 0 to 255, progress 0.5 gives 127.5,
    // rounded to 128.
    target_->setOpacity(
        static_cast<uint8_t>(std::lround(std::clamp(lerp(start_, end_, progress), 0.0f, 255.0f))));
}

std::shared_ptr<FadeIn> FadeIn::create(float duration) {
    return std::make_shared<FadeIn>(duration);
}

void FadeIn::startWithTarget(Node* target) {
    FadeTo::startWithTarget(target);
    // Must follow the base call, which stores the node's current opacity in start_.
    start_ = 0;
    // Transparent from the start, not only from the first step.
    target->setOpacity(0);
}

std::shared_ptr<FadeOut> FadeOut::create(float duration) {
    return std::make_shared<FadeOut>(duration);
}

void FadeOut::startWithTarget(Node* target) {
    FadeTo::startWithTarget(target);
    // Overrides the opacity read by the base call. The node itself changes with the first update:
    // at progress 0.2 it gets 204, even if it was at 100 before.
    start_ = 255;
}

} // namespace sparkle
