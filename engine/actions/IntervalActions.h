#pragma once
// Actions that change one property of their node over a duration: delay, move, scale, rotate,
// jump and fade. "To" actions end on the given value, "By" actions add to the start value.

#include "engine/actions/Action.h"
#include "engine/math/Vec2.h"

#include <cstdint>
#include <memory>

namespace sparkle {

// Waits; in a sequence it spaces the other actions.
class DelayTime : public FiniteTimeAction {
public:
    static std::shared_ptr<DelayTime> create(float duration);
    explicit DelayTime(float duration) : FiniteTimeAction(duration) {}
    void update(float) override {}
};

class MoveTo : public FiniteTimeAction {
public:
    static std::shared_ptr<MoveTo> create(float duration, Vec2 position);
    MoveTo(float duration, Vec2 position) : FiniteTimeAction(duration), end_(position) {}
    void startWithTarget(Node* target) override;
    void update(float progress) override;

protected:
    Vec2 start_;
    Vec2 end_;
};

class MoveBy : public MoveTo {
public:
    static std::shared_ptr<MoveBy> create(float duration, Vec2 delta);
    MoveBy(float duration, Vec2 delta) : MoveTo(duration, {}), delta_(delta) {}
    void startWithTarget(Node* target) override;

private:
    Vec2 delta_;
};

class ScaleTo : public FiniteTimeAction {
public:
    static std::shared_ptr<ScaleTo> create(float duration, float scale);
    static std::shared_ptr<ScaleTo> create(float duration, float scaleX, float scaleY);
    ScaleTo(float duration, float scaleX, float scaleY)
        : FiniteTimeAction(duration), endX_(scaleX), endY_(scaleY) {}
    void startWithTarget(Node* target) override;
    void update(float progress) override;

protected:
    float startX_ = 1, startY_ = 1;
    float endX_ = 1, endY_ = 1;
};

// Multiplies the start scale by the factors.
class ScaleBy : public ScaleTo {
public:
    static std::shared_ptr<ScaleBy> create(float duration, float factor);
    static std::shared_ptr<ScaleBy> create(float duration, float factorX, float factorY);
    ScaleBy(float duration, float factorX, float factorY)
        : ScaleTo(duration, 1, 1), factorX_(factorX), factorY_(factorY) {}
    void startWithTarget(Node* target) override;

private:
    float factorX_ = 1, factorY_ = 1;
};

// Turns the short way round to the given angle (degrees, clockwise positive); the end value is
// the given angle itself.
class RotateTo : public FiniteTimeAction {
public:
    static std::shared_ptr<RotateTo> create(float duration, float degrees);
    RotateTo(float duration, float degrees) : FiniteTimeAction(duration), end_(degrees) {}
    void startWithTarget(Node* target) override;
    void update(float progress) override;

private:
    float start_ = 0;
    float end_ = 0;
    float delta_ = 0;
};

class RotateBy : public FiniteTimeAction {
public:
    static std::shared_ptr<RotateBy> create(float duration, float degrees);
    RotateBy(float duration, float degrees) : FiniteTimeAction(duration), delta_(degrees) {}
    void startWithTarget(Node* target) override;
    void update(float progress) override;

private:
    float start_ = 0;
    float delta_ = 0;
};

// Moves by delta while hopping: each of the jumps rises to height above the straight path.
class JumpBy : public FiniteTimeAction {
public:
    static std::shared_ptr<JumpBy> create(float duration, Vec2 delta, float height, int jumps);
    JumpBy(float duration, Vec2 delta, float height, int jumps)
        : FiniteTimeAction(duration), delta_(delta), height_(height), jumps_(jumps < 1 ? 1 : jumps) {}
    void startWithTarget(Node* target) override;
    void update(float progress) override;

protected:
    Vec2 start_;
    Vec2 delta_;
    float height_ = 0;
    int jumps_ = 1;
};

// Hops like JumpBy from where the node is at the start to the given position.
class JumpTo : public JumpBy {
public:
    static std::shared_ptr<JumpTo> create(float duration, Vec2 position, float height, int jumps);
    JumpTo(float duration, Vec2 position, float height, int jumps)
        : JumpBy(duration, {}, height, jumps), end_(position) {}
    void startWithTarget(Node* target) override;

private:
    Vec2 end_;
};

// Changes the node's colour from its value at the start to the given one.
class TintTo : public FiniteTimeAction {
public:
    static std::shared_ptr<TintTo> create(float duration, Color3B color);
    static std::shared_ptr<TintTo> create(float duration, uint8_t r, uint8_t g, uint8_t b);
    TintTo(float duration, Color3B color) : FiniteTimeAction(duration), end_(color) {}
    void startWithTarget(Node* target) override;
    void update(float progress) override;

protected:
    Color3B start_;
    Color3B end_;
};

// Adds to each colour channel of the start colour; the sums are held within 0 to 255.
class TintBy : public TintTo {
public:
    static std::shared_ptr<TintBy> create(float duration, int deltaR, int deltaG, int deltaB);
    TintBy(float duration, int deltaR, int deltaG, int deltaB)
        : TintTo(duration, {}), deltaR_(deltaR), deltaG_(deltaG), deltaB_(deltaB) {}
    void startWithTarget(Node* target) override;

private:
    int deltaR_ = 0, deltaG_ = 0, deltaB_ = 0;
};

// Hides and shows the node the given number of times: each blink is hidden for the first half
// of its share of the time and shown for the second. When it ends or is stopped, the node is as
// visible as it was at the start.
class Blink : public FiniteTimeAction {
public:
    static std::shared_ptr<Blink> create(float duration, int blinks);
    Blink(float duration, int blinks) : FiniteTimeAction(duration), blinks_(blinks < 1 ? 1 : blinks) {}
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float progress) override;

private:
    int blinks_ = 1;
    bool wasVisible_ = true;
};

// Changes the node's opacity from its value at the start to the given one.
class FadeTo : public FiniteTimeAction {
public:
    static std::shared_ptr<FadeTo> create(float duration, uint8_t opacity);
    FadeTo(float duration, uint8_t opacity) : FiniteTimeAction(duration), end_(opacity) {}
    void startWithTarget(Node* target) override;
    void update(float progress) override;

protected:
    float start_ = 255;
    uint8_t end_ = 255;
};

// From fully transparent (at once, when it starts) to opaque.
class FadeIn : public FadeTo {
public:
    static std::shared_ptr<FadeIn> create(float duration);
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
    void startWithTarget(Node* target) override;
};

// From opaque to fully transparent, whatever the opacity at the start.
class FadeOut : public FadeTo {
public:
    static std::shared_ptr<FadeOut> create(float duration);
    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
    void startWithTarget(Node* target) override;
};

} // namespace sparkle
