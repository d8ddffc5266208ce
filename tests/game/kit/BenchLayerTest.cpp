/*
 * Checks the benches that hold a scene's tools: where a tool and its shadow are placed, how a tool
 * is found again, and what touches do to it. The tests fill benches with plain white tools from
 * the helpers below, then read back positions, tags and z-orders. The touch tests hang the bench
 * under the fixture's root, register it as a touch responder and feed it phases in the order
 * Began, Moved, Ended. Pages and tool indexes count from 1, and a tool's index is its order of
 * adding within its page.
 */
#include "game/kit/BenchLayer.h"
#include "game/kit/BenchLayer2.h"
#include "game/kit/BenchLayer3.h"
#include "game/kit/dressBench.h"

#include "KitFixture.h"

namespace sparkle {
namespace {

using kittest::KitWorld;

// Builds the picture in memory, so a test needs no image file and the sprite's size is known
// exactly. The expected centres below rest on that size.
std::shared_ptr<Sprite> solid(int width, int height) {
    auto image = Image::create(width, height);
    image->fill(premultiply({255, 255, 255, 255}));
    auto texture = std::make_shared<Texture>();
    texture->image = image;
    return Sprite::createWithTexture(texture);
}

std::shared_ptr<ToolLayer> tool(int width, int height, Attributes attributes = {}) {
    return ToolLayer::create(solid(width, height), attributes);
}

// One placement with its expected outcome. The corner is the tool's lower-left corner within its
// page, while the two centres are in the container's coordinates, which run across the pages. An
// empty shadowX or shadowY means that the shadow takes the tool's own corner.
struct PlacementCase {
    const char* name;
    int page;
    Vec2 corner;
    std::optional<float> shadowX, shadowY;
    Vec2 toolCentre;
    Vec2 shadowCentre;
};

class BenchPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(BenchPlacement, ToolAndShadowSitByTheirLowerLeftCornersOnTheirPage) {
    const PlacementCase c = GetParam();
    auto bench = BenchLayer::create(640, 200, 3);
    auto soap = tool(100, 80);
    // With 640-wide pages, corner (50, 20) on page 2 starts at x = 640 + 50 = 690. The 100 x 80
    // tool is then centred at (740, 60) and the 120 x 30 shadow, from the same corner, at (750,
    // 35). With a shadow corner of (10, 5) on page 3 the shadow's centre is (1280 + 10 + 60, 5 +
    // 15) = (1350, 20).
    bench->addTool(soap, 7, c.page, c.corner.x, c.corner.y, 3, ShadowSource(solid(120, 30)), c.shadowX,
                   c.shadowY);
    EXPECT_EQ(soap->getPosition(), c.toolCentre);
    EXPECT_EQ(soap->getParent(), bench->container.get());
    EXPECT_EQ(soap->getZOrder(), 3);
    EXPECT_EQ(soap->getTouchPriority(), 1);
    EXPECT_EQ(bench->container->firstTouchResponder(), soap);
    // The shadow is a separate child of the container, found under 246800000 plus the tool's tag,
    // here 7. Its z-order of -1 puts it behind the tool, whose own z-order is 3.
    auto shadow = bench->container->getChildByTag(246800007);
    ASSERT_TRUE(shadow);
    EXPECT_EQ(shadow->getPosition(), c.shadowCentre);
    EXPECT_EQ(shadow->getZOrder(), -1);
    // The tool refers to its bench through a weak pointer, which has to be locked before use. The
    // cast brings both sides to the same base type, so that the comparison is between like
    // pointers.
    EXPECT_EQ(soap->benchParent.lock().get(), static_cast<ToolShadowHolder*>(bench.get()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BenchPlacement,
    ::testing::Values(
        PlacementCase{"Page2ShadowAtTool", 2, {50, 20}, std::nullopt, std::nullopt, {740, 60}, {750, 35}},
        PlacementCase{"Page1ShadowAtTool", 1, {50, 20}, std::nullopt, std::nullopt, {100, 60}, {110, 35}},
        PlacementCase{"Page3ShadowGiven", 3, {0, 0}, 10.0f, 5.0f, {1330, 40}, {1350, 20}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(BenchLayer, ContainerSpansThePagesAndDoesNotClip) {
    auto bench = BenchLayer::create(640, 200, 3);
    EXPECT_EQ(bench->container->getContentSize(), Size(1920, 200));
    EXPECT_FALSE(bench->getScrollView()->isClippingToBounds());
    EXPECT_EQ(bench->pageTools.size(), 3u);
}

TEST(BenchLayer, FindsToolsByTagAndByPageUntilTheyAreDestroyed) {
    auto bench = BenchLayer::create(640, 200, 3);
    bench->addTool(tool(100, 80), 7, 2, 50, 20, 0);
    bench->addTool(tool(10, 10), 8, 2, 300, 20, 0);
    bench->addTool(tool(10, 10), 9, 1, 300, 20, 0);
    // The two-argument lookup takes a page and an index. Tools 7 and 8 went onto page 2 in that
    // order, so they are (2, 1) and (2, 2), and tool 9 is (1, 1) although it was added last.
    auto first = bench->getTool(2, 1);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->getTag(), 7);
    EXPECT_EQ(bench->getTool(2, 2)->getTag(), 8);
    EXPECT_EQ(bench->getTool(1, 1)->getTag(), 9);
    EXPECT_EQ(bench->getTool(8), bench->getTool(2, 2));
    // An index past the page's last tool and a page past the bench's three both give null, so a
    // caller can probe for a tool without knowing the counts.
    EXPECT_EQ(bench->getTool(2, 3), nullptr);
    EXPECT_EQ(bench->getTool(4, 1), nullptr);
    bench->container->removeChild(first);
    // Removing the tool from the container is not enough here, because this variable still shares
    // ownership. Once it lets go the tool is destroyed, and both lookups must give null. The
    // emptied place stays, so tool 8 is still (2, 2) and does not move up to (2, 1).
    first.reset();
    EXPECT_EQ(bench->getTool(2, 1), nullptr);
    EXPECT_EQ(bench->getTool(7), nullptr);
    EXPECT_EQ(bench->getTool(2, 2)->getTag(), 8) << "the others keep their places";
}

class BenchTouches : public KitWorld {
protected:
    // The position is half of 640 x 200, which puts the first page's lower-left corner at the
    // world's origin, so touch points can be read as container points. Being a child does not make
    // the bench a touch responder, hence the separate registration.
    void SetUp() override {
        KitWorld::SetUp();
        bench = BenchLayer::create(640, 200, 3);
        bench->setPosition(320, 100);
        root->addChild(bench);
        root->addToTouchResponders(bench);
    }
    std::shared_ptr<BenchLayer> bench;
};

TEST_F(BenchTouches, ALiftedToolHidesItsShadowUntilReleased) {
    auto soap = tool(100, 80);
    auto sponge = tool(100, 80);
    bench->addTool(soap, 7, 1, 50, 20, 0, ShadowSource(solid(120, 30)));
    bench->addTool(sponge, 8, 1, 300, 20, 0);
    auto shadow = bench->container->getChildByTag(246800007);
    // The soap's corner (50, 20) and size 100 x 80 put its centre at (100, 60), where the finger
    // goes down. The move of 40 upwards lifts it, which raises its z-order and hides the shadow
    // until the finger is released.
    root->onTouch(TouchPhase::Began, Vec2{100, 60});
    root->onTouch(TouchPhase::Moved, Vec2{100, 100});
    EXPECT_EQ(soap->getZOrder(), TOOL_MAX_ZORDER) << "picked up";
    EXPECT_FALSE(shadow->isVisible());
    root->onTouch(TouchPhase::Ended, Vec2{100, 100});
    EXPECT_TRUE(shadow->isVisible());
    step(0.3f);
    // Counted before the sponge is lifted, so that the comparison below would show a shadow being
    // created for a tool that was added without one.
    const size_t children = bench->container->getChildrenCount();
    root->onTouch(TouchPhase::Began, Vec2{350, 60});
    root->onTouch(TouchPhase::Moved, Vec2{350, 100});
    EXPECT_EQ(sponge->getZOrder(), TOOL_MAX_ZORDER);
    EXPECT_TRUE(shadow->isVisible()) << "a tool without a shadow toggles nothing";
    EXPECT_EQ(bench->container->getChildrenCount(), children);
    root->onTouch(TouchPhase::Ended, Vec2{350, 100});
}

class SpaPage : public KitWorld {
protected:
    void SetUp() override {
        KitWorld::SetUp();
        page = BenchLayer2::create();
        page->setPosition(320, 568);
        root->addChild(page);
        root->addToTouchResponders(page);
    }
    // Adds a 100 x 100 tool centred at (x, y), which therefore covers 50 to each side, and logs
    // its touch actions in events in the order they run. The actions capture the fixture, so they
    // must not run after it is gone.
    std::shared_ptr<ToolLayer> addCounted(float x, float y, bool touchEnable) {
        auto t = tool(100, 100);
        t->addTouchBeganAction([this](ToolLayer&, float, float) { events.push_back("began"); });
        t->addTouchEndedAction([this](ToolLayer&, float, float) { events.push_back("ended"); });
        page->addTool(t, 1, 1, x, y, 0, {}, {}, {}, {}, touchEnable);
        return t;
    }
    std::shared_ptr<BenchLayer2> page;
    std::vector<std::string> events;
};

TEST_F(SpaPage, CoversTheCanvasWithToolsCentredWhereGiven) {
    auto towel = addCounted(200, 300, true);
    EXPECT_EQ(page->getContentSize(), Size(640, 1136));
    EXPECT_EQ(towel->getPosition(), Vec2(200, 300));
    EXPECT_EQ(towel->getTouchPriority(), 1);
    EXPECT_FALSE(page->playSoundOnSwipe);
    EXPECT_TRUE(page->touchContainerDirect);
    auto scenery = tool(10, 10);
    // This tool has the same tag and page as the towel. Only the order of adding tells them apart
    // in the lookups below: the towel is (1, 1) and this one (1, 2). The last argument replaces
    // the touch priority of 1 that the towel got by default.
    page->addTool(scenery, 1, 1, 400, 400, 0, {}, {}, {}, {}, true, 5);
    EXPECT_EQ(scenery->getTouchPriority(), 5);
    EXPECT_EQ(page->getTool(1, 1), towel);
    EXPECT_EQ(page->getTool(1, 2), scenery);
    EXPECT_EQ(page->getTool(2, 1), nullptr);
}

TEST_F(SpaPage, ATapOnAToolRunsItsBeganAndEndedAtOnce) {
    addCounted(200, 300, true);
    tap({200, 300});
    EXPECT_EQ(events, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(SpaPage, AToolWithoutTouchIsSceneryThatTouchesPassThrough) {
    auto scenery = addCounted(200, 300, false);
    EXPECT_TRUE(scenery->isVisible());
    // Both gestures start right on the tool's centre, so an empty log shows that touch is switched
    // off and not that the finger missed.
    drag({{200, 300}, {200, 350}, {200, 400}});
    tap({200, 300});
    EXPECT_TRUE(events.empty());
}

TEST_F(SpaPage, ADragCrossingAToolPicksItUpAtTheFirstMove) {
    auto towel = addCounted(200, 300, true);
    // The towel covers x from 150 to 250, so the finger goes down 50 to the left of it and the
    // first move lands inside. That one move must both run the began action and raise the tool.
    root->onTouch(TouchPhase::Began, Vec2{100, 300});
    root->onTouch(TouchPhase::Moved, Vec2{220, 300});
    EXPECT_EQ(events, (std::vector<std::string>{"began"}));
    EXPECT_EQ(towel->getZOrder(), TOOL_MAX_ZORDER);
    root->onTouch(TouchPhase::Ended, Vec2{220, 300});
    EXPECT_EQ(events, (std::vector<std::string>{"began", "ended"}));
}

// A drag over the page's empty space takes every tool sideways with the finger, at most 3/4 of
// the page either way, and they glide back without a sound when the finger lifts.
TEST_F(SpaPage, ADragCrossingNoToolSlidesThePageAtMostThreeQuartersAndItGlidesBack) {
    auto towel = addCounted(200, 300, true);
    // (50, 50) is the centre of the 100 x 100 tool in its own coordinates. Taken in world space it
    // follows the scrolled page, which the tool's own position within its parent need not show.
    const Vec2 towelRest = towel->convertToWorldSpace({50, 50});
    auto view = page->getScrollView();
    trace.clear();
    for (float sign : {1.0f, -1.0f}) {
        SCOPED_TRACE(sign);
        root->onTouch(TouchPhase::Began, Vec2{320, 800});
        // At y = 800 the finger stays well above the towel, which covers y from 250 to 350, so the
        // drag moves the page and picks nothing up. The sign runs the same steps to the right and
        // then to the left.
        root->onTouch(TouchPhase::Moved, Vec2{320 + sign * 100, 800});
        EXPECT_EQ(view->getContentOffset().x, sign * 100);
        EXPECT_EQ(towel->convertToWorldSpace({50, 50}), towelRest + Vec2(sign * 100, 0));
        root->onTouch(TouchPhase::Moved, Vec2{320 + sign * 220, 800});
        EXPECT_EQ(view->getContentOffset().x, sign * 220);
        // Beyond 480 (3/4 of 640) the move is skipped.
        root->onTouch(TouchPhase::Moved, Vec2{320 + sign * 500, 800});
        // The finger is 500 from its start, past the limit of 480. The offset keeps its last value
        // of 220 and is not brought up to 480.
        EXPECT_EQ(view->getContentOffset().x, sign * 220);
        root->onTouch(TouchPhase::Ended, Vec2{320 + sign * 500, 800});
        // The return is looked at twice: after 0.1 s the page is still on its way, and after 0.25
        // s in all it must be exactly at rest. The second pass of the loop needs that rest as its
        // start.
        step(0.1f);
        EXPECT_GT(view->getContentOffset().x * sign, 0);
        step(0.15f);
        EXPECT_EQ(view->getContentOffset().x, 0);
        EXPECT_EQ(towel->convertToWorldSpace({50, 50}), towelRest);
    }
    EXPECT_EQ(tracedCount("effect"), 0u) << "no swipe sound";
    EXPECT_TRUE(events.empty());
    // The tool is still picked up by a drag that crosses it.
    root->onTouch(TouchPhase::Began, Vec2{100, 300});
    root->onTouch(TouchPhase::Moved, Vec2{220, 300});
    EXPECT_EQ(events, (std::vector<std::string>{"began"}));
    EXPECT_EQ(towel->getZOrder(), TOOL_MAX_ZORDER);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    root->onTouch(TouchPhase::Ended, Vec2{220, 300});
}

TEST(BenchLayer3, FindsAToolThroughThePageTaggedPagePlus1000) {
    auto bench = BenchLayer3::create();
    std::vector<std::shared_ptr<ToolLayer>> tools;
    for (int page = 1; page <= 3; ++page) {
        auto layer = BenchLayer2::create();
        for (int i = 0; i < 2; ++i) {
            tools.push_back(tool(10, 10));
            layer->addTool(tools.back(), page, page, 100, 100, 0);
        }
        bench->addChild(layer, 0, 1000 + page);
    }
    // The loop stores two tools per page in order, so page p, index i is tools[2 * (p - 1) + i -
    // 1]. For (3, 2) that is tools[5]. No layer is tagged 1004, so page 4 gives null.
    EXPECT_EQ(bench->getTool(3, 2), tools[5]);
    EXPECT_EQ(bench->getTool(1, 1), tools[0]);
    EXPECT_EQ(bench->getTool(4, 1), nullptr);
    EXPECT_EQ(bench->currentPage, 0);
}

TEST(dressBench, FindsToolsAmongItsSiblingsAndStartsHidden) {
    auto scene = Layer::create();
    auto bench = dressBench::create();
    scene->addChild(bench);
    auto button = tool(10, 10);
    // The tag is 10000 times the page plus the index, so 20004 answers to (2, 4). The button is
    // added to the scene and not to the bench, because this bench searches its parent's children.
    // A bench without a parent must give null.
    scene->addChild(button, 0, 20004);
    EXPECT_EQ(bench->getTool(2, 4), button);
    EXPECT_EQ(bench->getTool(2, 5), nullptr);
    EXPECT_FALSE(bench->isVisible());
    auto alone = dressBench::create();
    EXPECT_EQ(alone->getTool(2, 4), nullptr);
    bench->popHandler(*button); // the default does nothing
}

} // namespace
} // namespace sparkle
