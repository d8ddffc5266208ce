#pragma once
// The engine set-up every host does before it starts the game: the resource root with the
// "assets" search path, the writable folder, the seed, the target platform and the frame size.

#include "engine/base/Result.h"
#include "engine/director/Director.h"
#include "host/common/HostOptions.h"

namespace sparkle {

Platform targetPlatformOf(HostPlatform platform);

// A missing resource folder is only a warning (written to standard error): the demo needs no
// files and the game reports each one it misses. On the Android platform the resource root is
// an AndroidResourceView of the folder.
Status setUpEngine(const HostOptions& options);

} // namespace sparkle
