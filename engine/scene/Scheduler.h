#pragma once
// Advances the timers and actions of running trees by one tick, and numbers the ticks so that
// what is made during a tick starts counting time in the next one.

#include <cstdint>
#include <memory>
#include <vector>

namespace sparkle {

class Node;

class Scheduler {
public:
    // The number of the tick in progress (or of the last one, between ticks).
    static uint64_t currentTick();
    // One tick: every running node of the trees, in tree order, first has its timers advanced,
    // then its actions. The nodes are collected before any callback runs, so nodes added during
    // the tick wait for the next one; removed ones are skipped as they are no longer running.
    static void update(const std::vector<std::shared_ptr<Node>>& roots, float dt);
};

} // namespace sparkle
