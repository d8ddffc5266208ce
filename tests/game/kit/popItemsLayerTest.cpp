/*
 * Exercises a panel that lists the items of a category as buttons and applies the chosen one to
 * layers of a face. A `CategoryRecord` describes the category, `reloadData` turns it into buttons,
 * and a press changes the face and then calls the panel's handlers. Those handlers append to
 * `calls`, so the tests check their order as well as their arguments. Button 1 is the clear button
 * and button k + 1 stands for item k. In swap mode the picture of a sprite layer changes, while in
 * paint mode scratch layers get a new picture to paint from or are drawn whole.
 */
#include "game/kit/popItemsLayer.h"

#include "KitFixture.h"
#include "game/kit/toolsFunc.h"
#include "game/widgets/ScratchLayer.h"
#include "game/widgets/SpriteLayer.h"

namespace sparkle {
namespace {

using kittest::KitWorld;

// Shortens a texture key to the path below the resource folder, so a key ending in
// "/res/lips/3.png" gives "lips/3.png"; 5 is the length of "/res/". A missing sprite or texture
// gives an empty string, and a key without that folder comes back whole.
std::string pictureOf(const std::shared_ptr<Sprite>& sprite) {
    if (!sprite || !sprite->getTexture()) {
        return "";
    }
    const std::string& key = sprite->getTexture()->key;
    const auto at = key.find("/res/");
    return at == std::string::npos ? key : key.substr(at + 5);
}

class ItemPanel : public KitWorld {
protected:
    void SetUp() override {
        KitWorld::SetUp();
        // The extra folder puts "/res/" into every texture key, which `pictureOf` relies on. The
        // resource root has to move along with it before the panel or any sprite is created.
        folder /= "res";
        std::filesystem::create_directories(folder);
        FileUtils::getInstance().setResourceRoot(folder.string());
        picture("menu/7.png", 100, 100, {255, 255, 255, 255});
        picture("menu/12.png", 60, 60, {255, 255, 255, 255});
        // Pictures exist for items 1 to 3 only. A test that applies a higher item has to add its
        // own, as the long list test does. Lips are red and backs blue, which keeps the two layers
        // apart.
        for (int k = 1; k <= 3; ++k) {
            picture("icons/" + std::to_string(k) + ".png", 100, 100, {255, 255, 255, 255});
            picture("lips/" + std::to_string(k) + ".png", 40, 20, {200, 0, 0, 255});
            picture("back/" + std::to_string(k) + ".png", 40, 20, {0, 0, 200, 255});
        }
        panel = popItemsLayer::createPanel();
        root->addChild(panel, 4000, 4000);
        panel->setTouchPriority(100);
        root->addToTouchResponders(panel);
        face = Layer::create();
        root->addChild(face);
        // The handler hides the panel, so a test that wants to use it again after a choice has to
        // make it visible first.
        panel->closeHandler = [this](popItemsLayer& p) {
            calls.push_back("close");
            p.setVisible(false);
        };
        panel->itemsClearHandler = [this](popItemsLayer&, int tag) {
            calls.push_back("clear " + std::to_string(tag));
        };
        panel->itemsClickHandler = [this](popItemsLayer&, int tag, int index) {
            calls.push_back("click " + std::to_string(tag) + " " + std::to_string(index));
        };
    }
    void TearDown() override {
        // Undoes the step into "res" before the base class runs, so that it finds the folder it
        // set up itself.
        folder = folder.parent_path();
        KitWorld::TearDown();
    }

