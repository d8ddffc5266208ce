/*
 * Compares the start-up text for screen geometry and device, and the device search path, with
 * exact expected strings. The tests hand sizes and flags straight to the functions and start no
 * game. Numbers are expected with two decimals.
 */
#include "game/app/StartupLines.h"

#include <gtest/gtest.h>

namespace sparkle {
namespace {

using Lines = std::vector<std::string>;
const std::string kDashes(30, '-');

TEST(StartupLines, GeometryBlock) {
    const Size frame{1536, 2048};
    const Size visible{640, 853.333f};
    // The visible height keeps the frame's shape: 640 * 2048 / 1536 = 853.33. The scale factor is
    // 640 / 1536 = 0.4167, logged as 0.42.
    const Canvas canvas = canvasFor({640, 1136}, visible, frame);
    EXPECT_EQ(geometryBlockLines(frame, visible, canvas), (Lines{
                                                              "",
                                                              kDashes,
                                                              "frame size: 1536.00, 2048.00",
                                                              "visible size: 640.00, 853.33",
                                                              "canvas origin: 0.00, 0.00",
                                                              "canvas size: 640.00, 853.33",
                                                              "canvas scale factor: 0.42",
                                                              kDashes,
                                                          }));
}

TEST(StartupLines, DeviceLines) {
    struct Case {
        TargetDevice device;
        Size frame;
        Lines lines;
    };
    // The frame decides the model and the orientation: 640 by 960 gives iphone4, and 1136 by 640
    // gives iphone5 in landscape, being wider than tall. Android keeps iphone5 graphics even at
    // 1920 by 1080.
    const Case cases[] = {
        {TargetDevice::IPad, {768, 1024}, {"iOS device: ipad", "is orientation landscape: false", ""}},
        {TargetDevice::IPhone, {1136, 640}, {"iOS device: iphone5", "is orientation landscape: true", ""}},
        {TargetDevice::DesktopPreview,
         {640, 960},
         {"iOS device: iphone4", "is orientation landscape: false", ""}},
        {TargetDevice::Android,
         {1920, 1080},
         {"Android device, using iphone5 size graphics", "is orientation landscape: true", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines[0]);
        const DeviceSelector selector = DeviceSelector::forFlags(deviceFlagsFor(c.device, c.frame));
        EXPECT_EQ(deviceLines(selector, isOrientationLandscape(c.frame)), c.lines);
    }
}

TEST(StartupLines, SearchPath) {
    // When the first argument is false, the second decides whether the path has a leading assets
    // folder; when it is true, the second changes nothing.
    EXPECT_STREQ(deviceSearchPath(false, true), "iPhone");
    EXPECT_STREQ(deviceSearchPath(false, false), "assets/iPhone");
    EXPECT_STREQ(deviceSearchPath(true, true), "assets/assets/iPhone");
    EXPECT_STREQ(deviceSearchPath(true, false), "assets/assets/iPhone");
}

} // namespace
} // namespace sparkle
