#pragma once
// The root of a tree that the director runs: as large as the visible area, placed by its
// lower-left corner.

#include "engine/scene/Node.h"

#include <memory>

namespace sparkle {

class Scene : public Node {
public:
    static std::shared_ptr<Scene> create();
    Scene();
};

} // namespace sparkle
