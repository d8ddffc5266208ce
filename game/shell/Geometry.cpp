/*
 * Works out the device class, which of three per-device values it takes, and where the layout
 * canvas lies on the screen. deviceFlagsFor turns target and frame into flags, DeviceSelector
 * keeps those that affect the choice, and pick decides. The installed selector is the only lasting
 * state; until one is installed, the iPhone 4 values are chosen.
 */
#include "game/shell/Geometry.h"

#include <algorithm>
#include <cmath>

namespace sparkle {

// The height is tested first to avoid dividing by zero; a frame without height counts as portrait.
bool isOrientationLandscape(Size frameSize) {
    return frameSize.height > 0 && frameSize.width / frameSize.height > 1;
}

DeviceFlags deviceFlagsFor(TargetDevice device, Size frameSize) {
    DeviceFlags flags;
    const bool landscape = isOrientationLandscape(frameSize);
    switch (device) {
    case TargetDevice::DesktopPreview:
        flags.isDesktopPreview = true;
        // The preview has no device to ask, so the frame it was given names the class.
        if (landscape) {
            flags.isIPAD = frameSize.width == 2048;
            flags.isIPHONE = frameSize.width == 960;
            flags.isIPHONE5 = frameSize.width == 1136 && frameSize.height == 640;
        } else {
            flags.isIPAD = frameSize.width == 1536;
            flags.isIPHONE = frameSize.width == 640;
            // A 640 by 1136 frame sets both iPhone flags. A frame matching no size here sets none,
            // which later selects the iPhone 4 values.
            flags.isIPHONE5 = frameSize.width == 640 && frameSize.height == 1136;
        }
        break;
    case TargetDevice::IPad:
        flags.isIPAD = true;
        break;
    case TargetDevice::IPhone:
        flags.isIPHONE = true;
        flags.isIPHONE5 = (landscape ? frameSize.width : frameSize.height) == 1136;
        break;
    case TargetDevice::Android:
        flags.isAndroid = true;
        break;
    }
    return flags;
}

Canvas canvasFor(Size designResolution, Size visibleSize, Size frameSize) {
    Canvas canvas;
    canvas.designResolutionSize = designResolution;
    // Centres the design height in a taller visible area: 960 within 1136 starts at y = 88. In a
    // shorter area the origin stays at 0 and the height is cut to what is visible.
    canvas.origin = {0, std::max(0.0f, (visibleSize.height - designResolution.height) / 2)};
    canvas.size = {visibleSize.width, std::min(visibleSize.height, designResolution.height)};
    canvas.center = {canvas.origin.x + canvas.size.width / 2, canvas.origin.y + canvas.size.height / 2};
    // A frame without pixels on one side (a window not yet sized) leaves that ratio out rather
    // than dividing by zero; with none at all the factor is 0 and no screenshot can be planned.
    const float byWidth = frameSize.width > 0 ? canvas.size.width / frameSize.width : 0.0f;
    const float byHeight = frameSize.height > 0 ? canvas.size.height / frameSize.height : 0.0f;
    canvas.scaleFactor = std::max(byWidth, byHeight);
    return canvas;
}

DeviceSelector DeviceSelector::forFlags(const DeviceFlags& flags) {
    DeviceSelector selector;
    selector.android_ = flags.isAndroid;
    selector.ipad_ = flags.isIPAD;
    selector.iphone5_ = flags.isIPHONE5;
    return selector;
}

// The order matters: Android ignores what is given, and the iPad flag outranks the iPhone 5 one. A
// missing iPad value falls back to iPhone 4, never to iPhone 5.
DeviceClass DeviceSelector::pick(bool iphone5Given, bool ipadGiven) const {
    if (android_) {
        return DeviceClass::IPhone5;
    }
    if (ipad_) {
        return ipadGiven ? DeviceClass::IPad : DeviceClass::IPhone4;
    }
    if (iphone5_) {
        return iphone5Given ? DeviceClass::IPhone5 : DeviceClass::IPhone4;
    }
    return DeviceClass::IPhone4;
}

namespace {
DeviceSelector& processSelector() {
    static DeviceSelector selector;
    return selector;
}
} // namespace

const DeviceSelector& currentDeviceSelector() {
    return processSelector();
}

// Overwrites the object in place, so references obtained earlier see the new choice.
void installDeviceSelector(const DeviceSelector& selector) {
    processSelector() = selector;
}

Size designResolutionFor(const DeviceSelector& selector, bool landscape) {
    if (landscape) {
        return selector.iOSValue(Size{960, 640}, Size{1136, 640}, Size{1024, 768});
    }
    return selector.iOSValue(Size{640, 960}, Size{640, 1136}, Size{768, 1024});
}

const char* deviceClassWord(const DeviceSelector& selector) {
    return selector.iOSValue("iphone4", "iphone5", "ipad");
}

ScreenshotPlan screenshotPlanFor(Size canvasSize, float scaleFactor) {
    ScreenshotPlan plan;
    // The negated comparison also refuses NaN. The plan returned keeps its zero size, which
    // __G__saveImageFile takes as no canvas.
    if (!(scaleFactor > 0) || !std::isfinite(scaleFactor)) {
        return plan;
    }
    // A 640 by 960 canvas at factor 0.5 gives 1280 by 1920 pixels, with the node at scale 2 and
    // position (640, 960).
    plan.width = static_cast<int>(std::lround(canvasSize.width / scaleFactor));
    plan.height = static_cast<int>(std::lround(canvasSize.height / scaleFactor));
    plan.nodeScale = 1 / scaleFactor;
    plan.nodePosition = {static_cast<float>(plan.width) / 2, static_cast<float>(plan.height) / 2};
    return plan;
}

SoundVolumes soundMuteVolumes(bool mute, float defaultMusicVolume, float defaultEffectsVolume) {
    if (mute) {
        return {0.0f, 0.0f};
    }
    return {defaultMusicVolume, defaultEffectsVolume};
}

} // namespace sparkle
