#pragma once
// Alert boxes of the desktop window: a real SDL message box over the game's window. The box is
// modal, as on a phone; its callback runs once it is closed, on the rendering thread. Where the
// display can show no native box, the box goes to `fallback` (drawn inside the game's window).

#include "native/MessageBox.h"

struct SDL_Window;

namespace sparkle {

class SdlMessageBoxPresenter final : public MessageBoxPresenter {
public:
    explicit SdlMessageBoxPresenter(PostToRenderThread post) : post_(std::move(post)) {}
    void setWindow(SDL_Window* window) { window_ = window; }
    using Fallback = std::function<void(const std::string& title, const std::string& text,
                                        const std::string& button, std::function<void()> closed)>;
    void setFallback(Fallback fallback) { fallback_ = std::move(fallback); }
    void show(const std::string& title, const std::string& text, const std::string& button,
              std::function<void()> closed) override;

private:
    PostToRenderThread post_;
    SDL_Window* window_ = nullptr;
    Fallback fallback_;
};

} // namespace sparkle
