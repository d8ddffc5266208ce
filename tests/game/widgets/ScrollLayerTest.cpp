/*
 * Sends touches to a scroll layer with a 640 x 300 view and checks which of its answers they get:
 * scrolling, turning a page, clicking an item or picking a tool up out of the list. The scroll()
 * and tool() helpers build the layer and its items, and touches travel from the root through the
 * responder chain. Movement is judged along the scroll direction and across it: along moves the
 * content, across can take an item. Clicks and dimming are collected in events and sounds in
 * trace, so tests can check their order as well. Settling and tools flying back take time, which
 * step() advances; final positions are read after 13 steps.
 */
#include "game/widgets/ScrollLayer.h"

#include "WidgetFixture.h"
#include "engine/base/Log.h"
#include "game/shell/Geometry.h"
#include "game/widgets/ButtonLayer.h"
#include "game/widgets/ToolLayer.h"

namespace sparkle::testing {
namespace {

class ScrollLayerTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // Click distances depend on the device, so a test starts from the default selector, and
        // TearDown restores it after a test that installed another.
        installDeviceSelector(DeviceSelector{});
        widgetNativeHooks().setColorDim = [this](const std::shared_ptr<Node>& node, bool dim) {
            events.push_back(std::string(dim ? "dim " : "undim ") + std::to_string(node->getTag()));
        };
    }
    void TearDown() override {
        installDeviceSelector(DeviceSelector{});
        WidgetTest::TearDown();
    }
    // A view of 640 x 300 whose lower-left corner is the world origin.
    std::shared_ptr<ScrollLayer> scroll(bool paginated, int pages, ScrollLayerDirection direction) {
        auto s = ScrollLayer::create();
        s->setContentSize({640, 300});
        s->setPosition(320, 150);
        s->paginated = paginated;
        s->pages = pages;
        s->direction = direction;
        // Size, paging, page count and direction must be set before this call, which works out the
        // container size from them.
        s->setupScroll();
        root->addChild(s);
        // Being a child is not enough to receive touches; the layer has to be registered with its
        // parent as well. The tools below are registered with the container in the same way.
        root->addToTouchResponders(s);
        return s;
    }
    // A 60 x 120 tool centred at (100, 150) of the container, tag 1 (draggable) or 2 (static).
    std::shared_ptr<ToolLayer> tool(ScrollLayer& s, bool canPickUp, Vec2 centre = {100, 150}) {
        auto t = ToolLayer::create(pictureSprite(60, 120), {{"canPickUp", canPickUp}});
        t->setPosition(centre);
        t->clickHandler = [this](ButtonLayer& self) {
            events.push_back("click " + std::to_string(self.getTag()));
        };
        s.container->addChild(t, 0, canPickUp ? 1 : 2);
        s.container->addToTouchResponders(t);
        return t;
    }
    // Needs at least one point. The lift repeats the last point, so it adds no distance to the
    // path.
    void drag(std::vector<Vec2> points) {
        touch(TouchPhase::Began, points.front().x, points.front().y);
        for (size_t i = 1; i < points.size(); ++i) {
            touch(TouchPhase::Moved, points[i].x, points[i].y);
        }
        touch(TouchPhase::Ended, points.back().x, points.back().y);
    }
    std::vector<std::string> effects() const {
        std::vector<std::string> out;
        for (const auto& line : trace.lines()) {
            // Searching back from position 0 can match only at the start of the line, which makes
            // this a prefix test.
            if (line.rfind("effect ", 0) == 0) {
                out.push_back(line);
            }
        }
        return out;
    }
    EventTraceCapture trace;
};

TEST_F(ScrollLayerTest, SetupSizesTheContainer) {
    struct Case {
        bool paginated;
        ScrollLayerDirection direction;
        Size expected;
    };
    // Three pages multiply only the side along the scroll: 3 x 640 = 1920 or 3 x 300 = 900.
    // Without paging the page count is ignored and the container is as large as the view.
    for (const Case& c : {Case{true, SCROLL_DIRECTION_HORIZONTAL, {1920, 300}},
                          Case{true, SCROLL_DIRECTION_VERTICAL, {640, 900}},
                          Case{false, SCROLL_DIRECTION_HORIZONTAL, {640, 300}}}) {
        auto s = scroll(c.paginated, 3, c.direction);
        EXPECT_EQ(s->containerSize, c.expected);
        EXPECT_EQ(s->container->getContentSize(), c.expected);
        EXPECT_EQ(s->getScrollView()->getViewSize(), Size(640, 300));
    }
}

