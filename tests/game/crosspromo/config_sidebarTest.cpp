#include "game/crosspromo/config_sidebar.h"

#include "CrossPromoFixture.h"
#include "game/widgets/SpriteLayer.h"

namespace sparkle {
namespace {

class SidebarTest : public testing::CrossPromoTest {
protected:
    // A 200 x 300 sidebar centred at (320, 500) on the scene's root, holding three cells of
    // height 100 with spacing 30; each tap is noted.
    void build(bool noScaleOnClick) {
        root = runRoot();
        sidebar = config_sidebar::createSidebar(200, 300, 0, 30, noScaleOnClick, false);
        sidebar->setPosition(320, 500);
        root->addChild(sidebar);
        root->addToTouchResponders(sidebar);
        for (int i = 1; i <= 3; ++i) {
            auto cell = SpriteLayer::create(180, 100);
            sidebar->addSubLayer(cell, i,
                                 [this](Layer& tapped, float, float) { taps.push_back(tapped.getTag()); });
            cells.push_back(cell);
        }
    }
    float offsetY() const { return sidebar->getScrollView()->getContentOffset().y; }

    std::shared_ptr<Layer> root;
    std::shared_ptr<SidebarLayer> sidebar;
    std::vector<std::shared_ptr<SpriteLayer>> cells;
    std::vector<int> taps;
};

TEST_F(SidebarTest, CellsStackFromTheBottomAndTheListOpensAtItsTop) {
    build(false);
    EXPECT_EQ(sidebar->totalItems, 3);
    EXPECT_FLOAT_EQ(sidebar->totalItemHeight, 390);
    EXPECT_FLOAT_EQ(sidebar->container->getContentSize().height, 390);
    EXPECT_FLOAT_EQ(sidebar->container->getContentSize().width, 200);
    const float centres[] = {50, 180, 310};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(cells[static_cast<size_t>(i)]->getPositionX(), 100);
        EXPECT_FLOAT_EQ(cells[static_cast<size_t>(i)]->getPositionY(), centres[i]);
        EXPECT_EQ(cells[static_cast<size_t>(i)]->getZOrder(), 1);
        EXPECT_EQ(cells[static_cast<size_t>(i)]->getTag(), i + 1);
    }
    EXPECT_FLOAT_EQ(offsetY(), 300 - 390);
}

TEST_F(SidebarTest, ATapHighlightsItsCellScrollsItIntoViewAndCallsBack) {
    build(false);
    // The view spans y 350 to 650; the first cell (container 0 to 100) shows only its top 10.
    tap({320, 355});
    EXPECT_EQ(taps, std::vector<int>{1});
    EXPECT_FLOAT_EQ(cells[0]->getScale(), 1.2f);
    EXPECT_EQ(sidebar->lastItemSelected.lock(), cells[0]);
    EXPECT_EQ(traced("effect \"sfx/common/right side icon click.mp3\" loop=0"), 1u);
    wait(0.1f);
    // Its lower edge less the spacing (-30) now sits at the view's bottom.
    EXPECT_FLOAT_EQ(offsetY(), 30);

    // The top cell is now cut off above: a tap there brings its upper edge down into view.
    tap({320, 645});
    EXPECT_EQ(taps, (std::vector<int>{1, 3}));
    EXPECT_FLOAT_EQ(cells[0]->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(cells[2]->getScale(), 1.2f);
    wait(0.1f);
    EXPECT_FLOAT_EQ(offsetY(), -(310 + 50 + 30 - 300));
}

TEST_F(SidebarTest, WithoutHighlightATapChangesNoScale) {
    build(true);
    tap({320, 440});
    ASSERT_EQ(taps, std::vector<int>{2});
    for (const auto& cell : cells) {
        EXPECT_FLOAT_EQ(cell->getScale(), 1.0f);
    }
}

TEST_F(SidebarTest, ADragScrollsAndTapsNothing) {
    build(false);
    down({320, 450});
    for (int y = 460; y <= 520; y += 10) {
        Director::instance().handleTouch(TouchPhase::Moved, {320, static_cast<float>(y)}, 1);
        frames(1);
    }
    up({320, 520});
    EXPECT_TRUE(taps.empty());
    EXPECT_FLOAT_EQ(offsetY(), -90 + 70);
}

} // namespace
} // namespace sparkle
