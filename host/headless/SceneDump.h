#pragma once
// The running scene's tree as JSON, for scripts and the tests that read them: one object per
// node with its class, tag, z-order, visibility, displayed opacity, picture, box on screen and
// touch state, children in drawing order.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>

namespace sparkle {

class Scene;

// {"scene": NAME, "frame": N, "root": {...}}; the scene is named as the event trace names it.
nlohmann::ordered_json dumpScene(const std::shared_ptr<Scene>& scene, uint64_t frame);

} // namespace sparkle
