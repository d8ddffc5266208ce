#pragma once
// The synthesised sound effects: clicks, chimes, swipes, the camera, and the spa tools' sounds.

#include "sound/Pcm.h"

#include <string>
#include <vector>

namespace art::sound {

struct Effect {
    std::string path; // under the resource root, e.g. "sfx/common/camera.mp3"
    Pcm (*make)();
};

// Every effect we synthesise, by file.
const std::vector<Effect>& effects();

} // namespace art::sound
