#include "Scenery.h"
namespace art::scenery {
void addTools(Registry&) {}
} // namespace art::scenery
