#pragma once
// Layout records, from which Layer::layout builds children, and the registry of the class
// names those records use. Later subsystems register their own classes.

#include "game/widgets/Layer.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sparkle {

struct LayoutRecord {
    std::string className;
    float x = 0;
    float y = 0;
    int z = 0;
    int tag = 0;
    // Below 0: no responder; 0 or more: the child's priority, as a responder of the parent.
    int touch = -1;
    std::optional<std::string> image;
    std::optional<std::string> spriteFrameName;
    std::optional<float> width;
    std::optional<float> height;
    std::optional<Color3B> color;
    std::optional<bool> visible;
    std::optional<float> scale;
    Attributes attributes;
    std::vector<LayoutRecord> layout;
};

// A record of the common fields: class, lower-left corner, z-order, tag and touch priority.
LayoutRecord layoutRecord(std::string className, Vec2 corner, int z, int tag, int touch);

using LayerFactory = std::function<std::shared_ptr<Layer>()>;

// Adds or replaces a class name. Layer, SpriteLayer, ButtonLayer, ScrollLayer, ScratchLayer and
// ToolLayer are there from the start.
void registerLayerClass(const std::string& className, LayerFactory factory);
// A new object of the named class, or null for a name nobody registered.
std::shared_ptr<Layer> createLayerOfClass(const std::string& className);

} // namespace sparkle
