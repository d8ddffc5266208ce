/*
 * Builds the spa bench onto a scene's root layer: pages of tools, the page, done and home buttons,
 * and the tip sprites. The table from buildSpaBench goes into createBenchFunc, whose returned
 * builder makes the frame, the buttons, the tips and then one BenchLayer2 per page. The page
 * buttons change the shared curPage, slide two pages and end with the frame's switchHandle. Done
 * and home first pass askSceneChange, so only one of them takes effect per root layer. Page and
 * tip lists are namespace-level and refilled by each build, so they describe the latest bench.
 */
#include "game/kit/config_bench.h"

#include "engine/actions/IntervalActions.h"
#include "engine/audio/AudioEngine.h"
#include "game/kit/PathPattern.h"
#include "game/kit/config_bench_spa.h"
#include "game/loadings/VESKOR/scene_loading.h"
#include "game/shell/Cclog.h"
#include "game/shell/Globals.h"
#include "game/shell/config_preload.h"
#include "game/widgets/ButtonLayer.h"
#include "game/widgets/Layout.h"
#include "game/widgets/ToolLayer.h"

namespace sparkle::config_bench {

// In page order, index 0 for page 1. The references are weak, so a destroyed bench leaves entries
// that lock to null instead of keeping its pages alive.
std::vector<std::weak_ptr<Layer>> pages;
// Index 0 holds tip 1, the number used in the table's tip column.
std::vector<std::weak_ptr<Sprite>> _tipsLayer;
// Counts from 1. The page buttons copy it to the frame's currentPage before they call
// switchHandle, so the hook sees the new page.
int curPage = 1;

namespace {
// Empty until setHomeScene is called; until then goHome plays its click, logs and stays in the
// scene.
scene_loading::SceneFactory homeScene;
}

void setHomeScene(scene_loading::SceneFactory factory) {
    homeScene = std::move(factory);
}

void goHome() {
    AudioEngine::getInstance().playEffect("sfx/common/menu-item-click.mp3");
    if (!homeScene) {
        cclog("goHome: no home scene was handed in");
        return;
    }
    scene_loading::replaceWith(config_preload::home(), homeScene);
}

namespace {

// Key of a flag kept in the root layer's values: it lives and dies with that layer, so a newly
// built scene starts without it.
const char* const kSceneChangeAsked = "sceneChangeAsked";
const char* const kBottomIconClick = "sfx/common/bottom icon click.mp3";
const char* const kSpongeSelect = "sfx/spa/p1_sponge select.mp3";
const char* const kScrubSelect = "sfx/spa/p2_scrub select.mp3";
const char* const kForceptSelect = "sfx/spa/p3_forcept select.mp3";
const char* const kSteamSelect = "sfx/spa/p3_steam machine select.mp3";
const char* const kPimpleSelect = "sfx/spa/p3_pimple tool select.mp3";

// A tool that is picked up and sounds on touch; `point` nothing for the picture's centre.
SpaToolRow tool(const char* image, int page, Vec2 iphone, Vec2 ipad, int z, const char* sound,
                std::optional<Vec2> point, float scale, int tip) {
    SpaToolRow row;
    row.image = image;
    row.page = page;
    row.iphone = iphone;
    row.ipad = ipad;
    row.z = z;
    row.toolOptions.touchSound = sound;
    row.toolOptions.toolPointLocal = point;
    row.toolOptions.scaleOnPickUp = scale;
    row.tip = tip;
    row.touchEnable = true;
    return row;
}

// Scenery of a page: shown, scripted, never touched.
SpaToolRow scenery(const char* image, int page, Vec2 iphone, Vec2 ipad, int z, int tip) {
    SpaToolRow row;
    row.image = image;
    row.page = page;
    row.iphone = iphone;
    row.ipad = ipad;
    row.z = z;
    // The two switches act in different places: canPickUp travels to ToolLayer as an attribute,
    // while touchEnable keeps BenchLayer2::addTool from registering the tool as a touch responder.
    row.toolOptions.canPickUp = false;
    row.tip = tip;
    row.touchEnable = false;
    return row;
}

// Tools stand along the lower edge, under the chin and beside the body, where the face leaves
// room on the 960-point screen as well as on the taller ones. The shower's hose runs off the
// bottom of the screen: only its head shows.
BenchData buildSpaBench() {
    // Row order is part of the interface: getTool(page, index) counts rows from 1, scenery
    // included, so getTool(1, 4) is "spa/tools/1a.png" and a row inserted above it shifts that
    // number. The page number in a row must also match the position of its list, because tools are
    // filed under the row's number but the page layer is tagged by list position.
    const Vec2 towel{110, 110}, towelPad{120, 110};
    const Vec2 shower{540, -330}, showerPad{650, -330};
    return {
        {
            tool("spa/tools/3a.png", 1, towel, towelPad, 1, kSpongeSelect, std::nullopt, 1.1f, 1),
            tool("spa/tools/1c.png", 1, {330, 92}, {384, 92}, 2, "", std::nullopt, 1.0f, 2),
            tool("spa/tools/4a.png", 1, shower, showerPad, 1, kSpongeSelect, Vec2{71, 997}, 1.1f, 3),
            scenery("spa/tools/1a.png", 1, {330, 62}, {384, 62}, 1, 0),
            scenery("spa/tools/1b.png", 1, {330, 72}, {384, 72}, 0, 3),
        },
        {
            tool("spa/tools/3a.png", 2, towel, towelPad, 1, kSpongeSelect, std::nullopt, 1.1f, 1),
            scenery("spa/tools/2a.png", 2, {320, 70}, {384, 70}, 1, 0),
            tool("spa/tools/2b.png", 2, {350, 140}, {414, 140}, 1, kSpongeSelect, Vec2{22, 23}, 1.1f, 4),
            tool("spa/tools/4a.png", 2, shower, showerPad, 1, kSpongeSelect, Vec2{71, 997}, 1.1f, 3),
        },
        {
            tool("spa/tools/15a.png", 3, {270, 125}, {334, 125}, 3, kScrubSelect, std::nullopt, 1.1f, 5),
            tool("spa/tools/15a.png", 3, {380, 125}, {444, 125}, 4, kScrubSelect, std::nullopt, 1.1f, 5),
            scenery("spa/tools/15b.png", 3, {325, 95}, {389, 95}, 6, 0),
            scenery("spa/tools/15e.png", 3, {325, 95}, {389, 95}, 2, 0),
        },
        {tool("spa/tools/18a.png", 4, {120, 135}, {130, 135}, 1, kSpongeSelect, Vec2{14, 21}, 1.1f, 6)},
        {tool("spa/tools/9a.png", 5, {560, 140}, {680, 140}, 1, kSteamSelect, Vec2{16, 209}, 1.1f, 7)},
        {tool("spa/tools/5a.png", 6, {560, 125}, {680, 125}, 1, kForceptSelect, Vec2{18, 20}, 1.1f, 8)},
        {tool("spa/tools/7a.png", 7, {560, 135}, {680, 135}, 1, kForceptSelect, Vec2{6, 197}, 1.1f, 9)},
        {tool("spa/tools/10b.png", 8, {540, 130}, {660, 130}, 1, kPimpleSelect, std::nullopt, 1.0f, 10)},
        {tool("spa/tools/14a.png", 9, {560, 100}, {680, 100}, 1, kForceptSelect, Vec2{30, 116}, 1.1f, 11)},
    };
}

// An empty sound or an absent tool point is left out altogether, so ToolLayer's own default
// applies instead of an empty value. The second row of page 1 takes both of these paths.
Attributes attributesOf(const ToolOptions& options) {
    Attributes attributes{{"canPickUp", options.canPickUp},
                          {"scaleOnPickUp", static_cast<double>(options.scaleOnPickUp)}};
    if (!options.touchSound.empty()) {
        attributes.emplace_back("touchSound", options.touchSound);
    }
    if (options.toolPointLocal) {
        attributes.emplace_back("toolPointLocal", *options.toolPointLocal);
    }
    return attributes;
}

// Turns a tip number into its sprite. Number 0 means no tip and gives null, as do numbers past the
// list and sprites already destroyed.
std::shared_ptr<Sprite> tipSprite(int tip) {
    if (tip < 1 || static_cast<size_t>(tip) > _tipsLayer.size()) {
        return nullptr;
    }
    return _tipsLayer[static_cast<size_t>(tip - 1)].lock();
}

// The handlers capture the tip's number and look the sprite up at each touch, so they neither keep
// a sprite alive nor touch one that is gone.
void addTipActions(ToolLayer& tool, int tip) {
    tool.addTouchBeganAction([tip](ToolLayer&, float, float) {
        if (tip == 0) {
            return;
        }
        if (auto sprite = tipSprite(tip)) {
            // A shrink from the last release may still be running and would pull the scale back
            // down while the new action grows it.
            sprite->stopAllActions();
            sprite->setScale(0);
            sprite->setVisible(true);
            sprite->runAction(ScaleTo::create(TIP_SCALE_DURATION, 1.0f));
        }
    });
    tool.addTouchEndedAction([tip](ToolLayer&, float, float) {
        if (tip == 0) {
            return;
        }
        if (auto sprite = tipSprite(tip)) {
            sprite->stopAllActions();
            // The sprite stays visible at scale 0; the next touch starts it from there.
            sprite->runAction(ScaleTo::create(TIP_SCALE_DURATION, 0.0f));
        }
    });
}

LayoutRecord pageButton(const char* image, Vec2 corner, int tag, int touch, bool visible,
                        std::function<void(ButtonLayer&)> click) {
    LayoutRecord record = layoutRecord("ButtonLayer", corner, 2000, tag, touch);
    record.image = image;
    record.visible = visible;
    // The interval limits repeated clicks on one button; clicks on two different buttons are kept
    // apart by askSceneChange, not by this.
    record.attributes = {{"minClickInterval", static_cast<double>(PAGE_BUTTON_CLICK_INTERVAL)},
                         {"clickHandler", std::move(click)}};
    return record;
}

void setShown(Layer& parent, int tag, bool shown) {
    if (auto node = parent.getChildByTag(tag)) {
        node->setVisible(shown);
    }
}

// The coming page enters from the right while the leaving one moves out there.
// Called through a copy: the scene's hook may replace itself while it runs.
void callHook(const std::function<void()>& hook) {
    if (hook) {
        auto call = hook;
        call();
    }
}

// Both directions use the right-hand side: previous also sends its page out to the right. Pages
// are as wide as the canvas, so a centre at 1.5 widths is just out of view: on a 640-point canvas
// it is x 960, and the page spans 640 to 1280. Either layer may be null.
void slide(const std::shared_ptr<Layer>& leaving, const std::shared_ptr<Layer>& coming) {
    const Vec2 offScreen{__G__canvasSize.width * 1.5f, __G__canvasSize.height / 2};
    const Vec2 centre{__G__canvasSize.width / 2, __G__canvasSize.height / 2};
    if (coming) {
        // A quick second click can find a page still in its last slide; without the stop two moves
        // would set its position at once.
        coming->stopAllActions();
        coming->setPosition(offScreen);
        coming->setVisible(true);
        coming->runAction(MoveTo::create(PAGE_SLIDE_DURATION, centre));
    }
    if (leaving) {
        // The leaving page starts from wherever it stands and is not hidden afterwards, merely
        // parked off screen.
        leaving->stopAllActions();
        leaving->runAction(MoveTo::create(PAGE_SLIDE_DURATION, offScreen));
    }
}

// Pages count from 1, the list from 0; a number out of range or a destroyed page gives null, which
// slide accepts.
std::shared_ptr<Layer> pageAt(int page) {
    if (page < 1 || static_cast<size_t>(page) > pages.size()) {
        return nullptr;
    }
    return pages[static_cast<size_t>(page - 1)].lock();
}

// The first request wins: it stops the bench from taking touches, and later requests (a click
// that was already bouncing) do nothing.
bool askSceneChange(Layer& parent, BenchLayer3& bench) {
    // A reference into the layer's values, so the assignment below is what later callers and
    // sceneChangeAsked read.
    bool& asked = parent.values().obtain<bool>(kSceneChangeAsked);
    if (asked) {
        return false;
    }
    asked = true;
    bench.isTouchEnabled = false;
    for (int tag : {_tagPreBtn, _tagNextBtn, _tagDoneBtn, _tagHome}) {
        if (auto button = parent.getChildByTag<Layer>(tag)) {
            button->isTouchEnabled = false;
        }
    }
    return true;
}

} // namespace

// The value is absent until a change was first asked for, and absent counts as no.
bool sceneChangeAsked(const Layer& parentLayer) {
    const bool* asked = parentLayer.getValue<bool>(kSceneChangeAsked);
    return asked && *asked;
}

const BenchData& _spaBench2() {
    static const BenchData data = buildSpaBench();
    return data;
}

// Returns a builder that holds its own copy of the table. Each call builds a whole new bench and
// resets the shared lists; it gives null if the root layer has died by then.
std::function<std::shared_ptr<BenchLayer3>()>
createBenchFunc(const BenchData& data, const std::shared_ptr<Layer>& parentLayer, int layerZ) {
    // Held weakly here and in the button handlers: the buttons belong to the root layer, so a
    // strong reference inside them would keep that layer alive in a cycle.
    std::weak_ptr<Layer> weakParent = parentLayer;
    return [data, weakParent, layerZ]() -> std::shared_ptr<BenchLayer3> {
        auto rootLayer = weakParent.lock();
        if (!rootLayer) {
            return nullptr;
        }
        auto frame = BenchLayer3::create();
        std::weak_ptr<BenchLayer3> weakBench = frame;
        // Without clearing, pageAt(1) would still look at the first page of the previous bench,
        // since new pages are appended.
        pages.clear();
        _tipsLayer.clear();
        curPage = 1;
        frame->currentPage = 1;
        rootLayer->addChild(frame, layerZ);
        rootLayer->addToTouchResponders(frame);
        const int pageCount = static_cast<int>(data.size());

        const Vec2 origin = __G__canvasOrigin;
        const Size canvas = __G__canvasSize;
        // The buttons' corner height: on a 960-point canvas with origin 0 it is 960 - 20 - 100 =
        // 840.
        const float top = origin.y + canvas.height - 20 - 100;
        const Vec2 homeCorner{origin.x + 20, top};
        const Vec2 previousCorner{origin.x + 160, top};
        const Vec2 nextCorner{origin.x + canvas.width - 20 - 118, top};

        // curPage moves first, so the leaving page is curPage - 1. The hook comes last, when
        // buttons and page numbers already agree.
        auto next = [weakParent, weakBench, pageCount](ButtonLayer&) {
            auto parent = weakParent.lock();
            auto bench = weakBench.lock();
            if (!parent || !bench || sceneChangeAsked(*parent) || curPage >= pageCount) {
                return;
            }
            ++curPage;
            bench->currentPage = curPage;
            slide(pageAt(curPage - 1), pageAt(curPage));
            // Next and done share one corner, so exactly one may show. With nine pages the click
            // on page 8 makes curPage 9 and swaps them.
            if (curPage == pageCount) {
                setShown(*parent, _tagNextBtn, false);
                setShown(*parent, _tagDoneBtn, true);
            }
            if (curPage > 1) {
                setShown(*parent, _tagPreBtn, true);
            }
            callHook(bench->switchHandle);
        };
        auto previous = [weakParent, weakBench](ButtonLayer&) {
            auto parent = weakParent.lock();
            auto bench = weakBench.lock();
            if (!parent || !bench || sceneChangeAsked(*parent) || curPage <= 1) {
                return;
            }
            --curPage;
            // Mirrors next: curPage has already dropped, so the page being left is curPage + 1.
            // Going back always leaves a page before the last, hence next returns and done goes.
            slide(pageAt(curPage + 1), pageAt(curPage));
            setShown(*parent, _tagPreBtn, curPage != 1);
            setShown(*parent, _tagNextBtn, true);
            setShown(*parent, _tagDoneBtn, false);
            bench->currentPage = curPage;
            callHook(bench->switchHandle);
        };
        auto done = [weakParent, weakBench](ButtonLayer&) {
            auto parent = weakParent.lock();
            auto bench = weakBench.lock();
            // askSceneChange stands last because it dereferences both layers and sets the flag; a
            // lost race against home ends here without calling the hook.
            if (!parent || !bench || !askSceneChange(*parent, *bench)) {
                return;
            }
            callHook(bench->doneHandle);
        };
        auto home = [weakParent, weakBench](ButtonLayer&) {
            auto parent = weakParent.lock();
            auto bench = weakBench.lock();
            if (!parent || !bench || !askSceneChange(*parent, *bench)) {
                return;
            }
            goHome();
        };
        rootLayer->layout({
            pageButton("menu/1.png", previousCorner, _tagPreBtn, 1, false, previous),
            pageButton("menu/1b.png", nextCorner, _tagNextBtn, 1, true, next),
            pageButton("menu/1b.png", nextCorner, _tagDoneBtn, 1, false, done),
            pageButton("menu/home.png", homeCorner, _tagHome, HOME_TOUCH_PRIORITY, true, home),
        });

        // All tips share one spot under the home button: the tip of the tool in hand shows there.
        const Vec2 tipSpot{origin.x + 20 + 55, top - 15 - 55};
        // Pictures 1 to 11 are loaded in order, so tip n lands at index n - 1, where tipSprite
        // looks. The root layer also gets the list under TIP_LAYERS_VALUE.
        TipLayers tips;
        for (int i = 1; i <= 11; ++i) {
            auto tip = Sprite::create(formatPathPattern("spa/tools/%d.png", i));
            tip->setPosition(tipSpot);
            tip->setVisible(false);
            rootLayer->addChild(tip, 2000);
            _tipsLayer.push_back(tip);
            tips.push_back(tip);
        }
        rootLayer->setValue(TIP_LAYERS_VALUE, std::move(tips));

        const bool ipad = __G__iOSValue2(false, true);
        for (size_t i = 0; i < data.size(); ++i) {
            const int pageNumber = static_cast<int>(i) + 1;
            auto page = BenchLayer2::create();
            for (const SpaToolRow& row : data[i]) {
                auto toolLayer = ToolLayer::create(row.image, attributesOf(row.toolOptions));
                addTipActions(*toolLayer, row.tip);
                const Vec2 at = ipad ? row.ipad : row.iphone;
                // All tools of a page get the page number as their tag, so a tag cannot single one
                // out; getTool by page and index does.
                page->addTool(toolLayer, pageNumber, row.page, at.x, at.y, row.z, {}, {}, {}, {},
                              row.touchEnable, 1);
            }
            page->setPosition(canvas.width / 2, canvas.height / 2);
            // Page 1 is tagged 1001, the tag BenchLayer3::getTool looks up. All pages start hidden
            // at the centre; slide moves and shows them when their turn comes.
            frame->addChild(page, 10, BenchLayer3::PAGE_TAG_BASE + pageNumber);
            frame->addToTouchResponders(page);
            pages.push_back(page);
            page->setVisible(false);
        }
        if (auto first = pageAt(curPage)) {
            first->setVisible(true);
        }
        return frame;
    };
}

// The class-wide default sound is set just for the build, which runs at once, and then cleared so
// that buttons made elsewhere later do not take it over.
std::shared_ptr<BenchLayer3> createSpaBench(const std::shared_ptr<Layer>& parentLayer, int layerZ) {
    ButtonLayer::classDefaultTouchSound = kBottomIconClick;
    auto bench = createBenchFunc(_spaBench2(), parentLayer, layerZ)();
    ButtonLayer::classDefaultTouchSound.clear();
    return bench;
}

} // namespace sparkle::config_bench
