#pragma once
// The dress-up scene on the generated resources: the real start-up, then the loading scene into
// dress-up for a chosen character, optionally after a stand-in makeup scene that paints a face
// and hands its three layers over as the makeup scene's done does. Touches go through the real
// dispatch; the pop-up's items can also be pressed directly for the long tables.

#include "OpeningFixture.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/NodeFacts.h"
#include "engine/scene/Sprite.h"
#include "game/kit/config_bench.h"
#include "game/kit/popItemsLayer.h"
#include "game/kit/toolsFunc.h"
#include "game/loadings/VESKOR/scene_loading.h"
#include "game/scenes/scene_dress.h"
#include "game/shell/config_preload.h"
#include "game/widgets/SpriteLayer.h"
#include "game/widgets/ToolLayer.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace sparkle {

inline const OpeningDevice kIPhone4{TargetDevice::IPhone, {640, 960}};
inline const OpeningDevice kIPad{TargetDevice::IPad, {1536, 2048}};

struct NamedDevice {
    const char* name;
    OpeningDevice device;
};
inline const NamedDevice kDressDevices[] = {{"iphone4", kIPhone4}, {"iphone5", kIPhone5}, {"ipad", kIPad}};

// The colours the stand-in makeup paints into its face canvas, in blocks big enough to be seen
// whole after the hand-over shrinks them.
inline constexpr uint32_t kPaintRed = 0xffff0000;
inline constexpr uint32_t kPaintBlue = 0xff0000ff;

// The node, which the test needs to go on: a missing one fails the test there.
template <typename T> T& the(const std::shared_ptr<T>& node) {
    if (!node) {
        throw std::logic_error("a node the test needs is missing");
    }
    return *node;
}

class DressFixture : public OpeningFixture {
protected:
    // The painted face: a scratch-in canvas in the face layer with two blocks, at these points
    // of the face layer (makeup model coordinates).
    static constexpr float kBlock = 120;
    const Vec2 redCentre{300, 550};
    const Vec2 blueCentre{480, 420};

    void startOn(const OpeningDevice& device) {
        start(device);
        wait(2.5f);
    }

    // Through the loading scene into dress-up, then past the entrance in which touches wait.
    void enterDress(int characterId) {
        __G__characterId = characterId;
        __G__sceneId = 3;
        scene_loading::replaceWith(config_preload::dress(), [] { return scene_dress::create(); });
        ASSERT_TRUE(waitForScene("dress"));
        wait(scene_dress::IGNORE_TOUCHES_SECONDS + 0.1f);
    }

    // A makeup scene in miniature: a model layer holding the upper layer (towel wrap and
    // earrings), the face layer (a painted canvas) and the necklace layer, each a window-sized
    // layer in makeup model coordinates. Its frame is kept for probing.
    void runMadeUpStandIn() {
        auto root = Layer::create();
        auto model = Layer::create();
        root->addChild(model, 1);
        upper = Layer::create();
        face = Layer::create();
        necklace = Layer::create();
        model->addChild(necklace, 50);
        model->addChild(face, 138);
        model->addChild(upper, 160);

        auto towel = Sprite::create("spa/towel1.png");
        towel->setPosition(390, 750);
        upper->addChild(towel, 1, scene_dress::TAG_MAKEUP_TOWEL);
        auto earrings = SpriteLayer::create("makeup/earring/1.png");
        earrings->setPosition(390, 405);
        upper->addChild(earrings, 2, scene_dress::TAG_EARRINGS);
        auto pendant = SpriteLayer::create("makeup/necklace/1.png");
        pendant->setPosition(390, 215);
        necklace->addChild(pendant, 1, scene_dress::TAG_NECKLACE);

        auto scene = Scene::create();
        scene->setName("makeup");
        scene->addChild(root);
        Director::instance().replaceScene(scene);
        frames(2);

        canvas = toolsFunc::addScratchLayer("makeup/model/1.png", false, nullptr, face, 160, 280, 1, 7);
        paintBlock(redCentre, kPaintRed);
        paintBlock(blueCentre, kPaintBlue);
        frames(1);
        makeupFrame = Director::instance().renderFrame();
    }

    // The stand-in's done: the layers leave its tree and wait in the slots.
    void handOver() {
        for (const auto& layer : {upper, face, necklace}) {
            layer->removeFromParent(false);
        }
        __G__makeup2dressupLayer = upper;
        __G__makeup2dressupLayer1 = face;
        __G__makeup2dressupLayer2 = necklace;
    }

