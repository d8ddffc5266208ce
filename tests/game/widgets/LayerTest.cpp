/*
 * Checks how a layer hands touches to its list of responders and to its own handlers: who captures
 * a touch, who hears its moves and end, and what is put back afterwards. A new touch goes through
 * the responders by priority until one takes and swallows it, and the layer's own handler has its
 * turn when none did; those who captured it are held until it ends or is cancelled. Handler calls
 * are recorded as words in the fixture's event list, so the tests compare their whole order.
 * Further tests cover hit testing, the list's order and ownership, lifecycle hooks and actions
 * that block touches.
 */
#include "game/widgets/Layer.h"

#include "WidgetFixture.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"

#include <cmath>
#include <limits>

namespace sparkle::testing {
namespace {

using Events = std::vector<std::string>;

class LayerTest : public WidgetTest {};

TEST_F(LayerTest, CapturedResponderGetsMovesOutsideItselfAndItsPriorityBack) {
    auto a = responder(root, {0, 0, 100, 100}, 10, "A");
    auto b = responder(root, {50, 0, 200, 100}, 1, "B");
    // A cancelled touch releases the capture and fires the tap just like an ended one.
    for (TouchPhase end : {TouchPhase::Ended, TouchPhase::Cancelled}) {
        SCOPED_TRACE(end == TouchPhase::Ended ? "ended" : "cancelled");
        events.clear();
        // The point x = 75 lies in both A (0 to 100) and B (50 to 250), so priority decides. While
        // A holds the touch its priority is raised to the maximum, which keeps it first in the
        // list; the end must put the 10 back.
        EXPECT_TRUE(touch(TouchPhase::Began, 75, 50));
        EXPECT_EQ(a->getTouchPriority(), MAX_TOUCH_PRIORITY);
        EXPECT_EQ(root->firstTouchResponder(), a);
        touch(TouchPhase::Moved, 200, 50); // over B only
        touch(end, 200, 50);
        EXPECT_EQ(events, (Events{"A began", "A moved", "A ended", "A tap"}));
        EXPECT_EQ(a->getTouchPriority(), 10);
        EXPECT_EQ(b->getTouchPriority(), 1);
        EXPECT_FALSE(root->touchHasBegan);
    }
}

TEST_F(LayerTest, NonSwallowingResponderLetsTheNextCaptureToo) {
    auto a = responder(root, {0, 0, 100, 100}, 10, "A");
    auto b = responder(root, {0, 0, 100, 100}, 1, "B");
    a->swallowTouch = false;
    // The root records too, to show that the touch stops at B: B swallows it, so the root's own
    // handlers stay silent.
    record(*root, "root");
    touch(TouchPhase::Began, 50, 50);
    EXPECT_EQ(events, (Events{"A began", "B began"}));
    touch(TouchPhase::Ended, 50, 50);
    // Each responder gets its end and its tap together before the next one hears of the end.
    EXPECT_EQ(events, (Events{"A began", "B began", "A ended", "A tap", "B ended", "B tap"}));
    EXPECT_EQ(a->getTouchPriority(), 10);
    EXPECT_EQ(b->getTouchPriority(), 1);
}

// With nobody to swallow the touch, the root takes part as the last in line, and the end reaches
// the two in the same order as the beginning did.
TEST_F(LayerTest, NonSwallowingOnlyResponderLetsTheDispatcherHandleToo) {
    auto a = responder(root, {0, 0, 100, 100}, 10, "A");
    a->swallowTouch = false;
    record(*root, "root");
    touch(TouchPhase::Began, 50, 50);
    touch(TouchPhase::Ended, 50, 50);
    EXPECT_EQ(events, (Events{"A began", "root began", "A ended", "A tap", "root ended", "root tap"}));
}

TEST_F(LayerTest, UnclaimedTouchRunsTheLayersOwnHandlers) {
    responder(root, {0, 0, 100, 100}, 10, "A");
    record(*root, "root");
    touch(TouchPhase::Began, 300, 300);
    // This point is inside A, but who gets a touch is settled when it begins; a move over a
    // responder does not hand it over. The cancel then counts as an end and brings the tap.
    touch(TouchPhase::Moved, 50, 50);
    touch(TouchPhase::Cancelled, 50, 50);
    EXPECT_EQ(events, (Events{"root began", "root moved", "root ended", "root tap"}));
}

// Only an explicit false refuses a touch. A missing handler and a handler that returns no value
// both accept it, so a handler that merely watches need not decide anything.
TEST_F(LayerTest, BeganResultFollowsTheHandler) {
    struct Case {
        const char* name;
        std::optional<bool> handlerResult;
        bool hasHandler;
        bool expected;
    };
    for (const Case& c :
         {Case{"no handler", std::nullopt, false, true}, Case{"no value", std::nullopt, true, true},
          Case{"true", true, true, true}, Case{"false", false, true, false}}) {
        SCOPED_TRACE(c.name);
        auto layer = Layer::create();
        if (c.hasHandler) {
            layer->touchBeganHandler = [&](Layer&, float, float) { return c.handlerResult; };
        }
        EXPECT_EQ(layer->onTouch(TouchPhase::Began, 1, 1), c.expected);
        // A refused touch leaves the layer free for the next one.
        EXPECT_EQ(layer->touchHasBegan, c.expected);
    }
}

TEST_F(LayerTest, SecondFingerIsRefusedAndTheFirstGoesOn) {
    auto a = responder(root, {0, 0, 100, 100}, 10, "A");
    EXPECT_TRUE(root->onTouch(TouchPhase::Began, 50, 50));
    // onTouch gets no finger number, so an open touch is all the layer can go by: a second
    // beginning is refused without a word to A, and the moves that follow belong to the first.
    EXPECT_FALSE(root->onTouch(TouchPhase::Began, 60, 60));
    root->onTouch(TouchPhase::Moved, 70, 70);
    root->onTouch(TouchPhase::Ended, 70, 70);
    EXPECT_EQ(events, (Events{"A began", "A moved", "A ended", "A tap"}));
}

TEST_F(LayerTest, EndWithoutTouchIsAcceptedAndDispatchesNothing) {
    responder(root, {0, 0, 100, 100}, 10, "A");
    record(*root, "root");
    for (TouchPhase phase : {TouchPhase::Ended, TouchPhase::Cancelled}) {
        // The result is true although nobody hears of it. This also covers the stray end that
        // follows a refused or discarded beginning.
        EXPECT_TRUE(root->onTouch(phase, 50, 50));
    }
    EXPECT_TRUE(events.empty());
}

TEST_F(LayerTest, StaleTouchIsEndedThroughTheGlobalFlag) {
    auto a = responder(root, {0, 0, 100, 100}, 10, "A");
    ASSERT_TRUE(root->onTouch(TouchPhase::Began, 50, 50));
    // The end never arrives; an advertisement closing sets the flag.
    Layer::setGlobalTouchIntercepted(true);
    // This beginning is spent on closing the old touch: A gets its end and tap and its priority
    // back, the flag is cleared, and the new touch itself is refused. Only the one after it is
    // accepted.
    EXPECT_FALSE(root->onTouch(TouchPhase::Began, 20, 20));
    EXPECT_EQ(events, (Events{"A began", "A ended", "A tap"}));
    EXPECT_FALSE(Layer::isGlobalTouchIntercepted());
    EXPECT_EQ(a->getTouchPriority(), 10);
    events.clear();
    EXPECT_TRUE(root->onTouch(TouchPhase::Began, 30, 30));
    EXPECT_EQ(events, (Events{"A began"}));
}

// Without the flag an open touch cannot be told from a finger still down, so each new beginning is
// refused, however often it comes, and A hears nothing of it.
TEST_F(LayerTest, StaleTouchWithoutFlagKeepsRefusing) {
    responder(root, {0, 0, 100, 100}, 10, "A");
    ASSERT_TRUE(root->onTouch(TouchPhase::Began, 50, 50));
    EXPECT_FALSE(root->onTouch(TouchPhase::Began, 20, 20));
    EXPECT_FALSE(root->onTouch(TouchPhase::Began, 20, 20));
    EXPECT_EQ(events, (Events{"A began"}));
}

TEST_F(LayerTest, GlobalFlagWithoutStaleTouchIsClearedByTheNextEvent) {
    responder(root, {0, 0, 100, 100}, 10, "A");
    Layer::setGlobalTouchIntercepted(true);
    // There is no old touch to close, so this beginning is not used up as in the stale case: it
    // goes to A as usual and clears the flag on the way.
    EXPECT_TRUE(root->onTouch(TouchPhase::Began, 50, 50));
    EXPECT_FALSE(Layer::isGlobalTouchIntercepted());
    EXPECT_EQ(events, (Events{"A began"}));
}

TEST_F(LayerTest, AndroidInBackgroundDiscardsNewTouches) {
    struct Case {
        bool android;
        bool background;
        bool discarded;
    };
    // Both conditions are needed: Android in front and another platform in the background take
    // touches as usual. Discarding is also logged, and the two other cases must log nothing.
    for (const Case& c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        SCOPED_TRACE(::testing::Message() << "android " << c.android << " background " << c.background);
        __G__isAndroid = c.android;
        __G__isBackground = c.background;
        // A fresh layer for each case: an accepted beginning is never ended here, and on the same
        // layer it would make the next one be refused.
        auto layer = Layer::create();
        record(*layer, "L");
        events.clear();
        LogCapture log;
        EXPECT_EQ(layer->onTouch(TouchPhase::Began, 1, 1), !c.discarded);
        EXPECT_EQ(events.empty(), c.discarded);
        EXPECT_EQ(log.lines(), c.discarded
                                   ? std::vector<std::string>{"++++++ discard touch events when application "
                                                              "is in background ++++++"}
                                   : std::vector<std::string>{});
    }
}

TEST_F(LayerTest, AndroidTouchEndingInTheBackgroundStillClosesIt) {
    // Down on the scene, the game goes to the background, the finger lifts (or the system
    // cancels it): the end closes the touch, so the player's touches work again in front.
    __G__isAndroid = true;
    for (TouchPhase end : {TouchPhase::Ended, TouchPhase::Cancelled}) {
        SCOPED_TRACE(end == TouchPhase::Ended ? "ended" : "cancelled");
        events.clear();
        auto a = responder(root, {0, 0, 100, 100}, 10, "A");
        ASSERT_TRUE(touch(TouchPhase::Began, 50, 50));
        __G__isBackground = true;
        touch(TouchPhase::Moved, 60, 60); // discarded
        // The end must get through although the move before it did not. Otherwise touchHasBegan
        // would stay set, A would keep its raised priority and later touches would be refused.
        touch(end, 60, 60);
        EXPECT_FALSE(touch(TouchPhase::Began, 50, 50)); // a tap in the background acts on nothing
        // The tap's beginning was discarded, so this end finds no open touch and dispatches
        // nothing; the event list has no trace of the tap.
        touch(TouchPhase::Ended, 50, 50);
        __G__isBackground = false;
        EXPECT_FALSE(root->touchHasBegan);
        EXPECT_EQ(a->getTouchPriority(), 10);
        EXPECT_TRUE(touch(TouchPhase::Began, 50, 50));
        touch(TouchPhase::Ended, 50, 50);
        EXPECT_EQ(events, (Events{"A began", "A ended", "A tap", "A began", "A ended", "A tap"}));
        // The root still holds this A as a child, so it would stay a responder and share the list
        // with the next round's A.
        root->removeFromTouchResponders(a);
    }
}

TEST_F(LayerTest, RefusingNonSwallowerKeepsTheTouchWhenAnotherTakesIt) {
    // R does not swallow and refuses "began". When the touch is taken after it (by a responder
    // below or by the dispatcher itself), R stays captured and gets the moves, the end and the
    // tap; when nobody takes it, R gets its priority back and nothing more.
    struct Case {
        const char* name;
        bool belowTakes;
        bool dispatcherTakes;
        Events expected;
    };
    for (const Case& c :
         {Case{"a responder below takes it", true, false,
               Events{"R began", "B began", "R moved", "B moved", "R ended", "R tap", "B ended", "B tap"}},
          Case{"the dispatcher takes it", false, true, Events{"R began", "R moved", "R ended", "R tap"}},
          Case{"nobody takes it", false, false, Events{"R began"}}}) {
        SCOPED_TRACE(c.name);
        events.clear();
        // The responders of the case before are still children of the root and would otherwise
        // take part in this one.
        root->removeAllTouchResponders();
        auto r = responder(root, {0, 0, 100, 100}, 10, "R");
        r->swallowTouch = false;
        r->touchBeganHandler = [this](Layer&, float, float) -> std::optional<bool> {
            events.push_back("R began");
            return false;
        };
        if (c.belowTakes) {
            responder(root, {0, 0, 100, 100}, 1, "B");
        }
        // Records nothing, so the expected lists name only R and B even when the dispatcher takes
        // the touch.
        root->touchBeganHandler = [&](Layer&, float, float) -> std::optional<bool> {
            return c.dispatcherTakes;
        };
        const bool taken = c.belowTakes || c.dispatcherTakes;
        EXPECT_EQ(touch(TouchPhase::Began, 50, 50), taken);
        // The answer of those after R decides: if one of them takes the touch, R stays captured at
        // the maximum priority; if none does, its 10 is already back before the finger lifts.
        EXPECT_EQ(r->getTouchPriority(), taken ? MAX_TOUCH_PRIORITY : 10);
        // Outside both boxes, so only captured layers can hear of it. In the last case there is no
        // open touch, and the move and the end go nowhere.
        touch(TouchPhase::Moved, 200, 200);
        touch(TouchPhase::Ended, 200, 200);
        EXPECT_EQ(r->getTouchPriority(), 10);
        EXPECT_FALSE(r->touchHasBegan);
        EXPECT_EQ(events, c.expected);
        // The next touch reaches R again.
        events.clear();
        touch(TouchPhase::Began, 50, 50);
        // Only the first entry is compared, because B answers after R in the case where it is
        // there.
        EXPECT_EQ(events.front(), "R began");
        touch(TouchPhase::Ended, 50, 50);
    }
}

TEST_F(LayerTest, RefusersTwoLevelsDownKeepTheTouchADispatcherAboveTakes) {
    // L (not swallowing) refuses and so does its own responder R (not swallowing either); the
    // root takes the touch itself. Both stay captured and get the rest of it, innermost first.
    // When the root refuses too, both get their priorities back and hear nothing more.
    for (bool rootTakes : {true, false}) {
        SCOPED_TRACE(rootTakes ? "the root takes it" : "nobody takes it");
        events.clear();
        root->removeAllTouchResponders();
        auto l = responder(root, {0, 0, 100, 100}, 10, "L");
        auto r = responder(l, {0, 0, 100, 100}, 5, "R");
        for (const auto& [layer, name] : {std::pair{l, "L"}, std::pair{r, "R"}}) {
            layer->swallowTouch = false;
            // The name is copied into the handler, which runs long after this loop's binding is
            // gone.
            layer->touchBeganHandler = [this, name = std::string(name)](Layer&, float,
                                                                        float) -> std::optional<bool> {
                events.push_back(name + " began");
                return false;
            };
        }
        root->touchBeganHandler = [&](Layer&, float, float) -> std::optional<bool> { return rootTakes; };
        // A layer asks its own responders before its own handler, so R begins before L. L's
        // refusal must not release R yet, since only the root's answer shows whether the touch is
        // taken.
        EXPECT_EQ(touch(TouchPhase::Began, 50, 50), rootTakes);
        touch(TouchPhase::Moved, 60, 60);
        touch(TouchPhase::Ended, 60, 60);
        const Events taken{"R began", "L began", "R moved", "L moved",
                           "R ended", "R tap",   "L ended", "L tap"};
        EXPECT_EQ(events, rootTakes ? taken : (Events{"R began", "L began"}));
        EXPECT_EQ(l->getTouchPriority(), 10);
        EXPECT_EQ(r->getTouchPriority(), 5);
        // All three levels must be closed, or a layer left open would refuse the next touch.
        EXPECT_FALSE(l->touchHasBegan || r->touchHasBegan || root->touchHasBegan);
    }
}

TEST_F(LayerTest, HitBoxScalesAboutTheCentre) {
    struct Case {
        float localX;
        bool hit;
    };
    auto layer = responder(root, {100, 100, 100, 40}, 0, "L");
    // The 100 wide box becomes 150 wide about its centre at 50, so it reaches from -25 to 125 in
    // the layer's own coordinates, both edges included. The height is not scaled and still ends at
    // 140.
    layer->touchHitScaleX = 1.5f;
    for (const Case& c :
         {Case{-25, true}, Case{-26, false}, Case{125, true}, Case{126, false}, Case{50, true}}) {
        SCOPED_TRACE(c.localX);
        EXPECT_EQ(layer->touchHit(100 + c.localX, 120), c.hit);
    }
    EXPECT_TRUE(layer->touchHit(100, 140)); // top edge included
    EXPECT_FALSE(layer->touchHit(100, 141));
}

TEST_F(LayerTest, HitTestFollowsTheAncestorsTransforms) {
    auto parent = Layer::create();
    parent->setPosition(100, 0);
    parent->setScale(2);
    parent->setAnchorPoint({0, 0});
    root->addChild(parent);
    auto layer = responder(parent, {10, 10, 20, 20}, 0, "L");
    // A point x inside the parent lies at 100 + 2x in the world. The layer covers 10 to 30 there,
    // so 25 (world 150) is inside and 5 (world 110) is not.
    EXPECT_TRUE(layer->touchHit(100 + 2 * 25, 2 * 25));
    EXPECT_FALSE(layer->touchHit(100 + 2 * 5, 2 * 25));
}

TEST_F(LayerTest, LayerScaledToNothingIsNeverHit) {
    auto layer = responder(root, {100, 100, 50, 50}, 0, "L");
    // Nothing, or a scale that is no number or too large to invert (every comparison with the
    // point it gives is false, which must not read as "inside").
    for (float scale : {0.0f, std::nanf(""), 3e38f, std::numeric_limits<float>::infinity()}) {
        layer->setScale(scale);
        for (Vec2 point : {Vec2{0, 0}, Vec2{100, 100}, Vec2{125, 125}}) {
            SCOPED_TRACE(::testing::Message() << scale << " at " << point);
            EXPECT_FALSE(layer->touchHit(point.x, point.y));
        }
    }
    // The layer recovers as soon as the scale is usable again; the bad values leave nothing
    // behind.
    layer->setScale(1);
    EXPECT_TRUE(layer->touchHit(125, 125));
}

TEST_F(LayerTest, HitNeedsEnabledAndVisible) {
    auto layer = responder(root, {0, 0, 100, 100}, 0, "L");
    EXPECT_TRUE(layer->touchHit(50, 50));
    layer->setVisible(false);
    EXPECT_FALSE(layer->touchHit(50, 50));
    layer->setVisible(true);
    layer->isTouchEnabled = false;
    EXPECT_FALSE(layer->touchHit(50, 50));
}

TEST_F(LayerTest, TransparentModes) {
    auto layer = responder(root, {0, 0, 100, 100}, 0, "L");
    layer->touchThroughTransparent = true;
    // In this mode the layer's own area does not count: it is hit only where one of its responders
    // is. With the inner one covering 0 to 30, the point (10, 10) hits and (50, 50) does not.
    EXPECT_FALSE(layer->touchHit(50, 50)); // no responders: never hit
    auto inner = responder(layer, {0, 0, 30, 30}, 0, "inner");
    EXPECT_TRUE(layer->touchHit(10, 10));
    EXPECT_FALSE(layer->touchHit(50, 50));

    // The strict pixel test wins when both are set.
    std::vector<Vec2> asked;
    // The hook answers whether the point is transparent, so true means no hit: here everything
    // right of x = 40 is see-through.
    widgetNativeHooks().transparentHitTest = [&](const Node&, Vec2 point) {
        asked.push_back(point);
        return point.x > 40;
    };
    layer->touchThroughTransparentStrict = true;
    // The inner responder does not reach this point, so the other mode alone would miss it; the
    // hit shows that the pixel answer decides.
    EXPECT_TRUE(layer->touchHit(20, 50));
    EXPECT_FALSE(layer->touchHit(60, 50));
    EXPECT_FALSE(layer->touchHit(150, 50)); // outside the box: no pixel test
    EXPECT_EQ(asked.size(), 2u);
}

TEST_F(LayerTest, StrictModeAsksThePicturesPixels) {
    // Left half clear, right half opaque.
    auto image = Image::create(100, 100);
    for (int y = 0; y < 100; ++y) {
        for (int x = 50; x < 100; ++x) {
            image->setPixel(x, y, 0xff202020u);
        }
    }
    auto texture = std::make_shared<Texture>();
    texture->image = image;
    auto layer = responder(root, {0, 0, 100, 100}, 0, "L");
    auto picture = Sprite::createWithTexture(texture);
    // Centred, the 100 x 100 picture fills the layer exactly, so x = 20 falls on the clear half
    // and x = 80 on the opaque one.
    picture->setPosition(50, 50);
    layer->addChild(picture);
    layer->touchThroughTransparentStrict = true;
    EXPECT_FALSE(layer->touchHit(20, 50));
    EXPECT_TRUE(layer->touchHit(80, 50));
}

TEST_F(LayerTest, InvisibleCapturedResponderStillGetsItsTouch) {
    auto a = responder(root, {0, 0, 100, 100}, 10, "A");
    touch(TouchPhase::Began, 50, 50);
    // Visibility and isTouchEnabled matter for the hit test when a touch begins. A captured layer
    // still gets the rest, so a handler may hide or disable its own layer without losing the end.
    a->setVisible(false);
    a->isTouchEnabled = false;
    touch(TouchPhase::Moved, 60, 60);
    touch(TouchPhase::Ended, 60, 60);
    EXPECT_EQ(events, (Events{"A began", "A moved", "A ended", "A tap"}));
}

TEST_F(LayerTest, InsertionPutsTheNewestFirstAmongEquals) {
    auto a = responder(root, {0, 0, 1, 1}, 5, "A");
    auto b = responder(root, {0, 0, 1, 1}, 5, "B");
    auto c = responder(root, {0, 0, 1, 1}, 9, "C");
    auto d = responder(root, {0, 0, 1, 1}, 1, "D");
    std::vector<std::shared_ptr<Layer>> order;
    // The list holds weak references, so each one is locked to compare the layers themselves.
    // Priorities 9, 5, 5, 1 give C, B, A, D: B was added after A and goes before it.
    for (auto& weak : root->touchResponders) {
        order.push_back(weak.lock());
    }
    EXPECT_EQ(order, (std::vector<std::shared_ptr<Layer>>{c, b, a, d}));
    EXPECT_TRUE(a->isTouchEnabled);
    EXPECT_EQ(a->touchDispatcher.lock(), root);
}

TEST_F(LayerTest, AddTwiceListsTwiceAndRemoveTakesTheFirst) {
    auto a = responder(root, {0, 0, 1, 1}, 5, "A");
    root->addToTouchResponders(a);
    EXPECT_EQ(root->touchResponders.size(), 2u);
    root->removeFromTouchResponders(a);
    EXPECT_EQ(root->touchResponders.size(), 1u);
    // Removing a layer switches its touches off and cuts its link to the dispatcher, while
    // emptying the whole list does neither: B stays enabled and linked. Code that empties the list
    // has to see to the layers itself.
    EXPECT_FALSE(a->isTouchEnabled);
    EXPECT_EQ(a->touchDispatcher.lock(), nullptr);
    auto b = responder(root, {0, 0, 1, 1}, 5, "B");
    root->removeAllTouchResponders();
    EXPECT_TRUE(root->touchResponders.empty());
    EXPECT_TRUE(b->isTouchEnabled);
    EXPECT_EQ(b->touchDispatcher.lock(), root);
}

TEST_F(LayerTest, SamePriorityDoesNotResort) {
    auto low = Layer::create();
    auto high = Layer::create();
    high->setTouchPriority(5);
    low->setTouchPriority(1);
    // The links are set by hand because adding the layers properly would sort them. Through this
    // link a new priority reaches the list it has to re-sort.
    low->touchDispatcher = root;
    high->touchDispatcher = root;
    // Out of order on purpose: only a re-sort puts it right.
    root->touchResponders = {low, high};
    // The value is unchanged, so the wrong order stays. The change to 2 sorts the list and brings
    // the layer with 5 to the front.
    low->setTouchPriority(1);
    EXPECT_EQ(root->firstTouchResponder(), low);
    low->setTouchPriority(2);
    EXPECT_EQ(root->firstTouchResponder(), high);
}

TEST_F(LayerTest, DestroyedResponderDropsOut) {
    auto a = responder(root, {0, 0, 100, 100}, 10, "A");
    responder(root, {0, 0, 100, 100}, 1, "B");
    // The list does not keep a layer alive. Once the tree and the local pointer let go, A is
    // destroyed and its entry is passed over, so B gets the touch without A having been taken off
    // the list.
    root->removeChild(a);
    a.reset();
    touch(TouchPhase::Began, 50, 50);
    EXPECT_EQ(events, (Events{"B began"}));
}

TEST_F(LayerTest, HandlerMayRemoveItsOwnLayer) {
    auto a = responder(root, {0, 0, 100, 100}, 10, "A");
    // The handler works on the reference it is given. Holding a shared pointer to the layer
    // instead would keep the layer alive through its own handler.
    a->tapHandler = [](Layer& self) { self.removeFromParent(); };
    std::weak_ptr<Layer> weak = a;
    a.reset();
    touch(TouchPhase::Began, 50, 50);
    touch(TouchPhase::Ended, 50, 50);
    // After the reset only the tree owned the layer, so it must be gone once the dispatch is over:
    // the dispatcher may hold it while its handlers run, but not longer.
    EXPECT_TRUE(weak.expired());
    // No responder is left, and a root without a handler accepts the touch itself.
    EXPECT_TRUE(touch(TouchPhase::Began, 50, 50));
}

TEST_F(LayerTest, TouchReplacementIgnoresAndIsRestored) {
    responder(root, {0, 0, 100, 100}, 10, "A");
    // The replacement stands in for the whole touch handling, so no touch is opened and A hears
    // nothing. Setting it to null brings the built-in handling back, and the next beginning is
    // accepted.
    root->onTouchReplacement = [](Layer&, TouchPhase, float, float) { return false; };
    EXPECT_FALSE(touch(TouchPhase::Began, 50, 50));
    root->onTouchReplacement = nullptr;
    EXPECT_TRUE(touch(TouchPhase::Began, 50, 50));
    EXPECT_EQ(events, (Events{"A began"}));
}

TEST_F(LayerTest, HookReplacementRunsInsteadAndTransitionFinishFollowsEnter) {
    Events hooks;
    auto layer = Layer::create();
    layer->onEnterReplacement = [&](Layer&) { hooks.push_back("enter"); };
    layer->onEnterTransitionFinishReplacement = [&](Layer&) { hooks.push_back("finished"); };
    layer->onExitReplacement = [&](Layer&) { hooks.push_back("exit"); };
    layer->onCleanupReplacement = [&](Layer&) { hooks.push_back("cleanup"); };
    auto next = Scene::create();
    next->addChild(layer);
    Director::instance().replaceScene(next);
    step();
    // Both hooks run once even though the scenes are switched without a transition, so code that
    // waits for the finish need not know how the scene came in.
    EXPECT_EQ(hooks, (Events{"enter", "finished"}));
    Director::instance().replaceScene(Scene::create());
    step();
    EXPECT_EQ(hooks, (Events{"enter", "finished", "exit", "cleanup"}));
}

TEST_F(LayerTest, RunActionSafeBlocksHitsAndKeepsTheFirstState) {
    auto layer = responder(root, {0, 0, 100, 100}, 0, "L");
    layer->runActionSafe(MoveBy::create(0.2f, {10, 0}));
    EXPECT_FALSE(layer->touchHit(50, 50));
    step(6);
    // A second call while the first runs: the state from before the first comes back.
    layer->runActionSafe(MoveBy::create(0.2f, {10, 0}));
    EXPECT_FALSE(layer->isTouchEnabled);
    // 0.2 s is 12 steps, so the second action is over after 13. Had the second call saved the
    // state it found, the false set by the first, the layer would stay disabled for good.
    step(13);
    EXPECT_TRUE(layer->isTouchEnabled);

    // What comes back is the earlier state, not simply true: a layer that was off before the
    // action is still off after its 6 steps.
    layer->isTouchEnabled = false;
    layer->runActionSafe(MoveBy::create(0.1f, {1, 0}));
    step(7);
    EXPECT_FALSE(layer->isTouchEnabled);
}

} // namespace
} // namespace sparkle::testing
