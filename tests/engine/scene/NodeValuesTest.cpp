/*
 * Checks the named values that can be attached to a node: how they are stored, read by type,
 * replaced, erased and destroyed. Most tests go through the node's own setValue and getValue; the
 * last uses the value store directly. Reading hands out a pointer into the store, null when the
 * name is absent or the type differs, so callers can change a value in place. Values belong to
 * their node and end with it.
 */
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sparkle {
namespace {

// Counts its own destruction, to see a value die with its node.
struct Tracked {
    explicit Tracked(int* counter) : deaths(counter) {}
    // The source gives up its counter, so the emptied temporaries left by moving a value into the
    // store are not counted as deaths. Declaring this also removes the copy constructor, so the
    // store has to move the value.
    Tracked(Tracked&& other) noexcept : deaths(std::exchange(other.deaths, nullptr)) {}
    ~Tracked() {
        if (deaths) {
            ++*deaths;
        }
    }
    // Null once moved from. The counter must outlive the object, since the destructor writes to
    // it.
    int* deaths;
};

// A copy of the stored value, or none.
template <typename T> std::optional<T> read(const Node& node, const std::string& name) {
    // The type must be the one stored. Copying into an optional lets a test compare in one step,
    // and a missing value fails the comparison instead of dereferencing null.
    const T* value = node.getValue<T>(name);
    return value ? std::optional<T>(*value) : std::nullopt;
}

TEST(NodeValues, EachKindReadsBackAsStored) {
    auto node = Node::create();
    node->setValue("busy", true);
    node->setValue("styleIndex", 3);
    node->setValue("share", 0.25);
    node->setValue("name", std::string("lips"));
    node->setValue("handle", std::optional<unsigned>(7u));
    // Weak pointers, because the node stores this list in itself: a strong pointer here would keep
    // the node alive for good.
    std::vector<std::weak_ptr<Node>> tips{node};
    node->setValue("tipLayers", tips);
    // A unique_ptr can't be copied, so the store must accept values that only move. For the same
    // reason it is read below through getValue rather than the copying helper.
    node->setValue("painter", std::make_unique<int>(42));

    EXPECT_EQ(read<bool>(*node, "busy"), true);
    EXPECT_EQ(read<int>(*node, "styleIndex"), 3);
    EXPECT_EQ(read<double>(*node, "share"), 0.25);
    EXPECT_EQ(read<std::string>(*node, "name"), "lips");
    EXPECT_EQ(read<std::optional<unsigned>>(*node, "handle"), std::optional<unsigned>(7u));
    auto storedTips = read<std::vector<std::weak_ptr<Node>>>(*node, "tipLayers");
    ASSERT_TRUE(storedTips && storedTips->size() == 1);
    EXPECT_EQ(storedTips->front().lock(), node);
    const auto* painter = node->getValue<std::unique_ptr<int>>("painter");
    ASSERT_TRUE(painter && *painter);
    EXPECT_EQ(**painter, 42);

    // Stored values are changed in place through what get gives back.
    if (int* index = node->getValue<int>("styleIndex")) {
        ++*index;
    }
    EXPECT_EQ(read<int>(*node, "styleIndex"), 4);
    EXPECT_EQ(node->getChildrenCount(), 0u) << "no node is made to hold a value";
}

TEST(NodeValues, AbsentOrOtherTypeGivesNothing) {
    auto node = Node::create();
    EXPECT_EQ(node->getValue<int>("count"), nullptr);
    EXPECT_FALSE(node->hasValue("count"));
    // The two lookups above must not create the store as a side effect.
    EXPECT_EQ(node->storedValues(), nullptr) << "a node that stores nothing has no store";

    node->setValue("count", 2);
    // Types are matched exactly, with no numeric conversion: the int 2 is not found as unsigned or
    // float.
    EXPECT_EQ(node->getValue<unsigned>("count"), nullptr);
    EXPECT_EQ(node->getValue<float>("count"), nullptr);
    EXPECT_EQ(node->getValue<std::string>("count"), nullptr);

    // Setting again with another type replaces the value.
    node->setValue("count", std::string("two"));
    EXPECT_EQ(node->getValue<int>("count"), nullptr);
    EXPECT_EQ(read<std::string>(*node, "count"), "two");

    EXPECT_TRUE(node->eraseValue("count"));
    EXPECT_FALSE(node->hasValue("count"));
    // The result tells whether there was something to erase, so a second call gives false.
    EXPECT_FALSE(node->eraseValue("count"));
}

TEST(NodeValues, ObtainStoresTheInitialValueOnce) {
    auto node = Node::create();
    // With no initial value given, an int starts at 0. The result is a reference into the store,
    // so the 5 written through it is what the next call finds, and that call's 9 is ignored.
    int& count = node->values().obtain<int>("itemChangedCount");
    EXPECT_EQ(count, 0);
    count = 5;
    EXPECT_EQ(node->values().obtain<int>("itemChangedCount", 9), 5);
}

TEST(NodeValues, ValuesDieWithTheirNode) {
    int deaths = 0;
    {
        auto node = Node::create();
        // The temporary is moved in and dies empty, so the count stays 0 until the node goes at
        // the end of the block.
        node->setValue("tracked", Tracked(&deaths));
        EXPECT_EQ(deaths, 0);
    }
    EXPECT_EQ(deaths, 1);

    auto node = Node::create();
    node->setValue("tracked", Tracked(&deaths));
    node->eraseValue("tracked");
    EXPECT_EQ(deaths, 2) << "an erased value is gone at once";
}

TEST(NodeValues, ScalarsReadAsTheyAre) {
    NodeValues values;
    values.set("flag", false);
    values.set("count", 12u);
    values.set("share", 0.5f);
    values.set("text", std::string("hi"));
    values.set("handle", std::optional<int>());
    values.set("list", std::vector<int>{1, 2});

    // Names come back in alphabetical order, not in the order they were set.
    EXPECT_EQ(values.names(), (std::vector<std::string>{"count", "flag", "handle", "list", "share", "text"}));
    EXPECT_EQ(values.scalar("flag"), NodeValues::Scalar{false});
    // Scalars are widened to a few kinds: the unsigned 12 reads as int64_t and the float 0.5 as
    // double, which is exact for that fraction.
    EXPECT_EQ(values.scalar("count"), NodeValues::Scalar{int64_t{12}});
    EXPECT_EQ(values.scalar("share"), NodeValues::Scalar{0.5});
    EXPECT_EQ(values.scalar("text"), NodeValues::Scalar{std::string("hi")});
    EXPECT_EQ(values.scalar("handle"), std::nullopt) << "an empty optional has no value to show";
    // A list has no scalar form, so it reads the same as a missing name even though names()
    // includes it.
    EXPECT_EQ(values.scalar("list"), std::nullopt);
    EXPECT_EQ(values.scalar("missing"), std::nullopt);
}

} // namespace
} // namespace sparkle
