/*
 * Passes printf-style arguments on to the engine's logv as a va_list.
 */
#include "game/shell/Cclog.h"

#include <cstdarg>

namespace sparkle {

void cclog(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    logv(format, arguments);
    va_end(arguments);
}

} // namespace sparkle