    // Every call adds a new layer with tag 50 to the face. A test that needs a second record must
    // first remove the old layer, or a lookup by tag could find the wrong one.
    CategoryRecord swapRecord(std::optional<int> defaultId) {
        auto lips = SpriteLayer::create("lips/1.png");
        face->addChild(lips, 0, 50);
        CategoryRecord r;
        r.iconPattern = "icons/%d.png";
        r.lastId = 3;
        r.picturePattern = "lips/%d.png";
        r.mainTag = 50;
        r.defaultId = defaultId;
        r.holder = face;
        return r;
    }
    // Both scratch layers start uncovered, so their canvases are empty and fully transparent until
    // something draws on them. `defaultId` is for the main layer; `whole` decides whether a choice
    // is drawn at once or only becomes what the tool paints.
    CategoryRecord paintRecord(std::optional<int> defaultId, bool whole) {
        brush = Sprite::create("icons/1.png");
        toolsFunc::addScratchLayer("lips/1.png", false, brush, face, 0, 0, 0, 60);
        toolsFunc::addScratchLayer("back/1.png", false, brush, face, 0, 0, 0, 61);
        CategoryRecord r;
        r.iconPattern = "icons/%d.png";
        r.lastId = 3;
        r.picturePattern = "lips/%d.png";
        r.mainTag = 60;
        r.defaultId = defaultId;
        r.holder = face;
        r.paintMode = true;
        r.drawWhole = whole;
        // The second layer has a default of its own, item 1: clearing with a default id of 2 gives
        // it back/1.png, not back/2.png. If the record has no default id, this layer is hidden
        // too.
        r.second = {"back/%d.png", 61, true, 1};
        return r;
    }
    void open(const CategoryRecord& r) {
        panel->setVisible(true);
        panel->reloadData(r, *panel);
    }
    // Looks a button up by tag and gives null when the list or its container is not there yet. In
    // a list of ten items or more, tag 11 belongs both to item 10 and to the close button, so this
    // lookup is not reliable for it.
    std::shared_ptr<ButtonLayer> button(int tag) {
        auto list = panel->getList();
        return list && list->container ? list->container->getChildByTag<ButtonLayer>(tag) : nullptr;
    }
    std::shared_ptr<ButtonLayer> closeButton() {
        auto list = panel->getList();
        if (!list || !list->container) {
            return nullptr;
        }
        for (const auto& child : list->container->getChildren()) {
            // The z-order singles out the close button, because its tag can also occur among the
            // items.
            if (child->getZOrder() == 2001) {
                return std::dynamic_pointer_cast<ButtonLayer>(child);
            }
        }
        return nullptr;
    }
    // The button's click, as a tap through the list would give it after its bounce.
    void press(int tag) {
        auto b = button(tag);
        ASSERT_TRUE(b);
        // Goes straight to the button, past the panel and the list, so it also works for a button
        // that is scrolled out of view. The step after it lets the bounce end, as the action runs
        // only then.
        b->onTouchBegan(0, 0);
        b->onTouchEnded(0, 0);
        step(0.25f);
    }

