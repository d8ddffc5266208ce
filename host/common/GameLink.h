#pragma once
// The game a host runs. The game joins a host by providing a library target `game-entry` that
// defines `sparkle::runGame`; without it the host shows its built-in demo scene.

#include "native/HostContext.h"

namespace sparkle {

// The linked game's entry, or null when the host was built without the game.
GameEntry linkedGameEntry();

} // namespace sparkle
