#pragma once
// Runs the real start-up in process on the generated resources, on a chosen device, with the
// simulated advertising manager, and steps the director in fixed frames of 1/60 s.

#include "engine/audio/AudioEngine.h"
#include "engine/base/EventTrace.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "game/app/Startup.h"
#include "game/shell/Globals.h"
#include "game/shell/Trackback.h"
#include "game/widgets/ButtonLayer.h"
#include "game/widgets/Layer.h"
#include "host/common/AndroidResourceView.h"
#include "native/AdsPopupManager.h"
#include "native/Utils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <stdlib.h>
#include <string>
#include <vector>

namespace sparkle {

inline constexpr float kFrame = 1.0f / 60.0f;

struct OpeningDevice {
    TargetDevice device;
    Size frame;
};
inline const OpeningDevice kIPhone5{TargetDevice::IPhone, {640, 1136}};
inline const OpeningDevice kAndroid{TargetDevice::Android, {1080, 1920}};

class OpeningFixture : public testing::Test {
protected:
    OpeningFixture() {
        std::string pattern = (std::filesystem::path(testing::TempDir()) / "opening-XXXXXX").string();
        writable = ::mkdtemp(pattern.data());
        EventTrace::setSink(
            [this](std::string_view line) { timedTrace.emplace_back(frame, std::string(line)); });
    }
    ~OpeningFixture() override {
        Director::reset();
        Application::getInstance().reset();
        AdsPopupManager::install(nullptr);
        Utils::configure({});
        AudioEngine::getInstance().reset();
        TextureCache::getInstance().removeAllTextures();
        Layer::setGlobalTouchIntercepted(false);
        ButtonLayer::classDefaultTouchSound.clear();
        FileUtils::getInstance().setSearchPaths({""});
        FileUtils::getInstance().setResourceRoot("");
        EventTrace::setSink({});
        std::filesystem::remove_all(writable);
    }

    // As the hosts do: director, "assets" search path, globals, then `main` and the launch.
    void start(const OpeningDevice& device = kIPhone5) {
        FileUtils& files = FileUtils::getInstance();
        std::string resourceRoot = SPARKLE_ASSETS;
        if (device.device == TargetDevice::Android) {
            // As the Android host lays the tree out, so that the pictures are found.
            auto view = AndroidResourceView::create(SPARKLE_ASSETS);
            ASSERT_TRUE(view) << view.error();
            androidView = std::move(view.value());
            resourceRoot = androidView->root();
        }
        files.setResourceRoot(resourceRoot);
        files.setSearchPaths({""});
        files.addSearchPath("assets");
        ASSERT_TRUE(files.setWritablePath(writable.string()).ok());
        Director::reset();
        Application::getInstance().reset();
        AudioEngine::getInstance().reset();
        TextureCache::getInstance().removeAllTextures();
        Layer::setGlobalTouchIntercepted(false);
        Director::instance().setFrameSize(device.frame);
        UtilsServices services;
        services.pauseGame = [] { Director::instance().pause(); };
        services.resumeGame = [] { Director::instance().resume(); };
        Utils::configure(std::move(services));
        // The old manager goes first: it lets go of the application's advertising hook when it dies.
        AdsPopupManager::install(nullptr);
        AdsPopupManager::install(device.device == TargetDevice::DesktopPreview
                                     ? nullptr
                                     : std::make_unique<SimulatedAdsPopupManager>());
        __G__initialiseGlobals(device.device);
        ASSERT_TRUE(runUnderTrackback([] { main(); }));
        Application::getInstance().finishLaunching();
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            ++frame;
            Director::instance().tick(kFrame);
        }
    }
    void wait(float seconds) { frames(static_cast<int>(std::lround(seconds * 60))); }
    void down(Vec2 point) { Director::instance().handleTouch(TouchPhase::Began, point, 1); }
    void up(Vec2 point) { Director::instance().handleTouch(TouchPhase::Ended, point, 1); }
    // A press, then time for the button's bounce, after which it clicks.
    void tap(Vec2 point) {
        down(point);
        frames(1);
        up(point);
        frames(15);
    }

    std::shared_ptr<Scene> running() const { return Director::instance().getRunningScene(); }
    std::string runningName() const { return running() ? running()->getName() : std::string(); }
    std::shared_ptr<Layer> root() const {
        auto scene = running();
        if (!scene || scene->getChildrenCount() != 1) {
            return nullptr;
        }
        return std::dynamic_pointer_cast<Layer>(scene->getChildren().front());
    }
    bool touchDown() const {
        auto layer = root();
        return layer && layer->touchHasBegan;
    }
    std::shared_ptr<Node> child(int tag) const {
        auto layer = root();
        return layer ? layer->getChildByTag(tag) : nullptr;
    }
    // The world point at the centre of the root's child with that tag.
    Vec2 centreOf(int tag) const {
        auto node = child(tag);
        if (!node) {
            ADD_FAILURE() << "no child with tag " << tag;
            return {};
        }
        const Size size = node->getContentSize();
        return node->convertToWorldSpace({size.width / 2, size.height / 2});
    }
    // Waits up to `seconds` for the running scene to be called `name`.
    bool waitForScene(const std::string& name, float seconds = 5) {
        for (int i = 0; i < std::lround(seconds * 60); ++i) {
            if (runningName() == name) {
                return true;
            }
            frames(1);
        }
        return runningName() == name;
    }

    size_t count(const std::string& line) const {
        return static_cast<size_t>(
            std::count_if(timedTrace.begin(), timedTrace.end(),
                          [&line](const auto& entry) { return entry.second == line; }));
    }
    // The trace lines written since frame `from`.
    std::vector<std::string> traceSince(int from) const {
        std::vector<std::string> lines;
        for (const auto& [at, text] : timedTrace) {
            if (at >= from) {
                lines.push_back(text);
            }
        }
        return lines;
    }
    bool logged(const std::string& line) const {
        return std::find(log.lines().begin(), log.lines().end(), line) != log.lines().end();
    }
    // The frame in which the trace line was first written, or -1.
    int frameOf(const std::string& line) const {
        for (const auto& [at, text] : timedTrace) {
            if (text == line) {
                return at;
            }
        }
        return -1;
    }

    std::filesystem::path writable;
    std::unique_ptr<AndroidResourceView> androidView;
    LogCapture log;
    int frame = 0;
    // Every trace line with the frame it was written in.
    std::vector<std::pair<int, std::string>> timedTrace;
};

} // namespace sparkle
