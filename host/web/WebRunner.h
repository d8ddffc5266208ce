#pragma once
// Runs the game in a web page: a frame on each of the browser's animation frames with the game's
// own clock, the frame shown on the page's canvas (letterboxed, scaled smoothly, in device
// pixels), pointer events as the finger, a hidden tab as the background. The page's loader has
// put the resource tree and the writable folder into the file system before this starts.

#include "host/common/GameLink.h"
#include "host/common/HostOptions.h"

namespace sparkle {

class WebRunner {
public:
    explicit WebRunner(const HostOptions& options) : options_(options) {}

    // Starts the game and the frame loop, then returns: the page drives the frames from then
    // on. Gives a failure status when the game could not start.
    int start(GameEntry entry);

private:
    const HostOptions& options_;
};

} // namespace sparkle
