/*
 * Queues alert boxes and paints the oldest one over a copy of the game's frame. Drawing is what
 * builds the scene tree and records the button's rectangle, and presses are tested against that
 * rectangle, so a box has to be drawn before a click can hit it. Closing a box discards the
 * layout, and the next draw builds the following box in the queue.
 */
#include "host/desktop/InWindowMessageBox.h"

#include "engine/render/Image.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Renderer.h"
#include "engine/text/Label.h"

#include <algorithm>
#include <cstring>

namespace sparkle {

namespace {

constexpr float PANEL_HEIGHT = 320;
constexpr float BUTTON_WIDTH = 220;
constexpr float BUTTON_HEIGHT = 96;

} // namespace

void InWindowMessageBox::open(const std::string& title, const std::string& text, const std::string& button,
                              std::function<void()> closed) {
    boxes_.push_back({title, text, button.empty() ? "OK" : button, std::move(closed)});
    // Only a box that lands at the front needs a new layout; a later one waits, and the tree on
    // show still belongs to the box ahead of it.
    if (boxes_.size() == 1) {
        built_ = false;
    }
}

// Needs a non-empty queue, since it reads the front box. The scene's y runs upwards from the
// bottom, colour layers are placed by their lower left corner and labels by their centre.
void InWindowMessageBox::build(int width, int height) {
    const Box& box = boxes_.front();
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    tree_ = Node::create();
    // The game dimmed behind the box, as a phone's alert does.
    tree_->addChild(ColorLayer::create({0, 0, 0, 140}, w, h));

    // Keeps 30 pixels free each side on narrow frames: a width of 500 gives a panel of 440, while
    // 640 gives the full 540.
    const float panelWidth = std::min(540.0f, w - 60);
    const float left = (w - panelWidth) / 2;
    const float bottom = (h - PANEL_HEIGHT) / 2;
    auto border = ColorLayer::create({120, 60, 140, 255}, panelWidth + 8, PANEL_HEIGHT + 8);
    border->setPosition(left - 4, bottom - 4);
    tree_->addChild(border);
    auto panel = ColorLayer::create({255, 250, 252, 255}, panelWidth, PANEL_HEIGHT);
    panel->setPosition(left, bottom);
    tree_->addChild(panel);

    const float textWidth = panelWidth - 60;
    auto title = Label::create(box.title, "Helvetica", 40, Size{textWidth, 56}, HorizontalAlignment::Center,
                               VerticalAlignment::Center);
    title->setColor({70, 30, 90});
    title->setPosition(w / 2, bottom + PANEL_HEIGHT - 56);
    tree_->addChild(title);
    auto text = Label::create(box.text, "Helvetica", 30, Size{textWidth, 90}, HorizontalAlignment::Center,
                              VerticalAlignment::Center);
    text->setColor({60, 60, 70});
    text->setPosition(w / 2, bottom + PANEL_HEIGHT - 140);
    tree_->addChild(text);

    const float buttonLeft = (w - BUTTON_WIDTH) / 2;
    const float buttonBottom = bottom + 30;
    auto button = ColorLayer::create({200, 70, 150, 255}, BUTTON_WIDTH, BUTTON_HEIGHT);
    button->setPosition(buttonLeft, buttonBottom);
    tree_->addChild(button);
    auto buttonText = Label::create(box.button, "Helvetica", 36, Size{BUTTON_WIDTH, BUTTON_HEIGHT},
                                    HorizontalAlignment::Center, VerticalAlignment::Center);
    buttonText->setColor({255, 255, 255});
    buttonText->setPosition(w / 2, buttonBottom + BUTTON_HEIGHT / 2);
    tree_->addChild(buttonText);

    buttonLeft_ = buttonLeft;
    buttonRight_ = buttonLeft + BUTTON_WIDTH;
    // Flips y for presses, which count from the top: at height 960 the button spans 350 to 446 in
    // the scene, so 514 to 610 here.
    buttonBottom_ = h - buttonBottom;
    buttonTop_ = h - (buttonBottom + BUTTON_HEIGHT);
    builtWidth_ = width;
    builtHeight_ = height;
    built_ = true;
}

void InWindowMessageBox::drawOver(const Image& frame, std::shared_ptr<Image>& into) {
    if (!into || into->width() != frame.width() || into->height() != frame.height()) {
        into = Image::createUnfilled(frame.width(), frame.height());
    }
    Image& out = *into;
    for (int y = 0; y < frame.height(); ++y) {
        std::memcpy(out.row(y), frame.row(y), static_cast<size_t>(frame.width()) * 4);
    }
    if (boxes_.empty()) {
        return;
    }
    // A resized frame also forces a rebuild, as layout and button rectangle depend on its size.
    if (!built_ || builtWidth_ != frame.width() || builtHeight_ != frame.height()) {
        build(frame.width(), frame.height());
    }
    Renderer::drawTree(*tree_, out);
}

bool InWindowMessageBox::press(Vec2 framePoint, const std::function<void(std::function<void()>)>& run) {
    // Before the first draw the rectangle is still that of an earlier box, or all zeros.
    if (boxes_.empty() || !built_) {
        return false;
    }
    if (framePoint.x < buttonLeft_ || framePoint.x >= buttonRight_ || framePoint.y < buttonTop_ ||
        framePoint.y >= buttonBottom_) {
        return false;
    }
    pressButton(run);
    return true;
}

void InWindowMessageBox::pressButton(const std::function<void(std::function<void()>)>& run) {
    if (boxes_.empty()) {
        return;
    }
    // The callback is taken out before its box is destroyed, and handed over last, so it may open
    // another box with the queue already up to date.
    std::function<void()> closed = std::move(boxes_.front().closed);
    boxes_.pop_front();
    built_ = false;
    if (closed) {
        run(std::move(closed));
    }
}

} // namespace sparkle
