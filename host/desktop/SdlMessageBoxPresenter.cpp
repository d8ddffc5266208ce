/*
 * Shows a one-button SDL message box, waits for it to close, then hands the callback to the post
 * function.
 */
#include "host/desktop/SdlMessageBoxPresenter.h"

#include "engine/base/Log.h"

#include <SDL.h>

namespace sparkle {

void SdlMessageBoxPresenter::show(const std::string& title, const std::string& text,
                                  const std::string& button, std::function<void()> closed) {
    // The one button answers both Return and Escape, and an empty label becomes "OK".
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0,
         button.empty() ? "OK" : button.c_str()},
    };
    const SDL_MessageBoxData data{
        SDL_MESSAGEBOX_INFORMATION, window_, title.c_str(), text.c_str(), 1, buttons, nullptr};
    int pressed = -1;
    // A failure is only logged; the callback still runs, so a caller waiting for it is not left
    // hanging.
    if (SDL_ShowMessageBox(&data, &pressed) != 0) {
        log("message box \"%s\" could not be shown: %s", title.c_str(), SDL_GetError());
    }
    // Run later, never inside the call that opened the box, as on every other platform.
    if (closed) {
        if (post_) {
            post_(std::move(closed));
        } else {
            // Without a post function the callback runs before `show` returns.
            closed();
        }
    }
}

} // namespace sparkle
