#pragma once
// The parental gate: before a link leaves the game, a small panel asks for the sum of two
// numbers spelled in words, with three answer buttons. Only the right answer lets the link go;
// a wrong answer or the close button leaves nothing opened. Off unless switched on.

#include "game/widgets/Layer.h"

#include <array>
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

inline constexpr int PANEL_TAG = 1;
inline constexpr int QUESTION_TAG = 2;
inline constexpr int CLOSE_TAG = 3;
// The answer buttons, left to right.
inline constexpr int FIRST_ANSWER_TAG = 11;

// Set by the host's --parental-gate; app.csv's parentalGate = 1 also switches the gate on.
inline bool requestedByHost = false;

// Also puts the gate before the rate-us popup's link.
void setEnabled(bool enabled);
bool isEnabled();

struct Question {
    int first = 0;
    int second = 0;
    // Three different sums, one of them right.
    std::array<int, 3> answers{};
    std::string text;
};

// The question the gate asked last.
const Question& lastQuestion();

// Two numbers from 1 to 9, drawn from the game's one generator.
Question makeQuestion();
// "one" to "nine".
const char* numberWord(int number);

// Gate off: runs `leave` at once. Gate on: asks over `parent` and runs `leave` after the right
// answer only; without a parent nothing leaves.
void guard(const std::shared_ptr<Layer>& parent, std::function<void()> leave);
// Opens the link through Utils, behind the gate; the popup goes over the control's scene root.
void openURL(Node& control, const std::string& url);

} // namespace ParentalGate
} // namespace sparkle
