/*
 * Runs one tick over the given trees: raises the shared tick number, gathers the running nodes
 * into one list, then walks that list twice, for timers and then for actions.
 */
#include "engine/scene/Scheduler.h"

#include "engine/scene/Node.h"

namespace sparkle {

namespace {

uint64_t tickCounter = 0;

void collectRunning(const std::shared_ptr<Node>& node, std::vector<std::shared_ptr<Node>>& out) {
    // A node that is not running keeps its whole subtree out of the tick.
    if (!node->isRunning()) {
        return;
    }
    out.push_back(node);
    for (const auto& child : node->getChildren()) {
        collectRunning(child, out);
    }
}

} // namespace

uint64_t Scheduler::currentTick() {
    return tickCounter;
}

void Scheduler::update(const std::vector<std::shared_ptr<Node>>& roots, float dt) {
    ++tickCounter;
    // Pinned for the whole tick: a callback may remove any of them from the tree.
    std::vector<std::shared_ptr<Node>> nodes;
    for (const auto& root : roots) {
        if (root) {
            collectRunning(root, nodes);
        }
    }
    for (const auto& node : nodes) {
        // Asked again because an earlier callback may have stopped this node after it was
        // collected.
        if (node->isRunning()) {
            node->advanceTimers(dt, tickCounter);
        }
    }
    for (const auto& node : nodes) {
        if (node->isRunning()) {
            node->advanceActions(dt, tickCounter);
        }
    }
}

} // namespace sparkle
