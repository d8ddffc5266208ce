/*
 * Checks how a sprite holder sizes and places its picture, and how it moves under a finger. The
 * first tests build a holder and read its geometry directly; the later ones add it to the
 * fixture's root and send touches through the director. Position stands for the holder's centre,
 * so expected values follow from the finger, the offset at touch-down and half the holder's size.
 */
#include "game/widgets/SpriteLayer.h"

#include "WidgetFixture.h"

namespace sparkle::testing {
namespace {

class SpriteLayerTest : public WidgetTest {
protected:
    // A 100 x 50 holder centred at (300, 300) on the root, dragged by the finger.
    std::shared_ptr<SpriteLayer> draggable() {
        auto holder = SpriteLayer::create(pictureSprite(100, 50));
        holder->setPosition(300, 300);
        holder->moveOnTouch = true;
        root->addChild(holder);
        root->addToTouchResponders(holder);
        return holder;
    }
};

TEST_F(SpriteLayerTest, FirstSpriteSizesTheHolderAndLaterOnesKeepItsPlace) {
    auto holder = SpriteLayer::create(pictureSprite(100, 50));
    EXPECT_EQ(holder->getContentSize(), Size(100, 50));
    EXPECT_EQ(holder->getSprite()->getPosition(), Vec2(50, 25));
    // A second, differently sized sprite replaces the first: one child remains, it carries
    // SPRITE_TAG, and it is centred in the unchanged 100 x 50 holder.
    holder->setSprite(pictureSprite(80, 80));
    EXPECT_EQ(holder->getContentSize(), Size(100, 50));
    EXPECT_EQ(holder->getSprite()->getPosition(), Vec2(50, 25));
    EXPECT_EQ(holder->getSprite()->getContentSize(), Size(80, 80));
    EXPECT_EQ(holder->getChildrenCount(), 1u);
    EXPECT_EQ(holder->getSprite()->getTag(), SpriteLayer::SPRITE_TAG);
}

TEST_F(SpriteLayerTest, WithoutAutosizeTheSpriteIsCentredInTheGivenSize) {
    auto holder = SpriteLayer::create(200, 120);
    holder->autosize = false;
    holder->setSprite(pictureSprite(10, 10));
    EXPECT_EQ(holder->getContentSize(), Size(200, 120));
    EXPECT_EQ(holder->getSprite()->getPosition(), Vec2(100, 60));
}

TEST_F(SpriteLayerTest, EmptyAndFourArgumentHoldersHaveTheWindowSize) {
    const Size window = Director::instance().getVisibleSize();
    EXPECT_EQ(SpriteLayer::create()->getContentSize(), window);
    // The form with colour and opacity does not take 40 x 30 as its size, unlike the two-argument
    // form below.
    EXPECT_EQ(SpriteLayer::create(40, 30, Color3B::white(), 128)->getContentSize(), window);
    EXPECT_EQ(SpriteLayer::create(40, 30)->getContentSize(), Size(40, 30));
}

TEST_F(SpriteLayerTest, PlacedByItsCentre) {
    auto holder = SpriteLayer::create(pictureSprite(100, 50));
    holder->setPosition(300, 300);
    root->addChild(holder);
    EXPECT_EQ(holder->convertToWorldSpace({0, 0}), Vec2(250, 275));
}

TEST_F(SpriteLayerTest, AutoCentreJumpsTheOffsetPointUnderTheFinger) {
    auto holder = draggable();
    holder->moveOnTouchAutoCenter = true;
    holder->moveOnTouchCenterOffset = {0, -40};
    // The offset is in the holder's own units, so the scale stretches it: -40 * 1.5 = -60, and the
    // centre must stand at 300 + 60 = 360 to put that point under the finger.
    holder->setScale(1.5f);
    touch(TouchPhase::Began, 300, 300);
    EXPECT_EQ(holder->getPosition(), Vec2(300, 360));
}

TEST_F(SpriteLayerTest, DragKeepsTheFingersOffset) {
    auto holder = draggable();
    touch(TouchPhase::Began, 310, 300);
    // The finger started 10 right of the centre and keeps that gap: 410 - 10 = 400.
    touch(TouchPhase::Moved, 410, 250);
    EXPECT_EQ(holder->getPosition(), Vec2(400, 250));
}

TEST_F(SpriteLayerTest, BoundsClampTheUnscaledBox) {
    struct Case {
        const char* name;
        Rect bounds;
        Vec2 finger;
        Vec2 expected;
    };
    // The centre is kept half the unscaled size, 50 by 25, inside the bounds: left gives 200 + 50
    // = 250, right 400 - 50 = 350, below 200 + 25 = 225, above 400 - 25 = 375. In the narrow case
    // the limits cross, 250 against 210, and the left one wins.
    const Case cases[] = {
        {"inside", {0, 0, 640, 640}, {320, 320}, {320, 320}},
        {"left", {200, 0, 400, 640}, {100, 320}, {250, 320}},
        {"right", {0, 0, 400, 640}, {390, 320}, {350, 320}},
        {"below", {0, 200, 640, 400}, {320, 100}, {320, 225}},
        {"above", {0, 0, 640, 400}, {320, 390}, {320, 375}},
        // Narrower than the holder: stuck to the left edge.
        {"narrow", {200, 0, 60, 640}, {230, 320}, {250, 320}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto holder = draggable();
        holder->setScale(2); // the clamp ignores the scale
        holder->moveBounds = c.bounds;
        touch(TouchPhase::Began, 300, 300);
        touch(TouchPhase::Moved, c.finger.x, c.finger.y);
        EXPECT_EQ(holder->getPosition(), c.expected);
        touch(TouchPhase::Ended, c.finger.x, c.finger.y);
        // The next case puts a new holder at the same spot, so this one has to leave both the tree
        // and the responders.
        holder->removeFromParent();
        root->removeFromTouchResponders(holder);
    }
}

TEST_F(SpriteLayerTest, RestoreGlidesBackAndIgnoresTouchesMeanwhile) {
    auto holder = draggable();
    holder->restoreOnTouchEnded = true;
    touch(TouchPhase::Began, 300, 300);
    touch(TouchPhase::Moved, 400, 300);
    touch(TouchPhase::Ended, 400, 300);
    // No frame has run yet, so the holder still stands under this point; the glide is what makes
    // it refuse.
    EXPECT_FALSE(holder->touchHit(400, 300));
    // Six frames of 1/60 s take it halfway over the 100 points back, to 350; thirteen in all
    // finish the glide.
    step(6);
    EXPECT_NEAR(holder->getPositionX(), 350, 1.0f);
    step(7);
    EXPECT_EQ(holder->getPosition(), Vec2(300, 300));
    EXPECT_TRUE(holder->touchHit(300, 300));
}

TEST_F(SpriteLayerTest, RestoreWithoutMoveDoesNothing) {
    auto holder = draggable();
    holder->moveOnTouch = false;
    holder->restoreOnTouchEnded = true;
    touch(TouchPhase::Began, 300, 300);
    touch(TouchPhase::Moved, 400, 300);
    touch(TouchPhase::Ended, 400, 300);
    EXPECT_EQ(holder->getPosition(), Vec2(300, 300));
    EXPECT_EQ(holder->numberOfRunningActions(), 0u);
    EXPECT_TRUE(holder->isTouchEnabled);
}

TEST_F(SpriteLayerTest, HandlersStillRunAfterTheDrag) {
    auto holder = draggable();
    record(*holder, "H");
    Vec2 positionSeenByHandler;
    // Replaces the moved handler set by record(), which is why events holds no "H moved". It sees
    // x 320, so the drag is applied before the handler runs.
    holder->touchMovedHandler = [&](Layer& self, float, float) {
        positionSeenByHandler = self.getPosition();
    };
    touch(TouchPhase::Began, 300, 300);
    touch(TouchPhase::Moved, 320, 300);
    touch(TouchPhase::Ended, 320, 300);
    EXPECT_EQ(positionSeenByHandler, Vec2(320, 300));
    EXPECT_EQ(events, (std::vector<std::string>{"H began", "H ended", "H tap"}));
}

} // namespace
} // namespace sparkle::testing
