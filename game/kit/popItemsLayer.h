#pragma once
// popItemsLayer: the item panel of the make-up and dress-up scenes. It shows a category's items
// as a scrolling grid of four columns behind a clear button, with a close button; pressing an
// item puts it on the character, either swapping a picture layer's picture (swap mode) or a
// scratch surface's picture (paint mode, optionally drawn whole at once), and up to two further
// layers follow the same choice. The scene decides the rest through three callbacks.

#include "game/widgets/ButtonLayer.h"
#include "game/widgets/Layer.h"
#include "game/widgets/ScrollLayer.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace sparkle {

// A further layer that follows the main layer's choice.
struct CategoryFollower {
    std::string picturePattern; // may hold no placeholder: a fixed picture
    int tag = 0;                // child of the holder
    bool present = false;
    std::optional<int> defaultId;
};

// One category of items, as the scenes' item tables give it.
struct CategoryRecord {
    std::string iconPattern; // "makeup/icons/lipstick/%d.png": icon of item k
    int firstId = 1;
    int lastId = 0;
    std::string picturePattern;   // the main layer's picture of item k
    int mainTag = 0;              // the main layer, a child of `holder`
    std::optional<int> defaultId; // the picture the clear button brings back
    std::weak_ptr<Node> holder;   // holds the main and the following layers
    int count = 0;                // not used by the panel
    bool paintMode = false;       // the main layer is a ScratchLayer, not a SpriteLayer
    bool drawWhole = false;       // paint mode: draw the chosen picture whole at once
    CategoryFollower second;
    CategoryFollower third;
};

// The change counter the panel keeps on a category's main layer, made as 0 on first opening.
int& itemChangedCount(Node& mainLayer);
bool hasItemChangedCount(const Node& mainLayer);

class popItemsLayer : public Layer {
public:
    static constexpr int LIST_TAG = 9999;
    static constexpr int CLOSE_TAG = 11;
    static constexpr float CELL = 127;
    static constexpr float HEADER = 100;
    static constexpr int COLUMNS = 4;

    // An empty panel, to which a builder adds the dark layer and the list itself.
    static std::shared_ptr<popItemsLayer> create();
    // The panel with its full-canvas dark layer (black, 60 %) and its empty list: a vertical,
    // unpaged scroll layer of the canvas size, tag 9999 at z 10, the panel's only responder.
    // Hidden until a category opens.
    static std::shared_ptr<popItemsLayer> createPanel();
    popItemsLayer();

    // The scene's operations; the defaults do nothing.
    std::function<void(popItemsLayer& panel)> closeHandler;
    std::function<void(popItemsLayer& panel, int tag)> itemsClearHandler;
    std::function<void(popItemsLayer& panel, int tag, int index)> itemsClickHandler;

    // The bench page and index of the category shown, noted by the scene when it opens one.
    int page = 0;
    int index = 0;

    // The list's bookkeeping, reset by each reload.
    int totalItems = 0;
    float totalItemHeight = 0;
    std::optional<int> lastItemSelected;

    // Fills the list for one category; the buttons call the operations of `panel`.
    void reloadData(const CategoryRecord& data, popItemsLayer& panel);
    std::shared_ptr<ScrollLayer> getList() const { return getChildByTag<ScrollLayer>(LIST_TAG); }

    // Gap between cells: 26 on phones and Android, 50 on iPad-class screens.
    static float gap();
    // Height of the grid for n buttons, and the centre of button i (from 1) in it.
    static float gridHeight(int buttons);
    static Vec2 buttonCentre(int index, float gridHeight);
};

} // namespace sparkle
