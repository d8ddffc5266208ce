/*
 * Checks the screen arithmetic and device choices on plain values, with no running game. A device
 * and frame size give flags, the flags give a selector, and the selector picks among values per
 * device class, the design size and the class word; the canvas is worked out separately from
 * design, visible and frame sizes. Nearly all tests are tables whose rows stand alone. The
 * exception is the pair of global selector functions, which read one installed selector that has
 * to be put back afterwards.
 */
#include "game/shell/Geometry.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace sparkle {
namespace {

// The tables give fractions to two decimals, such as 853.33 for 853.333, so an exact comparison
// would fail.
void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << actual;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << actual;
}
void expectNear(Size actual, Size expected) {
    EXPECT_NEAR(actual.width, expected.width, 0.01f) << actual;
    EXPECT_NEAR(actual.height, expected.height, 0.01f) << actual;
}

// The first three sizes are input and the rest is the expected canvas.
struct CanvasCase {
    const char* name;
    Size frame, visible, design;
    Vec2 origin;
    Size size;
    Vec2 center;
    float scaleFactor;
};

TEST(Geometry, CanvasFormulas) {
    // On each axis the canvas is the smaller of design and visible size, and spare room is split
    // evenly. With 720 visible and 640 designed, the origin is 40 and the centre 40 + 320 = 360.
    // The factor is the larger of visible / frame on the two axes: 500 / 1000 = 0.5 against 400 /
    // 500 = 0.8 gives 0.8.
    const CanvasCase cases[] = {
        {"iphone5 exact", {640, 1136}, {640, 1136}, {640, 1136}, {0, 0}, {640, 1136}, {320, 568}, 1.0f},
        {"ipad frame, fixed width",
         {1536, 2048},
         {640, 853.33f},
         {640, 1136},
         {0, 0},
         {640, 853.33f},
         {320, 426.67f},
         640.0f / 1536.0f},
        {"taller visible area centres",
         {960, 720},
         {960, 720},
         {960, 640},
         {0, 40},
         {960, 640},
         {480, 360},
         1.0f},
        // The larger of the two ratios wins.
        {"scale takes the larger ratio",
         {1000, 500},
         {500, 400},
         {500, 400},
         {0, 0},
         {500, 400},
         {250, 200},
         0.8f},
        // A frame without pixels gives no factor instead of dividing by zero.
        {"frame without pixels", {0, 0}, {640, 1136}, {640, 1136}, {0, 0}, {640, 1136}, {320, 568}, 0.0f},
        {"frame without height", {640, 0}, {640, 1136}, {640, 1136}, {0, 0}, {640, 1136}, {320, 568}, 1.0f},
    };
    for (const CanvasCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The order here is design, visible, frame, the reverse of the table's fields. All three
        // are of type Size, so a swap would still compile.
        const Canvas canvas = canvasFor(c.design, c.visible, c.frame);
        EXPECT_EQ(canvas.designResolutionSize, c.design);
        expectNear(canvas.origin, c.origin);
        expectNear(canvas.size, c.size);
        expectNear(canvas.center, c.center);
        // The factor is a small ratio, so it gets a tighter tolerance than the sizes.
        EXPECT_NEAR(canvas.scaleFactor, c.scaleFactor, 0.0001f);
    }
}

struct FlagsCase {
    TargetDevice device;
    Size frame;
    bool ipad, iphone, iphone5;
};

