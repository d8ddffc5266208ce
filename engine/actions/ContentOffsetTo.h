#pragma once
// Glides a scroll view's content offset to a value. Runs on the scroll view itself.

#include "engine/actions/Action.h"
#include "engine/math/Vec2.h"

#include <memory>

namespace sparkle {

class ScrollView;

class ContentOffsetTo : public FiniteTimeAction {
public:
    static std::shared_ptr<ContentOffsetTo> create(float duration, Vec2 offset);
    ContentOffsetTo(float duration, Vec2 offset) : FiniteTimeAction(duration), end_(offset) {}
    void startWithTarget(Node* target) override;
    void update(float progress) override;

private:
    ScrollView* view_ = nullptr;
    Vec2 start_;
    Vec2 end_;
};

} // namespace sparkle
