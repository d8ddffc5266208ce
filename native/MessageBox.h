#pragma once
// One-button alerts. The desktop host shows a real box; headless runs close it at once, so that
// its callback runs as if the player had pressed the button.

#include "native/Http.h"

#include <functional>
#include <string>

namespace sparkle {

class MessageBoxPresenter {
public:
    virtual ~MessageBoxPresenter() = default;
    // `closed` runs once, on the rendering thread, when the box closes.
    virtual void show(const std::string& title, const std::string& text, const std::string& button,
                      std::function<void()> closed) = 0;
};

// Closes every box at once: the callback is queued to the rendering thread (run at once when
// there is no queue), so it never runs inside the call that opened the box.
class ClosingMessageBoxPresenter final : public MessageBoxPresenter {
public:
    explicit ClosingMessageBoxPresenter(PostToRenderThread post = {}) : post_(std::move(post)) {}
    void show(const std::string& title, const std::string& text, const std::string& button,
              std::function<void()> closed) override;

private:
    PostToRenderThread post_;
};

} // namespace sparkle
