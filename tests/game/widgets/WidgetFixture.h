/*
 * Gives widget tests a fresh director, a root that receives touches, and helpers that send
 * touches, step time and log callbacks. SetUp() puts process-wide state back to known values
 * before it builds the scene, so those settings do not carry over between tests. Touches go in
 * through touch(), time moves on through step(), and callbacks installed by record() append to
 * events in the order they fire.
 */
#pragma once
// A running scene with a root Layer that takes the director's touches, exact 1/60 s steps, and
// plain pictures made in memory.

#include "engine/base/EventTrace.h"
#include "engine/director/Director.h"
#include "engine/render/Image.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/shell/Globals.h"
#include "game/widgets/Layer.h"
#include "game/widgets/NativeHooks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace sparkle::testing {

inline std::shared_ptr<Sprite> pictureSprite(int width, int height, uint32_t pixel = 0xff808080u) {
    auto image = Image::create(width, height);
    image->fill(pixel);
    auto texture = std::make_shared<Texture>();
    texture->image = image;
    texture->key = "memory";
    return Sprite::createWithTexture(texture);
}

class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::reset();
        Layer::setGlobalTouchIntercepted(false);
        __G__isAndroid = false;
        __G__isBackground = false;
        widgetNativeHooks() = {};
        scene = Scene::create();
        root = Layer::create();
        root->enableTouchDispatching(true);
        scene->addChild(root);
        Director::instance().runWithScene(scene);
    }
    void TearDown() override {
        // Hooks installed by a test may refer to its fixture, so they are dropped before the
        // fixture goes away.
        widgetNativeHooks() = {};
        Director::reset();
    }

    bool touch(TouchPhase phase, float x, float y) {
        // The fixed touch id 1 makes successive calls the phases of one finger. The result tells
        // whether the touch was taken.
        return Director::instance().handleTouch(phase, {x, y}, 1);
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            Director::instance().tick(1.0f / 60.0f);
        }
    }
    // A responder of `parent` covering the rectangle, at the given priority.
    std::shared_ptr<Layer> responder(const std::shared_ptr<Layer>& parent, Rect box, int priority,
                                     const std::string& name) {
        auto layer = Layer::create();
        layer->setContentSize(box.size);
        layer->setPosition(box.origin);
        layer->setTouchPriority(priority);
        parent->addChild(layer);
        parent->addToTouchResponders(layer);
        record(*layer, name);
        return layer;
    }
    // Replaces the layer's handlers, so a test with a handler of its own sets it afterwards. The
    // lambdas hold this and append to events, so they must not be called once the fixture is gone.
    void record(Layer& layer, const std::string& name) {
        layer.touchBeganHandler = [this, name](Layer&, float, float) -> std::optional<bool> {
            events.push_back(name + " began");
            return std::nullopt;
        };
        layer.touchMovedHandler = [this, name](Layer&, float, float) { events.push_back(name + " moved"); };
        layer.touchEndedHandler = [this, name](Layer&, float, float) { events.push_back(name + " ended"); };
        layer.tapHandler = [this, name](Layer&) { events.push_back(name + " tap"); };
    }

    std::shared_ptr<Scene> scene;
    std::shared_ptr<Layer> root;
    std::vector<std::string> events;
};

} // namespace sparkle::testing