TEST_F(ScrollLayerTest, PageTurnAtOneEighthWithSoundAndCallback) {
    struct Case {
        const char* name;
        float dx;
        int page;
        std::vector<std::string> sounds;
        std::vector<std::string> paging;
    };
    // The limit is 640 / 8 = 80 points, and reaching it is enough. On the first page a swipe to
    // the right still makes its sound, but the page stays and the callback is not called.
    const Case cases[] = {
        {"79 left", -79, 1, {}, {}},
        {"80 left", -80, 2, {"effect \"sfx/common/swipe left.mp3\" loop=0"}, {"2 from 1"}},
        {"80 right on the first page", 80, 1, {"effect \"sfx/common/swipe right.mp3\" loop=0"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = scroll(true, 3, SCROLL_DIRECTION_HORIZONTAL);
        std::vector<std::string> paging;
        s->onPagingDone = [&](ScrollLayer&, int current, int previous) {
            paging.push_back(std::to_string(current) + " from " + std::to_string(previous));
        };
        // Drops what was traced before, so that effects() returns only the sounds of this drag.
        trace.clear();
        drag({{400, 150}, {400 + c.dx / 2, 150}, {400 + c.dx, 150}});
        EXPECT_EQ(s->currentPage, c.page);
        EXPECT_EQ(effects(), c.sounds);
        EXPECT_EQ(paging, c.paging);
        step(6);
        // After 6 steps the content is still on its way; 7 more bring it to rest. Page 2 rests at
        // -640 x (2 - 1) = -640.
        EXPECT_NE(s->getScrollView()->getContentOffset().x, -640.0f * (c.page - 1));
        step(7);
        EXPECT_EQ(s->getScrollView()->getContentOffset(), Vec2(-640.0f * (c.page - 1), 0));
        // The next case puts a new scroll layer in the same place, so the old one must not stay
        // behind to take its touches.
        root->removeChild(s);
    }
}

TEST_F(ScrollLayerTest, VerticalPagesCountUpwards) {
    auto s = scroll(true, 3, SCROLL_DIRECTION_VERTICAL);
    // 100 points down is over an eighth of the page height, 300 / 8 = 37.5. With y upwards,
    // pulling the content down brings the page above into view, at offset -300.
    drag({{300, 250}, {300, 200}, {300, 150}});
    EXPECT_EQ(s->currentPage, 2);
    step(13);
    EXPECT_EQ(s->getScrollView()->getContentOffset(), Vec2(0, -300));
}

TEST_F(ScrollLayerTest, DragBeyondThreeQuartersIsSkipped) {
    auto s = scroll(true, 3, SCROLL_DIRECTION_HORIZONTAL);
    touch(TouchPhase::Began, 10, 150);
    touch(TouchPhase::Moved, 410, 150);
    EXPECT_EQ(s->getScrollView()->getContentOffset().x, 400);
    touch(TouchPhase::Moved, 500, 150); // 490 > 480
    EXPECT_EQ(s->getScrollView()->getContentOffset().x, 400);
    // Moves are measured from the touch-down point and not from the last accepted move: 470 - 10 =
    // 460. So a skipped move leaves no error behind once the finger is back within 640 x 3 / 4 =
    // 480.
    touch(TouchPhase::Moved, 470, 150);
    EXPECT_EQ(s->getScrollView()->getContentOffset().x, 460);
    EXPECT_TRUE(s->isScrollMoving);
}

TEST_F(ScrollLayerTest, NoMoveWithinOnePoint) {
    auto s = scroll(true, 3, SCROLL_DIRECTION_HORIZONTAL);
    touch(TouchPhase::Began, 300, 150);
    touch(TouchPhase::Moved, 301, 150);
    EXPECT_FALSE(s->isScrollMoving);
    EXPECT_EQ(s->getScrollView()->getContentOffset().x, 0);
    touch(TouchPhase::Moved, 302, 150);
    EXPECT_TRUE(s->isScrollMoving);
    // Once past the one point limit the whole distance counts, so the content moves by 2 and not
    // by 1.
    EXPECT_EQ(s->getScrollView()->getContentOffset().x, 2);
}

TEST_F(ScrollLayerTest, PickUpDecision) {
    struct Case {
        const char* name;
        bool direct;
        Vec2 move;
        bool pickedUp;
    };
    // The scroll is horizontal, so y is across and x is along. A pick-up takes enough distance
    // across, more across than along, and a move along that has not reached the page turn at 80.
    // Direct mode accepts a far shorter move across.
    const Case cases[] = {
        {"25 across", false, {0, 25}, false},
        {"35 across, 10 along", false, {10, 35}, true},
        {"35 across, 90 along (over 1/8 page)", false, {90, 35}, false},
        {"more along than across", false, {40, 35}, false},
        {"direct mode, 3 across", true, {0, 3}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = scroll(true, 3, SCROLL_DIRECTION_HORIZONTAL);
        s->touchContainerDirect = c.direct;
        auto t = tool(*s, true);
        touch(TouchPhase::Began, 100, 150);
        touch(TouchPhase::Moved, 100 + c.move.x, 150 + c.move.y);
        EXPECT_EQ(s->hasContainerItemTouched(), c.pickedUp);
        if (c.pickedUp) {
            EXPECT_EQ(t->getZOrder(), TOOL_MAX_ZORDER);
            // The content snaps back to its page while the tool is held.
            step(13);
            // With the content back at offset 0 and the view's corner at the world origin,
            // container and world coordinates agree, so the tool's position can be compared with
            // the touch point. The tool was taken at its centre and follows without an offset.
            EXPECT_EQ(s->getScrollView()->getContentOffset().x, 0);
            touch(TouchPhase::Moved, 300, 250);
            EXPECT_EQ(t->getPosition(), Vec2(300, 250));
        }
        touch(TouchPhase::Ended, 300, 250);
        EXPECT_FALSE(s->hasContainerItemTouched());
        EXPECT_FALSE(s->container->touchHasBegan);
        step(13);
        // A released tool needs time to fly back to where it was picked up.
        EXPECT_EQ(t->getPosition(), Vec2(100, 150));
        root->removeChild(s);
    }
}

TEST_F(ScrollLayerTest, PathFromEmptySpacePicksUpTheToolItCrosses) {
    auto s = scroll(true, 3, SCROLL_DIRECTION_HORIZONTAL);
    auto t = tool(*s, true);
    // The tool covers y 90 to 210, so the touch begins below it and the first move ends below it
    // too. The second move crosses the lower edge, and (100, 100) is 10 points inside.
    touch(TouchPhase::Began, 100, 20);
    touch(TouchPhase::Moved, 100, 60); // the four probes all miss
    EXPECT_FALSE(s->hasContainerItemTouched());
    touch(TouchPhase::Moved, 100, 140); // the third probe, (100, 100), is on the tool
    EXPECT_TRUE(s->hasContainerItemTouched());
    // Taken at (100, 100), 50 below its centre: it keeps that offset under the finger.
    EXPECT_EQ(t->getPosition(), Vec2(100, 190));
}

TEST_F(ScrollLayerTest, StaticToolIsNeverDraggedOut) {
    auto s = scroll(true, 3, SCROLL_DIRECTION_HORIZONTAL);
    auto t = tool(*s, false);
    touch(TouchPhase::Began, 100, 150);
    // 50 points across would take a draggable tool out; canPickUp false is what keeps this one in
    // the list.
    touch(TouchPhase::Moved, 100, 200);
    EXPECT_FALSE(s->hasContainerItemTouched());
    touch(TouchPhase::Ended, 100, 200);
    // No movement along: a click at the lift point.
    EXPECT_EQ(events, (std::vector<std::string>{"dim 2", "undim 2", "click 2"}));
}

TEST_F(ScrollLayerTest, ClickThreshold) {
    struct Case {
        const char* name;
        bool ipad;
        std::vector<float> xs;
        bool clicked;
    };
    // The paths are 8 + 7 = 15, 13 + 13 = 26 and 16 + 16 = 32 points long. The finger ends within
    // a point of its start each time, so the net distance cannot be what decides. A path of 26 is
    // too long for a phone but not for an iPad.
    const Case cases[] = {
        {"phone, 15 back and forth", false, {100, 108, 101}, true},
        {"phone, 25", false, {100, 113, 100}, false},
        {"iPad, 25", true, {100, 113, 100}, true},
        {"iPad, 31", true, {100, 116, 100}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceFlags flags;
        flags.isIPAD = c.ipad;
        // Installed before the scroll layer is created, so the layer works under this device from
        // the start.
        installDeviceSelector(DeviceSelector::forFlags(flags));
        auto s = scroll(true, 3, SCROLL_DIRECTION_HORIZONTAL);
        tool(*s, false);
        events.clear();
        std::vector<Vec2> points;
        for (float x : c.xs) {
            points.push_back({x, 150});
        }
        drag(points);
        // Dimming is recorded in the same list, so only the click entries are counted.
        EXPECT_EQ(std::count(events.begin(), events.end(), "click 2"), c.clicked ? 1 : 0);
        step(13);
        EXPECT_EQ(s->getScrollView()->getContentOffset().x, 0);
        root->removeChild(s);
    }
}

TEST_F(ScrollLayerTest, FreeListsSettle) {
    struct Case {
        const char* name;
        ScrollLayerDirection direction;
        Size container;
        float drag;
        float settled;
    };
    // The content may move between view size minus container size and 0: 640 - 1000 = -360 and 300
    // - 800 = -500. A vertical list shorter than the view rests at 300 - 200 = 100, with its top
    // at the top of the view. Drags of -500 and -600 exceed three quarters of the view and still
    // reach the end of the list.
    const Case cases[] = {
        {"horizontal, past the start", SCROLL_DIRECTION_HORIZONTAL, {1000, 300}, 50, 0},
        {"horizontal, past the end", SCROLL_DIRECTION_HORIZONTAL, {1000, 300}, -500, -360},
        {"horizontal, inside", SCROLL_DIRECTION_HORIZONTAL, {1000, 300}, -100, -100},
        {"vertical, past the bottom", SCROLL_DIRECTION_VERTICAL, {640, 800}, -600, -500},
        {"vertical, shorter than the view", SCROLL_DIRECTION_VERTICAL, {640, 200}, 50, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = scroll(false, 1, c.direction);
        // Both sizes are replaced together because setup had made them equal to the view, which
        // leaves nothing to scroll.
        s->containerSize = c.container;
        s->container->setContentSize(c.container);
        const bool horizontal = c.direction == SCROLL_DIRECTION_HORIZONTAL;
        const Vec2 start{320, 150};
        const Vec2 end = horizontal ? Vec2{320 + c.drag, 150} : Vec2{320, 150 + c.drag};
        drag({start, {(start.x + end.x) / 2, (start.y + end.y) / 2}, end});
        step(13);
        const Vec2 offset = s->getScrollView()->getContentOffset();
        EXPECT_EQ(horizontal ? offset.x : offset.y, c.settled);
        root->removeChild(s);
    }
}

TEST_F(ScrollLayerTest, SidewaysFromAGapOfAVerticalListClicksTheButtonItCrosses) {
    auto s = scroll(false, 1, SCROLL_DIRECTION_VERTICAL);
    auto button = ButtonLayer::create(pictureSprite(100, 40));
    button->setPosition(200, 150);
    // Animation and dimming are off so that the click is the only thing this button can add to
    // events.
    button->enableOnTouchAnimation = false;
    button->dimOnPress = false;
    button->clickHandler = [this](ButtonLayer&) { events.push_back("click"); };
    s->container->addChild(button, 0, 3);
    s->container->addToTouchResponders(button);
    touch(TouchPhase::Began, 120, 150); // left of the button
    // In a vertical list x is the direction across. The button covers x 150 to 250, so the touch
    // began 30 points before its left edge. Crossing it takes the button and clicks it at once;
    // the lift then only releases it.
    touch(TouchPhase::Moved, 160, 150); // 40 across: only the last probe lies on the button
    EXPECT_EQ(events, (std::vector<std::string>{"click"}));
    EXPECT_TRUE(s->hasContainerItemTouched());
    touch(TouchPhase::Ended, 160, 150);
    EXPECT_FALSE(s->hasContainerItemTouched());
    EXPECT_EQ(events, (std::vector<std::string>{"click"}));
}

TEST_F(ScrollLayerTest, PickUpUndimsTheItemTouchedAtTouchDown) {
    auto s = scroll(true, 3, SCROLL_DIRECTION_HORIZONTAL);
    tool(*s, true);
    touch(TouchPhase::Began, 100, 150);
    EXPECT_EQ(events, (std::vector<std::string>{"dim 1"}));
    touch(TouchPhase::Moved, 100, 190);
    ASSERT_TRUE(s->hasContainerItemTouched());
    // The tool's click runs at its touch began, when it is taken.
    EXPECT_EQ(events, (std::vector<std::string>{"dim 1", "click 1", "undim 1"}));
    touch(TouchPhase::Ended, 100, 190);
    // Released, not clicked again at the lift.
    EXPECT_EQ(events, (std::vector<std::string>{"dim 1", "click 1", "undim 1"}));
}

TEST_F(ScrollLayerTest, RefusedPickUpLeavesTheContainerFree) {
    auto s = scroll(true, 3, SCROLL_DIRECTION_HORIZONTAL);
    auto off = tool(*s, true);
    off->touchEnable = false;
    auto other = tool(*s, true, {400, 150});
    touch(TouchPhase::Began, 100, 150);
    touch(TouchPhase::Moved, 100, 190);
    EXPECT_FALSE(s->hasContainerItemTouched());
    EXPECT_FALSE(s->container->touchHasBegan);
    // The failed attempt must leave no trace: the tool is back at priority 0 and the container
    // holds no touch, or the next tool could not be taken.
    EXPECT_EQ(off->getTouchPriority(), 0);
    EXPECT_EQ(off->getPosition(), Vec2(100, 150));
    touch(TouchPhase::Ended, 100, 190);
    // The next touch picks the other tool up.
    touch(TouchPhase::Began, 400, 150);
    touch(TouchPhase::Moved, 400, 190);
    // Both tools carry tag 1, so they are told apart by pointer.
    EXPECT_EQ(s->container->firstTouchResponder(), other);
    EXPECT_TRUE(s->hasContainerItemTouched());
    touch(TouchPhase::Ended, 400, 190);
}

TEST_F(ScrollLayerTest, ToolHeldByACancelledTouchIsReleasedByTheNextTouch) {
    auto s = scroll(true, 3, SCROLL_DIRECTION_HORIZONTAL);
    auto t = tool(*s, true);
    touch(TouchPhase::Began, 100, 150);
    touch(TouchPhase::Moved, 100, 190);
    touch(TouchPhase::Moved, 200, 250);
    ASSERT_TRUE(s->hasContainerItemTouched());
    touch(TouchPhase::Cancelled, 200, 250);
    EXPECT_TRUE(s->hasContainerItemTouched()); // a cancel changes nothing here
    // Lands on empty space. Beginning a new touch first lets go of the tool still held, which
    // restores its z order at once and sends it back to its place over the following steps.
    touch(TouchPhase::Began, 500, 150);
    EXPECT_FALSE(s->hasContainerItemTouched());
    EXPECT_FALSE(s->container->touchHasBegan);
    EXPECT_EQ(t->getZOrder(), 0);
    touch(TouchPhase::Ended, 500, 150);
    step(13);
    EXPECT_EQ(t->getPosition(), Vec2(100, 150));
}

TEST_F(ScrollLayerTest, WithoutSetupTouchesAreTakenAndNothingBreaks) {
    LogCapture log;
    auto s = ScrollLayer::create();
    s->touchContainer(10, 10);
    // Without setupScroll() there is no container. The layer still claims all three phases by
    // returning true, and only the direct touchContainer() call above writes to the log.
    for (TouchPhase phase : {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended}) {
        EXPECT_TRUE(s->onTouch(phase, 10, 10));
    }
    EXPECT_FALSE(s->hasContainerItemTouched());
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"ScrollLayer::touchContainer: no container on layer tag -1"}));
}

TEST_F(ScrollLayerTest, CancelledTouchChangesNothing) {
    auto s = scroll(true, 3, SCROLL_DIRECTION_HORIZONTAL);
    touch(TouchPhase::Began, 300, 150);
    touch(TouchPhase::Moved, 250, 150);
    touch(TouchPhase::Cancelled, 250, 150);
    EXPECT_TRUE(s->isScrollTouched);
    EXPECT_TRUE(s->isScrollMoving);
    EXPECT_FALSE(s->isScrollEnded);
    // The flags left by the cancelled touch last until the next touch-down, which clears the
    // moving flag before anything is measured.
    touch(TouchPhase::Began, 300, 150);
    EXPECT_FALSE(s->isScrollMoving);
}

} // namespace
} // namespace sparkle::testing
