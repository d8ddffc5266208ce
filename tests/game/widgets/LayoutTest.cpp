/*
 * Feeds LayoutRecord values to layout() and checks the layers that come out: placement, touch
 * responders, pictures, attributes, nested children and log lines. Each test starts from record(),
 * changes the fields it is about, and finds the result again by tag, so tags under one parent have
 * to differ. Pictures come from the texture cache, which SetUp fills before a layout call can ask
 * for "box.png". Class names are looked up in a registry that outlives a single test, so a test
 * that replaces a built-in name has to put it back.
 */
#include "game/widgets/Layout.h"

#include "WidgetFixture.h"
#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "game/widgets/ButtonLayer.h"

namespace sparkle::testing {
namespace {

class LayoutTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // A 100 x 50 picture under a file name, as the records name them.
        auto image = Image::create(100, 50);
        image->fill(0xffffffffu);
        TextureCache::getInstance().addImage(image, "box.png");
    }
    // Sets only the class, the corner (10, 20) and the tag. The other fields keep the defaults of
    // LayoutRecord, so a test states just the fields it depends on.
    static LayoutRecord record(std::string className, int tag) {
        LayoutRecord r;
        r.className = std::move(className);
        r.x = 10;
        r.y = 20;
        r.tag = tag;
        return r;
    }
};

TEST_F(LayoutTest, CentreAndCornerPlacedClasses) {
    auto sprite = record("SpriteLayer", 1);
    sprite.image = "box.png";
    auto plain = record("Layer", 2);
    plain.width = 200;
    plain.height = 100;
    auto button = record("ButtonLayer", 3);
    button.image = "box.png";
    root->layout({sprite, plain, button});

    auto spriteLayer = root->getChildByTag<SpriteLayer>(1);
    ASSERT_TRUE(spriteLayer);
    // The record gives the lower-left corner while the sprite layer sits by its centre: 10 + 100 /
    // 2 = 60 and 20 + 50 / 2 = 45. The size is the picture's, since this record sets none.
    EXPECT_EQ(spriteLayer->getPosition(), Vec2(60, 45));
    EXPECT_EQ(spriteLayer->convertToWorldSpace({0, 0}), Vec2(10, 20));
    auto plainLayer = root->getChildByTag<Layer>(2);
    // A plain layer is also moved by half the record's size, 10 + 200 / 2 = 110 and 20 + 100 / 2 =
    // 70, but here its own origin lands on that point instead of on the record's corner.
    EXPECT_EQ(plainLayer->convertToWorldSpace({0, 0}), Vec2(110, 70));
    auto buttonLayer = root->getChildByTag<ButtonLayer>(3);
    ASSERT_TRUE(buttonLayer);
    EXPECT_EQ(buttonLayer->getState(), "normal");
    EXPECT_EQ(buttonLayer->getContentSize(), Size(100, 50));
    EXPECT_EQ(buttonLayer->convertToWorldSpace({0, 0}), Vec2(10, 20));
}

TEST_F(LayoutTest, TouchFieldMakesResponders) {
    struct Case {
        int touch;
        bool responder;
    };
    // Zero is a real priority and must register the child; of these values only -1 leaves it out.
    for (const Case& c : {Case{-1, false}, Case{0, true}, Case{25, true}}) {
        SCOPED_TRACE(c.touch);
        // A new parent for each case keeps the responder count at this one child.
        auto parent = Layer::create();
        auto r = record("Layer", 9);
        r.touch = c.touch;
        parent->layout({r});
        auto child = parent->getChildByTag<Layer>(9);
        ASSERT_TRUE(child);
        EXPECT_EQ(child->isTouchEnabled, c.responder);
        EXPECT_EQ(parent->touchResponders.size(), c.responder ? 1u : 0u);
        EXPECT_EQ(child->getTouchPriority(), c.responder ? c.touch : 0);
    }
}

TEST_F(LayoutTest, SubclassesDoNotTakeThePicture) {
    auto r = record("ToolLayer", 4);
    r.image = "box.png";
    root->layout({r});
    // The tool is found as a ButtonLayer, yet its sprite stays null: being castable to a class
    // that takes pictures is not enough for the image field to be applied.
    auto tool = root->getChildByTag<ButtonLayer>(4);
    ASSERT_TRUE(tool);
    EXPECT_EQ(tool->getSprite(), nullptr);
}

TEST_F(LayoutTest, OptionalFieldsAttributesAndNesting) {
    int clicks = 0;
    auto r = record("ButtonLayer", 5);
    r.image = "box.png";
    r.touch = 0;
    r.z = 7;
    r.visible = false;
    r.scale = 2;
    r.color = Color3B{10, 20, 30};
    r.attributes = {{"minClickInterval", 0.25},
                    {"touchSound", std::string("sfx/x.mp3")},
                    {"isTouchEnabled", false},
                    {"clickHandler", ButtonLayer::ClickHandler([&](ButtonLayer&) { ++clicks; })}};
    auto inner = record("Layer", 6);
    r.layout = {inner};
    root->layout({r});
    auto b = root->getChildByTag<ButtonLayer>(5);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->getZOrder(), 7);
    EXPECT_FALSE(b->isVisible());
    EXPECT_EQ(b->getScale(), 2.0f);
    EXPECT_EQ(b->getPosition(), Vec2(60, 45)); // the scale does not move the centre
    EXPECT_EQ(b->getColor(), (Color3B{10, 20, 30}));
    // 0.25 has an exact binary form, so the double in the record and the float member compare
    // equal.
    EXPECT_EQ(b->minClickInterval, 0.25f);
    EXPECT_EQ(b->touchSound, "sfx/x.mp3");
    EXPECT_FALSE(b->isTouchEnabled); // attributes come after the responder step
    ASSERT_TRUE(b->clickHandler);
    b->clickHandler(*b);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(b->getChildByTag<Layer>(6));
}

TEST_F(LayoutTest, UnknownClassOrMemberIsLoggedAndSkipped) {
    LogCapture log;
    auto bad = record("NoSuchLayer", 8);
    auto good = record("Layer", 9);
    // A double for swallowTouch gets the same message as the unknown name. Neither stops the layer
    // from being added.
    good.attributes = {{"noSuchMember", true}, {"swallowTouch", 1.0}};
    root->layout({bad, good});
    EXPECT_FALSE(root->getChildByTag(8));
    EXPECT_TRUE(root->getChildByTag(9));
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"layout: unknown class NoSuchLayer for tag 8",
                                        "layout: layer tag 9 has no member noSuchMember taking this value",
                                        "layout: layer tag 9 has no member swallowTouch taking this value"}));
}

TEST_F(LayoutTest, ANameRegisteredAgainForAnotherKindSkipsThePicture) {
    registerLayerClass("SpriteLayer", [] { return Layer::create(); });
    auto r = record("SpriteLayer", 12);
    r.image = "box.png";
    root->layout({r});
    // The built-in factory goes back before the ASSERT below, which leaves the function on failure
    // and would otherwise leave the replacement in place for later tests.
    registerLayerClass("SpriteLayer", [] { return std::static_pointer_cast<Layer>(SpriteLayer::create()); });
    auto child = root->getChildByTag<Layer>(12);
    ASSERT_TRUE(child);
    EXPECT_EQ(child->getChildrenCount(), 0u);
}

TEST_F(LayoutTest, RegisteredClassesAreBuilt) {
    registerLayerClass("TestPanel", [] { return Layer::create(); });
    root->layout({record("TestPanel", 11)});
    EXPECT_TRUE(root->getChildByTag<Layer>(11));
}

} // namespace
} // namespace sparkle::testing
