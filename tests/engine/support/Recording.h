#pragma once
// A node of any class that writes its lifecycle events into a shared journal as
// "<name>:<event>", so tests can check their order.

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace sparkle::testing {

template <typename Base> class Recording : public Base {
public:
    Recording(std::string name, std::vector<std::string>& journal)
        : name_(std::move(name)), journal_(journal) {}
    static std::shared_ptr<Recording> create(std::string name, std::vector<std::string>& journal) {
        return std::make_shared<Recording>(std::move(name), journal);
    }
    void onEnter() override {
        note("enter");
        Base::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        note("enterDone");
        Base::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        note("exitStart");
        Base::onExitTransitionDidStart();
    }
    void onExit() override {
        note("exit");
        Base::onExit();
    }
    void cleanup() override {
        note("cleanup");
        Base::cleanup();
    }

private:
    void note(const char* event) { journal_.push_back(name_ + ":" + event); }

    std::string name_;
    std::vector<std::string>& journal_;
};

} // namespace sparkle::testing
