#pragma once
// ButtonLayer: a SpriteLayer with a sprite per named state, a touch sound, a bounce when pressed,
// dimming while pressed, a click callback and a throttle against repeated clicks.

#include "game/widgets/SpriteLayer.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace sparkle {

class ButtonLayer : public SpriteLayer {
public:
    using ClickHandler = std::function<void(ButtonLayer& sender)>;
    static constexpr float BOUNCE_STEP_DURATION = 0.1f;
    static constexpr float BOUNCE_SCALE = 1.2f;

    // Class-wide default touch sound: read once by every button (and every object of a class
    // built on it) at creation. Empty: none.
    static inline std::string classDefaultTouchSound;

    static std::shared_ptr<ButtonLayer> create(SpriteSource normal = {}, SpriteSource selected = {},
                                               SpriteSource disabled = {});
    ButtonLayer();

    // Empty: none.
    std::string touchSound;
    std::string defaultTouchSound = classDefaultTouchSound;
    bool enableOnTouchAnimation = true;
    bool enableAutoState = false;
    float minClickInterval = 0;
    bool dimOnPress = true;
    ClickHandler clickHandler;
    bool doClickHandlerOnTouchEnded = false;
    // Per-instance replacement of the press animation; it must call clickHandler itself.
    std::function<void(ButtonLayer& self)> onTouchAnimationReplacement;

    // "normal", "selected", "disabled" or a custom state name.
    void setStateSprite(SpriteSource sprite, const std::string& state);
    // A state without a sprite changes nothing.
    void setState(const std::string& state);
    std::shared_ptr<Sprite> getStateSprite(const std::string& state) const;
    const std::string& getState() const { return state_; }
    std::set<std::string> getStates() const;
    bool isAnimating() const { return animating_; }

    virtual void onTouchAnimation();

    bool onTouchBegan(float x, float y) override;
    void onTouchMoved(float x, float y) override;
    void onTouchEnded(float x, float y) override;
    bool setAttribute(const std::string& name, const AttributeValue& value) override;
    // Also ends a bounce and a click throttle that the cleanup stopped half-way.
    void cleanup() override;

protected:
    void callClickHandler();
    void playTouchSound();

private:
    std::map<std::string, std::shared_ptr<Sprite>> stateSprites_;
    std::string state_;
    bool animating_ = false;
    bool throttlePending_ = false;
};

} // namespace sparkle
