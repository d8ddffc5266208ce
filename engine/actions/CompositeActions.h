#pragma once
// Actions made of actions: one after another, all at once, a number of times, or for ever.

#include "engine/actions/Action.h"

#include <memory>
#include <vector>

namespace sparkle {

using FiniteActions = std::vector<std::shared_ptr<FiniteTimeAction>>;

// Runs its parts one after another; a part starts (takes its start values) when it is reached,
// and the time a step carries past the end of one part goes to the next.
class Sequence : public FiniteTimeAction {
public:
    static std::shared_ptr<Sequence> create(FiniteActions actions);
    explicit Sequence(FiniteActions actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float progress) override;

private:
    FiniteActions actions_;
    std::vector<float> starts_;
    size_t current_ = 0;
    bool currentStarted_ = false;
};

// Runs its parts together; it lasts as long as the longest.
class Spawn : public FiniteTimeAction {
public:
    static std::shared_ptr<Spawn> create(FiniteActions actions);
    explicit Spawn(FiniteActions actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float progress) override;

private:
    FiniteActions actions_;
    std::vector<bool> finished_;
};

// Runs one action a number of times; each round starts it afresh.
class Repeat : public FiniteTimeAction {
public:
    static std::shared_ptr<Repeat> create(std::shared_ptr<FiniteTimeAction> action, int times);
    Repeat(std::shared_ptr<FiniteTimeAction> action, int times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float progress) override;

private:
    std::shared_ptr<FiniteTimeAction> action_;
    int times_ = 1;
    int completed_ = 0;
};

// Runs one action again and again until stopped. An action of zero duration runs once a step.
class RepeatForever : public Action {
public:
    static std::shared_ptr<RepeatForever> create(std::shared_ptr<FiniteTimeAction> action);
    explicit RepeatForever(std::shared_ptr<FiniteTimeAction> action) : action_(std::move(action)) {}
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }

private:
    std::shared_ptr<FiniteTimeAction> action_;
    double elapsed_ = 0;
};

} // namespace sparkle
