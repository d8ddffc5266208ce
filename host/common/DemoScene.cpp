/*
 * Shows a small scene whose pictures are computed instead of loaded: a shade function gives the
 * colour at each pixel, makePicture() turns it into a texture, and a sprite shows it. Three
 * sprites repeat a move, a turn and a jump without end, and a fourth follows the finger through
 * the Follower layer. The design resolution is set first, since the places and the bubble's travel
 * are fractions of the visible area.
 */
#include "host/common/DemoScene.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/director/Director.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <cmath>
#include <functional>
#include <memory>

namespace sparkle {
namespace {

// A size x size picture whose pixel (x, y) (top-left origin, centre-relative dx, dy) is given by
// `shade`, anti-aliased along the edge the shade reports through its coverage.
std::shared_ptr<Texture> makePicture(const char* key, int size,
                                     const std::function<Color4B(float dx, float dy)>& shade) {
    // Pixels are sampled at their centres, which keeps the picture symmetric: at size 120, dx runs
    // from -59.5 to 59.5.
    std::shared_ptr<Image> image = Image::create(size, size);
    const float half = static_cast<float>(size) / 2;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            image->setPixel(
                x, y,
                premultiply(shade(static_cast<float>(x) + 0.5f - half, static_cast<float>(y) + 0.5f - half)));
        }
    }
    return TextureCache::getInstance().addImage(image, key);
}

// Turns a distance into alpha over a ramp one pixel wide: half a pixel inside or more gives 255,
// the edge itself 128, half a pixel outside or more 0.
uint8_t coverage(float distanceInside) {
    return static_cast<uint8_t>(std::lround(std::clamp(distanceInside + 0.5f, 0.0f, 1.0f) * 255));
}

// The centre colour reaches to 75 % of the radius, 43.5 for a radius of 58. The alpha of both
// colours is replaced by the coverage.
Color4B disc(float dx, float dy, float radius, Color4B centre, Color4B rim) {
    const float distance = std::sqrt(dx * dx + dy * dy);
    Color4B colour = distance < radius * 0.75f ? centre : rim;
    colour.a = coverage(radius - distance);
    return colour;
}

Color4B star(float dx, float dy, float radius, Color4B colour) {
    // Five points: the edge radius swings between the outer radius and 45 % of it.
    const float angle = std::atan2(dy, dx);
    // The absolute cosine repeats every 72 degrees, which makes five points in a turn; the cube
    // narrows them. For a radius of 48 the edge is 21.6 at angle 0 and 48 at 36 degrees.
    const float edge = radius * (0.45f + 0.55f * std::pow(std::abs(std::cos(2.5f * angle + 1.5708f)), 3.0f));
    colour.a = coverage(edge - std::sqrt(dx * dx + dy * dy));
    return colour;
}

// Follows the one finger the director lets through.
class Follower : public LayerNode {
public:
    explicit Follower(std::shared_ptr<Node> disc) : disc_(std::move(disc)) {
        setTouchDispatchingEnabled(true);
    }

    // The point is converted to this layer's space, so the disc has to be a child of this layer. A
    // cancelled touch leaves the disc where it is.
    bool onTouch(TouchPhase phase, Vec2 worldPoint) override {
        if (phase != TouchPhase::Cancelled) {
            disc_->setPosition(convertToNodeSpace(worldPoint));
        }
        return true;
    }

private:
    std::shared_ptr<Node> disc_;
};

} // namespace

void runDemoScene(Director& director) {
    const Size frame = director.getFrameSize();
    // The height follows the frame's own shape: a frame of 1080 x 1920 gives a design of 640 by
    // about 1138. The frame's width must not be 0.
    director.setDesignResolutionSize(640, 640 * frame.height / frame.width, ResolutionPolicy::FixedWidth);
    const Size visible = director.getVisibleSize();
    const Vec2 origin = director.getVisibleOrigin();

    auto scene = Scene::create();
    scene->setName("demo");
    auto background = ColorLayer::create(DEMO_BACKGROUND);
    background->setPosition(origin);
    scene->addChild(background);

    auto bubble = Sprite::createWithTexture(makePicture("demo/bubble", 120, [](float dx, float dy) {
        return disc(dx, dy, 58, {120, 200, 255, 255}, {60, 140, 230, 255});
    }));
    bubble->setPosition(origin + Vec2(visible.width * 0.25f, visible.height * 0.7f));
    // The two moves cancel out, so the repeats do not drift: at a visible width of 640 the bubble
    // goes from 160 to 480 and back in 3 seconds.
    bubble->runAction(
        RepeatForever::create(Sequence::create({MoveBy::create(1.5f, {visible.width * 0.5f, 0}),
                                                MoveBy::create(1.5f, {-visible.width * 0.5f, 0})})));
    scene->addChild(bubble);

    auto gem = Sprite::createWithTexture(makePicture("demo/gem", 110, [](float dx, float dy) {
        // The sum of the distances makes a diamond reaching 50 from the centre. Its alpha is
        // either 255 or 0, without the soft edge of the other shapes.
        const bool inside = std::abs(dx) + std::abs(dy) < 50;
        return Color4B{255, 120, 170, static_cast<uint8_t>(inside ? 255 : 0)};
    }));
    gem->setPosition(origin + Vec2(visible.width * 0.7f, visible.height * 0.4f));
    gem->runAction(RepeatForever::create(RotateBy::create(2.0f, 360)));
    scene->addChild(gem);

    auto sparkle = Sprite::createWithTexture(makePicture("demo/star", 100, [](float dx, float dy) {
        return star(dx, dy, 48, {255, 205, 60, 255});
    }));
    sparkle->setPosition(origin + Vec2(visible.width * 0.3f, visible.height * 0.2f));
    // With no displacement the star comes down where it started, after rising 90.
    sparkle->runAction(RepeatForever::create(JumpBy::create(1.2f, {0, 0}, 90, 1)));
    scene->addChild(sparkle);

    // The 4 extra pixels leave 2 on each side for the soft edge.
    auto follower = Sprite::createWithTexture(
        makePicture("demo/follower", 2 * DEMO_FOLLOWER_RADIUS + 4, [](float dx, float dy) {
            return disc(dx, dy, DEMO_FOLLOWER_RADIUS, DEMO_FOLLOWER, {255, 255, 255, 255});
        }));
    follower->setPosition(origin + Vec2(visible.width / 2, visible.height / 2));
    // The layer is given the disc to move it, and also gets it as a child, so that it is drawn and
    // shares the layer's space. Order 10 puts both above the other sprites.
    auto touchLayer = std::make_shared<Follower>(follower);
    touchLayer->addChild(follower);
    scene->addChild(touchLayer, 10);

    director.runWithScene(scene);
}

} // namespace sparkle
