/*
 * Gives each test built on KitWorld a fresh set of process-wide state. SetUp points the file,
 * texture, ad and utility services at test versions before it creates and enters the root, and
 * TearDown takes the root down before it undoes them. Test bodies send touches and call step in
 * turn, because touches alone run no frames.
 */
#pragma once
// A small world for the kit's tests: a 640 x 1136 canvas on a chosen device class, a temporary
// resource root holding solid test pictures, a running root layer stepped in 1/60 s frames,
// touches delivered to the root, and the event trace and log captured.

#include "engine/base/EventTrace.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Codec.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scheduler.h"
#include "game/shell/Geometry.h"
#include "game/shell/Globals.h"
#include "game/widgets/Layer.h"
#include "native/AdsPopupManager.h"
#include "native/Utils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace sparkle::kittest {

// Sets the layout selector and the two device globals together, so that code reading either sees
// the same device. The canvas size is left alone. A test that switches device must do so before it
// builds its nodes.
inline void useDevice(TargetDevice device) {
    const Size frame = device == TargetDevice::IPad ? Size{1536, 2048} : Size{640, 1136};
    installDeviceSelector(DeviceSelector::forFlags(deviceFlagsFor(device, frame)));
    __G__isIPAD = device == TargetDevice::IPad;
    __G__isAndroid = device == TargetDevice::Android;
}

class KitWorld : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder per test and process: the same test may run in several build trees at once.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        // Names of parameterised tests contain slashes, as in "Cases/MakeoverBenchBuild", which
        // would otherwise turn the one folder name into nested folders.
        std::replace(name.begin(), name.end(), '/', '-');
        folder = std::filesystem::temp_directory_path() /
                 ("sparkle-kit-" + name + "-" + std::to_string(::getpid()));
        // Clears anything an earlier run with the same name and process id left behind.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "writable");
        FileUtils::getInstance().setResourceRoot(folder.string());
        (void)FileUtils::getInstance().setWritablePath((folder / "writable").string());
        // The cache outlives a test, so pictures loaded from an earlier test's folder are dropped
        // here.
        TextureCache::getInstance().removeAllTextures();
        useDevice(TargetDevice::IPhone);
        __G__canvasSize = {640, 1136};
        __G__canvasScaleFactor = 1;
        __G__AppStoreID = "123456";
        AdsPopupManager::install(std::make_unique<SimulatedAdsPopupManager>());
        UtilsServices services;
        services.links = std::make_shared<TracingLinkOpener>([](const std::string&) {});
        services.messageBoxes = std::make_shared<ClosingMessageBoxPresenter>();
        services.albumFolder = folder / "album";
        Utils::configure(std::move(services));
        root = Layer::create();
        root->setContentSize(__G__canvasSize);
        // The root is entered by hand. A derived SetUp must call this one first, since it creates
        // both the root and the folder.
        root->onEnter();
        root->onEnterTransitionDidFinish();
    }
    void TearDown() override {
        // The root leaves while the services its nodes may use are still installed.
        root->onExit();
        root->cleanup();
        root.reset();
        AdsPopupManager::install(nullptr);
        TextureCache::getInstance().removeAllTextures();
        useDevice(TargetDevice::IPhone);
        std::filesystem::remove_all(folder);
    }

    // A solid picture of the given size and colour written as a PNG under the resource root.
    void picture(const std::string& name, int width, int height, Color4B color) {
        auto image = Image::create(width, height);
        image->fill(premultiply(color));
        const auto path = folder / name;
        std::filesystem::create_directories(path.parent_path());
        // A failed assertion returns from this helper only; the calling test is marked failed but
        // runs on.
        ASSERT_TRUE(savePng(*image, path.string()));
    }

    void step(float seconds) {
        // Rounds to the nearest frame, so 0.3 s gives 18 frames even if the float product falls
        // slightly short of 18.
        const int frames = static_cast<int>(seconds * 60 + 0.5f);
        for (int i = 0; i < frames; ++i) {
            Scheduler::update({root}, 1.0f / 60);
        }
    }
    // Runs no frames between press and release or afterwards, so anything animated needs a step
    // call next.
    void tap(Vec2 point) {
        root->onTouch(TouchPhase::Began, point);
        root->onTouch(TouchPhase::Ended, point);
    }
    // Needs at least one point, as the first is read unconditionally. The release repeats the last
    // point.
    void drag(std::initializer_list<Vec2> points) {
        auto it = points.begin();
        root->onTouch(TouchPhase::Began, *it);
        Vec2 last = *it;
        for (++it; it != points.end(); ++it) {
            root->onTouch(TouchPhase::Moved, *it);
            last = *it;
        }
        root->onTouch(TouchPhase::Ended, last);
    }

    bool traced(const std::string& line) const {
        return std::find(trace.lines().begin(), trace.lines().end(), line) != trace.lines().end();
    }
    size_t tracedCount(const std::string& prefix) const {
        // Searching backwards from position 0 can match only at the start of the line, which makes
        // this a prefix test.
        return std::count_if(trace.lines().begin(), trace.lines().end(),
                             [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
    }
    bool logged(const std::string& line) const {
        return std::find(logs.lines().begin(), logs.lines().end(), line) != logs.lines().end();
    }

    std::filesystem::path folder;
    std::shared_ptr<Layer> root;
    // Both captures are made with the fixture object, so they already record during SetUp; tests
    // clear the trace to ignore that part.
    EventTraceCapture trace;
    LogCapture logs;
};

} // namespace sparkle::kittest
