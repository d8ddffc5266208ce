#pragma once
// `cclog`, the game's log function: formats like printf and writes one line. It writes through
// the process's replaceable log sink (native/NativeLog.h), which tests capture.

#include "native/NativeLog.h"

namespace sparkle {

// An empty line is written with cclog("%s", "").
void cclog(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace sparkle
