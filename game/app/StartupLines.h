#pragma once
// What the start-up's first phase writes and chooses, as pure functions of the geometry and the
// device: the geometry block, the device lines and the search path for device pictures.

#include "game/shell/Geometry.h"

#include <string>
#include <vector>

namespace sparkle {

// The studio code naming the one loading-scene variant, whose pictures lie in "loadings/VESKOR/".
inline constexpr const char* kStudioCode = "VESKOR";

// Eight lines: an empty one, dashes, frame, visible size, canvas origin, size and scale, dashes.
std::vector<std::string> geometryBlockLines(Size frameSize, Size visibleSize, const Canvas& canvas);

// The device-class line, the orientation line and an empty line.
std::vector<std::string> deviceLines(const DeviceSelector& selector, bool landscape);

// Where device pictures are looked up: a packed build reads "iPhone", Android its own tree.
const char* deviceSearchPath(bool isAndroid, bool assetsPakExists);

} // namespace sparkle
