#pragma once
// A plain layer: draws nothing itself, has the size of the visible area and is placed by its
// lower-left corner (its anchor counts only for scaling and rotation). The game's layers derive
// from it.

#include "engine/scene/Node.h"

#include <memory>

namespace sparkle {

class LayerNode : public Node {
public:
    static std::shared_ptr<LayerNode> create();
    LayerNode();
};

} // namespace sparkle
