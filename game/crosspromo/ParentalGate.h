#pragma once
// The parental gate: before a link leaves the game, a panel asks a grown-up for a sum spelled in
// words, typed on a keypad and confirmed. Only the right answer lets the link go; a wrong
// answer, the close button or a tap beside the panel leaves nothing opened. Off unless switched
// on.

#include "game/widgets/Layer.h"

#include <functional>
#include <memory>
#include <string>

namespace sparkle {

class Node;

// The popup parent of a control: its first ancestor whose own parent is missing or is not a
// Layer (a scene's root layer); null when the control has no parent.
std::shared_ptr<Layer> popupParentOf(Node& control);
// The outermost Layer among the control's ancestors (a scene's root layer, even from inside a
// scroll view's container); null when it has none.
std::shared_ptr<Layer> outermostLayerOf(Node& control);

namespace ParentalGate {

// Children of the gate's popup, apart from its overlay's tag.
inline constexpr int PANEL_TAG = 10;
inline constexpr int QUESTION_TAG = 11;
inline constexpr int CLOSE_TAG = 12;
// The keys: digit d has tag FIRST_DIGIT_TAG + d.
inline constexpr int FIRST_DIGIT_TAG = 20;
inline constexpr int DELETE_TAG = 30;
inline constexpr int ENTER_TAG = 31;
// The boxes that show the typed digits, left to right.
inline constexpr int FIRST_SLOT_TAG = 40;

// Every answer has this many digits: a random tapper must hit them all, in order, and then the
// enter key, without touching beside the panel.
inline constexpr int ANSWER_DIGITS = 3;

// Set by the host's --parental-gate; app.csv's parentalGate = 1 also switches the gate on.
inline bool requestedByHost = false;

// Also puts the gate before the rate-us popup's link.
void setEnabled(bool enabled);
bool isEnabled();

struct Question {
    int first = 0;
    int second = 0;
    int answer = 0;
    std::string text;
};

// The question the gate asked last.
const Question& lastQuestion();

// A round number of tens (fifty to ninety) plus a number from 21 to 99 that is not one, drawn
// from the game's one generator: a sum of three digits.
Question makeQuestion();
// "zero" to "ninety-nine"; empty outside that range.
std::string numberInWords(int number);

// Gate off: runs `leave` at once. Gate on: asks over `parent` and runs `leave` after the right
// answer only; without a parent nothing leaves.
void guard(const std::shared_ptr<Layer>& parent, std::function<void()> leave);
// Opens the link through Utils, behind the gate; the popup goes over the control's scene root.
void openURL(Node& control, const std::string& url);

} // namespace ParentalGate
} // namespace sparkle
