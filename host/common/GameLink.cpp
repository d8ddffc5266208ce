/*
 * Yields the address of runGame, or null, as SPARKLE_WITH_GAME decides at compile time.
 */
#include "host/common/GameLink.h"

namespace sparkle {

#ifdef SPARKLE_WITH_GAME
Status runGame(const HostContext& context);
GameEntry linkedGameEntry() {
    return &runGame;
}
#else
GameEntry linkedGameEntry() {
    return nullptr;
}
#endif

} // namespace sparkle
