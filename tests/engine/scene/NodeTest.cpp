/*
 * Checks a scene node's child list, its coordinate conversions and its lifecycle events by
 * building small trees by hand and comparing results with values worked out on paper. No stage or
 * clock drives these trees: a test that needs a running tree calls onEnter on the root itself, and
 * the nodes below follow from that call. The geometry tests go from a node's own space through its
 * parents to the world and back, with y pointing up and positive rotation turning clockwise. The
 * event tests share a journal of strings, so they check the order of events as well as their
 * presence.
 */
#include "engine/scene/Node.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Scheduler.h"
#include "tests/engine/support/Recording.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sparkle {
namespace {

// Compares by component within a thousandth, because rotation and skew go through float
// trigonometry and seldom land on whole numbers. Both full points are printed on failure, since
// one wrong component says little alone.
void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << actual << " vs " << expected;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << actual << " vs " << expected;
}

// Turns the child list into its tags in stored order, so an ordering test can compare plain
// integers. Tests that use it must give their children distinct tags, or two orders could look
// alike.
std::vector<int> tagsOf(const Node& node) {
    std::vector<int> tags;
    for (const auto& child : node.getChildren()) {
        tags.push_back(child->getTag());
    }
    return tags;
}

using RecordingNode = testing::Recording<Node>;

TEST(Node, ChildrenAreOrderedByZThenArrival) {
    auto parent = Node::create();
    // The second argument is the z-order and the third the tag. Sorted by z with ties in order of
    // arrival, this gives -1: 20, 50; 0: 40; 1: 10, 30.
    parent->addChild(Node::create(), 1, 10);
    parent->addChild(Node::create(), -1, 20);
    parent->addChild(Node::create(), 1, 30);
    parent->addChild(Node::create(), 0, 40);
    parent->addChild(Node::create(), -1, 50);
    EXPECT_EQ(tagsOf(*parent), (std::vector<int>{20, 50, 40, 10, 30}));

    // A reordered child goes after those already at its new z-order.
    parent->reorderChild(parent->getChildByTag(10), 1);
    EXPECT_EQ(tagsOf(*parent), (std::vector<int>{20, 50, 40, 30, 10}));
    // Setting the z-order on the child must also re-sort the parent's list: 50 leaves the front
    // group at -1 and goes last at 5.
    parent->getChildByTag(50)->setZOrder(5);
    EXPECT_EQ(tagsOf(*parent), (std::vector<int>{20, 40, 30, 10, 50}));
}

