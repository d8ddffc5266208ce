#pragma once
// An action changes a property of the node it runs on over time; the node owns it while it runs.
// Finite actions are driven by their progress from 0 to 1; composites drive their parts the same
// way, so time left over by one part flows into the next.

#include <memory>

namespace sparkle {

class Node;

class Action {
public:
    static constexpr int INVALID_TAG = -1;

    virtual ~Action() = default;
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;

    // Binds the action to its node and takes the start values. Called by Node::runAction.
    virtual void startWithTarget(Node* target);
    // Detaches from the node; the action does nothing more until started again.
    virtual void stop();
    // For a node being destroyed: forget it without calling back into it.
    void detachFromTarget() { target_ = nullptr; }
    // Advances by dt seconds of the node's time.
    virtual void step(float dt) = 0;
    virtual bool isDone() const = 0;

    Node* getTarget() const { return target_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

protected:
    Action() = default;
    // The node the action acts on. The node owns the action, so it outlives it while set.
    Node* target_ = nullptr;

private:
    int tag_ = INVALID_TAG;
};

// An action with a duration. update(1) writes the exact end value; a zero duration reaches it
// at the first step.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    // progress from 0 (start) to 1 (end).
    virtual void update(float progress) = 0;

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }

protected:
    explicit FiniteTimeAction(float duration);

private:
    float duration_ = 0;
    double elapsed_ = 0;
    bool done_ = false;
};

} // namespace sparkle
