#pragma once
// The parts of the face area, each registering its pictures.

#include "core/Registry.h"

namespace art::face {

void addMakeupItems(Registry& registry); // eyes, brows, eye shadow, eye line, lashes, blusher, lips, jewels
void addSpaFace(Registry& registry);     // bodies, towels, blemishes, foam, mask, drops, masks, sheets
void addMakeupIcons(Registry& registry); // "makeup/icons/**"

} // namespace art::face
