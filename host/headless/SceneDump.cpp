/*
 * Writes a scene tree as JSON whose keys keep the order in which they are set. dumpScene starts at
 * the root and dumpNode calls itself for the children, using seeNode, the same view of a node that
 * selectors match against. Hidden nodes are written too, with their flags telling them apart.
 */
#include "host/headless/SceneDump.h"

#include "engine/scene/NodeValues.h"
#include "engine/scene/Scene.h"
#include "host/headless/NodeSelector.h"

#include <cmath>

namespace sparkle {
namespace {

// Hundredths of a point: enough to find a pixel, short enough to read.
double rounded(float value) {
    // Works in double so that the JSON shows short numbers: 12.3456 becomes 12.35, without the
    // extra digits a widened float would bring.
    return std::round(static_cast<double>(value) * 100.0) / 100.0;
}

// Numbers, text and flags as they are; a value of any other type shows as null.
nlohmann::ordered_json dumpValues(const NodeValues& values) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const std::string& name : values.names()) {
        std::optional<NodeValues::Scalar> scalar = values.scalar(name);
        out[name] = scalar
                        ? std::visit([](const auto& value) { return nlohmann::ordered_json(value); }, *scalar)
                        : nlohmann::ordered_json(nullptr);
    }
    return out;
}

nlohmann::ordered_json dumpNode(const SeenNode& seen) {
    const Node& node = *seen.node;
    nlohmann::ordered_json out;
    out["class"] = seen.facts.className;
    out["tag"] = node.getTag();
    out["z"] = node.getZOrder();
    out["visible"] = node.isVisible();
    out["shown"] = seen.shown;
    out["opacity"] = seen.opacity;
    out["picture"] = seen.facts.picture ? nlohmann::ordered_json(*seen.facts.picture) : nullptr;
    out["box"] = {rounded(seen.box.origin.x), rounded(seen.box.origin.y), rounded(seen.box.size.width),
                  rounded(seen.box.size.height)};
    // The key is left out when the node has no touch facts, so a reader must test for it; "values"
    // below follows the same rule.
    if (seen.facts.touch) {
        out["touch"] = {{"enabled", seen.facts.touch->enabled},
                        {"priority", seen.facts.touch->priority},
                        {"responder", seen.facts.touch->responder}};
    }
    if (const NodeValues* values = node.storedValues(); values && !values->empty()) {
        out["values"] = dumpValues(*values);
    }
    // Made an array from the start, so a node without children gives an empty list and not null.
    nlohmann::ordered_json children = nlohmann::ordered_json::array();
    for (const std::shared_ptr<Node>& child : node.getChildren()) {
        // Passes this node's state down, since the child's shown flag and opacity depend on it.
        children.push_back(dumpNode(seeNode(child, &seen)));
    }
    out["children"] = std::move(children);
    return out;
}

} // namespace

// Tests for a missing scene first, as the name can be read only from an existing one.
std::string traceNameOf(const std::shared_ptr<Scene>& scene) {
    return !scene ? "(none)" : scene->getName().empty() ? "(unnamed)" : scene->getName();
}

nlohmann::ordered_json dumpScene(const std::shared_ptr<Scene>& scene, uint64_t frame) {
    nlohmann::ordered_json out;
    out["scene"] = traceNameOf(scene);
    out["frame"] = frame;
    // Without a scene the root is null, but all three keys are still present.
    out["root"] = scene ? dumpNode(seeNode(scene, nullptr)) : nullptr;
    return out;
}

} // namespace sparkle
