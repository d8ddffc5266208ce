#pragma once
// The resource tree's list of its own files, "assets/manifest.txt": one path a line, relative to
// "assets/". The game checks at start-up that every file it lists is there, so a damaged install
// stops with the missing names instead of showing empty buttons.

#include "Registry.h"

namespace art {

inline constexpr const char* manifestPath = "assets/manifest.txt";

// Registers the manifest of everything registered so far under "assets/"; call it last.
void addManifest(Registry& registry);

} // namespace art
