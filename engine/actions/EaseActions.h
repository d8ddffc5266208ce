#pragma once
// Easing: an action that runs another one along a curve of its progress. The curve starts at 0
// and ends at exactly 1, so the inner action still writes its exact end value; the "back" curves
// overshoot (below 0 or above 1) on the way, which moves, scales, turns and fades follow.

#include "engine/actions/Action.h"

#include <functional>
#include <memory>

namespace sparkle {

class EaseAction : public FiniteTimeAction {
public:
    using Curve = std::function<float(float)>;
    EaseAction(std::shared_ptr<FiniteTimeAction> inner, Curve curve);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float progress) override;
    const std::shared_ptr<FiniteTimeAction>& getInnerAction() const { return inner_; }

private:
    std::shared_ptr<FiniteTimeAction> inner_;
    Curve curve_;
};

// Slow start: progress^rate.
struct EaseIn {
    static std::shared_ptr<EaseAction> create(std::shared_ptr<FiniteTimeAction> inner, float rate);
};
// Slow end: progress^(1/rate).
struct EaseOut {
    static std::shared_ptr<EaseAction> create(std::shared_ptr<FiniteTimeAction> inner, float rate);
};
// Slow at both ends.
struct EaseInOut {
    static std::shared_ptr<EaseAction> create(std::shared_ptr<FiniteTimeAction> inner, float rate);
};
// Backs off a little before it sets out.
struct EaseBackIn {
    static std::shared_ptr<EaseAction> create(std::shared_ptr<FiniteTimeAction> inner);
};
// Runs a little past the end and comes back to it.
struct EaseBackOut {
    static std::shared_ptr<EaseAction> create(std::shared_ptr<FiniteTimeAction> inner);
};
// A quarter sine wave: fast start, gentle end.
struct EaseSineOut {
    static std::shared_ptr<EaseAction> create(std::shared_ptr<FiniteTimeAction> inner);
};

} // namespace sparkle