TEST(Geometry, DeviceFlags) {
    // More than one flag can be set: a 640 x 1136 iPhone is both iPhone and iPhone 5. The desktop
    // preview goes by the frame alone, so 800 x 600 sets none of the three, and 1136 x 640 sets
    // the iPhone 5 flag without the iPhone one.
    const FlagsCase cases[] = {
        {TargetDevice::DesktopPreview, {2048, 1536}, true, false, false},
        {TargetDevice::DesktopPreview, {960, 640}, false, true, false},
        {TargetDevice::DesktopPreview, {1136, 640}, false, false, true},
        {TargetDevice::DesktopPreview, {1536, 2048}, true, false, false},
        {TargetDevice::DesktopPreview, {640, 1136}, false, true, true},
        {TargetDevice::DesktopPreview, {640, 960}, false, true, false},
        {TargetDevice::DesktopPreview, {800, 600}, false, false, false},
        {TargetDevice::IPad, {768, 1024}, true, false, false},
        {TargetDevice::IPhone, {640, 1136}, false, true, true},
        {TargetDevice::IPhone, {1136, 640}, false, true, true},
        {TargetDevice::IPhone, {640, 960}, false, true, false},
        // Landscape reads the width: a portrait-sized width of 1136 is not an iPhone 5 here.
        {TargetDevice::IPhone, {1136, 1200}, false, true, false},
        {TargetDevice::Android, {640, 1136}, false, false, false},
    };
    for (const FlagsCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "device " << static_cast<int>(c.device) << " frame " << c.frame);
        const DeviceFlags flags = deviceFlagsFor(c.device, c.frame);
        EXPECT_EQ(flags.isIPAD, c.ipad);
        EXPECT_EQ(flags.isIPHONE, c.iphone);
        EXPECT_EQ(flags.isIPHONE5, c.iphone5);
        // These two flags depend on the device and not on the frame, so the table has no column
        // for them.
        EXPECT_EQ(flags.isAndroid, c.device == TargetDevice::Android);
        EXPECT_EQ(flags.isDesktopPreview, c.device == TargetDevice::DesktopPreview);
    }
}

// Landscape means strictly wider than high, so one pixel decides: 769 x 768 is landscape and 768 x
// 768 is not.
TEST(Geometry, SquareFrameIsPortrait) {
    EXPECT_FALSE(isOrientationLandscape({768, 768}));
    EXPECT_TRUE(isOrientationLandscape({769, 768}));
    EXPECT_FALSE(isOrientationLandscape({640, 1136}));
}

// Goes through the real flags instead of setting them by hand, so the selector tests also depend
// on deviceFlagsFor.
DeviceSelector selectorFor(TargetDevice device, Size frame) {
    return DeviceSelector::forFlags(deviceFlagsFor(device, frame));
}

const Size kIpadFrame{768, 1024};
// This frame and the next share the width 640; the height, 1136 against 960, is what separates the
// two iPhone classes.
const Size kIphone5Frame{640, 1136};
const Size kIphone4Frame{640, 960};

TEST(Geometry, ThreeWaySelectorFallsBackToIphone4WhenPickIsAbsent) {
    using Text = std::optional<std::string>;
    struct Case {
        TargetDevice device;
        Size frame;
        Text iphone4, iphone5, ipad, expected;
    };
    // An absent iPad or iPhone 5 value falls back to the iPhone 4 one, so "a", "b" and nothing on
    // an iPad gives "a". The iPhone 4 value has nothing behind it, so its absence comes back as an
    // empty optional.
    const Case cases[] = {
        {TargetDevice::IPad, kIpadFrame, "a", "b", "c", "c"},
        {TargetDevice::IPad, kIpadFrame, "a", "b", std::nullopt, "a"},
        {TargetDevice::IPhone, kIphone5Frame, "a", "b", "c", "b"},
        {TargetDevice::IPhone, kIphone5Frame, "a", std::nullopt, "c", "a"},
        {TargetDevice::IPhone, kIphone4Frame, "a", "b", "c", "a"},
        {TargetDevice::IPhone, kIphone4Frame, std::nullopt, "b", "c", std::nullopt},
        {TargetDevice::Android, kIphone5Frame, "a", "b", "c", "b"},
        // Android takes the iPhone 5 argument even when it is absent.
        {TargetDevice::Android, kIphone5Frame, "a", std::nullopt, "c", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "device " << static_cast<int>(c.device) << " frame " << c.frame);
        EXPECT_EQ(selectorFor(c.device, c.frame).iOSValue(c.iphone4, c.iphone5, c.ipad), c.expected);
    }
}