TEST(Node, TagLookupAndRemoval) {
    auto parent = Node::create();
    auto child = Node::create();
    parent->addChild(child, 0, 7);
    EXPECT_EQ(parent->getChildByTag(7), child);
    EXPECT_EQ(parent->getChildByTag(8), nullptr);
    EXPECT_EQ(parent->getChildByTag<Node>(7), child);
    // The typed lookup also checks the node's real type. The child with tag 7 is a plain Node, so
    // asking for a RecordingNode gives null instead of a badly cast pointer.
    EXPECT_EQ(parent->getChildByTag<RecordingNode>(7), nullptr);
    EXPECT_EQ(child->getParent(), parent.get());

    // A child with a parent cannot be added elsewhere.
    auto other = Node::create();
    other->addChild(child);
    EXPECT_EQ(other->getChildrenCount(), 0u);
    // Nor can a node go under itself or under one of its descendants.
    child->addChild(other);
    // Parent already holds child, so accepting this would close a loop. The next call tries the
    // same one level deeper, through other, and the last tries a node as its own child.
    child->addChild(parent);
    other->addChild(parent);
    child->addChild(child);
    // Of the four calls only the first may take effect. A refused call leaves both sides as they
    // were, so parent still has no parent of its own.
    EXPECT_EQ(child->getChildren(), (std::vector<std::shared_ptr<Node>>{other}));
    EXPECT_EQ(other->getChildrenCount(), 0u);
    EXPECT_EQ(parent->getParent(), nullptr);
    child->removeAllChildren();

    parent->removeChildByTag(7);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_EQ(child->getParent(), nullptr);

    parent->addChild(child);
    // The local pointer still owns the child here, so leaving the parent does not destroy it. This
    // is the child's own route to the removal made by tag above.
    child->removeFromParent();
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

// One row of the transform table: the node's settings, a point in its own space and where that
// point must land in its parent's. The name becomes part of the test's name, so it may hold only
// letters, digits and underscores and must be unique in the table.
struct TransformCase {
    const char* name;
    Vec2 position;
    Vec2 anchor;
    bool ignoreAnchor;
    Size size;
    float scaleX, scaleY, rotation;
    Vec2 local;
    Vec2 expectedInParent;
};

class NodeTransform : public ::testing::TestWithParam<TransformCase> {};

TEST_P(NodeTransform, MapsLocalPointsIntoParent) {
    const auto& c = GetParam();
    auto node = Node::create();
    node->setPosition(c.position);
    node->setAnchorPoint(c.anchor);
    node->ignoreAnchorPointForPosition(c.ignoreAnchor);
    node->setContentSize(c.size);
    node->setScale(c.scaleX, c.scaleY);
    node->setRotation(c.rotation);
    // The mapping subtracts the anchor point, scales, rotates, then adds the position. A node that
    // ignores its anchor gets the anchor offset added back at the end.
    expectNear(node->nodeToParentTransform().apply(c.local), c.expectedInParent);
}

// Two rows traced: "ignoredScaled" takes (0, 0) to (-50, -25) from the anchor, doubles it to
// (-100, -50), then adds (50, 25) back for (-50, -25). "rotatedScaled" fixes the order of steps:
// (1, 0) is scaled to (2, 0), turned to (0, 2) and moved to (5, 7); turning first would give (5,
// 6).
INSTANTIATE_TEST_SUITE_P(
    Cases, NodeTransform,
    ::testing::Values(
        TransformCase{"plain", {10, 20}, {0, 0}, false, {100, 50}, 1, 1, 0, {0, 0}, {10, 20}},
        // A sprite is placed by its centre.
        TransformCase{"centred", {10, 20}, {0.5f, 0.5f}, false, {100, 50}, 1, 1, 0, {50, 25}, {10, 20}},
        // A layer that ignores its anchor is placed by its lower-left corner...
        TransformCase{"ignored", {10, 20}, {0.5f, 0.5f}, true, {100, 50}, 1, 1, 0, {0, 0}, {10, 20}},
        // ...but scales about its anchor.
        TransformCase{"ignoredScaled", {0, 0}, {0.5f, 0.5f}, true, {100, 50}, 2, 2, 0, {0, 0}, {-50, -25}},
        TransformCase{"scaleXY", {0, 0}, {0.5f, 0.5f}, false, {100, 50}, 2, 3, 0, {100, 50}, {100, 75}},
        // Clockwise: the point above the centre turns to its right.
        TransformCase{"rotated", {0, 0}, {0.5f, 0.5f}, false, {100, 100}, 1, 1, 90, {50, 60}, {10, 0}},
        TransformCase{"rotatedScaled", {5, 5}, {0, 0}, false, {10, 10}, 2, 1, -90, {1, 0}, {5, 7}}),
    [](const ::testing::TestParamInfo<TransformCase>& testCase) { return std::string(testCase.param.name); });

TEST(Node, ConvertsBetweenWorldAndNodeSpaceThroughAncestors) {
    auto parent = Node::create();
    parent->setPosition(100, 100);
    parent->setRotation(90);
    parent->setScale(2);
    auto child = Node::create();
    child->setContentSize({10, 10});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10, 0);
    parent->addChild(child);

    // Child centre: parent point (10, 0) → scaled (20, 0) → turned clockwise (0, -20) → (100, 80).
    expectNear(child->convertToWorldSpace({5, 5}), {100, 80});
    // The way back must undo the parent's transform before the child's own, the reverse of the
    // order used above.
    expectNear(child->convertToNodeSpace({100, 80}), {5, 5});
    const Vec2 somewhere{37, -12};
    // A point outside the child's box with no symmetry about its centre, so swapped axes or a lost
    // sign would show.
    expectNear(child->convertToNodeSpace(child->convertToWorldSpace(somewhere)), somewhere);
}

TEST(Node, BoundingBoxIsInParentSpace) {
    auto node = Node::create();
    node->setContentSize({100, 40});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(200, 300);
    // The centre is at (200, 300), so the box starts at 200 - 50 = 150 and 300 - 20 = 280. A
    // quarter turn swaps the half-sizes, which gives the 180 and 250 expected below.
    EXPECT_EQ(node->boundingBox(), Rect(150, 280, 100, 40));
    node->setRotation(90);
    const Rect turned = node->boundingBox();
    EXPECT_NEAR(turned.minX(), 180, 1e-3);
    EXPECT_NEAR(turned.minY(), 250, 1e-3);
    EXPECT_NEAR(turned.size.width, 40, 1e-3);
    EXPECT_NEAR(turned.size.height, 100, 1e-3);
}

TEST(Node, SkewLeansEdgesAboutTheAnchor) {
    auto node = Node::create();
    node->setContentSize({100, 100});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(200, 200);
    struct Case {
        float skewX, skewY;
        Vec2 local, inParent;
    };
    // Skew moves a point by its distance from the anchor times the tangent of the angle. With
    // skewX 45, (50, 100) lies 50 above the anchor and so shifts right by 50, to (250, 250).
    const Case cases[] = {
        {45, 0, {50, 100}, {250, 250}}, // the top middle goes right by its height above the anchor
        {45, 0, {50, 0}, {150, 150}},    {0, 45, {100, 50}, {250, 250}}, // the right middle goes up
        {0, -45, {100, 50}, {250, 150}}, {0, 0, {100, 100}, {250, 250}},
    };
    for (const Case& c : cases) {
        // Both angles are set on every pass, so nothing is left over from the row before. The node
        // has no parent, so world space is the same as the parent space given in the table.
        node->setSkewX(c.skewX);
        node->setSkewY(c.skewY);
        expectNear(node->convertToWorldSpace(c.local), c.inParent);
        expectNear(node->convertToNodeSpace(c.inParent), c.local);
    }
    node->setSkewX(45);
    node->setSkewY(0);
    const Rect box = node->getBoundingBox();
    EXPECT_NEAR(box.minX(), 100, 1e-3);
    // The top edge leans 50 to the right and the bottom edge 50 to the left, so the box grows from
    // 100 to 200 wide while its height stays.
    EXPECT_NEAR(box.size.width, 200, 1e-3);
    EXPECT_NEAR(box.size.height, 100, 1e-3);
}

