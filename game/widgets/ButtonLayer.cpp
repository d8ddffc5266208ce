/*
 * Turns a touch into a sound, a state sprite, a bounce, a dim and a click callback. The press
 * either bounces, with the click as the bounce's last step, or clicks directly; the release undoes
 * the look, may start the throttle, and clicks itself when doClickHandlerOnTouchEnded is set. The
 * throttle and Layer's runActionSafe both switch isTouchEnabled off for a while, so the throttle's
 * timer has to respect the value that Layer saved.
 */
#include "game/widgets/ButtonLayer.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/AudioEngine.h"
#include "game/widgets/NativeHooks.h"

namespace sparkle {

// Normal comes first because the other states copy its position. Without a normal sprite the
// closing setState does nothing and the state name stays empty.
std::shared_ptr<ButtonLayer> ButtonLayer::create(SpriteSource normal, SpriteSource selected,
                                                 SpriteSource disabled) {
    auto button = std::make_shared<ButtonLayer>();
    if (!normal.empty()) {
        button->setStateSprite(std::move(normal), "normal");
    }
    if (!selected.empty()) {
        button->setStateSprite(std::move(selected), "selected");
    }
    if (!disabled.empty()) {
        button->setStateSprite(std::move(disabled), "disabled");
    }
    button->setState("normal");
    return button;
}

ButtonLayer::ButtonLayer() = default;

std::shared_ptr<Sprite> ButtonLayer::getStateSprite(const std::string& state) const {
    auto it = stateSprites_.find(state);
    return it == stateSprites_.end() ? nullptr : it->second;
}

// A replacement keeps the old sprite's z-order and visibility; a new one starts hidden unless it
// is the normal one. A source that resolves to null leaves the old sprite in place.
void ButtonLayer::setStateSprite(SpriteSource source, const std::string& state) {
    auto sprite = source.resolve();
    if (!sprite) {
        return;
    }
    if (auto normal = getStateSprite("normal")) {
        sprite->setPosition(normal->getPosition());
    } else {
        const Size size = sprite->getContentSize();
        sprite->setPosition(size.width / 2, size.height / 2);
    }
    auto previous = getStateSprite(state);
    const int zOrder = previous ? previous->getZOrder() : 0;
    sprite->setVisible(previous ? previous->isVisible() : state == "normal");
    if (state == "normal") {
        setSprite(sprite);
        reorderChild(sprite, zOrder);
    } else {
        if (previous) {
            removeChild(previous, true);
        }
        addChild(sprite, zOrder);
    }
    stateSprites_[state] = sprite;
}

std::set<std::string> ButtonLayer::getStates() const {
    std::set<std::string> states;
    for (const auto& entry : stateSprites_) {
        states.insert(entry.first);
    }
    return states;
}

void ButtonLayer::setState(const std::string& state) {
    auto sprite = getStateSprite(state);
    if (!sprite) {
        return;
    }
    for (const auto& [name, other] : stateSprites_) {
        other->setVisible(name == state);
    }
    const Size size = sprite->getContentSize();
    // The centre stays where it is: the content grows or shrinks around it.
    setContentSize(size);
    // Overrides the position copied from the normal sprite: beside a normal one of 100x40, a
    // selected one of 120x50 moves from (50, 20) to (60, 25).
    sprite->setPosition(size.width / 2, size.height / 2);
    state_ = state;
}

void ButtonLayer::callClickHandler() {
    if (clickHandler && !doClickHandlerOnTouchEnded) {
        // Called through a copy, so the handler may reassign clickHandler while it runs.
        auto handler = clickHandler;
        handler(*this);
    }
}

void ButtonLayer::playTouchSound() {
    const std::string& sound = touchSound.empty() ? defaultTouchSound : touchSound;
    if (!sound.empty()) {
        AudioEngine::getInstance().playEffect(sound, false);
    }
}

void ButtonLayer::onTouchAnimation() {
    if (onTouchAnimationReplacement) {
        auto replacement = onTouchAnimationReplacement;
        replacement(*this);
        return;
    }
    // A press during a bounce clicks at once and starts no second bounce, which would take a
    // half-grown scale, say 1.1, as its resting size.
    if (animating_) {
        callClickHandler();
        return;
    }
    animating_ = true;
    const float scale = getScale();
    std::weak_ptr<Node> weak = weak_from_this();
    // Runs about 0.2 s after the press, once the scale has gone from 1 to 1.2 and back. The locked
    // pointer keeps the button alive through the handler, so animating_ can still be written after
    // it.
    auto finish = CallFunc::create([weak] {
        if (auto node = weak.lock()) {
            auto& button = static_cast<ButtonLayer&>(*node);
            button.callClickHandler();
            button.animating_ = false;
        }
    });
    runAction(Sequence::create({ScaleTo::create(BOUNCE_STEP_DURATION, scale * BOUNCE_SCALE),
                                ScaleTo::create(BOUNCE_STEP_DURATION, scale), finish}));
}

bool ButtonLayer::onTouchBegan(float x, float y) {
    playTouchSound();
    if (enableAutoState) {
        setState("selected");
    }
    if (enableOnTouchAnimation) {
        onTouchAnimation();
    } else {
        callClickHandler();
    }
    if (dimOnPress) {
        widgetSetColorDim(shared_from_this(), true);
    }
    return SpriteLayer::onTouchBegan(x, y);
}

void ButtonLayer::onTouchMoved(float x, float y) {
    SpriteLayer::onTouchMoved(x, y);
}

// Layer sends cancelled touches here too, and the end wherever the finger is, so with
// doClickHandlerOnTouchEnded a release outside the button also clicks.
void ButtonLayer::onTouchEnded(float x, float y) {
    auto self = shared_from_this();
    if (enableAutoState) {
        setState("normal");
    }
    if (minClickInterval > 0) {
        // The interval counts from the release: until the timer fires, touchHit refuses the
        // button.
        isTouchEnabled = false;
        throttlePending_ = true;
        std::weak_ptr<Node> weak = self;
        scheduleOnce(
            [weak] {
                if (auto node = weak.lock()) {
                    auto& button = static_cast<ButtonLayer&>(*node);
                    button.throttlePending_ = false;
                    // A glide home started by the same touch ends by giving back the state it
                    // saved (cleared by this throttle): hand the value to it instead, so the
                    // button comes back when both are over.
                    if (button._origIsTouchEnabled) {
                        // Reached even when the saved value is false: the test on the optional
                        // asks only whether one is saved.
                        button._origIsTouchEnabled = true;
                    } else {
                        button.isTouchEnabled = true;
                    }
                }
            },
            minClickInterval);
    }
    if (dimOnPress) {
        widgetSetColorDim(self, false);
    }
    if (doClickHandlerOnTouchEnded && clickHandler) {
        auto handler = clickHandler;
        handler(*this);
    }
    SpriteLayer::onTouchEnded(x, y);
}

void ButtonLayer::cleanup() {
    // The base goes first: Layer's cleanup may give back a false that was saved during the
    // throttle, and the throttle's own true has to come after it.
    SpriteLayer::cleanup();
    animating_ = false;
    if (throttlePending_) {
        throttlePending_ = false;
        isTouchEnabled = true;
    }
}

// A value of the wrong type is logged and leaves the field as it was; names not listed here go on
// to SpriteLayer. Numbers arrive as double and are narrowed to float.
bool ButtonLayer::setAttribute(const std::string& name, const AttributeValue& value) {
    if (name == "touchSound") {
        return attributeAs(value, touchSound) || rejectAttribute(name);
    }
    if (name == "defaultTouchSound") {
        return attributeAs(value, defaultTouchSound) || rejectAttribute(name);
    }
    if (name == "enableOnTouchAnimation") {
        return attributeAs(value, enableOnTouchAnimation) || rejectAttribute(name);
    }
    if (name == "enableAutoState") {
        return attributeAs(value, enableAutoState) || rejectAttribute(name);
    }
    if (name == "minClickInterval") {
        return attributeAs(value, minClickInterval) || rejectAttribute(name);
    }
    if (name == "dimOnPress") {
        return attributeAs(value, dimOnPress) || rejectAttribute(name);
    }
    if (name == "doClickHandlerOnTouchEnded") {
        return attributeAs(value, doClickHandlerOnTouchEnded) || rejectAttribute(name);
    }
    if (name == "clickHandler") {
        // Only the exact type matches: a function taking a Layer&, as tapHandler does, is
        // rejected.
        if (const auto* f = std::get_if<ClickHandler>(&value)) {
            clickHandler = *f;
            return true;
        }
        return rejectAttribute(name);
    }
    return SpriteLayer::setAttribute(name, value);
}

} // namespace sparkle