    void paintBlock(Vec2 faceLayerPoint, uint32_t colour) {
        auto image = Image::create(static_cast<int>(kBlock), static_cast<int>(kBlock));
        image->fill(colour);
        auto block = Sprite::createWithTexture(
            TextureCache::getInstance().addImage(image, "test/block-" + std::to_string(colour)));
        // Canvas points: the surface's lower-left corner is at (160, 280) of the face layer.
        block->setPosition(faceLayerPoint.x - 160, faceLayerPoint.y - 280);
        canvas->renderTexture->begin();
        canvas->renderTexture->drawNode(*block);
        canvas->renderTexture->end();
    }

    // ---- The scene's parts.

    std::shared_ptr<SpriteLayer> model() const {
        auto background = child(scene_dress::BACKGROUND_LAYER_TAG);
        return background ? background->getChildByTag<SpriteLayer>(scene_dress::MODEL_LAYER_TAG) : nullptr;
    }
    std::shared_ptr<Node> modelChild(int tag) const {
        auto layer = model();
        return layer ? layer->getChildByTag(tag) : nullptr;
    }
    std::shared_ptr<ModelScratchLayer> hair(int tag) const {
        return std::dynamic_pointer_cast<ModelScratchLayer>(modelChild(tag));
    }
    std::shared_ptr<popItemsLayer> popup() const {
        return std::dynamic_pointer_cast<popItemsLayer>(child(4000));
    }
    std::shared_ptr<ToolLayer> dyeBrush() const {
        return std::dynamic_pointer_cast<ToolLayer>(child(10000 + 2));
    }

    // The picture a node shows, as the game named it.
    static std::string pictureOf(const Node& node) {
        NodeFacts facts;
        node.describe(facts);
        return facts.picture.value_or("");
    }
    static std::string spritePicture(const std::shared_ptr<Node>& node) {
        auto layer = std::dynamic_pointer_cast<SpriteLayer>(node);
        auto sprite = layer ? layer->getSprite() : nullptr;
        return sprite ? pictureOf(*sprite) : std::string();
    }
    // The world point at the centre of a node's box.
    static Vec2 worldCentre(const Node& node) {
        const Size size = node.getContentSize();
        return node.convertToWorldSpace({size.width / 2, size.height / 2});
    }

    // ---- Pressing things.

    // Shows the bench page of the category (next or previous), then taps its button.
    void openCategory(int page, int index) {
        auto pageLayer = child(100000 + page);
        ASSERT_TRUE(pageLayer);
        if (!pageLayer->isVisible()) {
            const int toward = page == 2 ? 1001 : 1000;
            tap(centreOf(toward));
            wait(1.1f); // the navigation's own click interval
        }
        ASSERT_TRUE(pageLayer->isVisible());
        auto button = pageLayer->getChildByTag(1000 * page + index);
        ASSERT_TRUE(button);
        tap(worldCentre(*button));
    }
    // Taps pop-up button i (1 the clear button, k + 1 item k).
    void tapItem(int i) {
        auto panel = popup();
        ASSERT_TRUE(panel && panel->isVisible());
        auto button = panel->getList()->container->getChildByTag(i);
        ASSERT_TRUE(button) << "no pop-up button " << i;
        tap(worldCentre(*button));
    }
    // Presses pop-up button i at once, as its click does.
    void pressItem(int i) {
        auto panel = popup();
        ASSERT_TRUE(panel);
        auto button = panel->getList()->container->getChildByTag<ButtonLayer>(i);
        ASSERT_TRUE(button) << "no pop-up button " << i;
        button->clickHandler(*button);
    }
    void choose(int page, int index, int item) {
        openCategory(page, index);
        tapItem(item + 1);
    }

    // Drags the tool from its place along the points, one move per frame.
    std::vector<Vec2> dragTool(ToolLayer& tool, const std::vector<Vec2>& path) {
        std::vector<Vec2> tips;
        const Vec2 from = worldCentre(tool);
        Director::instance().handleTouch(TouchPhase::Began, from, 1);
        frames(1);
        for (const Vec2& point : path) {
            Director::instance().handleTouch(TouchPhase::Moved, point, 1);
            if (tool.toolPoint) {
                tips.push_back(*tool.toolPoint);
            }
            frames(1);
        }
        Director::instance().handleTouch(TouchPhase::Ended, path.back(), 1);
        frames(30);
        return tips;
    }

    // The frame pixel at a world point (the frame's rows run from the top).
    uint32_t framePixel(const Image& frameImage, Vec2 world) const {
        const Vec2 local{world.x - __G__visibleOrigin.x, world.y - __G__visibleOrigin.y};
        return frameImage.pixel(static_cast<int>(std::floor(local.x)),
                                frameImage.height() - 1 - static_cast<int>(std::floor(local.y)));
    }

    std::shared_ptr<Layer> upper;
    std::shared_ptr<Layer> face;
    std::shared_ptr<Layer> necklace;
    std::shared_ptr<ModelScratchLayer> canvas;
    std::shared_ptr<Image> makeupFrame;
};

} // namespace sparkle
