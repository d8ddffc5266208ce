#include "host/common/Letterbox.h"

#include <gtest/gtest.h>

using namespace sparkle;

TEST(Letterbox, FitsTheFrameAndMapsWindowPointsToWorldPoints) {
    const Size visible(640, 1136);
    const Vec2 origin(0, 0);
    struct Case {
        Size window;
        Vec2 windowPoint;
        Vec2 world;
    };
    const Case cases[] = {
        {{320, 568}, {160, 284}, {320, 568}},  // same shape, half size: the middle
        {{320, 568}, {0, 0}, {0, 1136}},       // top-left corner is the top of the world
        {{800, 568}, {400, 284}, {320, 568}},  // bars left and right
        {{800, 568}, {240, 568}, {0, 0}},      // the frame's lower-left corner
        {{320, 1000}, {160, 500}, {320, 568}}, // bars above and below
    };
    for (const Case& c : cases) {
        const Letterbox box = Letterbox::fit(visible, c.window);
        const std::optional<Vec2> world = box.toWorld(c.windowPoint, visible, origin);
        ASSERT_TRUE(world) << c.window;
        EXPECT_NEAR(world->x, c.world.x, 0.01f) << c.window;
        EXPECT_NEAR(world->y, c.world.y, 0.01f) << c.window;
    }
}

TEST(Letterbox, BarsAreNoPlaceButAHeldFingerStaysOnTheEdge) {
    const Size visible(640, 960);
    const Letterbox box = Letterbox::fit(visible, Size(1000, 480));
    EXPECT_FALSE(box.toWorld({10, 240}, visible, {0, 40}));
    const Vec2 edge = box.toWorldClamped({10, 240}, visible, {0, 40});
    EXPECT_NEAR(edge.x, 0, 0.01f);
    EXPECT_NEAR(edge.y, 40 + 480, 0.01f);
}
