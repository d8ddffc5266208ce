#pragma once
// The list of files a resource tree ships, "manifest.txt" beside its sounds: one path a line,
// relative to the list's own folder, '#' lines are notes. A tree that lost one of them is a
// damaged install, found at start-up instead of as an empty button in the middle of a game.

#include "engine/base/Result.h"

#include <string>
#include <vector>

namespace sparkle {

inline constexpr const char* RESOURCE_MANIFEST = "manifest.txt";

// The listed files that do not exist beside the manifest at `manifestPath`, in list order; an
// error when the manifest cannot be read.
Result<std::vector<std::string>> missingManifestFiles(const std::string& manifestPath);

// The manifest found through the search paths, checked: an error naming the missing files (the
// first few and how many), or the manifest itself when it is not there.
Status checkResourceManifest();

} // namespace sparkle
