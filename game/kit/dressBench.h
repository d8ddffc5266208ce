#pragma once
// dressBench: the handler holder of the make-up and dress-up benches, an empty hidden layer.
// The scene receives category clicks and navigation through it and finds the tools, which are
// its siblings tagged 10000 x page + index.

#include "game/widgets/ButtonLayer.h"
#include "game/widgets/Layer.h"

#include <functional>

namespace sparkle {

class dressBench : public Layer {
public:
    static std::shared_ptr<dressBench> create();
    dressBench();

    // Category buttons call popHandler; the scenes replace it to open the item pop-up.
    std::function<void(ButtonLayer& button)> popHandler = [](ButtonLayer&) {};
    std::function<void()> doneHandler;
    std::function<void()> returnHandler;
    std::function<void()> resetHandler;

    // The bench's sibling tagged 10000 x page + index, or null.
    std::shared_ptr<Layer> getTool(int page, int index) const;
};

} // namespace sparkle
