#pragma once
// What a scene dump and a touch addressed to a node read of it: the name of its class, the
// picture it shows and, for nodes that take touches, how they take them. Filled only when a dump
// or a selector asks; drawing and touch dispatch never do.

#include <optional>
#include <string>
#include <typeinfo>

namespace sparkle {

struct TouchFacts {
    bool enabled = false;
    int priority = 0;
    // Whether its parent offers it touches (it is in the parent's responder list).
    bool responder = false;
};

struct NodeFacts {
    // The object's own class, e.g. "ToolLayer" rather than one of its bases.
    std::string className;
    // The resource name of the picture it draws, as the game asked for it.
    std::optional<std::string> picture;
    std::optional<TouchFacts> touch;
};

// A class's name without its namespaces: "Sprite" for sparkle::Sprite.
std::string unqualifiedClassName(const std::type_info& type);

} // namespace sparkle
