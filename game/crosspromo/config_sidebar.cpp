/*
 * Builds a scrolling column of cells and turns touches on them into taps. createSidebar configures
 * the layer and sets up its scroll view; addSubLayer then grows the container, places a cell above
 * the earlier ones and gives it three touch handlers that share one CellTouch. A touch with little
 * vertical movement ends in tap, which moves the highlight, scrolls the cell into view and runs
 * the callback last.
 */
#include "game/crosspromo/config_sidebar.h"

#include "engine/audio/AudioEngine.h"
#include "game/shell/Geometry.h"

#include <cmath>

namespace sparkle {
namespace {

const char* const kTapSound = "sfx/common/right side icon click.mp3";

// What a cell notes during one touch.
struct CellTouch {
    float verticalMove = 0;
    Vec2 lastPoint;
};

} // namespace

std::shared_ptr<SidebarLayer> SidebarLayer::create() {
    return std::make_shared<SidebarLayer>();
}

void SidebarLayer::addSubLayer(const std::shared_ptr<Layer>& cell, int tag, CellClickHandler onClick,
                               const Attributes& attrs) {
    if (!cell || !container) {
        return;
    }
    const float height = cell->getContentSize().height;
    const Size view = getContentSize();
    // With 10 of padding, two cells 100 high bring the total to 110 and then 220, and their
    // centres to 50 and 160.
    totalItemHeight += height + buttonYPadding;
    totalItems += 1;
    getScrollView()->setContentSize({container->getContentSize().width, totalItemHeight});
    cell->setPosition(view.width / 2 + centerXOffset, totalItemHeight - buttonYPadding - height / 2);

    auto touch = std::make_shared<CellTouch>();
    cell->touchBeganHandler = [touch](Layer&, float x, float y) -> std::optional<bool> {
        touch->verticalMove = 0;
        touch->lastPoint = {x, y};
        return std::nullopt;
    };
    cell->touchMovedHandler = [touch](Layer&, float x, float y) {
        // Steps are summed without their sign, so 15 up and 15 back down count as 30 and exceed a
        // threshold of 20.
        touch->verticalMove += std::fabs(y - touch->lastPoint.y);
        touch->lastPoint = {x, y};
    };
    // Weak, because the sidebar's container holds the cell and the cell holds this handler; a
    // strong pointer would close an ownership cycle.
    std::weak_ptr<SidebarLayer> weakSelf = std::static_pointer_cast<SidebarLayer>(shared_from_this());
    cell->touchEndedHandler = [touch, weakSelf, onClick = std::move(onClick)](Layer& sender, float x,
                                                                              float y) {
        if (touch->verticalMove > config_sidebar::tapMoveThreshold()) {
            return;
        }
        if (auto self = weakSelf.lock()) {
            self->tap(sender, x, y, onClick);
        }
    };
    cell->applyAttributes(attrs);

    container->addChild(cell, 1, tag);
    container->addToTouchResponders(cell);
    // Lines the top of the content up with the top of the view: a total of 330 in a view of 200
    // gives -130.
    getScrollView()->setContentOffset({0, view.height - totalItemHeight});
}

void SidebarLayer::tap(Layer& cell, float x, float y, const CellClickHandler& onClick) {
    // Keeps the cell, and the callback stored in its handler, alive if the callback removes the
    // cell from the list.
    auto pinned = std::static_pointer_cast<Layer>(cell.shared_from_this());
    if (!noScaleOnClick) {
        if (auto previous = lastItemSelected.lock()) {
            previous->setScale(1.0f);
        }
        cell.setScale(SELECTED_SCALE);
    }
    lastItemSelected = pinned;

    const float height = cell.getContentSize().height;
    const float lower = cell.getPositionY() - height / 2 - buttonYPadding;
    const float upper = cell.getPositionY() + height / 2 + buttonYPadding;
    const auto& scroll = getScrollView();
    // The visible strip starts at the negated offset. At -130 a view of 200 shows 130 to 330; a
    // cell 100 high centred at 160 with 10 of padding has its lower bound at 100, so the offset
    // becomes -100.
    const float bottom = -scroll->getContentOffset().y;
    const float view = getContentSize().height;
    if (lower < bottom) {
        scroll->setContentOffsetInDuration({0, -lower}, SCROLL_INTO_VIEW_DURATION);
    } else if (upper > bottom + view) {
        scroll->setContentOffsetInDuration({0, -(upper - view)}, SCROLL_INTO_VIEW_DURATION);
    }

    if (!noSoundOnClick) {
        AudioEngine::getInstance().playEffect(kTapSound, false);
    }
    if (onClick) {
        onClick(cell, x, y);
    }
}

namespace config_sidebar {

std::shared_ptr<SidebarLayer> createSidebar(float width, float height, float centerXOffset,
                                            float buttonYPadding, bool noScaleOnClick, bool noSoundOnClick) {
    auto sidebar = SidebarLayer::create();
    sidebar->setContentSize({width, height});
    sidebar->paginated = false;
    sidebar->direction = SCROLL_DIRECTION_VERTICAL;
    sidebar->centerXOffset = centerXOffset;
    sidebar->buttonYPadding = buttonYPadding;
    sidebar->noScaleOnClick = noScaleOnClick;
    sidebar->noSoundOnClick = noSoundOnClick;
    sidebar->setupScroll();
    return sidebar;
}

float tapMoveThreshold() {
    return __G__iOSValue2(20.0f, 40.0f);
}

} // namespace config_sidebar
} // namespace sparkle
