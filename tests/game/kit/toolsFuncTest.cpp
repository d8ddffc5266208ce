/*
 * Checks how a tool knocks numbered items off a model, and how the surfaces that scratch tools
 * paint on start, survive and move. The item tests build the items from a data record, hang
 * callbacks on the tool with performOneByOneDrop, then send touches to the root; the callbacks
 * write into the test's local variables, which the assertions read. The surface tests send no
 * touches: they call addScratchLayer and paint on the result directly. Both fixtures build on a
 * shared world that supplies the root layer.
 */
#include "game/kit/toolsFunc.h"

#include "KitFixture.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/NodeFacts.h"
#include "native/Scribble.h"

namespace sparkle {
namespace {

using kittest::KitWorld;

class OneByOne : public KitWorld {
protected:
    void SetUp() override {
        // The base set-up has to come first, because the lines below add their layers to its root.
        KitWorld::SetUp();
        model = Layer::create();
        root->addChild(model);
        tool = ToolLayer::create(solidSprite(20, 20));
        tool->setPosition(toolHome);
        root->addChild(tool);
        // The tests send their touches to the root, so the tool must be among its responders to
        // follow the finger.
        root->addToTouchResponders(tool);
    }
    void TearDown() override {
        // The frame cache is a singleton and outlives the test. Each test reuses the names
        // "hair1.png" and so on with other sizes, so the frames are taken out again here.
        SpriteFrameCache::getInstance().removeSpriteFrames();
        KitWorld::TearDown();
    }
    static std::shared_ptr<Sprite> solidSprite(int width, int height) {
        auto image = Image::create(width, height);
        image->fill(premultiply({255, 255, 255, 255}));
        auto texture = std::make_shared<Texture>();
        texture->image = image;
        return Sprite::createWithTexture(texture);
    }
    // Frames "hair<i>.png" of the given sizes, as a loaded sheet would give them.
    OneByOneData set(std::vector<Size> sizes, std::vector<Vec2> corners) {
        for (size_t i = 0; i < sizes.size(); ++i) {
            auto sprite = solidSprite(static_cast<int>(sizes[i].width), static_cast<int>(sizes[i].height));
            // Numbering starts at 1, so three sizes give hair1.png to hair3.png, the names that
            // plistImageFormat produces for items 1 to 3.
            SpriteFrameCache::getInstance().addSpriteFrame(SpriteFrame::create(sprite->getTexture()),
                                                           "hair" + std::to_string(i + 1) + ".png");
        }
        OneByOneData data;
        data.plist = "spa/none.plist";
        data.plistImage = "spa/none.png";
        data.plistImageFormat = "hair%d.png";
        data.xy = std::move(corners);
        data.z = 5;
        data.baseTag = 2000;
        // The item count follows the sizes, so a test should pass one corner for each size.
        data.cout = static_cast<int>(sizes.size());
        return data;
    }
    // The tool point trails the finger by one event: two moves put it on the point.
    void moveTo(Vec2 point) {
        root->onTouch(TouchPhase::Moved, point);
        root->onTouch(TouchPhase::Moved, point);
    }

