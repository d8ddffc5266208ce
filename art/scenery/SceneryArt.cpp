#include "core/Registry.h"

namespace art {

void addSceneryArt(Registry& registry) { (void)registry; }

} // namespace art
