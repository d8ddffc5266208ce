#pragma once
// ScrollLayer: a clipped view over a container of items, scrolled by dragging, optionally in
// whole pages. Within one touch it tells apart scrolling, picking a tool up (a move across the
// scroll direction) and clicking an item (a touch that hardly moves).

#include "engine/scene/ScrollView.h"
#include "game/widgets/Layer.h"

#include <functional>
#include <memory>

namespace sparkle {

enum ScrollLayerDirection { SCROLL_DIRECTION_HORIZONTAL, SCROLL_DIRECTION_VERTICAL };

inline constexpr float SCROLL_MOVE_THRESHOLD = 1;
inline constexpr float SCROLL_TOOL_PICKUP_THRESHOLD = 30;
// 20 points on phones and Android, 30 on iPad-class screens.
float SCROLL_STATIC_TOOL_CLICK_MOVE_THRESHOLD();
inline constexpr float SCROLL_BORDER_RESTRICTION_FACTOR = 3.0f / 4.0f;
inline constexpr float SCROLL_MOVE_DURATION = 0.2f;

class ScrollLayer : public Layer {
public:
    using PagingDoneHandler = std::function<void(ScrollLayer& sender, int currentPage, int previousPage)>;

    static std::shared_ptr<ScrollLayer> create();
    ScrollLayer();

    bool paginated = true;
    int pages = 1;
    float paginateFactor = 1.0f / 8.0f;
    int currentPage = 1;
    PagingDoneHandler onPagingDone;
    ScrollLayerDirection direction = SCROLL_DIRECTION_HORIZONTAL;
    Size containerSize;
    std::shared_ptr<Layer> container;
    bool isScrollTouched = false;
    bool isScrollMoving = false;
    bool isScrollEnded = true;
    bool playSoundOnSwipe = true;
    bool touchContainerDirect = false;

    void setupScroll();
    bool hasContainerItemTouched() const;
    void touchContainer(float x, float y);
    const std::shared_ptr<ScrollView>& getScrollView() const { return scrollView_; }

    // Replaces the layer's dispatch: the container's items get touches only through the
    // decision below. Gives true for every event.
    bool dispatchTouch(TouchPhase phase, float x, float y) override;
    bool setAttribute(const std::string& name, const AttributeValue& value) override;

private:
    float along(Vec2 v) const { return direction == SCROLL_DIRECTION_HORIZONTAL ? v.x : v.y; }
    float across(Vec2 v) const { return direction == SCROLL_DIRECTION_HORIZONTAL ? v.y : v.x; }
    Vec2 withAlong(Vec2 v, float value) const;
    float pageSize() const;
    float containerExtent() const;

    void touchBegan(float x, float y);
    void touchMoved(float x, float y);
    void touchEnded(float x, float y);
    bool tryPickUp(float x, float y);
    void settle(float diff);

    std::shared_ptr<ScrollView> scrollView_;
    Vec2 downPoint_;
    Vec2 previousPoint_;
    Vec2 downOffset_;
    float totalMove_ = 0;
    std::weak_ptr<Layer> touchedItem_;
    bool containerTouched_ = false;
    bool pickUpReleasedScroll_ = false;
};

} // namespace sparkle
