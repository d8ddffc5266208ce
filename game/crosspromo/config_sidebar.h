#pragma once
// The sidebar: a vertical list of tappable cells on a scroll layer. Cells stack from the bottom
// up as they are added, the list opens at its top, and a tap optionally highlights its cell,
// scrolls it fully into view and calls the cell's callback.

#include "game/widgets/ScrollLayer.h"

#include <functional>
#include <memory>

namespace sparkle {

class SidebarLayer : public ScrollLayer {
public:
    using CellClickHandler = std::function<void(Layer& cell, float x, float y)>;
    static constexpr float SCROLL_INTO_VIEW_DURATION = 0.1f;
    static constexpr float SELECTED_SCALE = 1.2f;

    static std::shared_ptr<SidebarLayer> create();

    int totalItems = 0;
    // Sum of every cell's height and spacing: the container's height.
    float totalItemHeight = 0;
    std::weak_ptr<Layer> lastItemSelected;
    // Offset of the cells' centres from the view's centre line.
    float centerXOffset = 0;
    // Spacing above each cell.
    float buttonYPadding = 0;
    bool noScaleOnClick = false;
    bool noSoundOnClick = false;

    // Adds a centre-positioned cell on top of the others; `attrs` are set on the cell after the
    // sidebar's touch handlers.
    void addSubLayer(const std::shared_ptr<Layer>& cell, int tag, CellClickHandler onClick,
                     const Attributes& attrs = {});

private:
    void tap(Layer& cell, float x, float y, const CellClickHandler& onClick);
};

namespace config_sidebar {

std::shared_ptr<SidebarLayer> createSidebar(float width, float height, float centerXOffset,
                                            float buttonYPadding, bool noScaleOnClick, bool noSoundOnClick);

// A cell's tap counts only while its finger moved this far vertically at most.
float tapMoveThreshold();

} // namespace config_sidebar
} // namespace sparkle
