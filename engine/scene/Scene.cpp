/*
 * Builds a node as large as the director's visible area, whose size is read once, at construction.
 */
#include "engine/scene/Scene.h"

#include "engine/director/Director.h"

namespace sparkle {

std::shared_ptr<Scene> Scene::create() {
    return std::make_shared<Scene>();
}

Scene::Scene() {
    setAnchorPoint({0.5f, 0.5f});
    ignoreAnchorPointForPosition(true);
    setContentSize(Director::instance().getVisibleSize());
}

} // namespace sparkle
