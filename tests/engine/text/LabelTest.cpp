/*
 * Checks that a label takes its given box as content size, renders its text again only when the
 * string differs, and draws in the colour set on it.
 */
#include "engine/text/Label.h"

#include "engine/render/Image.h"
#include "engine/scene/Renderer.h"

#include <gtest/gtest.h>

using namespace sparkle;

TEST(Label, TakesTheBoxAsItsSizeAndRendersOnlyOnChange) {
    auto label = Label::create("Rate us", "Helvetica", 32, Size(300, 100));
    EXPECT_EQ(label->getContentSize(), Size(300, 100));
    EXPECT_EQ(label->renderCount(), 1);
    label->setString("Rate us");
    EXPECT_EQ(label->renderCount(), 1);
    label->setString("More games");
    EXPECT_EQ(label->renderCount(), 2);
}

TEST(Label, DrawsInItsColour) {
    auto label = Label::create("II", "DejaVu Sans", 40);
    label->setColor(Color3B::black());
    // With the anchor at the corner, the label's box covers the target, which is cut to the
    // label's size.
    label->setAnchorPoint({0, 0});
    auto target = Image::create(static_cast<int>(label->getContentSize().width),
                                static_cast<int>(label->getContentSize().height));
    target->fill(0xffffffff);
    Renderer::drawTree(*label, *target);
    int dark = 0;
    for (int y = 0; y < target->height(); ++y) {
        for (int x = 0; x < target->width(); ++x) {
            // Adds 1 for a fully black pixel; blended edge pixels on the white ground don't count.
            dark += target->pixel(x, y) == 0xff000000u;
        }
    }
    EXPECT_GT(dark, 40);
}