// The second value is for the iPad class only. An Android device gets the first one even with an
// iPad-sized frame, where the desktop preview gets the second.
TEST(Geometry, TwoWaySelector) {
    EXPECT_EQ(selectorFor(TargetDevice::IPad, kIpadFrame).iOSValue2(1, 2), 2);
    EXPECT_EQ(selectorFor(TargetDevice::IPhone, kIphone5Frame).iOSValue2(1, 2), 1);
    EXPECT_EQ(selectorFor(TargetDevice::DesktopPreview, {1536, 2048}).iOSValue2(1, 2), 2);
    EXPECT_EQ(selectorFor(TargetDevice::Android, {1536, 2048}).iOSValue2(1, 2), 1);
}

TEST(Geometry, GlobalSelectorsReadTheInstalledSelector) {
    // The global functions take no device, so their answer changes only with the selector
    // installed here. Android picks the second of three values but the first of two.
    installDeviceSelector(selectorFor(TargetDevice::Android, kIphone5Frame));
    EXPECT_EQ(__G__iOSValue(1.0f, 2.0f, 3.0f), 2.0f);
    // The string wrapper makes this compare text; two C string pointers would be compared by
    // address.
    EXPECT_EQ(std::string(__G__iOSValue2("p", "q")), "p");
    installDeviceSelector(selectorFor(TargetDevice::IPad, kIpadFrame));
    EXPECT_EQ(__G__iOSValue(1, 2, 3), 3);
    EXPECT_EQ(std::string(__G__iOSValue2("p", "q")), "q");
    // The selector outlives the test, so a default one is installed to keep the iPad choice from
    // reaching tests that run later.
    installDeviceSelector(DeviceSelector());
}

TEST(Geometry, DesignResolutionAndClassWord) {
    struct Case {
        TargetDevice device;
        Size frame;
        Size design;
        const char* word;
    };
    // The design size follows the class and is turned with the frame: 1136 x 640 becomes 640 x
    // 1136 in portrait. Android gets the iPhone 5 design whatever its pixels, so 1920 x 1080 gives
    // 1136 x 640.
    const Case cases[] = {
        {TargetDevice::IPad, {1024, 768}, {1024, 768}, "ipad"},
        {TargetDevice::IPad, {768, 1024}, {768, 1024}, "ipad"},
        {TargetDevice::IPhone, {640, 1136}, {640, 1136}, "iphone5"},
        {TargetDevice::IPhone, {960, 640}, {960, 640}, "iphone4"},
        {TargetDevice::Android, {1920, 1080}, {1136, 640}, "iphone5"},
        {TargetDevice::Android, {1080, 1920}, {640, 1136}, "iphone5"},
        {TargetDevice::DesktopPreview, {2048, 1536}, {1024, 768}, "ipad"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "frame " << c.frame);
        const DeviceSelector selector = selectorFor(c.device, c.frame);
        EXPECT_EQ(designResolutionFor(selector, isOrientationLandscape(c.frame)), c.design);
        EXPECT_STREQ(deviceClassWord(selector), c.word);
    }
}

TEST(Geometry, MuteVolumes) {
    const SoundVolumes muted = soundMuteVolumes(true, 0.6f, 1.0f);
    EXPECT_EQ(muted.music, 0.0f);
    EXPECT_EQ(muted.effects, 0.0f);
    // Without mute both levels pass through unchanged, which is why exact comparison of the floats
    // works.
    const SoundVolumes on = soundMuteVolumes(false, 0.6f, 1.0f);
    EXPECT_EQ(on.music, 0.6f);
    EXPECT_EQ(on.effects, 1.0f);
}

} // namespace
} // namespace sparkle