    std::shared_ptr<popItemsLayer> panel;
    std::shared_ptr<Layer> face;
    std::shared_ptr<Sprite> brush;
    std::vector<std::string> calls;
};

// Expected layout for one device. The 17 buttons fill five rows of four, with button 17 alone in
// the last one. On the phone the rows are 153 apart, so it sits at 686 - 4 x 153 = 74.
struct GridCase {
    const char* name;
    TargetDevice device;
    float height;
    int button;
    Vec2 centre;
    Vec2 closeCorner;
};

class ItemPanelGrid : public ItemPanel, public ::testing::WithParamInterface<GridCase> {};

TEST_P(ItemPanelGrid, LaysSeventeenButtonsInFourColumns) {
    const GridCase c = GetParam();
    kittest::useDevice(c.device);
    CategoryRecord r = swapRecord(std::nullopt);
    // Sixteen items and the clear button make seventeen.
    r.lastId = 16;
    open(r);
    auto list = panel->getList();
    ASSERT_TRUE(list && list->container);
    EXPECT_EQ(list->container->getContentSize(), Size(640, c.height));
    EXPECT_EQ(button(c.button)->getPosition(), c.centre);
    EXPECT_TRUE(button(17));
    EXPECT_FALSE(button(18));
    // Item 11 shares the close button's tag; the close button is the one above the grid.
    auto close = closeButton();
    ASSERT_TRUE(close);
    EXPECT_EQ(close->getTag(), popItemsLayer::CLOSE_TAG);
    EXPECT_EQ(close->boundingBox().origin, c.closeCorner);
    EXPECT_EQ(close->getZOrder(), 2001);
    EXPECT_EQ(close->getTouchPriority(), 20);
    EXPECT_EQ(button(c.button)->getTouchPriority(), 10);
    // The content is lower than the canvas, so the offset is positive and pushes it up to the top
    // edge: 1136 - 865 = 271 on the phone and 1136 - 985 = 151 on the iPad.
    EXPECT_EQ(list->getScrollView()->getContentOffset(), Vec2(0, 1136 - c.height)) << "scrolled to its top";
}

INSTANTIATE_TEST_SUITE_P(
    Devices, ItemPanelGrid,
    ::testing::Values(GridCase{"PhoneFirst", TargetDevice::IPhone, 865, 1, {89.5f, 686}, {30, 765}},
                      GridCase{"PhoneLast", TargetDevice::IPhone, 865, 17, {89.5f, 74}, {30, 765}},
                      GridCase{"AndroidLast", TargetDevice::Android, 865, 17, {89.5f, 74}, {30, 765}},
                      GridCase{"IPadSecond", TargetDevice::IPad, 985, 2, {290.5f, 758}, {50, 855}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(popItemsLayer, PanelHoldsADarkLayerAndItsListAsOnlyResponder) {
    // There is no fixture here, so the global canvas size has to be set before the panel is
    // created. The dark layer and the list both take their size from it.
    __G__canvasSize = {640, 1136};
    auto panel = popItemsLayer::createPanel();
    EXPECT_FALSE(panel->isVisible());
    auto list = panel->getList();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->getZOrder(), 10);
    EXPECT_EQ(list->direction, SCROLL_DIRECTION_VERTICAL);
    EXPECT_FALSE(list->paginated);
    EXPECT_EQ(list->getContentSize(), Size(640, 1136));
    EXPECT_EQ(list->getPosition(), Vec2(320, 568));
    EXPECT_EQ(panel->touchResponders.size(), 1u);
    EXPECT_EQ(panel->firstTouchResponder(), list);
    const auto& dark = panel->getChildren().front();
    // The dark layer must stay below the list, which has z-order 10, or it would cover the
    // buttons.
    EXPECT_LT(dark->getZOrder(), 10);
    EXPECT_EQ(dark->getContentSize(), Size(640, 1136));
    EXPECT_EQ(popItemsLayer::create()->getChildrenCount(), 0u) << "the plain panel is empty";
}

TEST_F(ItemPanel, ReloadingRebuildsTheButtonsFromScratch) {
    CategoryRecord r = swapRecord(std::nullopt);
    r.lastId = 16;
    open(r);
    r.lastId = 2;
    open(r);
    auto list = panel->getList();
    ASSERT_TRUE(list && list->container);
    EXPECT_EQ(list->container->getChildrenCount(), 4u) << "close, clear and two items";
    // `totalItems` counts the clear button and the two items but not the close button, hence 3
    // although the container has 4 children.
    EXPECT_EQ(panel->totalItems, 3);
    EXPECT_EQ(pictureOf(button(3)->getStateSprite("normal")), "icons/2.png");
    EXPECT_EQ(pictureOf(button(1)->getStateSprite("normal")), "menu/7.png");
}

TEST_F(ItemPanel, SwapModeItemChangesThePictureThenClicksAndCloses) {
    open(swapRecord(1));
    press(4);
    auto lips = face->getChildByTag<SpriteLayer>(50);
    EXPECT_EQ(pictureOf(lips->getSprite()), "lips/3.png");
    // The click reports the main layer's tag and the button number, so item 3 arrives as 4. It
    // comes before the close, so a click handler still finds the panel open.
    EXPECT_EQ(calls, (std::vector<std::string>{"click 50 4", "close"}));
    EXPECT_TRUE(traced("effect \"sfx/common/menu-item-click.mp3\" loop=0"));
}

TEST_F(ItemPanel, SwapModeClearBringsTheDefaultBackOrHidesWithoutOne) {
    open(swapRecord(2));
    press(1);
    auto lips = face->getChildByTag<SpriteLayer>(50);
    EXPECT_EQ(pictureOf(lips->getSprite()), "lips/2.png");
    EXPECT_TRUE(lips->isVisible());
    EXPECT_EQ(calls, (std::vector<std::string>{"clear 50", "close"}));

    // The second record brings its own layer with tag 50, so the old one has to go first. `calls`
    // is emptied because it would otherwise still hold the first clear.
    face->removeChildByTag(50);
    calls.clear();
    open(swapRecord(std::nullopt));
    press(1);
    EXPECT_FALSE(face->getChildByTag(50)->isVisible());
    EXPECT_EQ(calls, (std::vector<std::string>{"clear 50", "close"}));
}

TEST_F(ItemPanel, PaintModeClearRunsClearThenClickWithOneThenClose) {
    open(paintRecord(std::nullopt, false));
    press(1);
    // Unlike in swap mode, a clear in paint mode is also reported as a click, with button number
    // 1. A click handler therefore has to expect 1 as "nothing chosen".
    EXPECT_EQ(calls, (std::vector<std::string>{"clear 60", "click 60 1", "close"}));
    EXPECT_FALSE(face->getChildByTag(60)->isVisible());
    EXPECT_FALSE(face->getChildByTag(61)->isVisible()) << "no default id: the second layer hides too";
}

class ItemPanelPaintClear : public ItemPanel, public ::testing::WithParamInterface<bool> {};

// With a default id the clear brings the default pictures back on the main and second layers,
// drawn whole when the category draws whole, and only to paint from otherwise.
TEST_P(ItemPanelPaintClear, BringsTheDefaultPicturesBack) {
    const bool whole = GetParam();
    open(paintRecord(2, whole));
    press(1);
    auto main = face->getChildByTag<ScratchLayer>(60);
    auto second = face->getChildByTag<ScratchLayer>(61);
    ASSERT_TRUE(main && second);
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(pictureOf(main->scratchSprite), "lips/2.png");
    EXPECT_EQ(pictureOf(second->scratchSprite), "back/1.png") << "the second layer's own default";
    // A layer drawn whole is there to be scratched away, so the tool erases. Otherwise the canvas
    // stays empty, with a transparent share of 1, and the tool paints the picture in.
    EXPECT_EQ(main->scratchOut, whole);
    EXPECT_FLOAT_EQ(main->getPercentageTransparent(), whole ? 0.0f : 1.0f);
    EXPECT_FLOAT_EQ(second->getPercentageTransparent(), whole ? 0.0f : 1.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"clear 60", "click 60 1", "close"}));
}

INSTANTIATE_TEST_SUITE_P(Whole, ItemPanelPaintClear, ::testing::Bool());

TEST_F(ItemPanel, PaintModeWholeItemDrawsTheChosenPictureOnBothLayers) {
    open(paintRecord(1, true));
    press(4);
    auto main = face->getChildByTag<ModelScratchLayer>(60);
    auto second = face->getChildByTag<ModelScratchLayer>(61);
    EXPECT_EQ(pictureOf(main->scratchSprite), "lips/3.png");
    // The choice carries over to the second layer, which takes the picture with the same item
    // number from its own pattern.
    EXPECT_EQ(pictureOf(second->scratchSprite), "back/3.png");
    EXPECT_TRUE(main->scratchOut);
    EXPECT_FLOAT_EQ(main->getPercentageTransparent(), 0.0f) << "drawn whole";
    EXPECT_FLOAT_EQ(second->getPercentageTransparent(), 0.0f);
    EXPECT_TRUE(logged("--iamge-lips/3.png"));
    EXPECT_EQ(calls, (std::vector<std::string>{"click 60 4", "close"}));
}

TEST_F(ItemPanel, AChosenSurfaceCarriedToAnotherSceneKeepsItsCanvasAndReloadsItsFirstPicture) {
    // Replaces the red picture of item 3 with a green one before anything loads it, so that the
    // canvas can be told apart from the first picture, which is red as well.
    picture("lips/3.png", 40, 20, {0, 200, 0, 255});
    open(paintRecord(1, true));
    press(4);
    auto main = face->getChildByTag<ModelScratchLayer>(60);
    // Takes the face out without cleanup, as a scene does when it hands the face on. The new layer
    // has already been entered by hand, so adding the face makes it enter a scene again.
    face->removeFromParent(false);
    auto next = Layer::create();
    next->onEnter();
    next->addChild(face);
    EXPECT_EQ(pictureOf(main->scratchSprite), "lips/1.png") << "the picture it was built with";
    // Pixel (20, 10) is the middle of the 40 x 20 canvas. Only the picture to paint from is reset
    // on entering, not what has been drawn.
    const Color4B drawn = unpremultiply(main->renderTexture->image()->pixel(20, 10));
    EXPECT_EQ(drawn.g, 200) << "the chosen item stays on the canvas";
    // Pairs the manual `onEnter` above.
    next->onExit();
}

TEST_F(ItemPanel, PaintModeItemWithoutWholeOnlyChangesWhatTheToolPaints) {
    open(paintRecord(1, false));
    press(3);
    auto main = face->getChildByTag<ScratchLayer>(60);
    EXPECT_EQ(pictureOf(main->scratchSprite), "lips/2.png");
    EXPECT_FALSE(main->scratchOut);
    // The canvas must still be empty: without whole drawing, a choice changes only the colour of
    // the next strokes.
    EXPECT_FLOAT_EQ(main->getPercentageTransparent(), 1.0f);
}

TEST_F(ItemPanel, TheChangeCounterStartsAtZeroAndKeepsItsValueOnReopen) {
    const CategoryRecord r = swapRecord(std::nullopt);
    open(r);
    auto lips = face->getChildByTag<Layer>(50);
    EXPECT_EQ(itemChangedCount(*lips), 0);
    // The counter is returned by reference and belongs to the layer, not to the panel. Rebuilding
    // the buttons therefore leaves it alone as long as the layer is the same.
    itemChangedCount(*lips) = 3;
    open(r);
    EXPECT_EQ(itemChangedCount(*lips), 3);
}

TEST_F(ItemPanel, ATapOnAnItemThroughTheSceneRunsItsActionAfterTheBounce) {
    open(swapRecord(std::nullopt));
    // Worked out while the panel is open, so that the second tap lands on the same place after it
    // has closed. The icons are 100 x 100, which makes (50, 50) the middle.
    const Vec2 centre = button(2)->convertToWorldSpace({50, 50});
    tap(centre);
    // The tap alone does nothing yet. The action waits for the bounce, which the following step
    // completes.
    EXPECT_TRUE(calls.empty());
    step(0.25f);
    EXPECT_EQ(calls, (std::vector<std::string>{"click 50 2", "close"}));
    EXPECT_FALSE(panel->isVisible());
    tap(centre);
    step(0.25f);
    EXPECT_EQ(calls.size(), 2u) << "a closed panel takes no touches";
}

// Item 10 is button 11, which carries the close button's tag; touches find buttons by place.
TEST_F(ItemPanel, InALongListItemTenAndTheCloseButtonEachDoTheirOwn) {
    CategoryRecord r = swapRecord(std::nullopt);
    r.lastId = 16;
    for (int k = 4; k <= 16; ++k) {
        picture("icons/" + std::to_string(k) + ".png", 100, 100, {255, 255, 255, 255});
        picture("lips/" + std::to_string(k) + ".png", 40, 20, {200, 0, 0, 255});
    }
    open(r);
    auto list = panel->getList();
    ASSERT_TRUE(list && list->container);
    const auto& children = list->container->getChildren();
    // Tag 11 alone would match two buttons. Items have z-order 1 and the close button 2001, so
    // both values together give item 10.
    auto itemTen = std::find_if(children.begin(), children.end(), [](const auto& child) {
        return child->getTag() == 11 && child->getZOrder() == 1;
    });
    ASSERT_NE(itemTen, children.end());
    tap((*itemTen)->convertToWorldSpace({50, 50}));
    step(0.25f);
    EXPECT_EQ(calls, (std::vector<std::string>{"click 50 11", "close"}));
    auto lips = face->getChildByTag<SpriteLayer>(50);
    ASSERT_TRUE(lips);
    EXPECT_EQ(pictureOf(lips->getSprite()), "lips/10.png");

    calls.clear();
    // The choice above has hidden the panel through the close handler. Showing it again is enough,
    // as its buttons are still in place without a reload.
    panel->setVisible(true);
    auto close = closeButton();
    ASSERT_TRUE(close);
    tap(close->convertToWorldSpace({30, 30}));
    step(0.25f);
    EXPECT_EQ(calls, (std::vector<std::string>{"close"}));
}

TEST_F(ItemPanel, TheCloseButtonClosesThenPlaysItsSound) {
    open(swapRecord(std::nullopt));
    trace.clear();
    // Finding the close button by its tag works here because three items use only the tags 1 to 4.
    press(popItemsLayer::CLOSE_TAG);
    EXPECT_EQ(calls, (std::vector<std::string>{"close"}));
    // The trace was cleared after opening, so this is the sound of the close button and nothing
    // earlier.
    EXPECT_EQ(tracedCount("effect \"sfx/common/menu-item-click.mp3\""), 1u);
}

} // namespace
} // namespace sparkle
