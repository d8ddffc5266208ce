/*
 * Drives a button with scripted touches and fixed frame steps, and checks when it clicks, bounces,
 * dims, plays a sound, glides home or lets a touch pass to what lies behind it. Handlers and the
 * dim hook append words to the fixture's shared event list, so one comparison covers both what
 * happened and in which order. Times are counted in steps of 1/60 s: a bouncing press needs up to
 * 13 of them before its click. Tests that care only about later events clear the list first.
 */
#include "game/widgets/ButtonLayer.h"

#include "WidgetFixture.h"

namespace sparkle::testing {
namespace {

class ButtonLayerTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // The class-wide sound is static and outlives a test, so it is emptied before and after
        // each one; a sound left there would be picked up by buttons created later.
        ButtonLayer::classDefaultTouchSound.clear();
        // Records the dimming as words in the event list instead of carrying it out. Tests that
        // look at other events turn dimOnPress off, or these words would show up in their expected
        // lists.
        widgetNativeHooks().setColorDim = [this](const std::shared_ptr<Node>&, bool dim) {
            events.push_back(dim ? "dim" : "undim");
        };
    }
    void TearDown() override {
        ButtonLayer::classDefaultTouchSound.clear();
        WidgetTest::TearDown();
    }
    // A 100 x 100 button centred at (200, 200), recording its clicks.
    std::shared_ptr<ButtonLayer> button() {
        auto b = ButtonLayer::create(pictureSprite(100, 100));
        b->setPosition(200, 200);
        b->clickHandler = [this](ButtonLayer&) { events.push_back("click"); };
        root->addChild(b);
        root->addToTouchResponders(b);
        return b;
    }
    std::vector<std::string> effects() const {
        std::vector<std::string> out;
        for (const auto& line : trace.lines()) {
            // Searching backwards from position 0 can match only at the very start, so this is a
            // prefix test; other kinds of trace lines are left out.
            if (line.rfind("effect ", 0) == 0) {
                out.push_back(line);
            }
        }
        return out;
    }
    EventTraceCapture trace;
};

TEST_F(ButtonLayerTest, StatesSwapSpritesAndSizeAroundTheSameCentre) {
    auto b = ButtonLayer::create(pictureSprite(40, 20), pictureSprite(60, 40));
    b->setPosition(100, 100);
    EXPECT_EQ(b->getContentSize(), Size(40, 20));
    EXPECT_EQ(b->getStates(), (std::set<std::string>{"normal", "selected"}));
    EXPECT_TRUE(b->getStateSprite("normal")->isVisible());
    EXPECT_FALSE(b->getStateSprite("selected")->isVisible());
    b->setState("selected");
    EXPECT_EQ(b->getContentSize(), Size(60, 40));
    // A state's sprite sits in the middle of that state's own size: 60 x 40 gives (30, 20). The
    // button's position stays put while its size changes.
    EXPECT_EQ(b->getStateSprite("selected")->getPosition(), Vec2(30, 20));
    EXPECT_FALSE(b->getStateSprite("normal")->isVisible());
    EXPECT_EQ(b->getPosition(), Vec2(100, 100));
    b->setState("normal");
    EXPECT_EQ(b->getContentSize(), Size(40, 20));
    // No sprite for the state: nothing changes.
    b->setState("pickup");
    EXPECT_EQ(b->getState(), "normal");
    EXPECT_TRUE(b->getStateSprite("normal")->isVisible());
}

TEST_F(ButtonLayerTest, CustomStateKeepsItsSpriteAndNormalIsTheHeldSprite) {
    auto b = ButtonLayer::create(pictureSprite(40, 20));
    // Giving a state its sprite does not show it: it waits hidden at the middle of the 40 x 20
    // normal sprite, and the size becomes 50 x 50 once the state is chosen.
    b->setStateSprite(pictureSprite(50, 50), "pickup");
    EXPECT_EQ(b->getStateSprite("normal"), b->getSprite());
    EXPECT_FALSE(b->getStateSprite("pickup")->isVisible());
    EXPECT_EQ(b->getStateSprite("pickup")->getPosition(), Vec2(20, 10)); // at the normal sprite
    b->setState("pickup");
    EXPECT_TRUE(b->getStateSprite("pickup")->isVisible());
    EXPECT_EQ(b->getContentSize(), Size(50, 50));
}

TEST_F(ButtonLayerTest, PressBouncesThenClicks) {
    auto b = button();
    touch(TouchPhase::Began, 200, 200);
    EXPECT_EQ(events, (std::vector<std::string>{"dim"}));
    step(6);
    EXPECT_NEAR(b->getScale(), 1.2f, 0.001f);
    // The click waits for the whole bounce: 6 + 5 = 11 steps are too few, 2 more are enough, and
    // by then the scale is exactly 1 again.
    step(5);
    EXPECT_EQ(events, (std::vector<std::string>{"dim"}));
    step(2);
    EXPECT_EQ(events, (std::vector<std::string>{"dim", "click"}));
    EXPECT_EQ(b->getScale(), 1.0f);
    // The button keeps the touch it took, so the lift reaches it far outside its 100 x 100 box and
    // ends the dimming.
    touch(TouchPhase::Ended, 500, 500); // lifted off the button: no second click
    EXPECT_EQ(events, (std::vector<std::string>{"dim", "click", "undim"}));
}

