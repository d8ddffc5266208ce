#pragma once
// Screen geometry and device classes: the device flags from platform and frame, the canvas in
// which every scene lays out, the per-device value selectors, the start-up's design resolution
// and the mute volumes. Pure functions here; the process-wide globals are set from them once.

#include "engine/math/Vec2.h"

#include <optional>
#include <type_traits>
#include <utility>

namespace sparkle {

// What the program runs as. The desktop build is the desktop preview; the others are what a
// device (or the headless host imitating one) reports.
enum class TargetDevice { DesktopPreview, IPhone, IPad, Android };

struct DeviceFlags {
    bool isDesktopPreview = false;
    bool isAndroid = false;
    bool isIPAD = false;
    bool isIPHONE = false;
    bool isIPHONE5 = false;
};

// Width over height greater than 1; a square frame counts as portrait.
bool isOrientationLandscape(Size frameSize);

// The device flags from the target device and the frame size in pixels.
DeviceFlags deviceFlagsFor(TargetDevice device, Size frameSize);

// The canvas of a design resolution, computed against the visible size (points) and the frame
// size (pixels).
struct Canvas {
    Size designResolutionSize;
    Vec2 origin;
    Size size;
    Vec2 center;
    float scaleFactor = 1; // points per pixel
};

Canvas canvasFor(Size designResolution, Size visibleSize, Size frameSize);

enum class DeviceClass { IPhone4, IPhone5, IPad };

namespace detail {
template <typename T> struct IsOptional : std::false_type {};
template <typename T> struct IsOptional<std::optional<T>> : std::true_type {};

template <typename T> bool isGiven(const T& value) {
    if constexpr (IsOptional<T>::value) {
        return value.has_value();
    } else {
        return true;
    }
}
} // namespace detail

// The per-device selectors. On iOS-class devices and the desktop preview the three-way
// selector takes the iPad value on the iPad class, the iPhone 5 value on the iPhone 5 class and
// the iPhone 4 value otherwise, falling back to the iPhone 4 value when the pick is absent. On
// Android both are replaced: the iPhone 5 (or iPhone) argument, always, with no fall-back.
class DeviceSelector {
public:
    DeviceSelector() = default;
    static DeviceSelector forFlags(const DeviceFlags& flags);

    // The column picked when the iPhone 5 and iPad values are given or absent.
    DeviceClass pick(bool iphone5Given, bool ipadGiven) const;
    DeviceClass pick2() const { return android_ || !ipad_ ? DeviceClass::IPhone4 : DeviceClass::IPad; }

    template <typename A, typename B, typename C>
    std::common_type_t<A, B, C> iOSValue(A iphone4, B iphone5, C ipad) const {
        switch (pick(detail::isGiven(iphone5), detail::isGiven(ipad))) {
        case DeviceClass::IPad:
            return ipad;
        case DeviceClass::IPhone5:
            return iphone5;
        case DeviceClass::IPhone4:
            break;
        }
        return iphone4;
    }

    template <typename A, typename B> std::common_type_t<A, B> iOSValue2(A iphone, B ipad) const {
        if (pick2() == DeviceClass::IPad) {
            return ipad;
        }
        return iphone;
    }

    bool isAndroid() const { return android_; }

private:
    bool android_ = false;
    bool ipad_ = false;
    bool iphone5_ = false;
};

// The selectors the game calls; they read the process-wide selector installed at start.
const DeviceSelector& currentDeviceSelector();
void installDeviceSelector(const DeviceSelector& selector);

template <typename A, typename B, typename C>
std::common_type_t<A, B, C> __G__iOSValue(A iphone4, B iphone5, C ipad) {
    return currentDeviceSelector().iOSValue(std::move(iphone4), std::move(iphone5), std::move(ipad));
}

template <typename A, typename B> std::common_type_t<A, B> __G__iOSValue2(A iphone, B ipad) {
    return currentDeviceSelector().iOSValue2(std::move(iphone), std::move(ipad));
}

// The design resolution of the start-up by device class and orientation.
Size designResolutionFor(const DeviceSelector& selector, bool landscape);

// "iphone4", "iphone5" or "ipad", as the start-up's device lines name the class.
const char* deviceClassWord(const DeviceSelector& selector);

// How a screenshot is taken: a render texture of the canvas in pixels, with the node drawn at
// one over the scale factor and placed at the texture's centre.
struct ScreenshotPlan {
    int width = 0;
    int height = 0;
    float nodeScale = 1;
    Vec2 nodePosition;
};

ScreenshotPlan screenshotPlanFor(Size canvasSize, float scaleFactor);

struct SoundVolumes {
    float music = 0;
    float effects = 0;
};

// The audio engine's volumes for a mute state: silence, or the defaults.
SoundVolumes soundMuteVolumes(bool mute, float defaultMusicVolume, float defaultEffectsVolume);

} // namespace sparkle
