/*
 * Fills a scrolling grid with a category's buttons and applies the pressed one to the layers under
 * the category's holder. createPanel builds the hidden panel and its list; reloadData then empties
 * the list's container, sizes it and adds a close button, a clear button and the item buttons. A
 * press goes to itemAction, which changes the main layer and, in paint mode, its followers, then
 * calls the scene's handlers and finally closeHandler. Buttons reach the panel and the holder
 * through weak pointers, and layers are looked up by tag at press time, so missing ones are
 * skipped.
 */
#include "game/kit/popItemsLayer.h"

#include "engine/audio/AudioEngine.h"
#include "engine/scene/ColorLayer.h"
#include "game/kit/PathPattern.h"
#include "game/shell/Cclog.h"
#include "game/shell/Globals.h"
#include "game/widgets/Layout.h"
#include "game/widgets/ScratchLayer.h"
#include "game/widgets/SpriteLayer.h"

#include <cmath>

namespace sparkle {

namespace {

constexpr const char* CLICK_SOUND = "sfx/common/menu-item-click.mp3";

// The name of the count in the layer's value store.
constexpr const char* ITEM_CHANGED_COUNT = "itemChangedCount";

// A new picture for a surface, held by the surface. A model surface keeps the path it was built
// with: that is the picture it loads again after moving to another scene.
void setSurfacePicture(ScratchLayer& surface, const std::string& path) {
    surface.scratchSprite = Sprite::create(path);
}

// The flag is set before reset() so that the redraw runs with it; nothing here puts it back
// afterwards.
void drawWhole(ScratchLayer& surface) {
    surface.scratchOut = true;
    surface.reset();
}

// Paint-mode clear of a following layer, decided by the main layer's default id.
void clearFollower(Node& holder, const CategoryFollower& follower, bool mainHasDefault, bool whole) {
    if (!follower.present) {
        return;
    }
    auto layer = holder.getChildByTag<ScratchLayer>(follower.tag);
    if (!layer) {
        return;
    }
    // A main layer without a default is hidden by the clear button, so its followers are hidden
    // with it.
    if (!mainHasDefault) {
        layer->setVisible(false);
        return;
    }
    // Without a default id of its own the follower's pattern is filled with 0; a fixed picture
    // with no placeholder doesn't depend on the number.
    setSurfacePicture(*layer, formatPathPattern(follower.picturePattern, follower.defaultId.value_or(0)));
    if (whole) {
        drawWhole(*layer);
    }
}

// The follower takes the same item number as the main layer but puts it into its own pattern. It
// is shown again first, since an earlier clear may have hidden it.
void chooseForFollower(Node& holder, const CategoryFollower& follower, int item, bool whole) {
    if (!follower.present) {
        return;
    }
    auto layer = holder.getChildByTag<ScratchLayer>(follower.tag);
    if (!layer) {
        return;
    }
    layer->setVisible(true);
    setSurfacePicture(*layer, formatPathPattern(follower.picturePattern, item));
    layer->setupScratch();
    if (whole) {
        drawWhole(*layer);
    }
}

// The action of button `index` (1: the clear button; k + 1: item k).
void itemAction(const CategoryRecord& data, popItemsLayer& panel, int index) {
    AudioEngine::getInstance().playEffect(CLICK_SOUND, false);
    auto holder = data.holder.lock();
    auto main = holder ? holder->getChildByTag<Layer>(data.mainTag) : nullptr;
    // An earlier clear may have hidden the layer. The clear branches below hide it again when
    // there is no default to go back to.
    if (main) {
        main->setVisible(true);
    }
    // Button 1 is the clear button, so button 3 stands for item 2. The pictures use this item
    // number, while itemsClickHandler receives the button index.
    const int item = index - 1;
    if (!data.paintMode) {
        // The cast gives null when the main layer is absent or of another type; no picture is then
        // set, but the scene's handlers still run.
        auto sprite = std::dynamic_pointer_cast<SpriteLayer>(main);
        if (index == 1) {
            if (sprite && data.defaultId) {
                sprite->setSprite(formatPathPattern(data.picturePattern, *data.defaultId));
            } else if (main) {
                main->setVisible(false);
            }
            if (panel.itemsClearHandler) {
                panel.itemsClearHandler(panel, data.mainTag);
            }
        } else {
            if (sprite) {
                sprite->setSprite(formatPathPattern(data.picturePattern, item));
            }
            if (panel.itemsClickHandler) {
                panel.itemsClickHandler(panel, data.mainTag, index);
            }
        }
    } else {
        auto surface = std::dynamic_pointer_cast<ScratchLayer>(main);
        if (index == 1) {
            if (surface && data.defaultId) {
                setSurfacePicture(*surface, formatPathPattern(data.picturePattern, *data.defaultId));
                if (data.drawWhole) {
                    drawWhole(*surface);
                }
            } else if (main) {
                main->setVisible(false);
            }
            if (holder) {
                clearFollower(*holder, data.second, data.defaultId.has_value(), data.drawWhole);
                clearFollower(*holder, data.third, data.defaultId.has_value(), data.drawWhole);
            }
            if (panel.itemsClearHandler) {
                panel.itemsClearHandler(panel, data.mainTag);
            }
        } else {
            const std::string path = formatPathPattern(data.picturePattern, item);
            if (surface) {
                setSurfacePicture(*surface, path);
                cclog("--iamge-%s", path.c_str());
                // Called after the new picture is in place, and before drawWhole, so that the
                // surface is set up with the chosen picture.
                surface->setupScratch();
                if (data.drawWhole) {
                    drawWhole(*surface);
                }
            }
            if (holder) {
                chooseForFollower(*holder, data.second, item, data.drawWhole);
                chooseForFollower(*holder, data.third, item, data.drawWhole);
            }
        }
        if (panel.itemsClickHandler) {
            panel.itemsClickHandler(panel, data.mainTag, index);
        }
    }
    // Comes last, so the scene's clear and click handlers have finished before the scene closes
    // the panel.
    if (panel.closeHandler) {
        panel.closeHandler(panel);
    }
}

} // namespace

// Returns a reference into the layer's value store, creating the entry if it is absent; use
// hasItemChangedCount to ask without creating it.
int& itemChangedCount(Node& mainLayer) {
    return mainLayer.values().obtain<int>(ITEM_CHANGED_COUNT);
}

bool hasItemChangedCount(const Node& mainLayer) {
    return mainLayer.getValue<int>(ITEM_CHANGED_COUNT) != nullptr;
}

std::shared_ptr<popItemsLayer> popItemsLayer::create() {
    return std::make_shared<popItemsLayer>();
}

std::shared_ptr<popItemsLayer> popItemsLayer::createPanel() {
    auto panel = create();
    const Size canvas = __G__canvasSize;
    panel->setContentSize(canvas);
    auto dark = ColorLayer::create({0, 0, 0, 153}, canvas.width, canvas.height);
    // Below the list, which is added at z 10, so the grid is drawn over the darkened scene.
    panel->addChild(dark, -1);
    auto list = ScrollLayer::create();
    list->setContentSize(canvas);
    list->direction = SCROLL_DIRECTION_VERTICAL;
    list->paginated = false;
    list->setupScroll();
    list->setPosition(canvas.width / 2, canvas.height / 2);
    panel->addChild(list, 10, LIST_TAG);
    panel->addToTouchResponders(list);
    panel->setVisible(false);
    return panel;
}

popItemsLayer::popItemsLayer() = default;

float popItemsLayer::gap() {
    return __G__iOSValue2(26.0f, 50.0f);
}

// Five buttons need ceil(5 / 4) = 2 rows; with a gap of 26 the height is 100 + 2 x 26 + 2 x 127 =
// 406.
float popItemsLayer::gridHeight(int buttons) {
    const float rows = std::ceil(static_cast<float>(buttons) / COLUMNS);
    return HEADER + rows * gap() + rows * CELL;
}

// Rows count from 1 and columns from 0, and y is measured down from the grid's top. With a gap of
// 26 and a height of 406, button 6 is in column 1, row 2: x = 26 x 2 + 127 + 63.5 = 242.5 and y =
// 406 - (2 x 127 + 3 x 26) = 74. Pass the height from gridHeight for the same number of buttons,
// or the rows won't fit the container.
Vec2 popItemsLayer::buttonCentre(int index, float height) {
    const float g = gap();
    const float column = static_cast<float>((index - 1) % COLUMNS);
    const float row = std::ceil(static_cast<float>(index) / COLUMNS);
    return {g * (1 + column) + CELL * column + CELL / 2, height - (row * CELL + g * (1 + row))};
}

// Works on `panel` throughout, not on the object it is called on.
void popItemsLayer::reloadData(const CategoryRecord& data, popItemsLayer& panel) {
    auto holder = data.holder.lock();
    if (auto main = holder ? holder->getChildByTag<Layer>(data.mainTag) : nullptr) {
        // Set to 0 on the first opening only, so the count survives later openings of the same
        // category.
        if (!hasItemChangedCount(*main)) {
            itemChangedCount(*main) = 0;
        }
    }
    auto list = panel.getList();
    if (!list || !list->container) {
        return;
    }
    const auto& container = list->container;
    // Responders and children are separate lists, so both are emptied; otherwise buttons of the
    // previous category could stay registered for touches.
    container->removeAllTouchResponders();
    container->removeAllChildren(true);
    panel.totalItems = 0;
    panel.totalItemHeight = 0;
    panel.lastItemSelected.reset();

    // Icons and pictures are numbered from 1 to the item count, whatever the first id says.
    const int buttons = data.lastId - data.firstId + 2;
    // The count is the items plus the clear button: ids 1 to 6 give 7 buttons in two rows. A
    // record left at its defaults, ids 1 to 0, gives the clear button alone.
    const float height = gridHeight(buttons);
    const float width = __G__canvasSize.width;
    list->containerSize = {width, height};
    container->setContentSize(list->containerSize);

    // The panel owns the list and, through it, the buttons, so a strong pointer in their handlers
    // would form a cycle and keep the panel alive. shared_from_this needs a panel already held by
    // a shared_ptr, as create() returns.
    std::weak_ptr<popItemsLayer> weakPanel =
        std::static_pointer_cast<popItemsLayer>(panel.shared_from_this());
    LayoutRecord close =
        layoutRecord("ButtonLayer", {__G__iOSValue2(30.0f, 50.0f), height - __G__iOSValue2(100.0f, 130.0f)},
                     2001, CLOSE_TAG, 20);
    close.image = "menu/12.png";
    close.attributes = {{"minClickInterval", 0.25},
                        {"clickHandler", ButtonLayer::ClickHandler([weakPanel](ButtonLayer&) {
                             if (auto owner = weakPanel.lock(); owner && owner->closeHandler) {
                                 owner->closeHandler(*owner);
                             }
                             AudioEngine::getInstance().playEffect(CLICK_SOUND, false);
                         })}};
    container->layout({close});

    for (int i = 1; i <= buttons; ++i) {
        // Button 1 shows the clear picture; button i shows icon i - 1, matching the item number
        // itemAction works out.
        auto button = ButtonLayer::create(i == 1 ? SpriteSource("menu/7.png")
                                                 : SpriteSource(formatPathPattern(data.iconPattern, i - 1)));
        button->setPosition(buttonCentre(i, height));
        container->addChild(button, 1, i);
        button->setTouchPriority(10);
        container->addToTouchResponders(button);
        // The record is captured by copy, so the caller's own may go away after the reload; its
        // holder is a weak pointer and isn't kept alive.
        button->clickHandler = [data, weakPanel, i](ButtonLayer&) {
            if (auto owner = weakPanel.lock()) {
                itemAction(data, *owner, i);
            }
        };
    }
    panel.totalItems = buttons;
    panel.totalItemHeight = height;
    // Brings the top of the grid, where the close button and first row are, to the top of the
    // view: a list 960 high with a grid of 1200 gets an offset of -240.
    list->getScrollView()->setContentOffset({0, list->getContentSize().height - height});
}

} // namespace sparkle
