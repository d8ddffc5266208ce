#pragma once
// The start-up's second phase: preloads the global and home lists, switches sound on, installs
// the lifecycle hooks, runs the home scene and sets up advertising with its event callback.

#include "game/shell/ConfigCSV.h"

#include <string>

namespace sparkle {

class AdsPopupManager;

// `config` is the start-up's configuration, null on Android.
void secondPhase(const ConfigCSV* config);

// The advertising manager's event callback: logs the event, pauses or resumes the game around
// a full-screen advertisement (not on Android) and repairs a touch it cut off.
void onAdvertisingEvent(const std::string& eventName, AdsPopupManager& sender);

// Delay of the advertisement preload after start-up, on the home scene.
inline constexpr float PRELOAD_ADS_DELAY = 2.0f;

} // namespace sparkle
