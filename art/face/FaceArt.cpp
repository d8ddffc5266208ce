#include "core/Registry.h"

namespace art {

void addFaceArt(Registry& registry) { (void)registry; }

} // namespace art
