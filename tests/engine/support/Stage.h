#pragma once
// A running root node and exact time steps for the tests of timers and actions.

#include "engine/scene/Node.h"
#include "engine/scene/Scheduler.h"

#include <memory>

namespace sparkle::testing {

struct Stage {
    std::shared_ptr<Node> root = Node::create();

    Stage() {
        root->onEnter();
        root->onEnterTransitionDidFinish();
    }
    ~Stage() {
        root->onExit();
        root->cleanup();
    }
    void step(float dt, int times = 1) {
        for (int i = 0; i < times; ++i) {
            Scheduler::update({root}, dt);
        }
    }
};

} // namespace sparkle::testing
