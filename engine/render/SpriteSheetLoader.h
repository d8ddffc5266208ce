#pragma once
// Loads a sprite sheet: its description through the search paths, its picture through the
// texture cache, and every frame into the sprite-frame cache under the names it lists.

#include "engine/base/Result.h"

#include <string>

namespace sparkle {

// `imageName` names the sheet's picture when the caller hands it over separately; empty takes
// the picture the description names, beside the description. Problems are logged with the path
// and reported; frames of a broken sheet are not added.
Status addSpriteFramesWithFile(const std::string& plistName, const std::string& imageName = "");

} // namespace sparkle
