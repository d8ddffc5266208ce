/*
 * Formats start-up log text and picks the picture folder from arguments alone, keeping no state,
 * so the caller does the logging and path registration.
 */
#include "game/app/StartupLines.h"

#include <cstdio>

namespace sparkle {
namespace {

std::string pairLine(const char* label, float first, float second) {
    // Two of the longest floats take 43 characters each, so with a 13-letter label the line still
    // fits; a much longer label would be cut off.
    char text[128];
    std::snprintf(text, sizeof text, "%s: %.2f, %.2f", label, static_cast<double>(first),
                  static_cast<double>(second));
    // The return type copies the buffer into a string before it goes out of scope.
    return text;
}

} // namespace

std::vector<std::string> geometryBlockLines(Size frameSize, Size visibleSize, const Canvas& canvas) {
    const std::string dashes(30, '-');
    char scale[64];
    std::snprintf(scale, sizeof scale, "canvas scale factor: %.2f", static_cast<double>(canvas.scaleFactor));
    return {
        "",
        dashes,
        pairLine("frame size", frameSize.width, frameSize.height),
        pairLine("visible size", visibleSize.width, visibleSize.height),
        pairLine("canvas origin", canvas.origin.x, canvas.origin.y),
        pairLine("canvas size", canvas.size.width, canvas.size.height),
        scale,
        dashes,
    };
}

std::vector<std::string> deviceLines(const DeviceSelector& selector, bool landscape) {
    const std::string word = deviceClassWord(selector);
    // The explicit std::string is needed because two C strings cannot be joined with +.
    return {
        selector.isAndroid() ? "Android device, using " + word + " size graphics" : "iOS device: " + word,
        std::string("is orientation landscape: ") + (landscape ? "true" : "false"),
        "",
    };
}

// Android is tested first, so the pak flag has no effect there.
const char* deviceSearchPath(bool isAndroid, bool assetsPakExists) {
    if (isAndroid) {
        return "assets/assets/iPhone";
    }
    return assetsPakExists ? "iPhone" : "assets/iPhone";
}

} // namespace sparkle