    // Far from every item the tests place, so a check made while the tool point is still at home
    // hits nothing.
    const Vec2 toolHome{600, 1000};
    std::shared_ptr<Layer> model;
    std::shared_ptr<ToolLayer> tool;
};

TEST_F(OneByOne, ItemsTakeTheBaseTagPlusTheirNumberAtTheirCorners) {
    std::vector<Size> sizes(8, Size{10, 6});
    std::vector<Vec2> corners;
    for (int i = 0; i < 8; ++i) {
        corners.push_back({10.0f * i, 100});
    }
    const OneByOneData data = set(sizes, corners);
    config_model::newOneByOneLayers(data, model);
    for (int i = 1; i <= 8; ++i) {
        auto item = model->getChildByTag<OneByOneItem>(2000 + i);
        ASSERT_TRUE(item) << i;
        EXPECT_EQ(item->boundingBox().origin, corners[i - 1]);
        EXPECT_EQ(item->getZOrder(), 5);
        EXPECT_FALSE(item->isDrop);
    }
    // Leaves a gap in the tags. The list closes over it: seven items remain, and index 2 holds tag
    // 2004 instead of an empty entry for 2003.
    model->removeChildByTag(2003);
    const auto items = config_model::getOneByOneLayers(data, model);
    ASSERT_EQ(items.size(), 7u);
    EXPECT_EQ(items[1]->getTag(), 2002);
    EXPECT_EQ(items[2]->getTag(), 2004);
}

TEST_F(OneByOne, OneMoveKnocksOffOverlappingItemsInOrder) {
    // With a margin of 20, the first item reaches from 80 to 130 on both axes and the third from
    // 84 to 134, so the point (85, 85) is in both. The second, at 500, is out of reach.
    const OneByOneData data = set({{10, 10}, {10, 10}, {10, 10}}, {{100, 100}, {500, 500}, {104, 104}});
    config_model::newOneByOneLayers(data, model);
    std::vector<int> hits;
    int began = 0, ended = 0;
    toolsFunc::performOneByOneDrop(
        *tool, model, data, [&](ToolLayer&, float, float) { ++began; },
        [&](const std::shared_ptr<OneByOneItem>& item, int index, float, float, ToolLayer&) {
            // The callback's index is the item's number from 1, not its place in a list from 0, so
            // it always matches the tag less the base.
            EXPECT_EQ(item->getTag(), 2000 + index);
            hits.push_back(index);
        },
        {}, [&](ToolLayer&) { ++ended; });
    root->onTouch(TouchPhase::Began, toolHome);
    // 20 points beyond the first item's corner still counts.
    moveTo({85, 85});
    root->onTouch(TouchPhase::Ended, Vec2{85, 85});
    EXPECT_EQ(hits, (std::vector<int>{1, 3}));
    const auto items = config_model::getOneByOneLayers(data, model);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_TRUE(items[0]->isDrop);
    EXPECT_FALSE(items[1]->isDrop);
    EXPECT_TRUE(items[2]->isDrop);
    EXPECT_EQ(began, 1);
    EXPECT_EQ(ended, 1);
}

TEST_F(OneByOne, ADroppedItemUnderThePointEndsThatMovesCheck) {
    // A large first item and a small second one inside its margin.
    const OneByOneData data = set({{40, 40}, {4, 4}}, {{100, 100}, {150, 150}});
    config_model::newOneByOneLayers(data, model);
    std::vector<int> hits;
    // The margin stretches the first item to 80..160 and the second to 130..174. Both cover 151,
    // only the first covers 90 and only the second covers 172, which gives the three moves below
    // their different results.
    toolsFunc::performOneByOneDrop(*tool, model, data, {},
                                   [&](const std::shared_ptr<OneByOneItem>&, int index, float, float,
                                       ToolLayer&) { hits.push_back(index); });
    root->onTouch(TouchPhase::Began, toolHome);
    moveTo({90, 90});
    EXPECT_EQ(hits, (std::vector<int>{1}));
    moveTo({151, 151});
    EXPECT_EQ(hits, (std::vector<int>{1})) << "stopped at the dropped first item";
    moveTo({172, 172});
    EXPECT_EQ(hits, (std::vector<int>{1, 2}));
    root->onTouch(TouchPhase::Ended, Vec2{172, 172});
}

TEST_F(OneByOne, TheAllDroppedHookRunsOnceOnTheLastDrop) {
    std::vector<Size> sizes(8, Size{4, 4});
    std::vector<Vec2> corners;
    for (int i = 0; i < 8; ++i) {
        // Two rows of four, 100 apart across and 200 apart up. A 4 point item with its margin is
        // 44 wide, so no point touches two items and each stop drops just one.
        corners.push_back({100.0f * (i % 4) + 50, 200.0f * (i / 4) + 100});
    }
    const OneByOneData data = set(sizes, corners);
    config_model::newOneByOneLayers(data, model);
    int hits = 0;
    int all = 0;
    toolsFunc::performOneByOneDrop(
        *tool, model, data, {},
        [&](const std::shared_ptr<OneByOneItem>&, int, float, float, ToolLayer&) { ++hits; },
        [&](ToolLayer&) {
            ++all;
            // The hook comes after the hit callback of the last item, so the count is already
            // complete when it runs.
            EXPECT_EQ(hits, 8);
        });
    root->onTouch(TouchPhase::Began, toolHome);
    for (Vec2 corner : corners) {
        moveTo({corner.x + 2, corner.y + 2});
    }
    EXPECT_EQ(all, 1);
    // A second pass over the same places finds only dropped items, so neither the hit count nor
    // the hook's count may grow.
    for (Vec2 corner : corners) {
        moveTo({corner.x + 2, corner.y + 2});
    }
    EXPECT_EQ(all, 1);
    EXPECT_EQ(hits, 8);
    root->onTouch(TouchPhase::Ended, Vec2{0, 0});
}

class ModelSurface : public KitWorld {
protected:
    void SetUp() override {
        KitWorld::SetUp();
        // The size matters below: a 40 by 30 picture with its lower-left corner at (10, 20) has
        // its centre at (10 + 20, 20 + 15), which is the expected position (30, 35).
        picture("makeup/blush.png", 40, 30, {200, 50, 80, 255});
        brush = Sprite::create();
    }
    std::shared_ptr<Sprite> brush;
};

TEST_F(ModelSurface, StartsWholeForScratchOutAndEmptyForScratchIn) {
    auto model = Layer::create();
    root->addChild(model);
    auto out = toolsFunc::addScratchLayer("makeup/blush.png", true, brush, model, 10, 20, 3, 71);
    auto in = toolsFunc::addScratchLayer("makeup/blush.png", false, brush, model, 10, 20, 4, 72);
    EXPECT_EQ(model->getChildByTag(71), out);
    EXPECT_EQ(out->getZOrder(), 3);
    EXPECT_EQ(out->getPosition(), Vec2(30, 35)) << "(10, 20) is its lower-left corner";
    // Transparency runs from 0, the whole picture showing, to 1, nothing showing.
    EXPECT_FLOAT_EQ(out->getPercentageTransparent(), 0.0f);
    EXPECT_FLOAT_EQ(in->getPercentageTransparent(), 1.0f);
    EXPECT_EQ(out->brushSprite, brush);

    NodeFacts facts;
    out->describe(facts);
    EXPECT_EQ(facts.className, "ScratchLayer") << "scripts address model surfaces as scratch surfaces";
    EXPECT_EQ(facts.picture, "makeup/blush.png");
}

TEST_F(ModelSurface, AMissingPictureGivesAnEmptySurfaceThatToolsCannotBreak) {
    auto model = Layer::create();
    root->addChild(model);
    auto surface = toolsFunc::addScratchLayer("makeup/missing.png", true, brush, model, 10, 20, 1, 91);
    ASSERT_TRUE(surface);
    EXPECT_EQ(model->getChildByTag(91), surface);
    auto dab = Sprite::create("makeup/blush.png");
    Scribble painter(dab);
    ASSERT_TRUE(surface->scratchSprite && surface->renderTexture);
    painter.paint(*surface->scratchSprite, *surface->renderTexture, {12, 22});
    // Switches the same painter from painting to erasing, so both ways of drawing are tried on the
    // empty surface.
    painter.setBrushType(eScribbleBrushTypeEaser, false);
    painter.paint(*surface->scratchSprite, *surface->renderTexture, {12, 22});
    (void)surface->getPercentageTransparent();
    // Taking the model out and adding it to another entered layer puts the empty surface through
    // leaving and entering a scene as well.
    model->removeFromParent(false);
    auto next = Layer::create();
    next->onEnter();
    next->addChild(model);
    next->onExit();
}

TEST_F(ModelSurface, MovedToAnotherSceneKeepsItsCanvasAndPaintsOn) {
    auto model = Layer::create();
    root->addChild(model);
    auto surface = toolsFunc::addScratchLayer("makeup/blush.png", false, brush, model, 0, 0, 1, 81);
    auto dab = Sprite::create("makeup/blush.png");
    // A quarter of the picture is 10 by 7.5 points, so one dab leaves most of the canvas bare and
    // there is room for a second to show.
    dab->setScale(0.25f);
    Scribble painter(dab);
    painter.paint(*surface->scratchSprite, *surface->renderTexture, {10, 10});
    const float painted = surface->getPercentageTransparent();
    // Without a visible first dab, the comparisons after the move would prove nothing.
    ASSERT_LT(painted, 1.0f);

    // The first scene ends; the layer is carried into the next one.
    model->removeFromParent(false);
    EXPECT_TRUE(logged("cleanup the scratch layer (tag 81) on exit"));
    EXPECT_EQ(surface->scratchSprite, nullptr);
    auto next = Layer::create();
    // This layer has no parent to enter it, so the test does it by hand before adding the model.
    next->onEnter();
    next->addChild(model);
    // The sprite was null while the surface was out of a scene, so it must be read from the
    // surface again and not kept from before.
    ASSERT_TRUE(surface->scratchSprite);
    EXPECT_TRUE(surface->scratchSprite->hasPicture());
    EXPECT_FLOAT_EQ(surface->getPercentageTransparent(), painted);
    // This dab lies 20 points to the side of the first and is only 10 wide, so it covers fresh
    // canvas and must lower the transparency further.
    painter.paint(*surface->scratchSprite, *surface->renderTexture, {30, 20});
    EXPECT_LT(surface->getPercentageTransparent(), painted);
    next->onExit();
}

} // namespace
} // namespace sparkle
