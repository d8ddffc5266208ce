#pragma once
// The running scene's tree as JSON, for scripts and the tests that read them: one object per
// node with its class, tag, z-order, visibility, displayed opacity, picture, box on screen, touch
// state and stored values, children in drawing order.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>

namespace sparkle {

class Scene;

// The scene's name as the event trace's `scene` line gives it; "(none)" without a scene.
std::string traceNameOf(const std::shared_ptr<Scene>& scene);

// {"scene": NAME, "frame": N, "root": {...}}; the scene is named as the event trace names it.
nlohmann::ordered_json dumpScene(const std::shared_ptr<Scene>& scene, uint64_t frame);

} // namespace sparkle
