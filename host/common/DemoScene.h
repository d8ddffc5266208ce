#pragma once
// What a host shows when it was built without the game: a coloured background, a few pictures
// drawn in code that move by themselves, and a disc that follows the finger.

#include "engine/math/Vec2.h"

namespace sparkle {

class Director;

inline constexpr Color4B DEMO_BACKGROUND{255, 226, 238, 255};
// The centre of the disc that follows touches.
inline constexpr Color4B DEMO_FOLLOWER{140, 70, 210, 255};
inline constexpr float DEMO_FOLLOWER_RADIUS = 36;

// Sets a fixed-width design resolution of 640 points and runs the demo as the first scene.
void runDemoScene(Director& director);

} // namespace sparkle
