#pragma once
// `cclog`, the game's log function: formats like printf and writes one line through the engine's
// logger, whose sink tests capture.

#include "engine/base/Log.h"

namespace sparkle {

// An empty line is written with cclog("%s", "").
void cclog(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace sparkle
