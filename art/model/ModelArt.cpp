/*
 * Offers a registration hook that leaves the given registry untouched.
 */
#include "core/Registry.h"

namespace art {

void addModelArt(Registry& registry) { (void)registry; }

} // namespace art
