#pragma once
// The start-up routine `main`, run once by the host under the error handler. Its first phase
// sizes the canvas, logs the geometry and the device, fixes the loading-scene variant, adds the
// device search path and reads app.csv; the second phase (preloading, hooks, the home scene,
// advertising) follows it.

#include "game/shell/ConfigCSV.h"

#include <string>

namespace sparkle {

// Throws GameError when app.csv is malformed; the handler logs it and nothing after it runs.
void main();

// The configuration read by the start-up: it lives for the whole run, because the launch hook
// reads it after `main` has returned. Null on Android, and before `main`.
const ConfigCSV* startupConfig();

// The studio code of the one loading-scene variant, fixed by the start-up; empty before.
const std::string& loadingSceneVariant();

} // namespace sparkle
