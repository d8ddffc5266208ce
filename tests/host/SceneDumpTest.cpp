/*
 * Checks the JSON description of a running scene that dumpScene returns. Each test puts nodes
 * under the fixture's root layer, dumps the scene, and follows root and children down to the node
 * in question. Order is part of the result: children are listed as they are drawn, and the ordered
 * JSON type keeps keys as they were written, so moving a key can fail a test. The later tests
 * cover stored values and the rules for naming a picture.
 */
#include "host/headless/SceneDump.h"

#include "SceneFixture.h"
#include "engine/scene/ColorLayer.h"
#include "game/widgets/ScratchLayer.h"
#include "game/widgets/ToolLayer.h"

#include <gtest/gtest.h>

namespace sparkle {
namespace {

using Json = nlohmann::ordered_json;

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class SceneDumpTest : public SceneFixture {};

TEST_F(SceneDumpTest, EveryNodeShowsClassPlaceDisplayAndTouchInDrawingOrder) {
    // A tool added to the root's responders, a turned and scaled sprite inside a half-faded
    // holder, and a hidden colour layer.
    auto tool = ToolLayer::create(picture("spa/tools/1c.png", 60, 120));
    tool->setPosition(300, 300);
    // A priority other than 0, so that the dump shows a value that was set and not a default.
    tool->setTouchPriority(4);
    layer->addChild(tool, 3, 7);
    // Being a child does not make a node a responder; this separate call is what the dump's
    // responder flag reflects.
    layer->addToTouchResponders(tool);
    auto holder = Node::create();
    holder->setOpacity(128);
    // Added after the tool but with a lower z, so it must come first in the dump. In the order of
    // adding, the tool would be child 0.
    layer->addChild(holder, -2, 8);
    auto turned = picture("home/2.png", 40, 20);
    turned->setPosition(100, 100);
    turned->setRotation(90);
    turned->setScale(2);
    turned->setOpacity(128);
    holder->addChild(turned, 0, 9);
    auto hidden = ColorLayer::create({0, 0, 0, 255});
    hidden->setVisible(false);
    layer->addChild(hidden, 5, 10);

    const Json dump = dumpScene(scene, 42);
    EXPECT_EQ(dump["scene"], "test");
    EXPECT_EQ(dump["frame"], 42);
    const Json& sceneDump = dump["root"];
    EXPECT_EQ(sceneDump["class"], "Scene");
    // A plain Scene has no touch state, and the key is left out rather than set to null.
    EXPECT_FALSE(sceneDump.contains("touch"));
    const Json& rootLayer = sceneDump["children"][0];
    EXPECT_EQ(rootLayer["class"], "Layer");
    // The fixture calls enableTouchDispatching(true) on this layer and enabled is still false
    // here, so the two must not be taken for the same switch.
    EXPECT_EQ(rootLayer["touch"], Json({{"enabled", false}, {"priority", 0}, {"responder", false}}));
    const Json& children = rootLayer["children"];
    ASSERT_EQ(children.size(), 3u);

    const Json& holderDump = children[0];
    EXPECT_EQ(holderDump["class"], "Node");
    EXPECT_EQ(holderDump["z"], -2);
    EXPECT_EQ(holderDump["opacity"], 128);
    // A node without a picture keeps the key with a null value, unlike the touch key, which is
    // left out.
    EXPECT_EQ(holderDump["picture"], nullptr);
    const Json& turnedDump = holderDump["children"][0];
    EXPECT_EQ(turnedDump["class"], "Sprite");
    EXPECT_EQ(turnedDump["tag"], 9);
    EXPECT_EQ(turnedDump["picture"], "home/2.png");
    // The opacity is the one on screen, with the holder's share worked in: 128 * 128 / 255 is
    // about 64.25, given as 64. The holder above shows its own 128.
    EXPECT_EQ(turnedDump["opacity"], 64);
    EXPECT_EQ(turnedDump["shown"], true);
    // 40 x 20 scaled twice and turned a quarter: 40 wide and 80 high about (100, 100).
    EXPECT_EQ(turnedDump["box"], Json({80, 60, 40, 80}));

    const Json& toolDump = children[1];
    EXPECT_EQ(toolDump["class"], "ToolLayer");
    EXPECT_EQ(toolDump["tag"], 7);
    EXPECT_EQ(toolDump["z"], 3);
    EXPECT_EQ(toolDump["picture"], "spa/tools/1c.png");
    // The 60 x 120 tool is centred on (300, 300): 300 - 30 = 270 and 300 - 60 = 240.
    EXPECT_EQ(toolDump["box"], Json({270, 240, 60, 120}));
    EXPECT_EQ(toolDump["touch"], Json({{"enabled", true}, {"priority", 4}, {"responder", true}}));
    ASSERT_EQ(toolDump["children"].size(), 1u);
    // The dump lists the sprite inside the tool as a node of its own. A selector by picture counts
    // the two as one.
    EXPECT_EQ(toolDump["children"][0]["tag"], SpriteLayer::SPRITE_TAG);
    EXPECT_EQ(toolDump["children"][0]["picture"], "spa/tools/1c.png");

    const Json& hiddenDump = children[2];
    EXPECT_EQ(hiddenDump["class"], "ColorLayer");
    EXPECT_EQ(hiddenDump["visible"], false);
    EXPECT_EQ(hiddenDump["shown"], false);
    // Hiding a node changes shown but not opacity, so a reader of the dump needs shown to know
    // whether the node is on screen.
    EXPECT_EQ(hiddenDump["opacity"], 255);

    // The complete key list in its order. A new, missing or moved key fails here; the tool has no
    // stored values, so "values" is not among them.
    const std::vector<std::string> keys{"class",   "tag",     "z",   "visible", "shown",
                                        "opacity", "picture", "box", "touch",   "children"};
    std::vector<std::string> toolKeys;
    for (const auto& item : toolDump.items()) {
        toolKeys.push_back(item.key());
    }
    EXPECT_EQ(toolKeys, keys);
}

TEST_F(SceneDumpTest, StoredValuesShowNumbersTextAndFlagsAsTheyAre) {
    // A type with no JSON form. Its key stays in the dump with null, so a reader can see that
    // something is stored.
    struct Painter {};
    auto node = Node::create();
    node->setValue("changeCount", 3);
    node->setValue("busy", true);
    // An optional that holds a number is shown as that plain number.
    node->setValue("styleIndex", std::optional<int>(2));
    node->setValue("scale", 1.5);
    node->setValue("tip", std::string("spa/tips/1.png"));
    node->setValue("painter", Painter{});
    layer->addChild(node);
    layer->addChild(Node::create());

    const Json dump = dumpScene(scene, 0);
    const Json& children = dump["root"]["children"][0]["children"];
    // The names come out sorted and not in the order they were set: changeCount was stored first
    // but follows busy. The comparison takes the order of keys into account.
    EXPECT_EQ(children[0]["values"], Json({{"busy", true},
                                           {"changeCount", 3},
                                           {"painter", nullptr},
                                           {"scale", 1.5},
                                           {"styleIndex", 2},
                                           {"tip", "spa/tips/1.png"}}));
    // A node that stores nothing has no "values" key at all, rather than an empty object.
    EXPECT_FALSE(children[1].contains("values"));
    // After the touch state, before the children.
    std::vector<std::string> keys;
    for (const auto& item : children[0].items()) {
        keys.push_back(item.key());
    }
    // The last key is "children", so the one before it is at size() - 2.
    EXPECT_EQ(keys[keys.size() - 2], "values");
}

TEST_F(SceneDumpTest, AScratchSurfaceShowsThePictureItScratches) {
    auto scratch = ScratchLayer::create();
    // The picture is set only in this field and not added as a child, so the name in the dump has
    // to come from the layer's own facts.
    scratch->scratchSprite = picture("spa/foam.png", 8, 8);
    layer->addChild(scratch);
    const Json dump = dumpScene(scene, 0);
    const Json& scratchDump = dump["root"]["children"][0]["children"][0];
    EXPECT_EQ(scratchDump["class"], "ScratchLayer");
    EXPECT_EQ(scratchDump["picture"], "spa/foam.png");
}

TEST_F(SceneDumpTest, APictureMadeInCodeHasNoName) {
    auto image = Image::create(4, 4);
    // The texture is cached under a key that looks like a path but belongs to no resource file.
    // The dump must give null and not repeat the key.
    auto made = Sprite::createWithTexture(TextureCache::getInstance().addImage(image, "made/in/code"));
    layer->addChild(made);
    const Json dump = dumpScene(scene, 0);
    EXPECT_EQ(dump["root"]["children"][0]["children"][0]["picture"], nullptr);
}

TEST_F(SceneDumpTest, APictureAskedForByFullPathIsNamedInsideTheSearchPaths) {
    // Called for the file it writes; the sprite it returns is dropped. The next line loads the
    // same file by its full path.
    picture("spa/face.png", 4, 4);
    auto byPath = Sprite::create((root / "assets/iPhone/spa/face.png").string());
    layer->addChild(byPath);
    const Json dump = dumpScene(scene, 0);
    // The name is relative to the assets/iPhone search path. Cut at the wider "assets" path it
    // would read iPhone/spa/face.png, which would not match the name used elsewhere.
    EXPECT_EQ(dump["root"]["children"][0]["children"][0]["picture"], "spa/face.png");
}

} // namespace
} // namespace sparkle
