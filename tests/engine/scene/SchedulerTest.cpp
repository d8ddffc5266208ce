/*
 * Steps a stage by chosen amounts of time and checks when timers and per-tick updates fire. Timers
 * are set through a node and run only while that node is on the stage; leaving without cleanup
 * pauses them, and cleanup removes them. The stage's step takes a length in seconds and,
 * optionally, how many ticks of that length to run. Several tests change timers or the tree from
 * inside a callback, where the rules about the current tick matter most.
 */
#include "engine/scene/Scheduler.h"
#include "engine/scene/Node.h"
#include "tests/engine/support/Stage.h"

#include <gtest/gtest.h>

#include <vector>

namespace sparkle {
namespace {

using testing::Stage;
constexpr float FRAME = 1.0f / 60;

// The tick (from 1) at which a once-timer of the delay fires, stepping frames of 1/60 s.
int firingTick(float delay) {
    // The callback reads the loop's own counter by reference, so it records the tick in progress
    // when it runs. The loop gives up after 200 ticks and then returns 0, which no real firing can
    // give.
    Stage stage;
    int tick = 0;
    int firedAt = 0;
    stage.root->scheduleOnce([&] { firedAt = tick; }, delay);
    for (tick = 1; tick <= 200 && firedAt == 0; ++tick) {
        stage.step(FRAME);
    }
    return firedAt;
}

TEST(Scheduler, OnceTimerFiresWhenItsDelayHasPassed) {
    struct Case {
        float delay;
        int tick;
    };
    // A delay of 0 still waits for the first tick. 0.1 s is 6 frames and 1.7 s is 102; float
    // frames need not add up exactly to these delays, yet the timer must not slip to the next
    // tick.
    for (const Case c : {Case{0, 1}, Case{FRAME, 1}, Case{0.1f, 6}, Case{0.5f, 30}, Case{1.7f, 102}}) {
        EXPECT_EQ(firingTick(c.delay), c.tick) << "delay " << c.delay;
    }
}

TEST(Scheduler, RepeatingTimerFirstFiresAfterOneInterval) {
    Stage stage;
    std::vector<float> calls;
    stage.root->schedule([&](float sinceLast) { calls.push_back(sinceLast); }, 0.5f);
    stage.step(0.25f);
    EXPECT_TRUE(calls.empty());
    stage.step(0.25f);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FLOAT_EQ(calls[0], 0.5f);
    // Four more quarter seconds make one second, so two further calls and three in all. Quarters
    // and halves are exact in binary, so rounding plays no part.
    stage.step(0.25f, 4);
    EXPECT_EQ(calls.size(), 3u);
}

TEST(Scheduler, IntervalZeroAndUpdateRunEveryTick) {
    struct Counting : Node {
        int updates = 0;
        float lastDt = 0;
        void update(float dt) override {
            ++updates;
            lastDt = dt;
        }
    };
    Stage stage;
    auto node = std::make_shared<Counting>();
    stage.root->addChild(node);
    node->scheduleUpdate();
    // A second request must not add a second update per tick, or three steps would count six.
    node->scheduleUpdate(); // once only
    int everyTick = 0;
    node->schedule([&](float) { ++everyTick; }, 0);
    stage.step(FRAME, 3);
    EXPECT_EQ(node->updates, 3);
    EXPECT_FLOAT_EQ(node->lastDt, FRAME);
    EXPECT_EQ(everyTick, 3);
    // Stops only update(). The interval timer on the same node is separate and counts on to 4.
    node->unscheduleUpdate();
    stage.step(FRAME);
    EXPECT_EQ(node->updates, 3);
    EXPECT_EQ(everyTick, 4);
}

TEST(Scheduler, UnscheduledAndCleanedUpTimersNeverFire) {
    Stage stage;
    auto node = Node::create();
    stage.root->addChild(node);
    int fired = 0;
    const auto first = node->scheduleOnce([&] { ++fired; }, 0.1f);
    node->schedule([&](float) { ++fired; }, 0.1f);
    node->unschedule(first);
    EXPECT_FALSE(node->isScheduled(first));
    // The first timer was cancelled through its handle; the second goes with the cleanup. Putting
    // the node back must not revive it, though the one-second step is well past its delay.
    node->removeFromParent(true);
    stage.root->addChild(node);
    stage.step(1);
    EXPECT_EQ(fired, 0);
}

TEST(Scheduler, NothingRunsOffStage) {
    Stage stage;
    auto node = Node::create(); // never added
    int fired = 0;
    node->scheduleOnce([&] { ++fired; }, 0);
    stage.step(1);
    EXPECT_EQ(fired, 0);

    // Taken off stage without cleanup, the timer waits and resumes where it was.
    auto paused = Node::create();
    stage.root->addChild(paused);
    paused->scheduleOnce([&] { ++fired; }, 1);
    stage.step(0.5f);
    stage.root->removeChild(paused, false);
    // Half a second of the delay has been used. These five seconds pass while the node is off
    // stage and don't count, so the timer fires after two more quarter seconds on stage.
    stage.step(5);
    EXPECT_EQ(fired, 0);
    stage.root->addChild(paused);
    stage.step(0.25f);
    EXPECT_EQ(fired, 0);
    stage.step(0.25f);
    EXPECT_EQ(fired, 1);
}

TEST(Scheduler, WhatIsMadeDuringATickStartsInTheNext) {
    Stage stage;
    std::vector<std::string> journal;
    auto node = Node::create();
    stage.root->addChild(node);
    node->scheduleOnce(
        [&, raw = node.get()] {
            // The raw pointer avoids a cycle, since a shared one would be held by a timer of the
            // very node it points to. Both new timers have a delay of 0 and would be due at once
            // if this tick picked them up.
            journal.push_back("first");
            raw->scheduleOnce([&] { journal.push_back("second"); }, 0);
            auto late = Node::create();
            late->scheduleOnce([&] { journal.push_back("late child"); }, 0);
            raw->addChild(late);
        },
        0);
    stage.step(FRAME);
    EXPECT_EQ(journal, (std::vector<std::string>{"first"}));
    stage.step(FRAME);
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "second", "late child"}));
}

TEST(Scheduler, ACallbackMayRemoveItsOwnNode) {
    Stage stage;
    auto node = Node::create();
    stage.root->addChild(node);
    std::weak_ptr<Node> weak = node;
    int later = 0;
    node->scheduleOnce(
        [weak] {
            // Holding a weak pointer leaves ownership with the stage. The locked copy keeps the
            // node alive until this block ends, even though removal gives up the tree's reference.
            if (auto self = weak.lock()) {
                self->removeFromParent();
            }
        },
        0);
    node->scheduleOnce([&] { ++later; }, 0);
    // From here the tree alone owns the node, so its removal in the first callback leads to its
    // destruction. The second timer is due in the same tick and must be dropped, not run for a
    // node that has gone.
    node.reset();
    stage.step(FRAME);
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(later, 0);
}

} // namespace
} // namespace sparkle
