/*
 * Builds the make-up and dress-up benches on the fixture's root and checks their layout, their
 * navigation and the way tools and buttons share touches. A build puts the page layers, tools,
 * navigation buttons and popup on the root as siblings of a hidden bench, so the tests find them
 * by tag. The bench's handlers feed counters, which show what a click led to. Clicks need time to
 * pass: a bounce comes before the click, and each navigation button ignores a second click within
 * a second. Building again on the same root needs both its children and its touch responders
 * cleared first.
 */
#include "game/kit/config_bench.h"

#include "KitFixture.h"
#include "game/widgets/ToolLayer.h"

#include <functional>
#include <map>

namespace sparkle {
namespace {

using kittest::KitWorld;

// Tags under which a build leaves its parts on the root. A page layer's tag is 100000 plus the
// page, counted from 1.
enum Tag {
    PREVIOUS = 1000,
    NEXT = 1001,
    RESET = 1002,
    RETURN = 1003,
    HOME = 994,
    POPUP = 4000,
    PAGE1 = 100001,
    PAGE2 = 100002,
};

enum class Kind { Makeup, Dress };

// Button pictures of two heights, so that the column's stacking shows in the centres.
constexpr Size kCategory{110, 96};
// The sizes all differ, so a button given another one's picture would end up with a different
// centre. Half of each size also enters the places expected when the buttons slide out.
constexpr Size kBack{100, 90};
constexpr Size kNext{104, 92};
constexpr Size kReset{96, 88};
constexpr Size kHome{98, 86};

class MakeoverBenchTest : public KitWorld {
protected:
    void SetUp() override {
        KitWorld::SetUp();
        const Color4B white{255, 255, 255, 255};
        // The pictures must be there before a build looks them up. Eleven for each kind are enough
        // for the larger bench, dress-up with its 5 + 6 entries.
        for (int k = 1; k <= 11; ++k) {
            picture("makeup/" + std::to_string(k) + ".png", int(kCategory.width), int(kCategory.height),
                    white);
            picture("dress/" + std::to_string(k) + ".png", int(kCategory.width), int(kCategory.height),
                    white);
        }
        for (const char* name : {"2b", "3b", "4b", "5b", "6b"}) {
            picture(std::string("makeup/") + name + ".png", 170, 100, white);
        }
        picture("makeup/7b/1.png", 80, 150, white);
        picture("dress/2a.png", 60, 200, white);
        picture("menu/1.png", int(kBack.width), int(kBack.height), white);
        picture("menu/1b.png", int(kNext.width), int(kNext.height), white);
        picture("menu/9.png", int(kReset.width), int(kReset.height), white);
        picture("menu/home.png", int(kHome.width), int(kHome.height), white);
    }

    // Builds one kind of bench and ties its done, return and reset handlers to the counters. The
    // popHandler is left for the test that needs it. The handlers capture the fixture, so the
    // bench must not be used after it.
    config_bench::MakeoverBench build(Kind kind) {
        auto built = kind == Kind::Makeup ? config_bench::createMakeupBench(root, 5)
                                          : config_bench::createDressBench(root, 5);
        built.bench->doneHandler = [this] { ++done; };
        built.bench->returnHandler = [this] { ++returned; };
        built.bench->resetHandler = [this] { ++resets; };
        return built;
    }

    std::shared_ptr<Node> at(int tag) const { return root->getChildByTag(tag); }
    // A missing node counts as not shown, so a false result alone does not prove that the node
    // exists.
    bool shown(int tag) const {
        auto node = at(tag);
        return node && node->isVisible();
    }
    // Half the content size is the middle in the node's own coordinates. Converting it to world
    // space gives a point to tap wherever the node's parent or a slide has put it.
    static Vec2 centre(const Node& node) {
        const Size size = node.getContentSize();
        return node.convertToWorldSpace({size.width / 2, size.height / 2});
    }
    // A press and its bounce, after which a button clicks.
    void click(int tag) {
        tap(centre(*at(tag)));
        step(0.3f);
    }
    // The entry sits inside its page layer, so the lookup takes two steps: page 2, entry 4 is
    // child 2004 of node 100002. The page must exist, as it is not checked. A missing entry fails
    // the test but ends only this helper, and the caller carries on.
    void clickCategory(int page, int index) {
        auto button = at(100000 + page)->getChildByTag(1000 * page + index);
        ASSERT_TRUE(button);
        tap(centre(*button));
        step(0.3f);
    }
    // Looks at the root's direct children only, which is where a build puts the tools. Whatever is
    // not a ToolLayer gives a null cast and is left out.
    std::vector<std::shared_ptr<ToolLayer>> tools() const {
        std::vector<std::shared_ptr<ToolLayer>> found;
        for (const auto& node : root->getChildren()) {
            if (auto tool = std::dynamic_pointer_cast<ToolLayer>(node)) {
                found.push_back(tool);
            }
        }
        return found;
    }
    // Tools start out hidden, so a test that expects a click to hide them has to show them first.
    // Otherwise the check would pass without the click doing anything.
    void showAllTools() {
        for (const auto& tool : tools()) {
            tool->setVisible(true);
        }
    }
    bool anyToolShown() const {
        const auto all = tools();
        return std::any_of(all.begin(), all.end(), [](const auto& tool) { return tool->isVisible(); });
    }

