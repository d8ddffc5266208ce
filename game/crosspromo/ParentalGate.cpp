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
#include <optional>
#include <vector>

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
const char* const kWidePanel = "parental/panel-wide.png";
const char* const kKey = "parental/key.png";
const char* const kDeleteKey = "parental/key-delete.png";
const char* const kEnterKey = "parental/key-enter.png";
const char* const kSlot = "parental/slot.png";
const char* const kClose = "parental/close.png";
const char* const kKeySound = "sfx/common/bottom icon click.mp3";
const char* const kCloseSound = "sfx/common/share close.mp3";

constexpr Color3B kInk{0x5a, 0x3a, 0x4a};

// Keys: 124 x 104 points each (a grown-up's thumb hits them at once), in four rows of three as
// on a phone: 1 2 3 / 4 5 6 / 7 8 9 / delete 0 enter.
constexpr float kKeyWidth = 124;
constexpr float kKeyHeight = 104;
constexpr float kKeyGapX = 18;
constexpr float kKeyGapY = 14;
constexpr float kSlotWidth = 84;
constexpr float kSlotGap = 16;

// Where the parts sit on the panel. Upright, they stand in one column: the question, the
// answer's boxes, the keypad. On a landscape screen the tall panel would not fit: a wide one
// has the question and the boxes on the left, the keypad on the right.
struct Placement {
    Vec2 question;
    float questionWidth = 0;
    Vec2 slots;     // the middle box's centre
    Vec2 keypadTop; // the middle of the first row's top edge
};

Placement placementOn(const Rect& box, bool wide) {
    if (!wide) {
        return {{box.midX(), box.maxY() - 100},
                box.size.width - 110,
                {box.midX(), box.maxY() - 215},
                {box.midX(), box.maxY() - 285}};
    }
    const float left = box.minX() + 215;
    return {{left, box.midY() + 95}, 330, {left, box.midY() - 75}, {box.maxX() - 264, box.maxY() - 80}};
}

// What one opening of the gate has been told so far. Held by the keys' handlers (plain data:
// no node holds itself through it).
struct Entry {
    std::string digits;
    // Once decided (right, wrong or closed) the gate ignores every later touch, so that taps in
    // the 0.1 s it takes to go cannot open the link twice or answer again.
    bool decided = false;
    std::vector<std::weak_ptr<Label>> slots;
};

// The gate that asked last, while it lives: its answers and its popup.
struct Asking {
    std::weak_ptr<Entry> entry;
    std::weak_ptr<Node> popup;
};
Asking asking;

void showDigits(const Entry& entry) {
    for (size_t i = 0; i < entry.slots.size(); ++i) {
        if (auto slot = entry.slots[i].lock()) {
            slot->setString(i < entry.digits.size() ? std::string(1, entry.digits[i]) : std::string());
        }
    }
}

