#pragma once
// The more-games button of the home and show scenes. While its feed is not ready it shows its
// own picture, checks the feed every few seconds (asking a failed feed to refresh) and tells the
// player to try again later; once ready it cycles through the advertised games' icons and opens
// the list of them when pressed.

#include "game/crosspromo/MoreGamesData.h"
#include "game/shell/ConfigCSV.h"
#include "game/widgets/ButtonLayer.h"

#include <memory>
#include <optional>

namespace sparkle {

class MoreGamesButton : public ButtonLayer {
public:
    static constexpr int ICON_FRAME_TAG = 95536;
    static constexpr int ICON_FRAME_ZORDER = 1000;

    static std::shared_ptr<MoreGamesButton> create(std::shared_ptr<MoreGamesData> moreGamesData,
                                                   bool hideBannerAdOnPopup, float checkInterval,
                                                   float revolveInterval);

    std::shared_ptr<MoreGamesData> moreGamesData;
    bool hideBannerAdOnPopup = false;
    float checkInterval = 3;
    float revolveInterval = 5;
    // The app record shown, from 1; none until the first icon.
    std::optional<int> currentIconIndex;

    // Passes when the feed is ready; otherwise asks a failed feed for a new fetch.
    bool checkReady();
    void startIconCycling();
    void showNextIcon();

    void onEnterHook() override;
    void onExitHook() override;

private:
    void openList();
    void stopTimers();

    std::optional<TimerId> checkTimer_;
    std::optional<TimerId> cycleTimer_;
};

namespace MoreGamesUI {

inline constexpr int BUTTON_TAG = 3;
inline constexpr int BUTTON_ZORDER = 11;
inline constexpr int BUTTON_TOUCH_PRIORITY = 0;

// The button for the feed; the intervals default to 3 s and 5 s.
std::shared_ptr<MoreGamesButton> createButton(std::shared_ptr<MoreGamesData> moreGamesData,
                                              bool hideBannerAdOnPopup, float checkInterval = 3,
                                              float revolveInterval = 5);

enum class Placement { Home, Show };
// The whole slot in one call: the button for __G__moreGamesData, with the placement's banner
// choice, its lower-left corner at the placement's place, added to `root` with z-order 11 and
// tag 3 and made one of its responders with priority 0.
std::shared_ptr<MoreGamesButton> addButton(const std::shared_ptr<Layer>& root, Placement placement);

// Once at start-up: reads the parental gate's switch from the configuration (null on Android).
void initialise(const ConfigCSV* config);

} // namespace MoreGamesUI
} // namespace sparkle
