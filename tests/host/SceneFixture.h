#pragma once
// A small running scene for the host's scene walk: pictures written as files under a temporary
// resource root (so the texture cache names them), a root Layer that takes the director's
// touches, and nodes placed at known points.

#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Codec.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/widgets/Layer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace sparkle {

class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "sparkle-scene-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        FileUtils& files = FileUtils::getInstance();
        files.setResourceRoot(root.string());
        files.addSearchPath("assets");
        files.addSearchPath("assets/iPhone");
        TextureCache::getInstance().removeAllTextures();
        Director::reset();
        scene = Scene::create();
        scene->setName("test");
        layer = Layer::create();
        layer->enableTouchDispatching(true);
        scene->addChild(layer);
        Director::instance().runWithScene(scene);
    }
    void TearDown() override {
        Director::reset();
        TextureCache::getInstance().removeAllTextures();
        FileUtils::getInstance().setSearchPaths({""});
        FileUtils::getInstance().setResourceRoot("");
        std::filesystem::remove_all(root);
    }

    // A plain picture at assets/iPhone/NAME, loaded by its resource name.
    std::shared_ptr<Sprite> picture(const std::string& name, int width, int height,
                                    uint32_t pixel = 0xff808080u) {
        const std::filesystem::path path = root / "assets/iPhone" / name;
        std::filesystem::create_directories(path.parent_path());
        auto image = Image::create(width, height);
        image->fill(pixel);
        EXPECT_TRUE(savePng(*image, path.string()).ok());
        return Sprite::create(name);
    }

    std::filesystem::path root;
    std::shared_ptr<Scene> scene;
    std::shared_ptr<Layer> layer;
};

} // namespace sparkle
