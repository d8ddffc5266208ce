// A one-page bench of two tools in a running scene, driven through the director with scripted
// touches in 1/60 s steps: a tool is picked up, dragged over the scene and glides home. Frames
// are saved as pictures along the way and probed.

#include "WidgetFixture.h"
#include "engine/render/Codec.h"
#include "engine/scene/ColorLayer.h"
#include "game/widgets/ScrollLayer.h"
#include "game/widgets/ToolLayer.h"

#include <filesystem>

namespace sparkle::testing {
namespace {

constexpr uint32_t BENCH_COLOUR = 0xffd0b4e8u;
constexpr uint32_t SKY_COLOUR = 0xff5a8fd8u;
constexpr uint32_t SHADOW_COLOUR = 0xff88709au;

// A tool picture: a handle with a round tip at the top.
std::shared_ptr<Sprite> toolSprite(uint32_t handle, uint32_t tip) {
    auto image = Image::create(60, 120);
    for (int y = 0; y < 120; ++y) {
        for (int x = 0; x < 60; ++x) {
            const float dx = static_cast<float>(x) - 29.5f;
            const float dy = static_cast<float>(y) - 24.5f;
            if (dx * dx + dy * dy <= 24.0f * 24.0f) {
                image->setPixel(x, y, tip);
            } else if (y > 40 && x >= 18 && x < 42) {
                image->setPixel(x, y, handle);
            }
        }
    }
    auto texture = std::make_shared<Texture>();
    texture->image = image;
    return Sprite::createWithTexture(texture);
}

class ScenarioBench : public ScrollLayer, public ToolShadowHolder {
public:
    void toggleToolShadow(int toolTag, bool visible) override {
        if (auto shadow = container->getChildByTag(246800000 + toolTag)) {
            shadow->setVisible(visible);
        }
    }
};

class BenchScenarioTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        shots = std::filesystem::path(SPARKLE_WIDGETS_SHOT_DIR);
        std::filesystem::create_directories(shots);
        root->addChild(ColorLayer::create(Color4B{0x5a, 0x8f, 0xd8, 255}), -10);

        bench = std::make_shared<ScenarioBench>();
        bench->setContentSize({640, 200});
        bench->setPosition(320, 100);
        bench->setupScroll();
        bench->getScrollView()->setClippingToBounds(false); // tools are drawn outside the bench
        bench->container->addChild(ColorLayer::create(Color4B{0xd0, 0xb4, 0xe8, 255}, 640, 200), -2);
        root->addChild(bench);
        root->addToTouchResponders(bench);

        soap = addTool(
            1, {160, 100}, toolSprite(0xffffffffu, 0xfff0d020u),
            {{"scaleOnPickUp", 1.1}, {"rotateOnPickUp", 20.0}, {"touchSound", std::string("sfx/soap.mp3")}});
        brush = addTool(2, {480, 100}, toolSprite(0xff8a5a3au, 0xffd03070u), {});
    }

    std::shared_ptr<ToolLayer> addTool(int tag, Vec2 centre, std::shared_ptr<Sprite> picture,
                                       const Attributes& attrs) {
        auto shadow = ColorLayer::create(Color4B{0x88, 0x70, 0x9a, 255}, 70, 20);
        shadow->setPosition(centre.x - 35, centre.y - 70);
        bench->container->addChild(shadow, -1, 246800000 + tag);
        auto tool = ToolLayer::create(std::move(picture), attrs);
        tool->setPosition(centre);
        tool->setTouchPriority(1);
        tool->benchParent = std::static_pointer_cast<ScenarioBench>(bench);
        bench->container->addChild(tool, 0, tag);
        bench->container->addToTouchResponders(tool);
        return tool;
    }

    // The frame's pixel at a world point (the frame's rows start at the top).
    uint32_t shot(const std::string& name, std::vector<std::pair<Vec2, uint32_t*>> probes = {}) {
        auto frame = Director::instance().renderFrame();
        EXPECT_TRUE(savePng(*frame, (shots / name).string()).ok()) << name;
        for (auto& [point, out] : probes) {
            *out = frame->pixel(static_cast<int>(point.x), frame->height() - 1 - static_cast<int>(point.y));
        }
        return 0;
    }

    std::filesystem::path shots;
    std::shared_ptr<ScenarioBench> bench;
    std::shared_ptr<ToolLayer> soap;
    std::shared_ptr<ToolLayer> brush;
};

