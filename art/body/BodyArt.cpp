#include "core/Registry.h"

namespace art {

void addBodyArt(Registry& registry) { (void)registry; }

} // namespace art
