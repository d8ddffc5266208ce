#pragma once
// What a host hands the game when it starts it: the options it runs with, the director and the
// application object whose lifecycle hooks the game installs.
//
// The game joins a host by providing a library target `game-entry` that defines
// `sparkle::runGame`; without it the host shows its built-in demo scene.

#include "engine/base/Result.h"
#include "host/common/HostOptions.h"

#include <memory>

namespace sparkle {

class Director;
class Application;
class MessageBoxPresenter;

struct HostContext {
    const HostOptions& options;
    Director& director;
    Application& application;
    // The host's own alert boxes (a real window's); null: boxes close at once.
    std::shared_ptr<MessageBoxPresenter> messageBoxes = nullptr;
};

// A failed start-up (already logged) gives its reason; the host then ends with a failure status.
using GameEntry = Status (*)(const HostContext& context);

// The linked game's entry, or null when the host was built without the game.
GameEntry linkedGameEntry();

} // namespace sparkle
