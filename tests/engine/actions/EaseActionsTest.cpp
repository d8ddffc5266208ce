/*
 * Checks that ease actions bend the progress of an action they wrap while keeping its duration and
 * its exact end. The tests wrap a move, scale, fade or frame animation, step the stage, and
 * compare the node with the value the curve gives at that time. Curves that back off or overshoot
 * pass progress below 0 or above 1 to the inner action, so several tests look at how each kind of
 * action takes that.
 */
#include "engine/actions/EaseActions.h"

#include "engine/actions/Animate.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/support/Stage.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace sparkle {
namespace {

using testing::Stage;

using EaseMaker = std::function<std::shared_ptr<EaseAction>(std::shared_ptr<FiniteTimeAction>)>;

// The three numbers are x positions on a move from 0 to 100, so they read as percent of progress.
struct CurveCase {
    std::string name;
    EaseMaker make;
    float atQuarter, atHalf, atThreeQuarters;
};

// A move over 0..100 shows the curve itself.
TEST(EaseActions, CurvesShapeTheProgressAndEndExactly) {
    // In 2 squares the time, so 0.75 gives 56.25; out 2 takes its square root, so 0.25 gives 50.
    // Back out mirrors back in: 100 - 18.2590 = 81.7410 at a quarter.
    const CurveCase cases[] = {
        {"in 2", [](auto a) { return EaseIn::create(a, 2); }, 6.25f, 25, 56.25f},
        {"out 2", [](auto a) { return EaseOut::create(a, 2); }, 50, 70.7107f, 86.6025f},
        {"in-out 2", [](auto a) { return EaseInOut::create(a, 2); }, 12.5f, 50, 87.5f},
        {"back in", [](auto a) { return EaseBackIn::create(a); }, -6.4137f, -8.7698f, 18.2590f},
        {"back out", [](auto a) { return EaseBackOut::create(a); }, 81.7410f, 108.7698f, 106.4137f},
        {"sine out", [](auto a) { return EaseSineOut::create(a); }, 38.2683f, 70.7107f, 92.3880f},
    };
    for (const CurveCase& c : cases) {
        SCOPED_TRACE(c.name);
        Stage stage;
        auto node = Node::create();
        stage.root->addChild(node);
        node->runAction(c.make(MoveTo::create(1, {100, 0})));
        for (const float expected : {c.atQuarter, c.atHalf, c.atThreeQuarters}) {
            stage.step(0.25f);
            EXPECT_NEAR(node->getPositionX(), expected, 1e-3);
        }
        stage.step(0.25f);
        EXPECT_EQ(node->getPosition(), Vec2(100, 0));
        EXPECT_EQ(node->numberOfRunningActions(), 0u);
    }
}

TEST(EaseActions, OvershootIsFollowedByScaleAndHeldInRangeByFades) {
    Stage stage;
    auto node = Node::create();
    stage.root->addChild(node);
    node->setOpacity(0);
    // Half way the curve stands at about 1.088, so the scale from 1 to 2 reaches about 2.088. The
    // same progress would take the opacity to about 277, which has to be held at 255 and not wrap
    // round.
    node->runAction(EaseBackOut::create(ScaleTo::create(1, 2)));
    node->runAction(EaseBackOut::create(FadeTo::create(1, 255)));
    stage.step(0.5f);
    EXPECT_GT(node->getScale(), 2);
    EXPECT_EQ(node->getOpacity(), 255);
    // The first fade is still running, so both write the opacity until the last step ends them
    // together. The 0 of the later one must be what stays.
    node->runAction(EaseBackIn::create(FadeTo::create(1, 0)));
    stage.step(0.25f);
    EXPECT_EQ(node->getOpacity(), 255);
    stage.step(0.75f);
    EXPECT_FLOAT_EQ(node->getScale(), 2);
    EXPECT_EQ(node->getOpacity(), 0);
}

TEST(EaseActions, EasedPartsOfASequenceAndStopsReachTheInnerAction) {
    Stage stage;
    auto node = Node::create();
    stage.root->addChild(node);
    bool called = false;
    node->runAction(Sequence::create(
        {EaseIn::create(MoveBy::create(0.5f, {100, 0}), 3), CallFunc::create([&] { called = true; })}));
    stage.step(0.25f);
    // Half way through the eased part, 0.5 cubed is 0.125 of the distance.
    EXPECT_NEAR(node->getPositionX(), 12.5f, 1e-3);
    stage.step(0.25f);
    EXPECT_EQ(node->getPositionX(), 100);
    EXPECT_TRUE(called);

    auto move = MoveTo::create(1, {0, 0});
    auto eased = node->runAction(EaseOut::create(move, 2));
    stage.step(0.25f);
    // The stop must pass through the wrapper to the move inside it, which otherwise would keep its
    // target.
    node->stopAction(eased);
    EXPECT_EQ(move->getTarget(), nullptr);
    EXPECT_EQ(EaseIn::create(nullptr, 2), nullptr);
}

TEST(EaseActions, FrameAnimationBackingOffStaysOnItsFirstFrame) {
    Stage stage;
    auto texture = std::make_shared<Texture>();
    texture->image = Image::create(4, 2);
    auto first = SpriteFrame::create(texture, {0, 0, 2, 2});
    auto second = SpriteFrame::create(texture, {2, 0, 2, 2});
    auto sprite = Sprite::createWithSpriteFrame(second);
    stage.root->addChild(sprite);
    // The sprite starts on the second frame, so showing the first is a visible change. At a
    // quarter of the 1 s the curve is at about -0.064, and that negative progress must still
    // select the first frame.
    sprite->runAction(EaseBackIn::create(Animate::create(Animation::create({first, second}, 0.5f))));
    stage.step(0.25f);
    EXPECT_EQ(sprite->getDisplayFrame(), first);
    stage.step(0.75f);
    EXPECT_EQ(sprite->getDisplayFrame(), second);
}

} // namespace
} // namespace sparkle
