#include "game/crosspromo/MoreGamesPopup.h"

#include "engine/text/Label.h"
#include "game/crosspromo/ParentalGate.h"
#include "game/crosspromo/config_sidebar.h"
#include "game/shell/Cclog.h"
#include "game/shell/Globals.h"
#include "game/widgets/ButtonLayer.h"
#include "game/widgets/Layout.h"
#include "native/Utils.h"

#include <cmath>
#include <map>
#include <utility>

namespace sparkle::config_popup {
namespace {

const char* const kGetSound = "sfx/common/bottom icon click.mp3";
const char* const kCloseSound = "sfx/common/share close.mp3";
const char* const kFrame = "moregames/6.png";

// Where an icon would sit when a record has none: the frame's inner well.
constexpr float kMissingIconSize = 114;
// From the panel's edge to where "Coming Soon..." may reach: the frame and a little air.
constexpr float kComingSoonMargin = 50;

// Requests whose answers nobody reads; each leaves the list when its answer arrives.
void requestAndForget(const std::string& address) {
    if (!MoreGamesData::isWebAddress(address)) {
        cclog("click callback %s is not a web address, not sent", address.c_str());
        return;
    }
    static std::map<int, HttpRequest> pending;
    static int next = 0;
    const int id = next++;
    pending.emplace(id,
                    Utils::sharedUtils().httpGet(
                        address, [id](long, const std::string&, const std::string&) { pending.erase(id); },
                        HttpGetMode::Text, {}, HttpRequestOptions::fireAndForget()));
}

// Lower-left corners of the background and the close button on a portrait screen: the
// background centred on the device class's canvas, the close button over its top right corner.
Vec2 backgroundCorner() {
    return __G__iOSValue(Vec2{37, 95}, Vec2{29, 114}, Vec2{60, 47});
}
Vec2 closeCorner() {
    return __G__iOSValue(Vec2{532, 795}, Vec2{541, 952}, Vec2{638, 907});
}

// On a landscape screen the portrait places would put the close button above the screen, and
// the list could then never be closed: there both follow the canvas and the background instead.
std::pair<Vec2, Vec2> cornersFor(Size backgroundSize, Size closeSize) {
    if (!__G__isOrientationLandscape) {
        return {backgroundCorner(), closeCorner()};
    }
    const Vec2 background{std::floor((__G__canvasSize.width - backgroundSize.width) / 2),
                          std::floor((__G__canvasSize.height - backgroundSize.height) / 2)};
    const Vec2 close{background.x + backgroundSize.width - closeSize.width + 10,
                     background.y + backgroundSize.height - closeSize.height + 10};
    return {background, close};
}

Size listSize() {
    if (__G__isOrientationLandscape) {
        return __G__iOSValue(Size{639, 430}, Size{719, 430}, Size{717, 500});
    }
    return __G__iOSValue(Size{505, 690}, Size{522, 828}, Size{588, 850});
}

std::shared_ptr<SpriteLayer> makeCell(int index, const MoreGamesApp& app) {
    auto cell = SpriteLayer::create(moreGamesFolder() + "1.png");
    const Size cellSize = cell->getContentSize();

    std::shared_ptr<Node> icon;
    if (!app.iconFile.empty()) {
        // A downloaded file that is no picture loads as an empty sprite: the empty well then.
        if (auto picture = Sprite::create(app.iconFile); picture->getTexture()) {
            icon = picture;
        }
    }
    if (!icon) {
        icon = Node::create();
        icon->setContentSize({kMissingIconSize, kMissingIconSize});
        icon->ignoreAnchorPointForPosition(false);
        icon->setAnchorPoint({0.5f, 0.5f});
    }
    const Size iconSize = icon->getContentSize();
    const Vec2 iconCorner{20, cellSize.height - iconSize.height - 20};
    icon->setPosition(iconCorner.x + iconSize.width / 2, iconCorner.y + iconSize.height / 2);
    cell->addChild(icon, 1, MORE_GAMES_ICON_TAG);
    auto frame = Sprite::create(kFrame);
    frame->setPosition(icon->getPosition());
    cell->addChild(frame, 2, MORE_GAMES_FRAME_TAG);

    const Size nameBox{cellSize.width - iconSize.width - 60, 96};
    auto name =
        Label::create(app.name, "Helvetica", 32, nameBox, HorizontalAlignment::Left, VerticalAlignment::Top);
    name->setColor(Color3B::black());
    name->setAnchorPoint({0, 0});
    name->setPosition(iconCorner.x + iconSize.width + 20, iconCorner.y + iconSize.height - 96);
    cell->addChild(name, 1, MORE_GAMES_NAME_TAG);

    auto get = ButtonLayer::create(moreGamesFolder() + "3.png");
    get->touchSound = kGetSound;
    const Size getSize = get->getContentSize();
    get->setPosition(cellSize.width - getSize.width - 20 + getSize.width / 2, 20 + getSize.height / 2);
    get->clickHandler = [index, app](ButtonLayer& button) {
        cclog("button %d clicked", index);
        // Nothing leaves the game, not even the callback's request, before the gate lets it.
        std::weak_ptr<Node> weak = button.weak_from_this();
        ParentalGate::guard(outermostLayerOf(button), [weak, app] {
            if (!app.clickCallback.empty()) {
                requestAndForget(app.clickCallback);
            }
            auto node = weak.lock();
            if (app.url.empty() || !node) {
                return;
            }
            const std::string url = app.url;
            node->scheduleOnce([url] { Utils::sharedUtils().openURL(url); }, MORE_GAMES_LINK_DELAY);
        });
    };
    cell->addChild(get, 3, MORE_GAMES_GET_TAG);
    return cell;
}

// A tap on the cell presses its button when it lands on it, as a touch of its own would.
void pressButtonAt(Layer& cell, float x, float y) {
    auto get = cell.getChildByTag<ButtonLayer>(MORE_GAMES_GET_TAG);
    if (!get) {
        return;
    }
    get->isTouchEnabled = true;
    if (get->touchHit(x, y)) {
        get->onTouch(TouchPhase::Began, x, y);
        get->onTouch(TouchPhase::Ended, x, y);
    }
}

} // namespace

std::string moreGamesFolder() {
    const std::string folder = __G__isOrientationLandscape ? "moregames/landscape/" : "moregames/";
    return folder + __G__iOSValue(std::string("i4/"), std::string("i5/"), std::string("ipad/"));
}

std::shared_ptr<SpriteLayer> createMoreGames(PopupDismiss closeCallback,
                                             std::shared_ptr<MoreGamesData> moreGamesData) {
    auto popup = createDarkOverlay();

    const std::string backgroundImage = moreGamesFolder() + "bg.png";
    const std::string closeImage = moreGamesFolder() + "2.png";
    const auto [backgroundAt, closeAt] = cornersFor(Sprite::create(backgroundImage)->getContentSize(),
                                                    Sprite::create(closeImage)->getContentSize());
    LayoutRecord background = layoutRecord("SpriteLayer", backgroundAt, 1, MORE_GAMES_BACKGROUND_TAG, 1);
    background.image = backgroundImage;
    LayoutRecord close = layoutRecord("ButtonLayer", closeAt, 2, MORE_GAMES_CLOSE_TAG, 10);
    close.image = closeImage;
    close.attributes = {{"touchSound", std::string(kCloseSound)},
                        {"clickHandler", std::function<void(ButtonLayer&)>([closeCallback](ButtonLayer&) {
                             if (closeCallback) {
                                 closeCallback();
                             }
                         })}};
    popup->layout({background, close});

    // The overlay shares the tag, so the background is found by its class.
    std::shared_ptr<SpriteLayer> panel;
    for (const auto& child : popup->getChildren()) {
        if (child->getTag() == MORE_GAMES_BACKGROUND_TAG && !panel) {
            panel = std::dynamic_pointer_cast<SpriteLayer>(child);
        }
    }
    if (!panel) {
        return popup;
    }
    const Size panelSize = panel->getContentSize();
    const std::vector<MoreGamesApp> apps =
        moreGamesData ? moreGamesData->apps() : std::vector<MoreGamesApp>{};
    if (apps.empty()) {
        auto soon = Label::create("Coming Soon...", "Marker Felt", __G__iOSValue2(70.0f, 90.0f));
        soon->setColor(Color3B::white());
        soon->setPosition(panelSize.width / 2, panelSize.height / 2);
        // A wider font than the artwork was drawn for would run the white letters over the
        // light frame, where they cannot be read: then the label shrinks to the dark well.
        const float room = panelSize.width - 2 * kComingSoonMargin;
        if (const float width = soon->getContentSize().width; width > room && room > 0) {
            soon->setScale(room / width);
        }
        panel->addChild(soon, 1, MORE_GAMES_COMING_SOON_TAG);
        return popup;
    }

    const Size list = listSize();
    auto sidebar = config_sidebar::createSidebar(list.width, list.height, 0, 30, true, true);
    const Vec2 shift = __G__isOrientationLandscape ? Vec2{0, 0} : Vec2{-7, 25};
    sidebar->setPosition(panelSize.width / 2 + shift.x, panelSize.height / 2 + shift.y);
    panel->addChild(sidebar, 1, MORE_GAMES_LIST_TAG);
    panel->addToTouchResponders(sidebar);

    // From the last record to the first: each cell goes on top, so the first ends at the top,
    // where the list opens.
    for (int i = static_cast<int>(apps.size()); i >= 1; --i) {
        auto cell = makeCell(i, apps[static_cast<size_t>(i - 1)]);
        sidebar->addSubLayer(cell, i, pressButtonAt);
    }
    return popup;
}

} // namespace sparkle::config_popup
