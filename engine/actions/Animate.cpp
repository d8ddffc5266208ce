/*
 * Plays a list of frames on a sprite by turning progress into a frame index. Starting remembers
 * the sprite's displayed frame, updates swap frames as the index changes, and stopping puts the
 * remembered one back if asked to. On a target that is not a sprite, time still runs but nothing
 * is shown.
 */
#include "engine/actions/Animate.h"

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>

namespace sparkle {

std::shared_ptr<Animation> Animation::create(std::vector<std::shared_ptr<SpriteFrame>> frames,
                                             float delayPerUnit) {
    auto animation = std::make_shared<Animation>();
    std::erase(frames, nullptr);
    animation->frames = std::move(frames);
    animation->delayPerUnit = std::max(0.0f, delayPerUnit);
    return animation;
}

std::shared_ptr<Animate> Animate::create(std::shared_ptr<Animation> animation, RestoreFrame restore) {
    if (!animation) {
        log("Animate: null animation");
        animation = Animation::create({}, 0);
    }
    return std::make_shared<Animate>(std::move(animation), restore);
}

// The base is initialised first, so the duration is read before the pointer is moved.
Animate::Animate(std::shared_ptr<Animation> animation, RestoreFrame restore)
    : FiniteTimeAction(animation ? animation->duration() : 0), animation_(std::move(animation)),
      restore_(restore) {}

void Animate::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    sprite_ = dynamic_cast<Sprite*>(target);
    // Matches no index, so the first update after a start sets a frame.
    shown_ = -1;
    original_ = sprite_ != nullptr ? sprite_->getDisplayFrame() : nullptr;
}

void Animate::stop() {
    // Must come before the base stop, which clears the target; a detached action has none and
    // leaves the sprite alone.
    if (restore_ == RestoreFrame::Yes && sprite_ != nullptr && target_ != nullptr && original_) {
        sprite_->setDisplayFrame(original_);
    }
    sprite_ = nullptr;
    FiniteTimeAction::stop();
}

void Animate::update(float progress) {
    if (sprite_ == nullptr || target_ == nullptr || !animation_ || animation_->frames.empty()) {
        return;
    }
    // With 4 frames, progress 0.6 gives index 2, and progress 1 gives 4, brought back to 3.
    const int count = static_cast<int>(animation_->frames.size());
    // Clamped both ways: an easing curve may hand progress outside [0, 1].
    const int index =
        std::clamp(static_cast<int>(std::floor(progress * static_cast<float>(count))), 0, count - 1);
    if (index != shown_) {
        shown_ = index;
        sprite_->setDisplayFrame(animation_->frames[static_cast<size_t>(index)]);
    }
}

} // namespace sparkle
