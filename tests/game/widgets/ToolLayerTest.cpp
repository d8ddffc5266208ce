/*
 * Checks what a tool does between pick-up and release: where its working tip is reported, which
 * effects start, in what order the callbacks run and which sound plays. Most tests put a tool made
 * from an attribute map under the root at (300, 300) and send touches through the director. The
 * bench, the handlers and the actions write into the fixture's single events list, so their
 * relative order can be compared as a whole.
 */
#include "game/widgets/ToolLayer.h"

#include "WidgetFixture.h"

namespace sparkle::testing {
namespace {

// Stands in for the bench and turns shadow switches into event lines. The events pointer refers to
// the fixture's list, is not owned, and must be set before the bench is given to a tool, since
// toggleToolShadow() writes straight through it.
struct RecordingBench : ToolShadowHolder {
    std::vector<std::string>* events = nullptr;
    void toggleToolShadow(int tag, bool visible) override {
        events->push_back("shadow " + std::to_string(tag) + (visible ? " on" : " off"));
    }
};

class ToolLayerTest : public WidgetTest {
protected:
    // A 60 x 120 tool centred at (300, 300), tag 7, z-order 3.
    std::shared_ptr<ToolLayer> tool(const Attributes& attributes = {}) {
        auto t = ToolLayer::create(pictureSprite(60, 120), attributes);
        t->setPosition(300, 300);
        root->addChild(t, 3, 7);
        root->addToTouchResponders(t);
        return t;
    }
    void expectNear(Vec2 actual, Vec2 expected) {
        EXPECT_NEAR(actual.x, expected.x, 0.01f);
        EXPECT_NEAR(actual.y, expected.y, 0.01f);
    }
};

TEST_F(ToolLayerTest, CreationDefaults) {
    auto t = ToolLayer::create(pictureSprite(60, 120));
    EXPECT_EQ(t->toolPointLocal, Vec2(30, 60));
    EXPECT_TRUE(t->moveOnTouch);
    EXPECT_TRUE(t->restoreOnTouchEnded);
    EXPECT_FALSE(t->moveOnTouchAutoCenter);
    EXPECT_FALSE(t->enableOnTouchAnimation);
    EXPECT_FALSE(t->enableAutoState);
    EXPECT_FALSE(t->dimOnPress);
    auto fixed = ToolLayer::create(pictureSprite(60, 120), {{"canPickUp", false}});
    EXPECT_FALSE(fixed->moveOnTouch);
    EXPECT_FALSE(fixed->restoreOnTouchEnded);
}

TEST_F(ToolLayerTest, ToolPoint) {
    struct Case {
        const char* name;
        Attributes attributes;
        Vec2 finger;
        Vec2 expected;
    };
    // Tip distances are measured from the picture's centre, (30, 60). In the scaled case the tip
    // is 116 - 60 = 56 above it, and 56 * 1.1 = 61.6. In the first case the tip is reported at the
    // tool's centre, not at the finger.
    const Case cases[] = {
        {"default, finger 30 left of the centre", {}, {270, 300}, {300, 300}},
        {"scale 1.1, tip near the top",
         {{"scaleOnPickUp", 1.1}, {"toolPointLocal", Vec2{30, 116}}},
         {300, 300},
         {300, 300 + 61.6f}},
        // Turned clockwise by 90: a tip 40 above the finger ends up 40 to its right.
        {"rotation 90",
         {{"rotateOnPickUp", 90.0}, {"toolPointLocal", Vec2{30, 100}}},
         {300, 300},
         {340, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = tool(c.attributes);
        touch(TouchPhase::Began, c.finger.x, c.finger.y);
        // No frame is stepped after the touch, so the tip must already be worked out for the
        // picked-up scale and rotation.
        ASSERT_TRUE(t->toolPoint);
        expectNear(*t->toolPoint, c.expected);
        touch(TouchPhase::Ended, c.finger.x, c.finger.y);
        t->removeFromParent();
    }
}

TEST_F(ToolLayerTest, PickUpAndReleaseOrder) {
    auto bench = std::make_shared<RecordingBench>();
    bench->events = &events;
    auto t = tool({{"spriteStateOnPickUp", std::string("pickup")}, {"scaleOnPickUp", 1.1}});
    t->setStateSprite(pictureSprite(70, 70), "pickup");
    t->benchParent = bench;
    t->touchBeganHandler = [this](Layer& self, float, float) -> std::optional<bool> {
        events.push_back("began handler z " + std::to_string(self.getZOrder()));
        return true;
    };
    t->addTouchBeganAction([this](ToolLayer& self, float, float) {
        events.push_back("began action 1 state " + self.getState());
    });
    t->addTouchBeganAction([this](ToolLayer&, float, float) { events.push_back("began action 2"); });
    t->addTouchMovedAction([this](ToolLayer& self, float, float) {
        events.push_back("moved action at x " + std::to_string(static_cast<int>(self.getPositionX())));
    });
    t->addTouchEndedAction([this](ToolLayer& self, float, float) {
        events.push_back("ended action z " + std::to_string(self.getZOrder()) + " actions " +
                         std::to_string(self.numberOfRunningActions()));
    });
    t->touchEndedHandler = [this](Layer& self, float, float) {
        events.push_back("ended handler actions " + std::to_string(self.numberOfRunningActions()));
    };

    touch(TouchPhase::Began, 300, 300);
    // The picked-up scale is there at once, with no frame stepped.
    EXPECT_EQ(t->getScale(), 1.1f);
    touch(TouchPhase::Moved, 350, 300);
    touch(TouchPhase::Ended, 350, 300);
    // On pick-up the shadow goes off and the z-order is raised before the began handler; the state
    // has changed by the first action, and actions run in the order they were added. On release
    // the z-order is back to 3 before the ended action. The glide home starts between that action
    // and the ended handler, so the count goes from 1 to 2.
    const std::vector<std::string> expected{
        "shadow 7 off",
        "began handler z " + std::to_string(TOOL_MAX_ZORDER),
        "began action 1 state pickup",
        "began action 2",
        "moved action at x 300", // before the tool moves
        "shadow 7 on",
        "ended action z 3 actions 1", // the scale-back runs, the glide not yet
        "ended handler actions 2",
    };
    EXPECT_EQ(events, expected);
    // The state falls back at release, while scale and position need the frames stepped below.
    EXPECT_EQ(t->getState(), "normal");
    step(13);
    EXPECT_EQ(t->getPosition(), Vec2(300, 300));
    EXPECT_EQ(t->getScale(), 1.0f);
}

TEST_F(ToolLayerTest, ReleaseGoesBackToScaleOneAndTurnsBack) {
    auto t = tool({{"scaleOnPickUp", 1.1}, {"rotateOnPickUp", 30.0}});
    // A scale set before the pick-up is not restored: release heads for 1.0, not for this 2.0.
    t->setScale(2.0f);
    touch(TouchPhase::Began, 300, 300);
    step(13);
    EXPECT_EQ(t->getRotation(), 30.0f);
    touch(TouchPhase::Ended, 300, 300);
    step(13);
    EXPECT_EQ(t->getScale(), 1.0f);
    EXPECT_EQ(t->getRotation(), 0.0f);
}

TEST_F(ToolLayerTest, NoScaleOrTurnActionsWithoutPickUpEffects) {
    auto t = tool();
    touch(TouchPhase::Began, 300, 300);
    EXPECT_EQ(t->numberOfRunningActions(), 0u);
    touch(TouchPhase::Ended, 300, 300);
    EXPECT_EQ(t->numberOfRunningActions(), 1u); // the glide home only
}

TEST_F(ToolLayerTest, TouchEnableFalseIgnoresEverything) {
    EventTraceCapture trace;
    auto bench = std::make_shared<RecordingBench>();
    bench->events = &events;
    auto t = tool({{"touchSound", std::string("sfx/spa/soap.mp3")}});
    t->benchParent = bench;
    t->touchEnable = false;
    t->addTouchBeganAction([this](ToolLayer&, float, float) { events.push_back("action"); });
    // Called directly first, so the tool's own refusal is seen without the root's routing: no
    // shadow line, no sound, no move and no change of z-order.
    EXPECT_FALSE(t->onTouchBegan(300, 300));
    t->onTouchMoved(400, 400);
    t->onTouchEnded(400, 400);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(trace.lines().empty());
    EXPECT_EQ(t->getPosition(), Vec2(300, 300));
    EXPECT_EQ(t->getZOrder(), 3);
    // Refused at the root too, and the root takes the next touch.
    EXPECT_FALSE(touch(TouchPhase::Began, 300, 300));
    EXPECT_EQ(t->getTouchPriority(), 0);
    t->touchEnable = true;
    EXPECT_TRUE(touch(TouchPhase::Began, 300, 300));
}

TEST_F(ToolLayerTest, TakesTheClassWideTouchSoundAtCreation) {
    EventTraceCapture trace;
    ButtonLayer::classDefaultTouchSound = "sfx/common/bottom icon click.mp3";
    auto t = tool();
    // Cleared before the touch, so the sound traced below has to come from the copy taken at
    // creation. It also keeps the default from reaching later tests.
    ButtonLayer::classDefaultTouchSound.clear();
    EXPECT_EQ(t->defaultTouchSound, "sfx/common/bottom icon click.mp3");
    touch(TouchPhase::Began, 300, 300);
    EXPECT_EQ(trace.lines(),
              (std::vector<std::string>{"effect \"sfx/common/bottom icon click.mp3\" loop=0"}));
}

TEST_F(ToolLayerTest, ToolTouchSoundPlays) {
    EventTraceCapture trace;
    // The returned pointer may be dropped, as the root holds the tool as a child.
    tool({{"touchSound", std::string("sfx/spa/soap.mp3")}});
    touch(TouchPhase::Began, 300, 300);
    EXPECT_EQ(trace.lines(), (std::vector<std::string>{"effect \"sfx/spa/soap.mp3\" loop=0"}));
}

} // namespace
} // namespace sparkle::testing
