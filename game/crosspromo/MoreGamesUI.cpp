/*
 * Drives the more-games button with two timers, one taking over from the other. Entering the scene
 * starts a check timer that asks the feed whether it is ready; the first check that passes sets
 * the button's visibility, drops that timer and starts a second one that steps through the
 * downloaded icons. Leaving the scene stops both. A press reads the feed's state afresh, so what
 * it opens does not depend on the timers. The functions at the end place a button in a scene and
 * set the parental gate's switch.
 */
#include "game/crosspromo/MoreGamesUI.h"

#include "engine/scene/Sprite.h"
#include "game/crosspromo/MoreGamesPopup.h"
#include "game/crosspromo/ParentalGate.h"
#include "game/kit/config_popup.h"
#include "game/shell/Cclog.h"
#include "game/shell/Geometry.h"
#include "game/shell/Globals.h"
#include "native/Utils.h"

namespace sparkle {

std::shared_ptr<MoreGamesButton> MoreGamesButton::create(std::shared_ptr<MoreGamesData> moreGamesData,
                                                         bool hideBannerAdOnPopup, float checkInterval,
                                                         float revolveInterval) {
    auto button = std::make_shared<MoreGamesButton>();
    button->setStateSprite("moregames/mg.png", "normal");
    button->setState("normal");
    button->touchSound = "sfx/common/bottom icon click.mp3";
    button->minClickInterval = 1;
    // The click may open a system alert, which would swallow the end of the touch.
    button->doClickHandlerOnTouchEnded = true;
    button->moreGamesData = std::move(moreGamesData);
    button->hideBannerAdOnPopup = hideBannerAdOnPopup;
    button->checkInterval = checkInterval;
    button->revolveInterval = revolveInterval;
    // The handler reaches the button through its argument. Capturing the shared pointer here would
    // make the button own itself and never be freed.
    button->clickHandler = [](ButtonLayer& sender) { static_cast<MoreGamesButton&>(sender).openList(); };
    return button;
}

// The check timer calls this, so a failed feed is retried at the pace of checkInterval. The call
// that starts a refresh still returns false; a later check picks up the result.
bool MoreGamesButton::checkReady() {
    if (!moreGamesData) {
        return false;
    }
    if (moreGamesData->isReady()) {
        return true;
    }
    if (moreGamesData->hasError()) {
        moreGamesData->refresh();
    }
    return false;
}

// Old timers go first, so entering again cannot leave two checks running. The callback holds the
// button weakly, and so a pending timer does not keep it alive.
void MoreGamesButton::onEnterHook() {
    stopTimers();
    std::weak_ptr<Node> weak = weak_from_this();
    checkTimer_ = schedule(
        [weak](float) {
            auto node = weak.lock();
            if (!node) {
                return;
            }
            auto& button = static_cast<MoreGamesButton&>(*node);
            const bool ready = button.checkReady();
            cclog("check More Games data ready -- %s", ready ? "true" : "false");
            if (!ready) {
                return;
            }
            // A ready feed with no records hides the button. Nothing else here sets its
            // visibility, so it keeps this state until the check runs again after the next entry.
            button.setVisible(!button.moreGamesData->apps().empty());
            if (button.checkTimer_) {
                button.unschedule(*button.checkTimer_);
                button.checkTimer_.reset();
            }
            button.startIconCycling();
        },
        checkInterval);
}

void MoreGamesButton::onExitHook() {
    stopTimers();
}

void MoreGamesButton::stopTimers() {
    if (checkTimer_) {
        unschedule(*checkTimer_);
        checkTimer_.reset();
    }
    if (cycleTimer_) {
        unschedule(*cycleTimer_);
        cycleTimer_.reset();
    }
}

// The frame is made once, found again by its tag, and stays hidden until an icon is really shown.
// Any running cycle timer is replaced, so repeated calls do not speed up the cycling, and the
// first icon appears at once instead of after revolveInterval.
void MoreGamesButton::startIconCycling() {
    if (!getChildByTag(ICON_FRAME_TAG)) {
        auto frame = Sprite::create("moregames/6.png");
        const Size size = getContentSize();
        frame->setPosition(size.width / 2, size.height / 2);
        frame->setVisible(false);
        addChild(frame, ICON_FRAME_ZORDER, ICON_FRAME_TAG);
    }
    if (cycleTimer_) {
        unschedule(*cycleTimer_);
        cycleTimer_.reset();
    }
    showNextIcon();
    std::weak_ptr<Node> weak = weak_from_this();
    cycleTimer_ = schedule(
        [weak](float) {
            if (auto node = weak.lock()) {
                static_cast<MoreGamesButton&>(*node).showNextIcon();
            }
        },
        revolveInterval);
}

void MoreGamesButton::showNextIcon() {
    auto frame = getChildByTag(ICON_FRAME_TAG);
    const std::vector<MoreGamesApp> apps =
        moreGamesData ? moreGamesData->apps() : std::vector<MoreGamesApp>{};
    if (apps.empty()) {
        if (frame) {
            frame->setVisible(false);
        }
        return;
    }
    const int count = static_cast<int>(apps.size());
    // A record without an icon file is passed over: there is no picture to show for it.
    int index = currentIconIndex.value_or(0);
    // The index counts from 1, so the step is index % count + 1. With three records, no index yet
    // gives 1, and 3 wraps round to 1. An index of 5 left from a longer feed gives 3, still in
    // range. The loop ends after count tries, so a feed without a single icon file cannot spin
    // here; the empty check below catches that case.
    for (int tried = 0; tried < count; ++tried) {
        index = index % count + 1;
        if (!apps[static_cast<size_t>(index - 1)].iconFile.empty()) {
            break;
        }
    }
    // Stored before the picture is loaded, so a file that turns out not to be a picture is stepped
    // past on the next tick instead of being tried again.
    currentIconIndex = index;
    const std::string& file = apps[static_cast<size_t>(index - 1)].iconFile;
    if (file.empty()) {
        return;
    }
    // Takes the old picture's place; the button keeps the size of its first picture.
    auto icon = Sprite::create(file);
    if (!icon->getTexture()) {
        // Not a picture after all: the button keeps what it shows.
        return;
    }
    setStateSprite(icon, "normal");
    // The scale is read after setStateSprite has taken the icon, so the frame follows the scale
    // the icon has by then.
    if (frame) {
        frame->setVisible(true);
        frame->setScale(icon->getScale());
    }
}

void MoreGamesButton::openList() {
    if (moreGamesData && moreGamesData->isReady()) {
        auto parent = popupParentOf(*this);
        if (!parent) {
            return;
        }
        // The popup's builder gets its own shared pointer, so it does not depend on the button
        // still being there when it runs.
        auto data = moreGamesData;
        __G__showPopup(
            [data](PopupDismiss closeCallback) {
                return config_popup::createMoreGames(std::move(closeCallback), data);
            },
            parent, hideBannerAdOnPopup);
        return;
    }
    Utils::sharedUtils().messageBox("More Games", "Downloading More Games! Please try again later.", "Ok",
                                    [] {});
}

namespace MoreGamesUI {

std::shared_ptr<MoreGamesButton> createButton(std::shared_ptr<MoreGamesData> moreGamesData,
                                              bool hideBannerAdOnPopup, float checkInterval,
                                              float revolveInterval) {
    return MoreGamesButton::create(std::move(moreGamesData), hideBannerAdOnPopup, checkInterval,
                                   revolveInterval);
}

// The home's popup leaves the banner alone, the show's hides it. Without a root the button is
// returned unplaced, with no parent and no touch responder.
std::shared_ptr<MoreGamesButton> addButton(const std::shared_ptr<Layer>& root, Placement placement) {
    const bool home = placement == Placement::Home;
    auto button = createButton(__G__moreGamesData, !home);
    if (!root) {
        return button;
    }
    // The show lays its buttons out from the canvas's corner; the home from the picture's.
    const Vec2 corner = home ? __G__iOSValue(Vec2{485, 11}, Vec2{485, 12}, Vec2{603, 12})
                             : __G__canvasOrigin + __G__iOSValue(Vec2{500, 0}, Vec2{497, 70}, Vec2{602, 10});
    // The corner is turned into a centre by adding half the size: corner 485, 11 and a button of
    // 100 by 80 would give 535, 51.
    const Size size = button->getContentSize();
    button->setPosition(corner.x + size.width / 2, corner.y + size.height / 2);
    root->addChild(button, BUTTON_ZORDER, BUTTON_TAG);
    button->setTouchPriority(BUTTON_TOUCH_PRIORITY);
    root->addToTouchResponders(button);
    return button;
}

// Either source can switch the gate on and neither can switch it off for the other: a value other
// than "1", or no configuration at all, leaves the host's request as it is.
void initialise(const ConfigCSV* config) {
    bool gate = ParentalGate::requestedByHost;
    if (config) {
        if (auto value = config->string("parentalGate")) {
            gate = gate || *value == "1";
        }
    }
    ParentalGate::setEnabled(gate);
}

} // namespace MoreGamesUI
} // namespace sparkle
