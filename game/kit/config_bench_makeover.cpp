// The makeup and dress-up benches: a paged column of category buttons at the left edge, the
// tools of some categories, the navigation buttons along the top and the item pop-up, all built
// onto the scene's root layer; the dressBench routes their events to the scene.

#include "engine/actions/IntervalActions.h"
#include "game/kit/config_bench.h"
#include "game/shell/Globals.h"
#include "game/widgets/ButtonLayer.h"
#include "game/widgets/Layout.h"
#include "game/widgets/ToolLayer.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace sparkle::config_bench {
namespace {

// Tags of the navigation buttons on the scene's root layer.
constexpr int TAG_PREVIOUS = 1000;
constexpr int TAG_NEXT = 1001;
constexpr int TAG_RESET = _tagMakeupDone;
constexpr int TAG_RETURN = 1003;
constexpr int TAG_POPUP = 4000;
// Tags on the root layer stay apart by range: pages 100000 + p, tools 10000 * p + i. Category
// buttons use 1000 * p + i, so the first is 1001 like TAG_NEXT; that is no clash, as they are
// children of a page and not of the root layer.
constexpr int PAGE_TAG_BASE = 100000;

// Popup, navigation and page priorities belong to responders of the root layer; tools compete with
// the category buttons inside their page, where those have 10 or 11.
constexpr int PRIORITY_POPUP = 100;
constexpr int PRIORITY_NAVIGATION = 20;
constexpr int PRIORITY_PAGE = 2;
constexpr int PRIORITY_TOOL = 1;

constexpr float CHOREOGRAPHY_DURATION = 0.4f;
// The choreography's moves carry this tag, so that a new move replaces only the last one and
// leaves a button's bounce, which carries its click, running.
constexpr int CHOREOGRAPHY_ACTION_TAG = 3800;
// Where the home button comes back to, right of the return button's resting place.
constexpr float HOME_OFFSET_FROM_RETURN = 136;

constexpr const char* BENCH_TOUCH_SOUND = "sfx/common/bottom icon click.mp3";

// A value per device class: iPhone 4, iPhone 5, iPad.
template <typename T> struct PerDevice {
    // The value is picked when current() is called, during the build: makeupColumn's firstY gives
    // 629, 724 or 654.
    T iphone4;
    T iphone5;
    T ipad;
    T current() const { return __G__iOSValue(iphone4, iphone5, ipad); }
};

struct ToolRecord {
    std::string image;
    PerDevice<Vec2> place; // resting centre on the root layer
    int z = 1;
    bool canPickUp = true;
    Vec2 toolPointLocal;
    bool touchEnable = true;
    std::optional<std::string> pickupStateImage;
};

// An entry without a tool has just its button, which calls popHandler. An entry with one also gets
// a tool on the root layer, built hidden; the code here merely hides tools, so showing them is up
// to the bench's user.
struct CategoryEntry {
    std::string image;
    std::optional<ToolRecord> tool;
};

using BenchData = std::vector<std::vector<CategoryEntry>>;

// The column: the first button's left edge and the top from which the buttons are stacked down.
struct ColumnStyle {
    PerDevice<float> firstX;
    PerDevice<float> firstY;
    PerDevice<float> gap;
    float drop; // the first button's centre lies this far below firstY, less half its height
    int buttonPriority;
};

// What a bench of one kind keeps while its scene lives; each build starts a new one.
struct BenchState {
    // Handlers keep a plain pointer to this object. It stays valid because both instances are
    // namespace-level and a new build assigns over them in place; pages and tools are weak, so a
    // finished scene is not kept alive.
    std::vector<std::weak_ptr<Layer>> pages;
    std::vector<std::weak_ptr<ToolLayer>> tools;
    int currentPage = 1;
    // Resting x of each navigation button, read after layout and used to bring the button back
    // when a tool is released.
    float previousRestX = 0;
    float returnRestX = 0;
    float nextRestX = 0;
    float resetRestX = 0;
};

BenchState makeupState;
BenchState dressState;

// The one iPhone place serves both iPhone classes; the tool lies at z 2, above the column (0) and
// the navigation (1).
ToolRecord makeupTool(std::string image, Vec2 toolPoint, Vec2 iphone, Vec2 ipad) {
    return {std::move(image), {iphone, iphone, ipad}, 2, true, toolPoint, true, std::nullopt};
}

// Position in the table fixes the tags: "makeup/7.png" is entry 2 of page 2, so its button is 2002
// and its tool 20002. Reordering entries changes what a tag finds.
const BenchData& _makeupData() {
    static const BenchData data{
        {
            {"makeup/1.png", std::nullopt},
            {"makeup/2.png", makeupTool("makeup/2b.png", {15, 73}, {550, 350}, {640, 350})},
            {"makeup/3.png", makeupTool("makeup/3b.png", {18, 79}, {550, 350}, {640, 350})},
            {"makeup/4.png", makeupTool("makeup/4b.png", {18, 108}, {530, 350}, {600, 350})},
            {"makeup/5.png", makeupTool("makeup/5b.png", {23, 77}, {550, 350}, {640, 350})},
        },
        {
            {"makeup/6.png", makeupTool("makeup/6b.png", {35, 59}, {550, 350}, {640, 350})},
            {"makeup/7.png", makeupTool("makeup/7b/1.png", {10, 140}, {550, 350}, {640, 350})},
            {"makeup/8.png", std::nullopt},
            {"makeup/9.png", std::nullopt},
        },
    };
    return data;
}

// The only tool here belongs to entry 2 of page 1, tag 10002. It is written out in full because
// its place differs between the two iPhone classes, which makeupTool cannot express.
const BenchData& _dressData() {
    static const BenchData data{
        {
            {"dress/1.png", std::nullopt},
            {"dress/2.png", ToolRecord{"dress/2a.png",
                                       {{500, 550}, {500, 700}, {560, 550}},
                                       2,
                                       true,
                                       {12, 185},
                                       true,
                                       std::nullopt}},
            {"dress/3.png", std::nullopt},
            {"dress/4.png", std::nullopt},
            {"dress/5.png", std::nullopt},
        },
        {
            {"dress/6.png", std::nullopt},
            {"dress/7.png", std::nullopt},
            {"dress/8.png", std::nullopt},
            {"dress/9.png", std::nullopt},
            {"dress/10.png", std::nullopt},
            {"dress/11.png", std::nullopt},
        },
    };
    return data;
}

const ColumnStyle makeupColumn{{10, 10, 7}, {629, 724, 654}, {13, 13, 13}, 60, 10};
// The second dress-up page stacks six buttons. On iPhone 4, with buttons 100 high, the sixth
// centre lies at 629 - 5 * 104 - 65 = 44, so a larger gap or a seventh entry soon runs off the
// bottom.
const ColumnStyle dressColumn{{10, 10, 7}, {629, 770, 675}, {4, 13, 4}, 65, 11};

// Runs on each category, previous, return, next and reset click, so no tool stays out when its
// category is left.
void hideAllTools(BenchState& state) {
    for (const auto& weak : state.tools) {
        if (auto tool = weak.lock()) {
            tool->setVisible(false);
        }
    }
}

// Pages count from 1; a number outside the list hides them all.
void showOnlyPage(BenchState& state, int page) {
    for (size_t i = 0; i < state.pages.size(); ++i) {
        if (auto layer = state.pages[i].lock()) {
            layer->setVisible(static_cast<int>(i) + 1 == page);
        }
    }
}

std::shared_ptr<Layer> currentPageLayer(const BenchState& state) {
    // A currentPage of 0 would become a huge unsigned index, fail the bounds test and give null
    // instead of reading before the list.
    const auto at = static_cast<size_t>(state.currentPage - 1);
    return at < state.pages.size() ? state.pages[at].lock() : nullptr;
}

void setVisibleChild(Layer& parent, int tag, bool visible) {
    if (auto node = parent.getChildByTag(tag)) {
        node->setVisible(visible);
    }
}

// Stops the element's earlier choreography move and moves it there in the choreography's time.
void glide(const std::shared_ptr<Node>& node, Vec2 to) {
    if (!node) {
        return;
    }
    // The move starts from the node's present position, so a release in the middle of sliding out
    // turns the button round without a jump.
    node->stopActionByTag(CHOREOGRAPHY_ACTION_TAG);
    auto move = MoveTo::create(CHOREOGRAPHY_DURATION, to);
    move->setTag(CHOREOGRAPHY_ACTION_TAG);
    node->runAction(move);
}

// While a tool is held the column and the navigation slide out of view; on release they come
// back. The home button travels with the next button's row.
void attachChoreography(ToolLayer& tool, Layer& parentLayer, BenchState& state) {
    // Weak because the tool is the parent layer's child: a strong reference in its own handler
    // would keep both alive.
    std::weak_ptr<Layer> weakParent = std::static_pointer_cast<Layer>(parentLayer.shared_from_this());
    // A pointer rather than copied numbers: the handlers are attached before the navigation
    // exists, and createBench fills in the resting positions afterwards.
    BenchState* bench = &state;
    tool.addTouchBeganAction([weakParent, bench](ToolLayer&, float, float) {
        auto parent = weakParent.lock();
        if (!parent) {
            return;
        }
        if (auto page = currentPageLayer(*bench)) {
            // The column's buttons are children of the page, so moving the page takes them all
            // along: a page 640 wide goes to x -320.
            glide(page, {-page->getContentSize().width / 2, page->getPositionY()});
        }
        auto next = parent->getChildByTag(TAG_NEXT);
        auto previous = parent->getChildByTag(TAG_PREVIOUS);
        // Return and previous both move although one is hidden, so whichever is shown later stands
        // in the right place. A centre at minus half the width puts the right edge at 0: a button
        // 110 wide goes to -55.
        for (int tag : {TAG_PREVIOUS, TAG_RETURN, TAG_RESET}) {
            if (auto button = parent->getChildByTag(tag)) {
                glide(button, {-button->getContentSize().width / 2, button->getPositionY()});
            }
        }
        if (auto home = parent->getChildByTag(_tagHome)) {
            // Home borrows the previous button's width and the next button's height, and falls
            // back to its own when those buttons are missing.
            const float width = previous ? previous->getContentSize().width : home->getContentSize().width;
            glide(home, {-width / 2, next ? next->getPositionY() : home->getPositionY()});
        }
        if (next) {
            // The one element that leaves to the right, since it rests near that edge.
            glide(next, {__G__canvasSize.width + next->getContentSize().width / 2, next->getPositionY()});
        }
    });
    tool.addTouchEndedAction([weakParent, bench](ToolLayer&, float, float) {
        auto parent = weakParent.lock();
        if (!parent) {
            return;
        }
        if (auto page = currentPageLayer(*bench)) {
            glide(page, {0, page->getPositionY()});
        }
        // Each button gets back the x recorded after layout; y is left as it is, because sliding
        // out did not change it.
        const std::pair<int, float> rests[] = {{TAG_PREVIOUS, bench->previousRestX},
                                               {TAG_RETURN, bench->returnRestX},
                                               {TAG_NEXT, bench->nextRestX},
                                               {TAG_RESET, bench->resetRestX}};
        for (const auto& [tag, x] : rests) {
            if (auto button = parent->getChildByTag(tag)) {
                glide(button, {x, button->getPositionY()});
            }
        }
        auto next = parent->getChildByTag(TAG_NEXT);
        if (auto home = parent->getChildByTag(_tagHome)) {
            // Home's own x is not recorded: it is worked out from the return button's resting
            // place.
            glide(home, {bench->returnRestX + HOME_OFFSET_FROM_RETURN,
                         next ? next->getPositionY() : home->getPositionY()});
        }
    });
}

std::shared_ptr<ToolLayer> createTool(const ToolRecord& record) {
    auto tool = ToolLayer::create(
        record.image, {{"canPickUp", record.canPickUp}, {"toolPointLocal", record.toolPointLocal}});
    if (record.pickupStateImage) {
        tool->setStateSprite(*record.pickupStateImage, "pickup");
        tool->spriteStateOnPickUp = "pickup";
    }
    return tool;
}

LayoutRecord navigationButton(int tag, const char* image, Vec2 corner, ButtonLayer::ClickHandler click) {
    // Order 1 puts the navigation over the category column and under the tools, which the tables
    // place at 2.
    LayoutRecord r = layoutRecord("ButtonLayer", corner, 1, tag, PRIORITY_NAVIGATION);
    r.image = image;
    r.attributes = {{"minClickInterval", 1.0}, {"clickHandler", std::move(click)}};
    return r;
}

// Builds the five navigation buttons. Previous and return occupy the same corner and take turns:
// return shows on page 1 and leaves the bench, previous shows on later pages. The handlers read
// pages and currentPage at click time, through the pointer to the shared state.
void buildNavigation(Layer& parentLayer, const std::shared_ptr<dressBench>& bench, BenchState& state) {
    const float top = __G__iOSValue(740.0f, 900.0f, 800.0f);
    const float nextX = __G__iOSValue(515.0f, 515.0f, 635.0f);
    std::weak_ptr<dressBench> weakBench = bench;
    std::weak_ptr<Layer> weakParent = std::static_pointer_cast<Layer>(parentLayer.shared_from_this());
    BenchState* kind = &state;

    auto previous = [weakParent, kind](ButtonLayer&) {
        hideAllTools(*kind);
        auto parent = weakParent.lock();
        if (!parent) {
            return;
        }
        // Never drops below 1, so showOnlyPage always has a page to show.
        kind->currentPage = std::max(1, kind->currentPage - 1);
        showOnlyPage(*kind, kind->currentPage);
        setVisibleChild(*parent, TAG_PREVIOUS, kind->currentPage > 1);
        setVisibleChild(*parent, TAG_RETURN, kind->currentPage == 1);
        setVisibleChild(*parent, TAG_NEXT, true);
        setVisibleChild(*parent, TAG_RESET, true);
    };
    // Leaves the page number alone; what returning means is decided by the scene's returnHandler,
    // and without one the click merely hides the tools.
    auto back = [weakBench, kind](ButtonLayer&) {
        hideAllTools(*kind);
        if (auto holder = weakBench.lock(); holder && holder->returnHandler) {
            holder->returnHandler();
        }
    };
    auto next = [weakParent, weakBench, kind](ButtonLayer&) {
        hideAllTools(*kind);
        const int last = static_cast<int>(kind->pages.size());
        // On the last page next means done. With two pages the first click shows page 2 and the
        // second calls doneHandler; the code then runs on, but std::min keeps currentPage at 2 and
        // the same page is shown again.
        if (kind->currentPage >= last) {
            if (auto holder = weakBench.lock(); holder && holder->doneHandler) {
                holder->doneHandler();
            }
        }
        // Locked after doneHandler on purpose of order: if the handler let go of the root layer,
        // the page switching below is skipped.
        auto parent = weakParent.lock();
        if (!parent) {
            return;
        }
        kind->currentPage = std::min(kind->currentPage + 1, last);
        showOnlyPage(*kind, kind->currentPage);
        if (kind->currentPage > 1) {
            setVisibleChild(*parent, TAG_PREVIOUS, true);
            setVisibleChild(*parent, TAG_RETURN, false);
        }
    };
    // Resets neither page nor buttons; besides hiding the tools the work is the scene's, through
    // resetHandler.
    auto reset = [weakBench, kind](ButtonLayer&) {
        hideAllTools(*kind);
        if (auto holder = weakBench.lock(); holder && holder->resetHandler) {
            holder->resetHandler();
        }
    };

    std::vector<LayoutRecord> records{
        navigationButton(TAG_PREVIOUS, "menu/1.png", {15, top}, previous),
        navigationButton(TAG_RETURN, "menu/1.png", {15, top}, back),
        navigationButton(TAG_NEXT, "menu/1b.png", {nextX, top}, next),
        navigationButton(TAG_RESET, "menu/9.png", {15, top - 120}, reset),
        navigationButton(_tagHome, "menu/home.png", {150, top}, [](ButtonLayer&) { goHome(); }),
    };
    // Index 0 is the previous button, which must start hidden since page 1 shows return in that
    // corner. Reordering the list above would hide another button.
    records[0].visible = false;
    parentLayer.layout(records);
}

// A missing node leaves x unchanged, which after the reset in createBench means 0.
void remember(const Layer& parentLayer, int tag, float& x) {
    if (auto node = parentLayer.getChildByTag(tag)) {
        x = node->getPositionX();
    }
}

// Builds in a set order: state reset, handler holder, pages with their buttons and tools,
// navigation, resting positions, pop-up. The resting positions can be read only once the
// navigation has been laid out. A null parent gives an empty result, with the state already reset.
MakeoverBench createBench(const BenchData& data, const ColumnStyle& column, BenchState& state,
                          const std::shared_ptr<Layer>& parentLayer) {
    state = BenchState{};
    if (!parentLayer) {
        return {};
    }
    // The holder is an invisible child of the root layer, so it lives as long as that layer, and
    // the buttons can refer to it weakly. The scene sets its handlers on it after the build.
    auto bench = dressBench::create();
    parentLayer->addChild(bench, 0);
    bench->setVisible(false);
    std::weak_ptr<dressBench> weakBench = bench;
    BenchState* kind = &state;

    const float firstX = column.firstX.current();
    const float firstY = column.firstY.current();
    const float gap = column.gap.current();
    for (size_t pageIndex = 0; pageIndex < data.size(); ++pageIndex) {
        const int p = static_cast<int>(pageIndex) + 1;
        auto page = Layer::create();
        for (size_t entryIndex = 0; entryIndex < data[pageIndex].size(); ++entryIndex) {
            const int i = static_cast<int>(entryIndex) + 1;
            const CategoryEntry& entry = data[pageIndex][entryIndex];
            auto button = ButtonLayer::create(entry.image);
            const Size size = button->getContentSize();
            // With makeup on iPhone 4 and buttons 100 high, the first centre is 629 - 60 = 569 and
            // the second 629 - 113 - 60 = 456.
            button->setPosition(firstX + size.width / 2,
                                firstY - static_cast<float>(i - 1) * (size.height + gap) - column.drop);
            button->clickHandler = [weakBench, kind](ButtonLayer& sender) {
                if (auto holder = weakBench.lock(); holder && holder->popHandler) {
                    holder->popHandler(sender);
                }
                // Hiding follows popHandler, so a tool the handler itself makes visible disappears
                // again at once; it has to be shown later, after this click.
                hideAllTools(*kind);
            };
            page->addChild(button, 0, 1000 * p + i);
            page->addToTouchResponders(button);
            button->setTouchPriority(column.buttonPriority);

            if (!entry.tool) {
                continue;
            }
            const ToolRecord& record = *entry.tool;
            auto tool = createTool(record);
            attachChoreography(*tool, *parentLayer, state);
            tool->setPosition(record.place.current());
            tool->setTouchPriority(PRIORITY_TOOL);
            // The tool hangs on the root layer and not on its page, or it would slide away with
            // the column while it is held. Its touches still come through the page, where it is
            // registered below.
            parentLayer->addChild(tool, record.z, 10000 * p + i);
            tool->setVisible(false);
            state.tools.push_back(tool);
            if (record.touchEnable) {
                page->addToTouchResponders(tool);
            }
        }
        parentLayer->addChild(page, 0, PAGE_TAG_BASE + p);
        page->setTouchPriority(PRIORITY_PAGE);
        parentLayer->addToTouchResponders(page);
        page->setVisible(false);
        state.pages.push_back(page);
    }
    // All pages were added hidden; this shows the first, matching currentPage's starting value of
    // 1.
    showOnlyPage(state, 1);

    buildNavigation(*parentLayer, bench, state);
    remember(*parentLayer, TAG_PREVIOUS, state.previousRestX);
    remember(*parentLayer, TAG_RETURN, state.returnRestX);
    remember(*parentLayer, TAG_NEXT, state.nextRestX);
    remember(*parentLayer, TAG_RESET, state.resetRestX);

    // The pop-up's own buttons are made later, by the scene's reload: they keep no bench sound.
    auto popup = popItemsLayer::createPanel();
    // The same number serves as drawing order and tag: at 4000 the pop-up lies above everything
    // else built here.
    parentLayer->addChild(popup, TAG_POPUP, TAG_POPUP);
    popup->setTouchPriority(PRIORITY_POPUP);
    parentLayer->addToTouchResponders(popup);
    return {bench, popup};
}

// Every button and tool built here plays the bench's touch sound.
MakeoverBench withBenchSound(const BenchData& data, const ColumnStyle& column, BenchState& state,
                             const std::shared_ptr<Layer>& parentLayer) {
    // The default is shared by the whole ButtonLayer class, so it must be cleared after the build;
    // otherwise buttons created later elsewhere would take this sound too.
    ButtonLayer::classDefaultTouchSound = BENCH_TOUCH_SOUND;
    MakeoverBench built = createBench(data, column, state, parentLayer);
    ButtonLayer::classDefaultTouchSound.clear();
    return built;
}

} // namespace

// The requested layer order is ignored: createBench uses fixed ones, 0 for the column, 1 for
// navigation, 2 for tools and 4000 for the pop-up.
MakeoverBench createMakeupBench(const std::shared_ptr<Layer>& parentLayer, int /*layerZ*/) {
    return withBenchSound(_makeupData(), makeupColumn, makeupState, parentLayer);
}

// Uses a state of its own, so building this bench leaves the makeup bench's pages and page number
// untouched.
MakeoverBench createDressBench(const std::shared_ptr<Layer>& parentLayer, int /*layerZ*/) {
    return withBenchSound(_dressData(), dressColumn, dressState, parentLayer);
}

} // namespace sparkle::config_bench
