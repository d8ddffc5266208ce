#include "Scenery.h"
namespace art::scenery {
void addBackgrounds(Registry&) {}
} // namespace art::scenery
