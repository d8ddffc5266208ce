#pragma once
// Actions without duration: a call, showing and hiding. They act once, when they are reached.

#include "engine/actions/Action.h"

#include <functional>
#include <memory>

namespace sparkle {

// Calls a function. The function must not hold a strong reference to the node the action runs
// on (the node owns the action); capture a weak_ptr.
class CallFunc : public FiniteTimeAction {
public:
    static std::shared_ptr<CallFunc> create(std::function<void()> function);
    explicit CallFunc(std::function<void()> function) : FiniteTimeAction(0), function_(std::move(function)) {}
    void update(float progress) override;

private:
    std::function<void()> function_;
};

class Show : public FiniteTimeAction {
public:
    static std::shared_ptr<Show> create();
    Show() : FiniteTimeAction(0) {}
    void update(float progress) override;
};

class Hide : public FiniteTimeAction {
public:
    static std::shared_ptr<Hide> create();
    Hide() : FiniteTimeAction(0) {}
    void update(float progress) override;
};

} // namespace sparkle