TEST(Node, TouchesConvertFromTheCornerOrFromTheAnchor) {
    auto parent = Node::create();
    parent->setPosition(100, 0);
    parent->setScale(2);
    auto node = Node::create();
    node->setContentSize({40, 20});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(50, 50);
    parent->addChild(node);
    // The node's centre sits at world (200, 100); its corner at (160, 80).
    expectNear(node->convertTouchToNodeSpace({200, 100}), {20, 10});
    expectNear(node->convertTouchToNodeSpaceAR({200, 100}), {0, 0});
    // The AR variants measure from the anchor instead of the lower-left corner. World (160, 80) is
    // 40 left of and 20 below the anchor, which the parent's scale of 2 reduces to (-20, -10).
    expectNear(node->convertToNodeSpaceAR({160, 80}), {-20, -10});
    expectNear(node->convertToWorldSpaceAR({0, 0}), {200, 100});
}

TEST(Node, LifecycleEventsFollowTheTree) {
    // Declared before the nodes so that it outlives them: they go on writing to it through their
    // events.
    std::vector<std::string> journal;
    auto root = RecordingNode::create("root", journal);
    auto child = RecordingNode::create("child", journal);
    auto grandchild = RecordingNode::create("grand", journal);
    child->addChild(grandchild);

    // Adding to a tree that is not running sends nothing.
    root->addChild(child);
    EXPECT_TRUE(journal.empty());

    root->onEnter();
    // Needed for a later step too: a child added to this root gets its enterDone at once only
    // because the root has already had its own.
    root->onEnterTransitionDidFinish();
    EXPECT_EQ(journal, (std::vector<std::string>{"root:enter", "child:enter", "grand:enter", "root:enterDone",
                                                 "child:enterDone", "grand:enterDone"}));
    EXPECT_TRUE(grandchild->isRunning());

    journal.clear();
    // Each phase passes through the whole subtree before the next begins, parent before child. The
    // cleanup events come last and only because the second argument is true.
    root->removeChild(child, true);
    EXPECT_EQ(journal, (std::vector<std::string>{"child:exitStart", "grand:exitStart", "child:exit",
                                                 "grand:exit", "child:cleanup", "grand:cleanup"}));
    EXPECT_FALSE(grandchild->isRunning());

    // Added to a running tree whose transition has finished: enter and enter-finished at once.
    journal.clear();
    root->addChild(child);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"child:enter", "grand:enter", "child:enterDone", "grand:enterDone"}));

    journal.clear();
    root->removeChild(child, false);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"child:exitStart", "grand:exitStart", "child:exit", "grand:exit"}));
}

// Removes itself from its parent as soon as it enters.
class SelfRemovingNode : public Node {
public:
    // The base call comes first so that the node is properly running before it leaves, while its
    // parent is still going through its children.
    void onEnter() override {
        Node::onEnter();
        removeFromParent();
    }
};

TEST(Node, AHandlerMayRemoveItsOwnNode) {
    auto root = Node::create();
    // The parent holds the only lasting reference to this node, so removal gives it up while the
    // node's own onEnter is still on the stack. Its lower z puts it before the sibling, which must
    // still be entered after the list has changed.
    root->addChild(std::make_shared<SelfRemovingNode>(), 0, 1);
    auto sibling = Node::create();
    root->addChild(sibling, 1, 2);
    root->onEnter();
    EXPECT_EQ(tagsOf(*root), (std::vector<int>{2}));
    EXPECT_TRUE(sibling->isRunning());
}

TEST(Node, RemovalWithoutCleanupKeepsActionsAndTimers) {
    auto root = Node::create();
    root->onEnter();
    auto child = Node::create();
    root->addChild(child);
    child->runAction(MoveBy::create(1, {10, 0}));
    const auto timer = child->scheduleOnce([] {}, 1);

    // No time passes in this test, so neither the one-second action nor the timer can end by
    // itself. Whatever is gone afterwards was dropped by the removal.
    root->removeChild(child, false);
    EXPECT_EQ(child->numberOfRunningActions(), 1u);
    EXPECT_TRUE(child->isScheduled(timer));

    root->addChild(child);
    root->removeChild(child, true);
    EXPECT_EQ(child->numberOfRunningActions(), 0u);
    EXPECT_FALSE(child->isScheduled(timer));
}

} // namespace
} // namespace sparkle
