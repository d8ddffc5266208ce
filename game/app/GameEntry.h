#pragma once
// The game's entry for the hosts: wires the native services to the host, initialises the
// globals from the director and runs `main` under the error handler.

#include "native/HostContext.h"

namespace sparkle {

// Fails when the start-up stopped on an error; the reason names the file and line at fault.
Status runGame(const HostContext& context);

} // namespace sparkle
