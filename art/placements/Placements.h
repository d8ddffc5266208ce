#pragma once
// Where every model picture sits, per character and device class: read by the asset generator
// and by the scenes.

namespace placements {} // namespace placements
