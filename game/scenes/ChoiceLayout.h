#pragma once
// What the activity and character choice screens share: the places of the three choices, their
// check marks and the next button per device class, and the layout records made from them.

#include "game/widgets/Layout.h"

#include <functional>
#include <string>
#include <vector>

namespace sparkle {
class Scene;
}

namespace sparkle::choice_layout {

inline constexpr int BACKGROUND_TAG = 1;
inline constexpr int FIRST_CHECK_TAG = 100;
inline constexpr int CHOICE_Z = 10;
inline constexpr int CHECK_Z = 11;
inline constexpr float CHOICE_SCALE = 1.1f;
inline constexpr float MIN_CLICK_INTERVAL = 1.0f;

// The three places, in the order upper centre, lower left, lower right.
enum class Place { UpperCentre, LowerLeft, LowerRight };

std::string backgroundPicture();

LayoutRecord background();
// A choice button at its place; `tag` as the screen gives it.
LayoutRecord choice(Place place, int tag, std::string image, std::function<void(ButtonLayer&)> click);
// The check mark of the place, tag 100, 101 or 102, hidden.
LayoutRecord checkMark(Place place);
LayoutRecord nextButton(int tag, std::function<void(ButtonLayer&)> click);

// Shows the check mark `tag` and hides the other two.
void showOnlyCheckMark(Layer& root, int tag);

// Sets the class-wide touch sound, builds the root from the records, clears the sound, turns
// dispatching on and puts the root into a new scene named `name`.
std::shared_ptr<Scene> buildScreen(const std::string& name, const std::vector<LayoutRecord>& records,
                                   std::function<void(Layer&)> onEnter);

} // namespace sparkle::choice_layout
