/*
 * Puts a small addition question between a control and the link it wants to open. A link arrives
 * as a function to run; with the gate off it runs at once, and with it on it is carried into a
 * popup and runs only from the button with the right sum. The switch and the last question asked
 * are shared by the whole file. Turning the switch on also hooks the gate into the popup kit's
 * link guard. The two tree walks at the top find the layer a popup is to be shown on.
 */
#include "game/crosspromo/ParentalGate.h"

#include "engine/platform/Random.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "game/kit/config_popup.h"
#include "game/shell/Cclog.h"
#include "game/shell/Globals.h"
#include "game/widgets/ButtonLayer.h"
#include "native/Utils.h"

#include <algorithm>

namespace sparkle {

// Climbs from the control's parent for as long as the next parent up is a Layer, and stops at the
// first one that is not. For a control in layer A, inside layer B, inside a plain node, the result
// is B. It is null when there is no parent, or when the node where the climb stops is not a Layer
// itself.
std::shared_ptr<Layer> popupParentOf(Node& control) {
    Node* candidate = control.getParent();
    while (candidate && dynamic_cast<Layer*>(candidate->getParent()) != nullptr) {
        candidate = candidate->getParent();
    }
    if (!candidate) {
        return nullptr;
    }
    return std::dynamic_pointer_cast<Layer>(candidate->shared_from_this());
}

// Unlike popupParentOf, this goes all the way to the root and keeps the last Layer it met, so a
// plain node in between does not end the search. For a control in layer A, inside a plain node,
// inside layer B, this gives B where popupParentOf gives A.
std::shared_ptr<Layer> outermostLayerOf(Node& control) {
    Layer* outermost = nullptr;
    for (Node* node = control.getParent(); node; node = node->getParent()) {
        if (auto* layer = dynamic_cast<Layer*>(node)) {
            outermost = layer;
        }
    }
    if (!outermost) {
        return nullptr;
    }
    return std::static_pointer_cast<Layer>(outermost->shared_from_this());
}

namespace ParentalGate {
namespace {

bool enabled = false;
Question asked;

const char* const kPanel = "parental/panel.png";
const char* const kAnswer = "parental/answer.png";
const char* const kClose = "parental/close.png";

// The buttons are children of the popup, not of the panel, so they are placed from the panel's
// bounding box, which is in the popup's coordinates. closeCallback must be callable, as it is used
// without a check; leave may be empty.
std::shared_ptr<SpriteLayer> createPanel(PopupDismiss closeCallback, const Question& question,
                                         std::function<void()> leave) {
    auto popup = config_popup::createDarkOverlay();
    const Size canvas = __G__canvasSize;
    auto panel = Sprite::create(kPanel);
    panel->setPosition(canvas.width / 2, canvas.height / 2);
    popup->addChild(panel, 0, PANEL_TAG);
    const Rect box = panel->boundingBox();

    auto text = Label::create(question.text, "Helvetica", 34, Size{box.size.width - 80, 140},
                              HorizontalAlignment::Center, VerticalAlignment::Center);
    text->setColor(Color3B::black());
    text->setPosition(box.midX(), box.maxY() - 130);
    popup->addChild(text, 1, QUESTION_TAG);

    auto addButton = [&popup](const std::string& image, Vec2 centre, int tag) {
        auto button = ButtonLayer::create(image);
        button->touchSound = "sfx/common/bottom icon click.mp3";
        button->setPosition(centre);
        popup->addChild(button, 10, tag);
        button->setTouchPriority(1);
        popup->addToTouchResponders(button);
        return button;
    };

    auto close = addButton(kClose, {box.maxX() - 40, box.maxY() - 40}, CLOSE_TAG);
    close->clickHandler = [closeCallback](ButtonLayer&) {
        cclog("parental gate closed, no link opened");
        closeCallback();
    };
    const int right = question.first + question.second;
    for (int i = 0; i < 3; ++i) {
        // The offsets are -150, 0 and 150, which centres the row of three on the panel.
        const float x = box.midX() + static_cast<float>(i - 1) * 150;
        auto answer = addButton(kAnswer, {x, box.minY() + 100}, FIRST_ANSWER_TAG + i);
        auto number =
            Label::create(std::to_string(question.answers[static_cast<size_t>(i)]), "Helvetica", 48);
        number->setColor(Color3B::white());
        const Size size = answer->getContentSize();
        number->setPosition(size.width / 2, size.height / 2);
        answer->addChild(number, 1);
        const bool isRight = question.answers[static_cast<size_t>(i)] == right;
        // Every answer closes the popup, and does so before leave runs. A wrong one therefore
        // gives no second try at the same question: the player has to press the link again and
        // gets a newly drawn one.
        answer->clickHandler = [closeCallback, leave, isRight](ButtonLayer&) {
            closeCallback();
            if (!isRight) {
                cclog("parental gate: wrong answer, no link opened");
                return;
            }
            if (leave) {
                leave();
            }
        };
    }
    return popup;
}

} // namespace

// Switching off installs an empty guard, so the popup kit's hook always follows the switch.
void setEnabled(bool on) {
    enabled = on;
    // The rate-us popup's link goes through the same gate.
    config_popup::linkGuard() = on ? config_popup::LinkGuard([](Node& control, std::function<void()> leave) {
        guard(outermostLayerOf(control), std::move(leave));
    })
                                   : config_popup::LinkGuard();
}

const Question& lastQuestion() {
    return asked;
}

bool isEnabled() {
    return enabled;
}

// Outside 0 to 9 the result is an empty string, which keeps the table from being read past its
// ends.
const char* numberWord(int number) {
    static const char* const words[] = {"zero", "one", "two",   "three", "four",
                                        "five", "six", "seven", "eight", "nine"};
    return number >= 0 && number <= 9 ? words[number] : "";
}

Question makeQuestion() {
    Random& random = Random::shared();
    Question question;
    question.first = static_cast<int>(random.between(1, 9));
    question.second = static_cast<int>(random.between(1, 9));
    const int right = question.first + question.second;
    // Two wrong sums near the right one, all three different and between 2 and 18.
    std::array<int, 3> answers{right, 0, 0};
    int filled = 1;
    // Rejected candidates are drawn again. For 1 + 1 the sum is 2, so 1 is too low and 2 is
    // already taken, while 3 to 6 pass. At the other end, 18 still leaves 14 to 17, so there are
    // enough values to finish. Only the filled part of the array is searched, as the rest holds
    // placeholders.
    while (filled < 3) {
        const int candidate = right + static_cast<int>(random.between(-4, 4));
        if (candidate < 2 || candidate > 18 ||
            std::find(answers.begin(), answers.begin() + filled, candidate) != answers.begin() + filled) {
            continue;
        }
        answers[static_cast<size_t>(filled++)] = candidate;
    }
    // The right sum has been in slot 0 so far. Swapping moves it: {12, 10, 15} with rightAt 2
    // becomes {15, 10, 12}.
    const auto rightAt = static_cast<size_t>(random.between(0, 2));
    std::swap(answers[0], answers[rightAt]);
    question.answers = answers;
    question.text = std::string("Grown-ups only: what is ") + numberWord(question.first) + " plus " +
                    numberWord(question.second) + "?";
    return question;
}

// Returns without waiting for an answer, so leave may run long after this call or not at all. With
// the gate on and no parent to ask on, the link is dropped rather than opened unasked.
void guard(const std::shared_ptr<Layer>& parent, std::function<void()> leave) {
    if (!enabled) {
        if (leave) {
            leave();
        }
        return;
    }
    if (!parent) {
        cclog("parental gate has no scene to ask on, no link opened");
        return;
    }
    const Question question = makeQuestion();
    asked = question;
    cclog("parental gate asks: %s", question.text.c_str());
    // The builder keeps its own copy of the question, so a later call that overwrites the shared
    // one cannot change the sum this popup checks against.
    __G__showPopup(
        [question, leave = std::move(leave)](PopupDismiss closeCallback) {
            return createPanel(std::move(closeCallback), question, leave);
        },
        parent, false);
}

// The address is captured by value because the answer can come after the caller's string is gone.
void openURL(Node& control, const std::string& url) {
    guard(outermostLayerOf(control), [url] { Utils::sharedUtils().openURL(url); });
}

} // namespace ParentalGate
} // namespace sparkle
