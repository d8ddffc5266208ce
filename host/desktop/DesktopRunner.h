#pragma once
// Runs the game in an SDL2 window: the frame scaled to the window with letterboxing, the left
// mouse button or a touch screen as the finger, minimising as going to the background, real
// sound through the mixer.

#include "host/common/GameLink.h"
#include "host/common/HostOptions.h"

namespace sparkle {

class DesktopRunner {
public:
    explicit DesktopRunner(const HostOptions& options) : options_(options) {}

    // Gives the process exit code; 3 when there is no display to open a window on.
    int run(GameEntry entry);

private:
    const HostOptions& options_;
};

} // namespace sparkle
