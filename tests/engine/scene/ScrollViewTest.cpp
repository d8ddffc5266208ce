/*
 * Draws a small scroll view into an image and reads pixels back, and reads its offset after moves,
 * size changes and glides. The tests below work on a Strip, whose view clips a container twice as
 * wide as itself; moving the content offset slides that container under the view. Image rows count
 * from the top while the scene counts from the bottom, so the view covers columns 0 to 1 of rows 2
 * to 3. The glide test also needs the view under a running Stage, whose steps advance its
 * animation.
 */
#include "engine/scene/ScrollView.h"
#include "engine/render/Image.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Renderer.h"
#include "tests/engine/support/Stage.h"

#include <gtest/gtest.h>

namespace sparkle {
namespace {

// Pixels read as alpha, red, green, blue from the top byte down. A pixel nothing was drawn on
// reads 0.
constexpr uint32_t RED = 0xffff0000, BLUE = 0xff0000ff;

// A 2 x 2 view at the lower-left of a 4 x 4 target over a 4 x 2 container: red left half,
// blue right half.
struct Strip {
    std::shared_ptr<ScrollView> view = ScrollView::create({2, 2});
    Strip() {
        // Sets the size of the container; the view keeps the 2 x 2 it was created with.
        view->setContentSize({4, 2});
        auto left = ColorLayer::create({255, 0, 0, 255}, 2, 2);
        auto right = ColorLayer::create({0, 0, 255, 255}, 2, 2);
        right->setPosition(2, 0);
        view->getContainer()->addChild(left);
        view->getContainer()->addChild(right);
    }
    std::shared_ptr<Image> draw() const {
        auto target = Image::create(4, 4);
        Renderer::drawTree(*view, *target);
        return target;
    }
};

TEST(ScrollView, ClipsItsContainerToTheView) {
    Strip strip;
    EXPECT_EQ(strip.view->getViewSize(), Size(2, 2));
    EXPECT_EQ(strip.view->getContainerSize(), Size(4, 2));
    auto image = strip.draw();
    EXPECT_EQ(image->pixel(0, 3), RED);
    EXPECT_EQ(image->pixel(1, 2), RED);
    EXPECT_EQ(image->pixel(2, 3), 0u); // container goes on, the view stops
    EXPECT_EQ(image->pixel(0, 1), 0u);

    strip.view->setClippingToBounds(false);
    EXPECT_EQ(strip.draw()->pixel(2, 3), BLUE);
}

TEST(ScrollView, ContentOffsetMovesTheContainer) {
    Strip strip;
    // The blue half starts at x = 2 in the container, so -2 brings it to the view's left edge. The
    // least offset is view minus container, 2 - 4 = -2 across and 2 - 2 = 0 up.
    strip.view->setContentOffset({-2, 0});
    EXPECT_EQ(strip.view->getContentOffset(), Vec2(-2, 0));
    auto image = strip.draw();
    EXPECT_EQ(image->pixel(0, 3), BLUE);
    EXPECT_EQ(image->pixel(1, 2), BLUE);
    EXPECT_EQ(strip.view->minContainerOffset(), Vec2(-2, 0));
    EXPECT_EQ(strip.view->maxContainerOffset(), Vec2(0, 0));
}

TEST(ScrollView, OffsetsBeyondTheEndsAreHeldOnlyWhenNotBounceable) {
    struct Case {
        bool bounceable;
        Vec2 asked, expected;
    };
    // The range is -2 to 0 in x and just 0 in y, so a held (-3, 1) becomes (-2, 0) and (1, -1)
    // becomes (0, 0), while (-1, 0) already lies inside.
    for (const Case c : {Case{true, {-3, 1}, {-3, 1}}, Case{false, {-3, 1}, {-2, 0}},
                         Case{false, {1, -1}, {0, 0}}, Case{false, {-1, 0}, {-1, 0}}}) {
        Strip strip;
        strip.view->setBounceable(c.bounceable);
        strip.view->setContentOffset(c.asked);
        EXPECT_EQ(strip.view->getContentOffset(), c.expected) << c.asked;
    }
}

TEST(ScrollView, ShrinkingTheContainerBringsAHeldOffsetBackIntoRange) {
    struct Case {
        bool bounceable;
        Size container;
        Vec2 expected;
    };
    // From -2, a width of 3 allows no less than 2 - 3 = -1. A container smaller than the view goes
    // back to 0, a width of 8 allows down to -6 and so leaves -2 alone, and a bounceable view is
    // not corrected.
    for (const Case c : {Case{false, {3, 2}, {-1, 0}}, Case{false, {1, 1}, {0, 0}},
                         Case{true, {3, 2}, {-2, 0}}, Case{false, {8, 2}, {-2, 0}}}) {
        Strip strip;
        strip.view->setBounceable(c.bounceable);
        strip.view->setContentOffset({-2, 0});
        strip.view->setContentSize(c.container);
        EXPECT_EQ(strip.view->getContentOffset(), c.expected) << c.container;
    }
    // A scaled container changes the range too, once the view is told.
    Strip strip;
    strip.view->setBounceable(false);
    strip.view->setContentOffset({-2, 0});
    // The width becomes 4 * 0.75 = 3, which again makes -1 the least x offset.
    strip.view->getContainer()->setScale(0.75f);
    strip.view->updateInset();
    EXPECT_EQ(strip.view->getContentOffset(), Vec2(-1, 0));
}

TEST(ScrollView, AnimatedOffsetGlidesAndALaterCallReplacesIt) {
    testing::Stage stage;
    Strip strip;
    stage.root->addChild(strip.view);
    strip.view->setContentOffsetInDuration({-2, 0}, 0.5f);
    // Half of the 0.5 s has passed, so the offset is halfway, at -1.
    stage.step(0.25f);
    EXPECT_EQ(strip.view->getContentOffset(), Vec2(-1, 0));
    stage.step(0.25f);
    EXPECT_EQ(strip.view->getContentOffset(), Vec2(-2, 0));

    strip.view->setContentOffset({0, 0}, true);
    stage.step(0.1f);
    strip.view->setContentOffset({-1, 0});
    // Long enough for a glide towards 0 to move the offset if the plain call had left it running.
    stage.step(1);
    EXPECT_EQ(strip.view->getContentOffset(), Vec2(-1, 0));

    auto container = Node::create();
    strip.view->setContainer(container);
    EXPECT_EQ(strip.view->getContainer(), container);
    EXPECT_EQ(strip.view->getContentOffset(), Vec2(0, 0));
    // Still one child, so the new container took the place of the old one.
    EXPECT_EQ(strip.view->getChildrenCount(), 1u);
    EXPECT_FALSE(strip.view->isTouchEnabled());
}

} // namespace
} // namespace sparkle