    int done = 0;
    int returned = 0;
    int resets = 0;
};

// What one build on one device must look like. Page and tool numbers count from 1, while pageSizes
// is indexed from 0.
struct BuildCase {
    const char* name;
    Kind kind;
    TargetDevice device;
    std::vector<int> pageSizes;
    // Category pictures are 110 x 96, so a centre at x = 65 means a left edge at 10. A second
    // centre 109 lower means a gap of 109 - 96 = 13 between the buttons.
    Vec2 firstButtonCentre; // entry 1-1 in its page layer
    Vec2 secondButtonCentre;
    int buttonPriority;
    // A tool's tag is 10000 times the page plus the entry, so 20002 belongs to page 2, entry 2.
    // Entries that have no tool are simply absent, and the test also compares the number of tools,
    // so an extra one is noticed.
    std::map<int, Vec2> toolPlaces; // by tag
    float top;                      // the navigation row's lower edge
    float nextX;
};

// Joins the fixture's helpers with the case parameter, which a plain parameterised fixture would
// not bring along.
class MakeoverBenchBuild : public MakeoverBenchTest, public ::testing::WithParamInterface<BuildCase> {};

TEST_P(MakeoverBenchBuild, BuildsTheColumnToolsNavigationAndPopupOnTheParent) {
    const BuildCase& c = GetParam();
    // The device has to be set before the build, because the places differ between phone and
    // tablet and are checked as the build leaves them.
    kittest::useDevice(c.device);
    const auto built = build(c.kind);
    ASSERT_TRUE(built.bench && built.popup);
    EXPECT_EQ(built.bench->getParent(), root.get());
    EXPECT_EQ(built.bench->getZOrder(), 0);
    // The bench node itself stays hidden. What the player sees are its siblings on the root, which
    // keep their own visibility.
    EXPECT_FALSE(built.bench->isVisible());
    EXPECT_TRUE(ButtonLayer::classDefaultTouchSound.empty());

    for (size_t p = 1; p <= c.pageSizes.size(); ++p) {
        SCOPED_TRACE(p);
        auto page = std::dynamic_pointer_cast<Layer>(at(100000 + int(p)));
        ASSERT_TRUE(page);
        EXPECT_EQ(page->isVisible(), p == 1);
        EXPECT_EQ(page->getTouchPriority(), 2);
        EXPECT_EQ(page->touchDispatcher.lock(), root);
        for (int i = 1; i <= c.pageSizes[p - 1]; ++i) {
            auto button = page->getChildByTag<ButtonLayer>(1000 * int(p) + i);
            ASSERT_TRUE(button) << i;
            EXPECT_EQ(button->getTouchPriority(), c.buttonPriority);
            EXPECT_EQ(button->touchDispatcher.lock(), page);
            EXPECT_EQ(button->defaultTouchSound, "sfx/common/bottom icon click.mp3");
        }
        // The tag after the last expected entry must be free, which catches a page with one entry
        // too many.
        EXPECT_FALSE(page->getChildByTag(1000 * int(p) + c.pageSizes[p - 1] + 1));
    }
    EXPECT_EQ(at(PAGE1)->getChildByTag(1001)->getPosition(), c.firstButtonCentre);
    EXPECT_EQ(at(PAGE1)->getChildByTag(1002)->getPosition(), c.secondButtonCentre);
    EXPECT_EQ(at(PAGE2)->getChildByTag(2001)->getPosition(), c.firstButtonCentre);

    const auto all = tools();
    // The count must match before the loop starts. Each tag is then looked for in the map first,
    // so that at() is not called with a key it lacks and does not throw.
    ASSERT_EQ(all.size(), c.toolPlaces.size());
    for (const auto& tool : all) {
        SCOPED_TRACE(tool->getTag());
        ASSERT_TRUE(c.toolPlaces.count(tool->getTag()));
        EXPECT_EQ(tool->getPosition(), c.toolPlaces.at(tool->getTag()));
        EXPECT_EQ(tool->getZOrder(), 2);
        EXPECT_EQ(tool->getTouchPriority(), 1);
        EXPECT_FALSE(tool->isVisible());
        EXPECT_TRUE(tool->canPickUp);
        EXPECT_EQ(tool->defaultTouchSound, "sfx/common/bottom icon click.mp3");
        // A responder of its own page layer, not of the root it is a child of.
        const int page = tool->getTag() / 10000;
        EXPECT_EQ(tool->touchDispatcher.lock(), at(100000 + page));
    }

    struct Nav {
        int tag;
        Vec2 corner;
        Size size;
        bool visible;
    };
    // PREVIOUS and RETURN share one corner, and on page 1 only RETURN is visible. RESET sits 120
    // below the row. Corners become centres by adding half the picture: on the phone NEXT is at
    // (515 + 52, 900 + 46) = (567, 946).
    const Nav navs[] = {
        {PREVIOUS, {15, c.top}, kBack, false}, {RETURN, {15, c.top}, kBack, true},
        {NEXT, {c.nextX, c.top}, kNext, true}, {RESET, {15, c.top - 120}, kReset, true},
        {HOME, {150, c.top}, kHome, true},
    };
    for (const Nav& nav : navs) {
        SCOPED_TRACE(nav.tag);
        auto button = std::dynamic_pointer_cast<ButtonLayer>(at(nav.tag));
        ASSERT_TRUE(button);
        EXPECT_EQ(button->getPosition(),
                  (Vec2{nav.corner.x + nav.size.width / 2, nav.corner.y + nav.size.height / 2}));
        EXPECT_EQ(button->isVisible(), nav.visible);
        EXPECT_EQ(button->getTouchPriority(), 20);
        EXPECT_FLOAT_EQ(button->minClickInterval, 1.0f);
        EXPECT_EQ(button->touchDispatcher.lock(), root);
        EXPECT_EQ(button->defaultTouchSound, "sfx/common/bottom icon click.mp3");
    }

    EXPECT_EQ(at(POPUP), built.popup);
    EXPECT_EQ(built.popup->getZOrder(), 4000);
    EXPECT_EQ(built.popup->getTouchPriority(), 100);
    EXPECT_EQ(built.popup->touchDispatcher.lock(), root);
    auto list = built.popup->getList();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->getZOrder(), 10);
    EXPECT_EQ(list->direction, SCROLL_DIRECTION_VERTICAL);
    EXPECT_FALSE(list->paginated);
}

// Centres: x = firstX + w / 2; y = firstY - (i - 1) (h + gap) - 60 (65 for dress-up).
INSTANTIATE_TEST_SUITE_P(Cases, MakeoverBenchBuild,
                         ::testing::Values(BuildCase{"MakeupIPhone5",
                                                     Kind::Makeup,
                                                     TargetDevice::IPhone,
                                                     {5, 4},
                                                     {65, 664},
                                                     {65, 664 - 109},
                                                     10,
                                                     {{10002, {550, 350}},
                                                      {10003, {550, 350}},
                                                      {10004, {530, 350}},
                                                      {10005, {550, 350}},
                                                      {20001, {550, 350}},
                                                      {20002, {550, 350}}},
                                                     900,
                                                     515},
                                           BuildCase{"MakeupIPad",
                                                     Kind::Makeup,
                                                     TargetDevice::IPad,
                                                     {5, 4},
                                                     {62, 594},
                                                     {62, 594 - 109},
                                                     10,
                                                     {{10002, {640, 350}},
                                                      {10003, {640, 350}},
                                                      {10004, {600, 350}},
                                                      {10005, {640, 350}},
                                                      {20001, {640, 350}},
                                                      {20002, {640, 350}}},
                                                     800,
                                                     635},
                                           BuildCase{"DressIPhone5",
                                                     Kind::Dress,
                                                     TargetDevice::IPhone,
                                                     {5, 6},
                                                     {65, 705},
                                                     {65, 705 - 109},
                                                     11,
                                                     {{10002, {500, 700}}},
                                                     900,
                                                     515},
                                           BuildCase{"DressIPad",
                                                     Kind::Dress,
                                                     TargetDevice::IPad,
                                                     {5, 6},
                                                     {62, 610},
                                                     {62, 610 - 100},
                                                     11,
                                                     {{10002, {560, 550}}},
                                                     800,
                                                     635}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(MakeoverBenchTest, NextAndPreviousWalkThePagesAndNextOnTheLastPageIsDone) {
    for (Kind kind : {Kind::Makeup, Kind::Dress}) {
        SCOPED_TRACE(kind == Kind::Makeup ? "makeup" : "dress");
        // Children and touch responders are cleared by separate calls. Both are needed, so that
        // nothing from the first kind's bench is found or touched in the second pass.
        root->removeAllChildren(true);
        root->removeAllTouchResponders();
        done = returned = resets = 0;
        build(kind);

        showAllTools();
        click(NEXT);
        EXPECT_FALSE(anyToolShown());
        EXPECT_FALSE(shown(PAGE1));
        EXPECT_TRUE(shown(PAGE2));
        EXPECT_TRUE(shown(PREVIOUS));
        EXPECT_FALSE(shown(RETURN));
        EXPECT_TRUE(shown(NEXT));
        // The first click on NEXT only turned the page. Done is reported when NEXT is clicked
        // while the last page is already shown.
        EXPECT_EQ(done, 0);

        // Next on the last page: done once per click, and the bench stays on that page.
        step(1.0f);
        click(NEXT);
        EXPECT_EQ(done, 1);
        EXPECT_TRUE(shown(PAGE2));
        step(1.0f);
        click(NEXT);
        EXPECT_EQ(done, 2);

        // A full second has to pass before the same button counts again. The clicks on RETURN and
        // RESET further down need no such wait, since the interval is kept for each button on its
        // own.
        step(1.0f);
        showAllTools();
        click(PREVIOUS);
        EXPECT_FALSE(anyToolShown());
        EXPECT_TRUE(shown(PAGE1));
        EXPECT_FALSE(shown(PAGE2));
        EXPECT_FALSE(shown(PREVIOUS));
        EXPECT_TRUE(shown(RETURN));
        EXPECT_TRUE(shown(NEXT));
        EXPECT_TRUE(shown(RESET));

        showAllTools();
        click(RETURN);
        EXPECT_EQ(returned, 1);
        EXPECT_FALSE(anyToolShown());
        showAllTools();
        click(RESET);
        EXPECT_EQ(resets, 1);
        EXPECT_FALSE(anyToolShown());
        EXPECT_EQ(done, 2);
    }
}

TEST_F(MakeoverBenchTest, ASecondClickWithinASecondOfTheFirstIsIgnored) {
    build(Kind::Makeup);
    click(RESET);
    // Measured from the first tap, the second comes at 0.3 + 0.5 = 0.8 s and is ignored. The third
    // comes at 0.8 + 0.3 + 0.6 = 1.7 s and counts, although it is only 0.9 s after the ignored
    // one, so an ignored tap must not start the interval again.
    step(0.5f);
    click(RESET);
    EXPECT_EQ(resets, 1);
    step(0.6f);
    click(RESET);
    EXPECT_EQ(resets, 2);

    // The two taps are 0.3 s apart. The first turns to page 2, where a counted second click would
    // report done, so the interval must hold across the change of page.
    click(NEXT);
    click(NEXT);
    EXPECT_EQ(done, 0) << "the second next within a second reached the last page's done";
    EXPECT_TRUE(shown(PAGE2));
}

TEST_F(MakeoverBenchTest, ACategoryClickReachesTheSceneWithItsButtonThenHidesTheTools) {
    auto built = build(Kind::Makeup);
    std::vector<int> tags;
    bool toolsShownAtPop = false;
    built.bench->popHandler = [&](ButtonLayer& button) {
        tags.push_back(button.getTag());
        // Read inside the handler, because the order matters: the scene is told first, while the
        // tools are still as they were, and they are hidden after it returns.
        toolsShownAtPop = anyToolShown();
    };
    showAllTools();
    // Drops what the build recorded, so that the sound found below comes from this click.
    trace.clear();
    clickCategory(1, 3);
    EXPECT_EQ(tags, std::vector<int>{1003});
    EXPECT_TRUE(toolsShownAtPop);
    EXPECT_FALSE(anyToolShown());
    EXPECT_TRUE(traced("effect \"sfx/common/bottom icon click.mp3\" loop=0"));

    // The entries of page 2 can be clicked once that page is shown, so NEXT comes first. The tag
    // that arrives is 1000 * 2 + 4 = 2004.
    click(NEXT);
    clickCategory(2, 4);
    EXPECT_EQ(tags, (std::vector<int>{1003, 2004}));
}

TEST_F(MakeoverBenchTest, GetToolFindsTheCategoryToolsByPageAndIndex) {
    auto makeup = build(Kind::Makeup);
    // An entry without a tool gives null, so callers must test the result before using it.
    EXPECT_FALSE(makeup.bench->getTool(2, 3)) << "the earrings have no tool";
    EXPECT_FALSE(makeup.bench->getTool(1, 1)) << "eye colour has no tool";
    auto lipstick = std::dynamic_pointer_cast<ToolLayer>(makeup.bench->getTool(2, 2));
    ASSERT_TRUE(lipstick);
    EXPECT_EQ(lipstick->toolPointLocal, (Vec2{10, 140}));

    // Each scene has one bench: the tags of the two kinds are the same.
    root->removeAllChildren(true);
    root->removeAllTouchResponders();
    auto dress = build(Kind::Dress);
    auto hairColour = std::dynamic_pointer_cast<ToolLayer>(dress.bench->getTool(1, 2));
    ASSERT_TRUE(hairColour);
    EXPECT_EQ(hairColour->toolPointLocal, (Vec2{12, 185}));
    EXPECT_EQ(hairColour->getContentSize(), (Size{60, 200}));
}

TEST_F(MakeoverBenchTest, AToolTouchesOnlyWhileItsPageIsShown) {
    auto built = build(Kind::Makeup);
    auto lipstick = std::dynamic_pointer_cast<ToolLayer>(built.bench->getTool(2, 2));
    ASSERT_TRUE(lipstick);
    // Made visible by hand, so that what keeps it from being dragged is its page: the tool answers
    // to the layer of page 2, which is hidden while page 1 is shown.
    lipstick->setVisible(true);
    const Vec2 rest = lipstick->getPosition();
    // Page 1 is shown: the lipstick of page 2 is not a responder there.
    drag({rest, {rest.x - 30, rest.y}, {rest.x - 60, rest.y}});
    EXPECT_EQ(lipstick->getPosition(), rest);
    // The drag must not slide the column out either, as that belongs to holding a tool.
    EXPECT_EQ(at(PAGE1)->getPosition(), (Vec2{0, 0}));
}

TEST_F(MakeoverBenchTest, HoldingAToolSlidesTheColumnAndNavigationOutAndReleasingBringsThemBack) {
    auto built = build(Kind::Makeup);
    auto brows = std::dynamic_pointer_cast<ToolLayer>(built.bench->getTool(1, 2));
    ASSERT_TRUE(brows);
    brows->setVisible(true);
    const Vec2 rest = brows->getPosition();
    // The resting centres have to be noted before the tool is taken up, since both the way out and
    // the way back are measured from them.
    std::map<int, Vec2> before;
    for (int tag : {PREVIOUS, RETURN, NEXT, RESET, HOME}) {
        before[tag] = at(tag)->getPosition();
    }
    const float width = root->getContentSize().width;

    root->onTouch(TouchPhase::Began, rest);
    root->onTouch(TouchPhase::Moved, Vec2{rest.x - 100, rest.y + 50});
    // Half a second lets the slide finish, so the places can be compared exactly.
    step(0.5f);
    EXPECT_EQ(at(PAGE1)->getPosition(), (Vec2{-at(PAGE1)->getContentSize().width / 2, 0}));
    struct Out {
        int tag;
        Vec2 place;
    };
    // A centre at minus half the width leaves a button just outside the left edge, as -48 does for
    // RESET, and NEXT goes out on the right at the root's width plus 52. HOME is expected at
    // RETURN's x of -50 and at NEXT's height, not at values from its own size.
    const Out outs[] = {
        {PREVIOUS, {-kBack.width / 2, before[PREVIOUS].y}}, {RETURN, {-kBack.width / 2, before[RETURN].y}},
        {RESET, {-kReset.width / 2, before[RESET].y}},      {HOME, {-kBack.width / 2, before[NEXT].y}},
        {NEXT, {width + kNext.width / 2, before[NEXT].y}},
    };
    for (const Out& out : outs) {
        EXPECT_EQ(at(out.tag)->getPosition(), out.place) << out.tag;
    }

    root->onTouch(TouchPhase::Ended, Vec2{rest.x - 100, rest.y + 50});
    step(0.5f);
    EXPECT_EQ(at(PAGE1)->getPosition(), (Vec2{0, 0}));
    for (int tag : {PREVIOUS, RETURN, NEXT, RESET}) {
        EXPECT_EQ(at(tag)->getPosition(), before[tag]) << tag;
    }
    // HOME is checked apart from the others because its place after the slide is not the one from
    // the build. Its x becomes 65 + 136 = 201 where it was 150 + 49 = 199, and it takes NEXT's
    // centre height, 3 above its own earlier one.
    EXPECT_EQ(at(HOME)->getPosition(), (Vec2{before[RETURN].x + 136, before[NEXT].y}));
    EXPECT_EQ(brows->getPosition(), rest);
}

// A tool taken up while a navigation button still bounces moves the button away, but its press
// still ends in the click and the button comes back to its own size.
TEST_F(MakeoverBenchTest, ANavigationPressCompletesWhenAToolIsTakenUpDuringItsBounce) {
    struct Case {
        const char* name;
        int button;
        std::function<bool()> clicked;
    };
    // Reset and return show in their counters. On page 1 a click on NEXT calls no handler, so its
    // effect is read from page 2 being shown.
    const Case cases[] = {
        {"reset", RESET, [this] { return resets == 1; }},
        {"return", RETURN, [this] { return returned == 1; }},
        {"next", NEXT, [this] { return shown(PAGE2); }},
    };
    for (Kind kind : {Kind::Makeup, Kind::Dress}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind == Kind::Makeup ? "makeup " : "dress ") + c.name);
            root->removeAllChildren(true);
            root->removeAllTouchResponders();
            done = returned = resets = 0;
            auto built = build(kind);
            // Page 1, entry 2 has a tool in both kinds, so the same steps serve for each.
            auto tool = std::dynamic_pointer_cast<ToolLayer>(built.bench->getTool(1, 2));
            ASSERT_TRUE(tool);
            tool->setVisible(true);
            const Vec2 rest = tool->getPosition();
            const Size size = at(c.button)->getContentSize();

            tap(centre(*at(c.button)));
            // One frame at 60 per second starts the bounce without finishing it. The tool is then
            // taken up, so the slide and the bounce act on the button at the same time.
            step(1.0f / 60);
            root->onTouch(TouchPhase::Began, rest);
            root->onTouch(TouchPhase::Moved, Vec2{rest.x - 100, rest.y + 50});
            step(0.5f);
            root->onTouch(TouchPhase::Ended, Vec2{rest.x - 100, rest.y + 50});
            step(0.5f);

            EXPECT_TRUE(c.clicked());
            EXPECT_EQ(at(c.button)->getScale(), 1.0f);
            // The bounding box takes in the scale, so it equals the size noted before the press
            // only if the bounce has fully run back.
            EXPECT_EQ(at(c.button)->getBoundingBox().size, size);
            // And it bounces again at the next press.
            step(1.0f);
            auto button = std::dynamic_pointer_cast<ButtonLayer>(at(c.button));
            ASSERT_TRUE(button);
            // A hidden button could not be pressed. For a visible one the look comes 0.05 s after
            // the tap, in the middle of the bounce, when it must be larger than its normal size.
            // The last step lets the bounce end before the next build clears the root.
            if (button->isVisible()) {
                tap(centre(*button));
                step(0.05f);
                EXPECT_TRUE(button->isAnimating());
                EXPECT_GT(button->getScale(), 1.0f);
                step(0.3f);
            }
        }
    }
}

TEST_F(MakeoverBenchTest, EachBuildStartsItsKindAfreshOnPageOne) {
    build(Kind::Makeup);
    click(NEXT);
    EXPECT_TRUE(shown(PAGE2));

    // A new scene's bench: the first one's pages are gone and the new one starts on page 1.
    root->removeAllChildren(true);
    root->removeAllTouchResponders();
    build(Kind::Makeup);
    EXPECT_TRUE(shown(PAGE1));
    EXPECT_FALSE(shown(PAGE2));
    // More than a second passes before NEXT is used again, so the click cannot be lost to the
    // minimum interval.
    step(1.1f);
    click(NEXT);
    EXPECT_TRUE(shown(PAGE2));
    // If the second build had kept the first one's page 2 as current, this click would have been a
    // NEXT on the last page and done would be 1.
    EXPECT_EQ(done, 0);
}

} // namespace
} // namespace sparkle