TEST_F(ButtonLayerTest, SecondPressDuringTheBounceClicksAtOnce) {
    auto b = button();
    b->dimOnPress = false;
    touch(TouchPhase::Began, 200, 200);
    touch(TouchPhase::Ended, 200, 200);
    step(3);
    // The bounce is 3 steps old here, so this press clicks at once instead of waiting for it.
    touch(TouchPhase::Began, 200, 200);
    EXPECT_EQ(events, (std::vector<std::string>{"click"}));
    touch(TouchPhase::Ended, 200, 200);
    // The first bounce was not restarted: 3 + 10 = 13 steps after the first press it ends with its
    // own click. A bounce begun by the second press would need more than 11 steps and still be
    // running.
    step(10);
    EXPECT_EQ(events, (std::vector<std::string>{"click", "click"}));
    EXPECT_FALSE(b->isAnimating());
}

// The click comes before the touch handler of the same phase, at the press as well as at the lift.
// With doClickHandlerOnTouchEnded set, the bounce adds no second click.
TEST_F(ButtonLayerTest, ClickTiming) {
    struct Case {
        const char* name;
        bool animation;
        bool onEnded;
        std::vector<std::string> afterBegan;
        std::vector<std::string> afterEnded;
    };
    const Case cases[] = {
        {"at the press", false, false, {"click", "began"}, {"click", "began", "ended"}},
        {"at the lift", false, true, {"began"}, {"began", "click", "ended"}},
        {"at the lift with bounce", true, true, {"began"}, {"began", "click", "ended"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto b = button();
        b->dimOnPress = false;
        b->enableOnTouchAnimation = c.animation;
        b->doClickHandlerOnTouchEnded = c.onEnded;
        b->touchBeganHandler = [this](Layer&, float, float) -> std::optional<bool> {
            events.push_back("began");
            return true;
        };
        b->touchEndedHandler = [this](Layer&, float, float) { events.push_back("ended"); };
        events.clear();
        touch(TouchPhase::Began, 200, 200);
        EXPECT_EQ(events, c.afterBegan);
        // Longer than the 13 steps of a bounce, so a click from the bounce would be in the list by
        // the lift.
        step(20);
        touch(TouchPhase::Ended, 200, 200);
        EXPECT_EQ(events, c.afterEnded);
        b->removeFromParent();
    }
}

TEST_F(ButtonLayerTest, ThrottlePassesTouchesBehindUntilTheIntervalEnds) {
    auto behind = responder(root, {0, 0, 640, 640}, 0, "behind");
    auto b = button();
    b->setTouchPriority(5);
    // The priority was changed after the button joined the list; it has to stand before the
    // full-size responder for the press to reach it first.
    root->reorderTouchResponders();
    b->minClickInterval = 1;
    b->enableOnTouchAnimation = false;
    b->dimOnPress = false;
    touch(TouchPhase::Began, 200, 200);
    touch(TouchPhase::Ended, 200, 200);
    events.clear();
    // The interval of 1 s is 60 steps. After 30 the button is still closed and the responder
    // behind gets the whole touch; after 30 + 31 = 61 it clicks again and takes the touch from it.
    step(30);
    touch(TouchPhase::Began, 200, 200);
    touch(TouchPhase::Ended, 200, 200);
    EXPECT_EQ(events, (std::vector<std::string>{"behind began", "behind ended", "behind tap"}));
    step(31);
    events.clear();
    touch(TouchPhase::Began, 200, 200);
    EXPECT_EQ(events, (std::vector<std::string>{"click"}));
}

TEST_F(ButtonLayerTest, ThrottleAndGlideHomeBothEndBeforeTheButtonComesBack) {
    struct Case {
        const char* name;
        float interval;
        int framesUntilBack; // at 1/60 s
    };
    // The glide takes 12 frames; the button comes back when the later of the two is over.
    for (const Case& c : {Case{"throttle shorter than the glide", 0.1f, 13},
                          Case{"throttle longer than the glide", 0.5f, 31}}) {
        SCOPED_TRACE(c.name);
        auto b = button();
        b->dimOnPress = false;
        b->enableOnTouchAnimation = false;
        b->moveOnTouch = true;
        b->restoreOnTouchEnded = true;
        b->minClickInterval = c.interval;
        touch(TouchPhase::Began, 200, 200);
        touch(TouchPhase::Moved, 260, 200);
        touch(TouchPhase::Ended, 260, 200);
        // The glide is 12 steps and the throttles are 6 and 30, so the later end is step 12 or 30.
        // Two steps short of the expected count, at 11 or 29, the button must still be off.
        step(c.framesUntilBack - 2);
        EXPECT_FALSE(b->isTouchEnabled);
        step(2);
        EXPECT_TRUE(b->isTouchEnabled);
        EXPECT_EQ(b->getPosition(), Vec2(200, 200));
        // One more second shows that nothing left over from the glide or the throttle switches the
        // button off again.
        step(60);
        EXPECT_TRUE(b->isTouchEnabled);
        b->removeFromParent();
        root->removeFromTouchResponders(b);
    }
}

TEST_F(ButtonLayerTest, RemovedMidBounceAndThrottleItComesBackWhole) {
    auto b = button();
    b->moveOnTouch = true;
    b->restoreOnTouchEnded = true;
    b->minClickInterval = 1;
    touch(TouchPhase::Began, 200, 200);
    touch(TouchPhase::Moved, 230, 200);
    touch(TouchPhase::Ended, 230, 200);
    step(3); // bounce, glide and throttle all under way
    ASSERT_TRUE(b->isAnimating());
    b->removeFromParent(); // with cleanup: actions and delayed calls stop
    EXPECT_FALSE(b->isAnimating());
    EXPECT_TRUE(b->isTouchEnabled);
    root->addChild(b);
    events.clear();
    // The cut glide may have left the button anywhere on its way, so the touch goes to where it is
    // now. It also shows that the 1 s throttle did not outlive the removal.
    touch(TouchPhase::Began, b->getPositionX(), b->getPositionY());
    EXPECT_TRUE(b->isAnimating()); // a new bounce, not an instant click
    step(13);
    EXPECT_EQ(events, (std::vector<std::string>{"dim", "click"}));
}

TEST_F(ButtonLayerTest, AutoStateShowsSelectedWhilePressed) {
    auto b = ButtonLayer::create(pictureSprite(40, 40), pictureSprite(50, 50));
    b->setPosition(200, 200);
    b->enableAutoState = true;
    root->addChild(b);
    root->addToTouchResponders(b);
    touch(TouchPhase::Began, 200, 200);
    EXPECT_EQ(b->getState(), "selected");
    touch(TouchPhase::Ended, 200, 200);
    EXPECT_EQ(b->getState(), "normal");
}

TEST_F(ButtonLayerTest, TouchSoundChoice) {
    struct Case {
        const char* name;
        std::string classWide;
        std::string own;
        bool clearClassWideBeforeCreate;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"none", "", "", false, {}},
        {"class-wide read at creation",
         "sfx/common/menu-item-click.mp3",
         "",
         false,
         {"effect \"sfx/common/menu-item-click.mp3\" loop=0"}},
        {"class-wide cleared before creation", "sfx/common/menu-item-click.mp3", "", true, {}},
        {"own sound wins", "sfx/common/menu-item-click.mp3", "a.mp3", false, {"effect \"a.mp3\" loop=0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the button exists, because the class-wide sound is taken over when the button
        // is created.
        ButtonLayer::classDefaultTouchSound = c.classWide;
        if (c.clearClassWideBeforeCreate) {
            ButtonLayer::classDefaultTouchSound.clear();
        }
        auto b = button();
        ButtonLayer::classDefaultTouchSound.clear(); // later changes leave the button alone
        b->touchSound = c.own;
        trace.clear();
        touch(TouchPhase::Began, 200, 200);
        touch(TouchPhase::Ended, 200, 200);
        EXPECT_EQ(effects(), c.expected);
        b->removeFromParent();
    }
}

TEST_F(ButtonLayerTest, PressDimsThePictureThroughTheNativePart) {
    // Drops the recorder from SetUp so that the real dimming runs and the sprite's colour can be
    // compared.
    widgetNativeHooks() = {};
    auto b = button();
    const Color3B own = b->getSprite()->getColor();
    touch(TouchPhase::Began, 200, 200);
    EXPECT_NE(b->getSprite()->getColor(), own);
    touch(TouchPhase::Ended, 200, 200);
    EXPECT_EQ(b->getSprite()->getColor(), own);
}

TEST_F(ButtonLayerTest, AnimationReplacementDecidesTheClick) {
    auto b = button();
    b->dimOnPress = false;
    b->onTouchAnimationReplacement = [this](ButtonLayer&) { events.push_back("own animation"); };
    touch(TouchPhase::Began, 200, 200);
    // The replacement does not click, and in 20 steps, enough for a full bounce, no click arrives
    // from elsewhere: whoever replaces the animation has to bring about the click too.
    step(20);
    EXPECT_EQ(events, (std::vector<std::string>{"own animation"}));
}

} // namespace
} // namespace sparkle::testing
