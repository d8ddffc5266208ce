/*
 * Makes a hidden layer that finds its sibling tools by tag.
 */
#include "game/kit/dressBench.h"

namespace sparkle {

std::shared_ptr<dressBench> dressBench::create() {
    return std::make_shared<dressBench>();
}

dressBench::dressBench() {
    setVisible(false);
}

std::shared_ptr<Layer> dressBench::getTool(int page, int index) const {
    const Node* parent = getParent();
    // Page 2, index 3 is tag 20003; indexes from 0 to 9999 keep pages apart.
    return parent ? parent->getChildByTag<Layer>(10000 * page + index) : nullptr;
}

} // namespace sparkle
