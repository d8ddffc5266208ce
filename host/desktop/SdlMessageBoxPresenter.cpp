#include "host/desktop/SdlMessageBoxPresenter.h"

#include "engine/base/Log.h"

#include <SDL.h>

namespace sparkle {

void SdlMessageBoxPresenter::show(const std::string& title, const std::string& text,
                                  const std::string& button, std::function<void()> closed) {
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0,
         button.empty() ? "OK" : button.c_str()},
    };
    const SDL_MessageBoxData data{
        SDL_MESSAGEBOX_INFORMATION, window_, title.c_str(), text.c_str(), 1, buttons, nullptr};
    int pressed = -1;
    // SDL's X11 box needs a core font of the X server ("-*-*-medium-r-normal--*-120-*"); a bare
    // server (Xvfb, a minimal X install) has none, and SDL then says only that no message
    // system is available. The box is drawn in the game's window instead.
    if (SDL_ShowMessageBox(&data, &pressed) != 0) {
        if (fallback_) {
            log("message box \"%s\" drawn in the game's window: %s", title.c_str(), SDL_GetError());
            fallback_(title, text, button, std::move(closed));
            return;
        }
        log("message box \"%s\" could not be shown: %s", title.c_str(), SDL_GetError());
    }
    // Run later, never inside the call that opened the box, as on every other platform.
    if (closed) {
        if (post_) {
            post_(std::move(closed));
        } else {
            closed();
        }
    }
}

} // namespace sparkle
