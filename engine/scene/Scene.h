#pragma once
// The root of a tree that the director runs: as large as the visible area, placed by its
// lower-left corner.

#include "engine/scene/Node.h"

#include <memory>
#include <string>

namespace sparkle {

class Scene : public Node {
public:
    static std::shared_ptr<Scene> create();
    Scene();

    // What the event trace calls the scene when it starts running ("scene NAME").
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& getName() const { return name_; }

private:
    std::string name_;
};

} // namespace sparkle