// The gate's rules, one touch at a time:
//   digit key     the digit is added; a digit past the answer's length is a wrong answer
//   delete key    the last digit goes (nothing when there is none)
//   enter key     the right answer lets the link go; anything else is a wrong answer
//   close button  closes, nothing opened
//   beside panel  a touch that begins and ends beside the panel closes, as the close button
//   on the panel  elsewhere on the panel: nothing
// Every way out closes the gate; only the right answer runs `leave`.
std::shared_ptr<SpriteLayer> createPanel(PopupDismiss closeCallback, const Question& question,
                                         std::function<void()> leave) {
    auto popup = config_popup::createDarkOverlay();
    auto entry = std::make_shared<Entry>();
    asking = {entry, popup};
    const Size canvas = __G__canvasSize;
    const bool wide = __G__isOrientationLandscape;
    auto panel = Sprite::create(wide ? kWidePanel : kPanel);
    panel->setPosition(canvas.width / 2, canvas.height / 2);
    popup->addChild(panel, 0, PANEL_TAG);
    const Rect box = panel->boundingBox();
    const Placement place = placementOn(box, wide);

    auto closed = [entry, closeCallback](const char* why) {
        if (entry->decided) {
            return;
        }
        entry->decided = true;
        cclog("%s", why);
        closeCallback();
    };
    auto wrong = [closed] { closed("parental gate: wrong answer, no link opened"); };

    auto text = Label::create(question.text, "Helvetica", 34, Size{place.questionWidth, 150},
                              HorizontalAlignment::Center, VerticalAlignment::Center);
    text->setColor(kInk);
    text->setPosition(place.question);
    popup->addChild(text, 1, QUESTION_TAG);

    for (int i = 0; i < ANSWER_DIGITS; ++i) {
        auto slot = Sprite::create(kSlot);
        const float x =
            place.slots.x + static_cast<float>(i - (ANSWER_DIGITS - 1) / 2.0f) * (kSlotWidth + kSlotGap);
        slot->setPosition(x, place.slots.y);
        popup->addChild(slot, 1);
        auto digit = Label::create("", "Helvetica:bold", 60);
        digit->setColor(kInk);
        digit->setPosition(x, place.slots.y + 6);
        popup->addChild(digit, 2, FIRST_SLOT_TAG + i);
        entry->slots.push_back(digit);
    }

    auto addButton = [&popup](const std::string& image, const std::string& sound, Vec2 centre, int tag) {
        auto button = ButtonLayer::create(image);
        button->touchSound = sound;
        // At the lift and at once, without waiting for the bounce: a grown-up types quickly.
        button->doClickHandlerOnTouchEnded = true;
        button->setPosition(centre);
        popup->addChild(button, 10, tag);
        button->setTouchPriority(1);
        popup->addToTouchResponders(button);
        return button;
    };

    auto close = addButton(kClose, kCloseSound, {box.maxX() - 40, box.maxY() - 40}, CLOSE_TAG);
    close->clickHandler = [closed](ButtonLayer&) { closed("parental gate closed, no link opened"); };

    const int answer = question.answer;
    auto keyCentre = [&place](int row, int column) {
        return Vec2{place.keypadTop.x + static_cast<float>(column - 1) * (kKeyWidth + kKeyGapX),
                    place.keypadTop.y - kKeyHeight / 2 - static_cast<float>(row) * (kKeyHeight + kKeyGapY)};
    };
    for (int digit = 0; digit <= 9; ++digit) {
        const int row = digit == 0 ? 3 : (digit - 1) / 3;
        const int column = digit == 0 ? 1 : (digit - 1) % 3;
        auto key = addButton(kKey, kKeySound, keyCentre(row, column), FIRST_DIGIT_TAG + digit);
        auto face = Label::create(std::to_string(digit), "Helvetica:bold", 54);
        face->setColor(Color3B::white());
        const Size size = key->getContentSize();
        face->setPosition(size.width / 2, size.height / 2 + 2);
        key->addChild(face, 1);
        key->clickHandler = [entry, wrong, digit](ButtonLayer&) {
            if (entry->decided) {
                return;
            }
            if (static_cast<int>(entry->digits.size()) >= ANSWER_DIGITS) {
                wrong();
                return;
            }
            entry->digits += static_cast<char>('0' + digit);
            showDigits(*entry);
        };
    }
    auto erase = addButton(kDeleteKey, kKeySound, keyCentre(3, 0), DELETE_TAG);
    erase->clickHandler = [entry](ButtonLayer&) {
        if (!entry->decided && !entry->digits.empty()) {
            entry->digits.pop_back();
            showDigits(*entry);
        }
    };
    auto enter = addButton(kEnterKey, kKeySound, keyCentre(3, 2), ENTER_TAG);
    enter->clickHandler = [entry, wrong, closeCallback, leave, answer](ButtonLayer&) {
        if (entry->decided) {
            return;
        }
        if (entry->digits != std::to_string(answer)) {
            wrong();
            return;
        }
        entry->decided = true;
        closeCallback();
        if (leave) {
            leave();
        }
    };

    // A touch that reaches no key lands on the popup itself.
    auto beside = std::make_shared<bool>(false);
    popup->touchBeganHandler = [beside, box](Layer& self, float x, float y) -> std::optional<bool> {
        *beside = !box.containsPoint(self.convertToNodeSpace({x, y}));
        return true;
    };
    popup->touchEndedHandler = [beside, box, closed](Layer& self, float x, float y) {
        const Vec2 local = self.convertToNodeSpace({x, y});
        if (*beside && !box.containsPoint(local)) {
            closed("parental gate closed, no link opened");
        }
    };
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

std::string numberInWords(int number) {
    static const char* const ones[] = {"zero",    "one",     "two",       "three",    "four",
                                       "five",    "six",     "seven",     "eight",    "nine",
                                       "ten",     "eleven",  "twelve",    "thirteen", "fourteen",
                                       "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
    static const char* const tens[] = {"",      "",      "twenty",  "thirty", "forty",
                                       "fifty", "sixty", "seventy", "eighty", "ninety"};
    if (number < 0 || number > 99) {
        return "";
    }
    if (number < 20) {
        return ones[number];
    }
    std::string words = tens[number / 10];
    if (number % 10 != 0) {
        words += std::string("-") + ones[number % 10];
    }
    return words;
}

Question makeQuestion() {
    Random& random = Random::shared();
    Question question;
    question.first = 10 * static_cast<int>(random.between(5, 9));
    do {
        question.second = static_cast<int>(random.between(21, 99));
    } while (question.second % 10 == 0 || question.first + question.second < 100);
    question.answer = question.first + question.second;
    question.text = "Grown-ups only: what is " + numberInWords(question.first) + " plus " +
                    numberInWords(question.second) + "?";
    return question;
}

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
    // Two presses in the moment before the gate shows would stack two gates on the scene: one
    // asks.
    auto open = asking.entry.lock();
    auto openPopup = asking.popup.lock();
    if (open && !open->decided && openPopup && openPopup->getParent() == parent.get()) {
        cclog("parental gate is asking already");
        return;
    }
    const Question question = makeQuestion();
    asked = question;
    cclog("parental gate asks: %s", question.text.c_str());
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
