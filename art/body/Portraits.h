#pragma once
// The girls outside the dress-up scene: the three together on the home screen and each of them
// in the look of an activity on the choice screens.

namespace art {
class Registry;
}

namespace art::body {

void addPortraits(Registry& registry);

} // namespace art::body
