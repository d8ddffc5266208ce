/*
 * Turns selector texts into terms and a match number, looks them up in a small running scene, and
 * checks which node is found and where a touch on it would aim. The parsing and aiming tests are
 * plain tables and need no scene. The find tests add nodes with distinct tags to the fixture's
 * layer, and `found()` parses, searches and returns the tag, so one number identifies the match. A
 * node that counts its calls shows that drawn frames and touches do not ask for facts, while a
 * search does.
 */
#include "host/headless/NodeSelector.h"

#include "SceneFixture.h"
#include "engine/scene/NodeFacts.h"
#include "game/widgets/SpriteLayer.h"

#include <gtest/gtest.h>

namespace sparkle {
namespace {

TEST(NodeSelector, ParsesTermsJoinedByCommasAndTheMatchNumber) {
    struct Case {
        const char* text;
        // A term that is absent from the text must stay empty, which is not the same as an empty
        // name or tag 0.
        std::optional<std::string> picture;
        std::optional<int> tag;
        std::optional<std::string> className;
        int index;
    };
    const Case cases[] = {
        {"picture=spa/tools/1c.png", "spa/tools/1c.png", {}, {}, 1},
        {"tag=-3", {}, -3, {}, 1},
        {"class=ToolLayer,picture=spa/tools/1c.png#12", "spa/tools/1c.png", {}, "ToolLayer", 12},
        {"tag=4,class=Sprite#1", {}, 4, "Sprite", 1},
    };
    for (const Case& c : cases) {
        Result<NodeSelector> selector = parseNodeSelector(c.text);
        ASSERT_TRUE(selector.ok()) << c.text << ": " << selector.error();
        EXPECT_EQ(selector.value().picture, c.picture) << c.text;
        EXPECT_EQ(selector.value().tag, c.tag) << c.text;
        EXPECT_EQ(selector.value().className, c.className) << c.text;
        EXPECT_EQ(selector.value().index, c.index) << c.text;
        // The text is kept whole, with its "#K" part.
        EXPECT_EQ(selector.value().text, c.text);
    }
}

TEST(NodeSelector, MalformedSelectorsSayWhatIsWrong) {
    struct Case {
        const char* text;
        const char* error;
    };
    // An empty text gets the plain message, but an empty term between two commas is quoted as ''.
    // Term names are case-sensitive. 99999999999 is all digits yet does not fit an int, so it gets
    // the same message as 1.5.
    const Case cases[] = {
        {"", "expected picture=NAME, tag=N or class=NAME"},
        {"picture", "expected picture=NAME, tag=N or class=NAME, got 'picture'"},
        {"Tag=1", "expected picture=NAME, tag=N or class=NAME, got 'Tag=1'"},
        {"tag=1,,class=A", "expected picture=NAME, tag=N or class=NAME, got ''"},
        {"picture=", "picture has no value"},
        {"tag=1.5", "tag is not a whole number: '1.5'"},
        {"tag=99999999999", "tag is not a whole number: '99999999999'"},
        {"tag=1#x", "#K must be a whole number, 1 or more: '#x'"},
        {"tag=1#-1", "#K must be a whole number, 1 or more: '#-1'"},
    };
    for (const Case& c : cases) {
        Result<NodeSelector> selector = parseNodeSelector(c.text);
        ASSERT_FALSE(selector.ok()) << c.text;
        EXPECT_EQ(selector.error(), c.error) << c.text;
    }
}

// A touch aims at the middle of what shows of a box on the 640 x 1136 screen.
TEST(NodeSelector, AimsAtTheMiddleOfThePartOfTheBoxOnScreen) {
    const Rect screen{0, 0, 640, 1136};
    struct Case {
        const char* name;
        Rect box;
        std::optional<Vec2> aim;
    };
    // The box is cut to the screen first and the middle taken afterwards. The shower head spans y
    // -874 to 136, of which 0 to 136 shows, so the aim is at 68. An overlap of no width still
    // counts: a box starting at x 640 is hit on the edge, while one starting at 700 has no aim.
    const Case cases[] = {
        {"inside", {100, 200, 60, 40}, Vec2{130, 220}},
        {"mostly below, as the shower head", {390, -874, 140, 1010}, Vec2{460, 68}},
        {"past the left and the top", {-100, 1000, 300, 400}, Vec2{100, 1068}},
        {"wider and taller than the screen", {-50, -50, 740, 1236}, Vec2{320, 568}},
        {"a point on screen", {300, 300, 0, 0}, Vec2{300, 300}},
        {"touching the right edge", {640, 100, 50, 50}, Vec2{640, 125}},
        {"below", {100, -300, 60, 200}, std::nullopt},
        {"right of it", {700, 100, 60, 60}, std::nullopt},
        {"above", {100, 1200, 60, 60}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(aimPoint(c.box, screen), c.aim) << c.name;
    }
    // The screen need not start at the origin.
    EXPECT_EQ(aimPoint({0, 0, 100, 100}, {50, 60, 640, 1136}), (Vec2{75, 80}));
}

class NodeSelectorFind : public SceneFixture {
protected:
    // The tag of the selector's match, or -100 when nothing matches.
    int found(const char* text) {
        // ASSERT needs a function that returns void, so EXPECT reports a bad text here. No node in
        // these tests may carry the tag -100, or a match would read as none.
        Result<NodeSelector> selector = parseNodeSelector(text);
        EXPECT_TRUE(selector.ok()) << text;
        std::optional<SeenNode> node = findShownNode(scene, selector.value());
        return node ? node->node->getTag() : -100;
    }
};

TEST_F(NodeSelectorFind, CountsShownNodesTopmostFirst) {
    // Drawing order: low (z 0), below (z -1 under high), high (z 5). Hidden, faded and those
    // under a hidden parent are never counted.
    auto low = picture("a.png", 10, 10);
    layer->addChild(low, 0, 1);
    auto high = picture("a.png", 10, 10);
    layer->addChild(high, 5, 2);
    auto below = picture("a.png", 10, 10);
    high->addChild(below, -1, 3);
    auto hidden = picture("a.png", 10, 10);
    // Nodes 4 and 6 sit at z 9, above all others, so if either were counted it would come first
    // and shift every number below.
    hidden->setVisible(false);
    layer->addChild(hidden, 9, 4);
    auto underHidden = picture("a.png", 10, 10);
    hidden->addChild(underHidden, 0, 5);
    auto faded = picture("a.png", 10, 10);
    faded->setOpacity(0);
    layer->addChild(faded, 9, 6);
    // A parent that does not cascade its zero opacity leaves its child shown.
    auto fadedHolder = Node::create();
    fadedHolder->setOpacity(0);
    fadedHolder->setCascadeOpacityEnabled(false);
    layer->addChild(fadedHolder, -5, 7);
    auto keptShown = picture("a.png", 10, 10);
    fadedHolder->addChild(keptShown, 0, 8);

    // From the bottom up the shown sprites are drawn as 8, 1, 3, 2, and matches are counted from
    // the top: 2, 3, 1, 8. A child with a negative z is drawn just before its parent, which puts 3
    // directly after 2. The fifth match does not exist, as 4, 5 and 6 are left out.
    EXPECT_EQ(found("class=Sprite"), 2);
    EXPECT_EQ(found("class=Sprite#2"), 3);
    EXPECT_EQ(found("class=Sprite#3"), 1);
    EXPECT_EQ(found("class=Sprite#4"), 8);
    EXPECT_EQ(found("class=Sprite#5"), -100);
    // By picture, the child showing its matching parent's picture is that parent's.
    EXPECT_EQ(found("picture=a.png#2"), 1);
    // Three ways not to be shown: under a hidden parent, faded itself, and a holder whose own
    // opacity is zero although its child still shows.
    EXPECT_EQ(found("tag=5"), -100);
    EXPECT_EQ(found("tag=6"), -100);
    EXPECT_EQ(found("tag=7"), -100);
    // All terms must hold for the same node: tag 1 belongs to a Sprite, so asking for a Layer with
    // that tag finds nothing.
    EXPECT_EQ(found("class=Sprite,tag=1"), 1);
    EXPECT_EQ(found("class=Layer,tag=1"), -100);
    EXPECT_EQ(found("picture=b.png"), -100);
}

TEST_F(NodeSelectorFind, ASpriteLayerAndItsSpriteCountAsOneMatch) {
    auto first = SpriteLayer::create(picture("spa/tools/1c.png", 20, 20));
    first->setPosition(100, 100);
    layer->addChild(first, 0, 11);
    auto second = SpriteLayer::create(picture("spa/tools/1c.png", 20, 20));
    second->setPosition(300, 100);
    layer->addChild(second, 1, 12);

    // The second layer has the higher z and is the first match. Layer and inner sprite both show
    // the picture, but count once per pair, so two pairs give two matches and not four.
    EXPECT_EQ(found("picture=spa/tools/1c.png"), 12);
    EXPECT_EQ(found("picture=spa/tools/1c.png#2"), 11);
    EXPECT_EQ(found("picture=spa/tools/1c.png#3"), -100);
    EXPECT_EQ(found("class=SpriteLayer,picture=spa/tools/1c.png#2"), 11);
    // Asked by its own class, the sprite inside is a match of its own.
    EXPECT_EQ(found("class=Sprite,picture=spa/tools/1c.png#2"), SpriteLayer::SPRITE_TAG);

    Result<NodeSelector> selector = parseNodeSelector("picture=spa/tools/1c.png#2");
    std::optional<SeenNode> node = findShownNode(scene, selector.value());
    ASSERT_TRUE(node);
    // The box is centred on the node's position: 100 - 20 / 2 = 90 on both axes.
    EXPECT_EQ(node->box, Rect(90, 90, 20, 20));
    EXPECT_EQ(node->box.center(), Vec2(100, 100));
}

// A node that counts how often it is asked for its facts.
class CountingNode : public Node {
public:
    void describe(NodeFacts& facts) const override {
        ++asked;
        Node::describe(facts);
    }
    // Counted together with `describe()`, so a zero below means that neither was called.
    std::optional<Vec2> workingPoint(Vec2 finger) const override {
        ++asked;
        return std::nullopt;
    }
    // Mutable because both counting methods are const.
    mutable int asked = 0;
};

TEST_F(NodeSelectorFind, FramesNeverAskNodesForTheirFacts) {
    auto counting = std::make_shared<CountingNode>();
    counting->setContentSize({40, 40});
    layer->addChild(counting, 0, 21);
    Director& director = Director::instance();
    for (int i = 0; i < 30; ++i) {
        director.tick(1.0f / 60.0f);
        ASSERT_TRUE(director.renderFrame());
    }
    // A whole tap is sent as well, since finding the touched node must not ask for facts either.
    director.handleTouch(TouchPhase::Began, {20, 20}, 0);
    director.handleTouch(TouchPhase::Ended, {20, 20}, 0);
    EXPECT_EQ(counting->asked, 0);
    EXPECT_EQ(found("class=CountingNode"), 21);
    // One search asks the node once, and only for its description.
    EXPECT_EQ(counting->asked, 1);
}

TEST(NodeFacts, ClassNamesLoseTheirNamespacesButKeepTemplateArguments) {
    EXPECT_EQ(unqualifiedClassName(typeid(Sprite)), "Sprite");
    // CountingNode lives in an unnamed namespace inside sparkle, and both are dropped. Only the
    // outer qualifiers go: the one inside the template argument below stays.
    EXPECT_EQ(unqualifiedClassName(typeid(CountingNode)), "CountingNode");
    EXPECT_EQ(unqualifiedClassName(typeid(std::optional<Vec2>)), "optional<sparkle::Vec2>");
}

} // namespace
} // namespace sparkle