TEST_F(BenchScenarioTest, ToolIsPickedUpDraggedAndGlidesHome) {
    EventTraceCapture trace;
    uint32_t atHome = 0, shadowSpot = 0;
    shot("0-bench.png", {{{160, 70}, &atHome}, {{160, 35}, &shadowSpot}});
    EXPECT_EQ(atHome, 0xffffffffu); // the soap's handle
    EXPECT_EQ(shadowSpot, SHADOW_COLOUR);

    // Down on the soap's handle, then straight up: the third move is 30 points across.
    ASSERT_TRUE(touch(TouchPhase::Began, 160, 80));
    step();
    for (int i = 1; i <= 2; ++i) {
        touch(TouchPhase::Moved, 160, 80 + 10.0f * i);
        step();
        EXPECT_FALSE(bench->hasContainerItemTouched());
    }
    touch(TouchPhase::Moved, 160, 110);
    step();
    ASSERT_TRUE(bench->hasContainerItemTouched());
    EXPECT_EQ(bench->container->firstTouchResponder(), soap);
    EXPECT_EQ(soap->getZOrder(), TOOL_MAX_ZORDER);
    EXPECT_EQ(soap->getScale(), 1.1f);
    EXPECT_EQ(trace.lines(), (std::vector<std::string>{"effect \"sfx/soap.mp3\" loop=0"}));
    step(12); // the tilt is done
    EXPECT_EQ(soap->getRotation(), 20.0f);
    uint32_t shadowWhileHeld = 0;
    shot("1-picked-up.png", {{{160, 35}, &shadowWhileHeld}});
    EXPECT_EQ(shadowWhileHeld, BENCH_COLOUR);

    // Drag up over the scene in 30 steps; the soap keeps the finger 20 points below its centre,
    // where it was taken at touch down.
    for (int i = 1; i <= 30; ++i) {
        touch(TouchPhase::Moved, 160 + 5.0f * i, 110 + 20.0f * i);
        step();
    }
    EXPECT_EQ(soap->getPosition(), Vec2(310, 730));
    EXPECT_EQ(bench->getScrollView()->getContentOffset(), Vec2(0, 0));
    ASSERT_TRUE(soap->toolPoint);
    uint32_t homeNow = 0, underSoap = 0;
    shot("2-dragged.png", {{{160, 70}, &homeNow}, {{310, 730}, &underSoap}});
    EXPECT_EQ(homeNow, BENCH_COLOUR);
    EXPECT_EQ(underSoap, 0xffffffffu);

    // Let go: the glide home, the scale and tilt back and the shadow, all at once.
    touch(TouchPhase::Ended, 310, 710);
    EXPECT_EQ(soap->getZOrder(), 0);
    EXPECT_FALSE(bench->hasContainerItemTouched());
    step(6);
    EXPECT_FALSE(soap->isTouchEnabled);
    const Vec2 mid = soap->getPosition();
    EXPECT_GT(mid.y, 100);
    EXPECT_LT(mid.y, 730);
    uint32_t shadowBack = 0, sky = 0;
    shot("3-gliding.png", {{{160, 35}, &shadowBack}, {{40, 1000}, &sky}});
    EXPECT_EQ(shadowBack, SHADOW_COLOUR);
    EXPECT_EQ(sky, SKY_COLOUR);
    step(8);
    EXPECT_EQ(soap->getPosition(), Vec2(160, 100));
    EXPECT_EQ(soap->getScale(), 1.0f);
    EXPECT_EQ(soap->getRotation(), 0.0f);
    EXPECT_TRUE(soap->isTouchEnabled);
    uint32_t homeAgain = 0;
    shot("4-home.png", {{{160, 70}, &homeAgain}});
    EXPECT_EQ(homeAgain, 0xffffffffu);

    // The other tool was never touched; the next touch picks it up as well.
    EXPECT_EQ(brush->getPosition(), Vec2(480, 100));
    ASSERT_TRUE(touch(TouchPhase::Began, 480, 80));
    touch(TouchPhase::Moved, 480, 130);
    EXPECT_EQ(bench->container->firstTouchResponder(), brush);
    touch(TouchPhase::Ended, 480, 130);
}

} // namespace
} // namespace sparkle::testing
