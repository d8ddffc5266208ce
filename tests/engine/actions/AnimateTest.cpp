/*
 * Checks that a frame animation shows the right sprite frame at a given time, alone, with
 * restoring, and inside RepeatForever. The fixture cuts three frames out of one texture and puts a
 * sprite showing a separate original frame on the stage. Tests then step time and ask the sprite
 * which frame it displays.
 */
#include "engine/actions/Animate.h"
#include "engine/actions/CompositeActions.h"
#include "engine/render/Image.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/support/Stage.h"

#include <gtest/gtest.h>

namespace sparkle {
namespace {

class AnimateTest : public ::testing::Test {
protected:
    testing::Stage stage;
    // A 30 by 10 image, just wide enough for three 10 by 10 frames side by side. It must stay
    // declared above frames and original: members are initialised in order, and frame() reads the
    // sheet.
    std::shared_ptr<Texture> sheet = [] {
        auto texture = std::make_shared<Texture>();
        texture->image = Image::create(30, 10);
        return texture;
    }();
    std::shared_ptr<SpriteFrame> frame(int index) {
        return SpriteFrame::create(sheet, Rect(static_cast<float>(index * 10), 0, 10, 10));
    }
    std::shared_ptr<Sprite> sprite = Sprite::create();
    std::vector<std::shared_ptr<SpriteFrame>> frames{frame(0), frame(1), frame(2)};
    std::shared_ptr<SpriteFrame> original = frame(0);
    void SetUp() override {
        sprite->setSpriteFrame(original);
        stage.root->addChild(sprite);
    }
};

TEST_F(AnimateTest, ShowsEachFrameForItsDelayAndKeepsTheLast) {
    auto animate = Animate::create(Animation::create(frames, 0.3f));
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.9f);
    sprite->runAction(animate);
    struct Step {
        float dt;
        int frame;
    };
    // The steps add up to 0.1, 0.35, 0.65 and 1.65 s, with frame changes at 0.3 and 0.6 s. The
    // last step runs past the end at 0.9 s.
    for (const Step s : {Step{0.1f, 0}, Step{0.25f, 1}, Step{0.3f, 2}, Step{1, 2}}) {
        stage.step(s.dt);
        EXPECT_TRUE(sprite->isFrameDisplayed(frames[static_cast<size_t>(s.frame)])) << "frame " << s.frame;
    }
    EXPECT_EQ(sprite->numberOfRunningActions(), 0u);
}

TEST_F(AnimateTest, RestoresTheOriginalFrameWhenAsked) {
    sprite->runAction(Animate::create(Animation::create(frames, 0.1f), RestoreFrame::Yes));
    stage.step(0.15f);
    EXPECT_TRUE(sprite->isFrameDisplayed(frames[1]));
    // The total of 0.35 s is past the end at 0.3 s; without restoring, frames[2] would stay.
    stage.step(0.2f);
    EXPECT_TRUE(sprite->isFrameDisplayed(original));
}

TEST_F(AnimateTest, RepeatsForEverUntilANewFrameIsSet) {
    sprite->runAction(RepeatForever::create(Animate::create(Animation::create(frames, 0.3f))));
    stage.step(0.95f); // second round, first frame
    EXPECT_TRUE(sprite->isFrameDisplayed(frames[0]));
    // 1.25 s in all is 0.35 s into the second round, past its first change at 0.3 s.
    stage.step(0.3f);
    EXPECT_TRUE(sprite->isFrameDisplayed(frames[1]));
    sprite->stopAllActions();
    auto fresh = frame(0);
    sprite->setSpriteFrame(fresh);
    stage.step(1);
    EXPECT_TRUE(sprite->isFrameDisplayed(fresh));
}

} // namespace
} // namespace sparkle
