#include "core/Registry.h"

namespace art {

void addSoundArt(Registry& registry) { (void)registry; }

} // namespace art
