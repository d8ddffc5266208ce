#pragma once
// An alert box drawn inside the game's window, for a display where no native box can be shown
// (an X server without the core fonts SDL's box needs). Same title, text and button, modal like
// the native one: while it is open, clicks and keys reach it and not the game.

#include "engine/math/Vec2.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace sparkle {

class Image;
class Node;

class InWindowMessageBox {
public:
    void open(const std::string& title, const std::string& text, const std::string& button,
              std::function<void()> closed);
    bool isOpen() const { return !boxes_.empty(); }
    // The frame with the box drawn over it, into `into` (made anew at the frame's size).
    void drawOver(const Image& frame, std::shared_ptr<Image>& into);
    // A press at `framePoint` (pixels, top-left origin): true when it pressed the button, which
    // closes the box and hands its callback to `run`.
    bool press(Vec2 framePoint, const std::function<void(std::function<void()>)>& run);
    // Return or Escape: the button, as in the native box.
    void pressButton(const std::function<void(std::function<void()>)>& run);

private:
    struct Box {
        std::string title, text, button;
        std::function<void()> closed;
    };
    void build(int width, int height);

    std::deque<Box> boxes_;
    std::shared_ptr<Node> tree_;
    int builtWidth_ = 0, builtHeight_ = 0;
    bool built_ = false;
    // The button in frame pixels, top-left origin.
    float buttonLeft_ = 0, buttonTop_ = 0, buttonRight_ = 0, buttonBottom_ = 0;
};

} // namespace sparkle
