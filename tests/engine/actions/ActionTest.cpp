/*
 * Drives the engine's actions through simulated time and reads the results back from the nodes
 * they run on. The tests start actions on a node under the stage's root, move time on with
 * stage.step, and compare position, scale, opacity, colour or visibility with values worked out by
 * hand. Step lengths add up within a test, so changing one shifts the checks after it. The cases
 * cover values on the way, exact ends, time left over between parts, and what becomes of an action
 * that is stopped or whose node leaves the stage.
 */
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "tests/engine/support/Stage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sparkle {
namespace {

using testing::Stage;

class Actions : public ::testing::Test {
protected:
    Stage stage;
    std::shared_ptr<Node> node = Node::create();
    // The node has to be on the stage before a test steps, because actions stand still on a node
    // that is off it.
    void SetUp() override { stage.root->addChild(node); }
};

TEST_F(Actions, MoveReachesItsExactEndAfterItsDuration) {
    node->setPosition(10, 10);
    node->runAction(MoveTo::create(1, {110, 60}));
    // A quarter of the way from (10, 10) to (110, 60): 10 + 25 = 35 and 10 + 12.5 = 22.5.
    stage.step(0.25f);
    EXPECT_EQ(node->getPosition(), Vec2(35, 22.5f));
    stage.step(0.7f);
    EXPECT_NE(node->getPosition(), Vec2(110, 60));
    // The steps now total 1.05 s, so the last one runs past the end. The position must be the
    // exact target, neither short of it nor beyond it.
    stage.step(0.1f);
    EXPECT_EQ(node->getPosition(), Vec2(110, 60));
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(Actions, ByActionsAddToTheValueAtTheirStart) {
    node->setPosition(5, 5);
    node->setScale(2);
    node->setRotation(30);
    // All three run side by side. The move adds to the start, 5 + 10 and 5 - 5, while the scale
    // multiplies it, 2 * 1.5 = 3 and 2 * 2 = 4. The rotation gives 30 + 400 = 430 and is not
    // wrapped into a single turn.
    node->runAction(MoveBy::create(0.5f, {10, -5}));
    node->runAction(ScaleBy::create(0.5f, 1.5f, 2));
    node->runAction(RotateBy::create(0.5f, 400));
    stage.step(0.5f);
    EXPECT_EQ(node->getPosition(), Vec2(15, 0));
    EXPECT_FLOAT_EQ(node->getScaleX(), 3);
    EXPECT_FLOAT_EQ(node->getScaleY(), 4);
    EXPECT_FLOAT_EQ(node->getRotation(), 430);
}

TEST_F(Actions, ZeroDurationJumpsToTheEndAtTheFirstStep) {
    node->runAction(ScaleTo::create(0, 3));
    // Starting the action changes nothing yet, even with no duration; the value arrives with the
    // first step.
    EXPECT_FLOAT_EQ(node->getScale(), 1);
    stage.step(1.0f / 60);
    EXPECT_FLOAT_EQ(node->getScale(), 3);
}

TEST_F(Actions, RotateToTurnsTheShortWay) {
    struct Case {
        float from, to, halfway;
    };
    // From 350 to 10 the plain difference is -340, so the turn goes +20 instead and passes 360
    // half way. At the end the angle is the 10 that was asked for, not 370. From 10 to 350 it goes
    // -20 through 0 and likewise ends on 350.
    for (const Case c : {Case{0, 90, 45}, Case{90, 0, 45}, Case{350, 10, 360}, Case{10, 350, 0}}) {
        auto turning = Node::create();
        stage.root->addChild(turning);
        turning->setRotation(c.from);
        turning->runAction(RotateTo::create(1, c.to));
        stage.step(0.5f);
        EXPECT_NEAR(turning->getRotation(), c.halfway, 1e-3) << c.from << " to " << c.to;
        stage.step(0.5f);
        EXPECT_FLOAT_EQ(turning->getRotation(), c.to);
    }
}

TEST_F(Actions, JumpRisesBetweenTheEndsAndLandsOnTheDelta) {
    node->setPosition(100, 100);
    node->runAction(JumpBy::create(0.5f, {10, 80}, 20, 1));
    stage.step(0.25f);
    // Half way: half the delta plus the full height.
    EXPECT_NEAR(node->getPositionX(), 105, 1e-3);
    // 100 + 80 / 2 + 20 = 160.
    EXPECT_NEAR(node->getPositionY(), 160, 1e-3);
    stage.step(0.25f);
    EXPECT_EQ(node->getPosition(), Vec2(110, 180));
}

TEST_F(Actions, FadesSetOpacity) {
    node->setOpacity(100);
    node->runAction(FadeTo::create(1, 200));
    stage.step(0.5f);
    EXPECT_EQ(node->getOpacity(), 150);
    stage.step(0.5f);
    EXPECT_EQ(node->getOpacity(), 200);

    // The node stands at 200 here, so the 0 on the next line shows that FadeIn sets its own start
    // value instead of fading from the present one.
    node->runAction(FadeIn::create(1));
    EXPECT_EQ(node->getOpacity(), 0); // transparent before the first step
    stage.step(1);
    EXPECT_EQ(node->getOpacity(), 255);
    node->runAction(FadeOut::create(0.5f));
    stage.step(0.25f);
    // Half of 255 is 127.5, which is rounded up, not cut off.
    EXPECT_EQ(node->getOpacity(), 128);
    stage.step(0.25f);
    EXPECT_EQ(node->getOpacity(), 0);
}

TEST_F(Actions, SequenceHandsLeftoverTimeToTheNextPart) {
    node->runAction(Sequence::create({MoveBy::create(0.5f, {100, 0}), MoveBy::create(1, {0, 100})}));
    // 0.75 s: the first part ends at its exact value, the second had 0.25 s.
    stage.step(0.75f);
    EXPECT_EQ(node->getPosition(), Vec2(100, 25));
    stage.step(0.75f);
    EXPECT_EQ(node->getPosition(), Vec2(100, 100));
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(Actions, SequenceCallsRunInOrderOnceEach) {
    std::vector<std::string> journal;
    // On the time line, a runs at 0 s, Hide and b at 0.5 s, and Show and c at 1 s once the scaling
    // is done. The probes at 0.25 s and 0.75 s fall between these points.
    node->runAction(Sequence::create(
        {CallFunc::create([&] { journal.push_back("a"); }), DelayTime::create(0.5f), Hide::create(),
         CallFunc::create([&] { journal.push_back("b"); }), ScaleTo::create(0.5f, 2), Show::create(),
         CallFunc::create([&] { journal.push_back("c"); })}));
    EXPECT_TRUE(journal.empty()); // nothing before the first step
    stage.step(0.25f);
    EXPECT_EQ(journal, (std::vector<std::string>{"a"}));
    EXPECT_TRUE(node->isVisible());
    stage.step(0.5f);
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(node->isVisible());
    // One step far longer than the rest must still run each remaining part once, in order, and
    // finish the scaling at its exact end.
    stage.step(5);
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(node->isVisible());
    EXPECT_FLOAT_EQ(node->getScale(), 2);
}

TEST_F(Actions, SpawnRunsPartsTogetherForTheLongest) {
    auto spawn = Spawn::create({MoveTo::create(0.5f, {50, 0}), FadeTo::create(1, 0)});
    EXPECT_FLOAT_EQ(spawn->getDuration(), 1);
    node->runAction(spawn);
    stage.step(0.25f);
    EXPECT_EQ(node->getPosition(), Vec2(25, 0));
    stage.step(0.5f);
    EXPECT_EQ(node->getPosition(), Vec2(50, 0));
    // At 0.75 s the fade from 255 to 0 has a quarter left: 63.75, rounded to 64. The shorter move
    // has already ended and holds its target.
    EXPECT_EQ(node->getOpacity(), 64);
    stage.step(0.25f);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(Actions, RepeatRestartsItsActionEachRound) {
    node->runAction(Repeat::create(MoveBy::create(0.5f, {10, 0}), 3));
    // One and a half rounds: 10 from the first, plus half of the second, which starts from where
    // the first ended.
    stage.step(0.75f);
    EXPECT_EQ(node->getPosition(), Vec2(15, 0));
    // Far more time than the rounds need, yet the distance stops at 3 * 10.
    stage.step(10);
    EXPECT_EQ(node->getPosition(), Vec2(30, 0));
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(Actions, RepeatForeverRunsUntilStopped) {
    int calls = 0;
    auto forever = node->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(0.3f), CallFunc::create([&] { ++calls; })})));
    forever->setTag(5);
    // One second holds three whole rounds of 0.3 s with 0.1 s left over, so a single step has to
    // run the call three times.
    stage.step(1.0f);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(node->getActionByTag(5), forever);
    node->stopActionByTag(5);
    stage.step(1.0f);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(node->getActionByTag(5), nullptr);
}

TEST_F(Actions, StoppedActionsWriteNothingMore) {
    auto move = node->runAction(MoveTo::create(1, {100, 0}));
    node->runAction(ScaleTo::create(1, 2));
    EXPECT_EQ(node->numberOfRunningActions(), 2u);
    stage.step(0.5f);
    // Stopping leaves the position at its halfway value, without a jump to the end or back to the
    // start. The scaling on the same node goes on.
    node->stopAction(move);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    stage.step(0.5f);
    EXPECT_EQ(node->getPosition(), Vec2(50, 0));
    EXPECT_FLOAT_EQ(node->getScale(), 2);
}

TEST_F(Actions, ActionsPauseOffStageAndDieAtCleanup) {
    node->runAction(MoveTo::create(1, {100, 0}));
    stage.step(0.5f);
    // With false the node keeps its actions, but their clock stands still: the 5 s off stage do
    // not count. Back on stage the move goes on from 0.5 s, so 0.25 s more gives 75. Removal with
    // true drops the actions for good.
    stage.root->removeChild(node, false);
    stage.step(5);
    EXPECT_EQ(node->getPosition(), Vec2(50, 0));
    stage.root->addChild(node);
    stage.step(0.25f);
    EXPECT_EQ(node->getPosition(), Vec2(75, 0));
    stage.root->removeChild(node, true);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(Actions, ACallInASequenceMayRemoveItsNode) {
    // The lambda holds the node weakly. A strong capture would let the node's own action keep it
    // alive, and the last check would fail.
    std::weak_ptr<Node> weak = node;
    node->runAction(Sequence::create({CallFunc::create([weak] {
                                          if (auto self = weak.lock()) {
                                              self->removeFromParent();
                                          }
                                      }),
                                      MoveTo::create(1, {100, 0})}));
    // Gives up the fixture's reference, so that removal from the parent inside the call can free
    // the node. The sequence still has a move to come at that moment and must cope with losing its
    // target.
    node.reset();
    stage.step(0.5f);
    EXPECT_TRUE(weak.expired());
}

TEST_F(Actions, AnActionRunsOnOneNodeAtATime) {
    auto move = MoveTo::create(1, {100, 0});
    auto other = Node::create();
    stage.root->addChild(other);
    node->runAction(move);
    // The action already belongs to the first node, so the second one refuses it instead of taking
    // it over.
    other->runAction(move);
    EXPECT_EQ(other->numberOfRunningActions(), 0u);
    EXPECT_EQ(node->runAction(nullptr), nullptr);
}

TEST_F(Actions, JumpToLandsOnItsPositionWhateverTheStart) {
    node->setPosition(40, 10);
    node->runAction(JumpTo::create(1, {0, 50}, 30, 2));
    // x is 40 - 10 = 30. On the straight path y is 10 + 40 / 4 = 20, and the hop adds its full
    // height of 30.
    stage.step(0.25f);
    // A quarter of the way: the top of the first of two hops.
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 50, 1e-3);
    stage.step(0.25f);
    EXPECT_NEAR(node->getPositionY(), 30, 1e-3); // between the hops: on the straight path
    stage.step(0.5f);
    EXPECT_EQ(node->getPosition(), Vec2(0, 50));
}

TEST_F(Actions, TintsChangeTheColourAndHoldChannelsInRange) {
    struct Case {
        std::shared_ptr<FiniteTimeAction> action;
        Color3B halfway, end;
    };
    // The end colour is held in range first and the way there is divided afterwards. With -300 red
    // ends at 0, so half way it is 127.5, rounded to 128; adding half the delta to 255 would give
    // 105. The second case aims at the starting colour and must not move.
    const Case cases[] = {
        {TintTo::create(1, Color3B{0, 100, 255}), {128, 128, 200}, {0, 100, 255}},
        {TintTo::create(1, 255, 155, 145), {255, 155, 145}, {255, 155, 145}},
        {TintBy::create(1, -300, 50, 10), {128, 180, 150}, {0, 205, 155}},
    };
    for (const Case& c : cases) {
        auto tinted = Node::create();
        tinted->setColor({255, 155, 145});
        stage.root->addChild(tinted);
        tinted->runAction(c.action);
        stage.step(0.5f);
        EXPECT_EQ(tinted->getColor(), c.halfway);
        stage.step(0.5f);
        EXPECT_EQ(tinted->getColor(), c.end);
    }
}

TEST_F(Actions, BlinkHidesThenShowsEachRoundAndRestoresVisibility) {
    auto blink = node->runAction(Blink::create(1, 2));
    // The time is counted from the previous probe, not from the start: the probes fall at 0.1,
    // 0.3, 0.55 and 0.8 s, between the changes at 0.25, 0.5 and 0.75 s.
    struct Probe {
        float after;
        bool visible;
    };
    // Each of the two blinks: hidden for its first quarter second, shown for its second.
    for (const Probe p : {Probe{0.1f, false}, Probe{0.2f, true}, Probe{0.25f, false}, Probe{0.25f, true}}) {
        stage.step(p.after);
        EXPECT_EQ(node->isVisible(), p.visible);
    }
    stage.step(0.2f);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->numberOfRunningActions(), 0u);

    // Stopped while hidden, a hidden node stays hidden and a shown one comes back.
    for (const bool startVisible : {true, false}) {
        node->setVisible(startVisible);
        auto again = node->runAction(Blink::create(1, 1));
        // A single blink over 1 s hides the node for the first half, so at 0.1 s it is hidden in
        // both rounds. The visibility after the stop can then only come from the state remembered
        // at the start.
        stage.step(0.1f);
        node->stopAction(again);
        EXPECT_EQ(node->isVisible(), startVisible);
    }
}

} // namespace
} // namespace sparkle
