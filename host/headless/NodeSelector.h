#pragma once
// Scripted touches addressed to what is on screen: a selector names nodes by picture, tag or
// class ("class=ToolLayer,picture=spa/tools/1c.png#2"), and the scene walk finds the shown nodes
// it matches, topmost first, with the box a touch aims at.

#include "engine/base/Result.h"
#include "engine/math/Vec2.h"
#include "engine/scene/NodeFacts.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sparkle {

class Node;

struct NodeSelector {
    std::optional<std::string> picture;
    std::optional<int> tag;
    std::optional<std::string> className;
    // Which match, counting from 1, topmost first.
    int index = 1;
    // As the script wrote it.
    std::string text;
};

// Errors say what is wrong with the selector, without the file and line.
Result<NodeSelector> parseNodeSelector(std::string_view text);

// A node as a dump shows it and a selector sees it.
struct SeenNode {
    std::shared_ptr<Node> node;
    NodeFacts facts;
    // It and every ancestor visible.
    bool visibleWithAncestors = false;
    // That, and its displayed opacity above 0.
    bool shown = false;
    // Displayed (cascaded) opacity.
    uint8_t opacity = 255;
    // Axis-aligned bounds of its content box in world points.
    Rect box;
};

// What a selector needs of a node; its picture and class come from the node's facts.
bool matches(const NodeSelector& selector, const SeenNode& node);

// The selector's K-th match among the shown nodes of the tree, counted topmost first (the
// reverse of drawing order, the order in which a touch reaches them), or null. Asked by picture,
// a node showing the picture of a parent that matches too (the sprite of a sprite layer) is its
// parent's picture and not counted again.
std::optional<SeenNode> findShownNode(const std::shared_ptr<Node>& root, const NodeSelector& selector);

// Where a touch aimed at a box lands: the centre of the part of the box that lies on the screen
// (a box mostly below it, as a long tool's, is touched where it shows), or nothing when no part
// of it does.
std::optional<Vec2> aimPoint(const Rect& box, const Rect& screen);

// The facts, display state and box of one node, given its parent's display state (null for a
// root).
SeenNode seeNode(const std::shared_ptr<Node>& node, const SeenNode* parent);

} // namespace sparkle
