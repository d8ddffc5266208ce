#pragma once
// The more-games list: a popup on the dark overlay with a background, a close button and a
// sidebar of the advertised games, each cell with its icon, its name and a button that leads to
// the game's page ("Coming Soon..." when the feed lists none).

#include "game/crosspromo/MoreGamesData.h"
#include "game/kit/config_popup.h"

#include <memory>
#include <string>

namespace sparkle::config_popup {

inline constexpr int MORE_GAMES_BACKGROUND_TAG = 1;
inline constexpr int MORE_GAMES_CLOSE_TAG = 2;
// Children of the background.
inline constexpr int MORE_GAMES_LIST_TAG = 3;
inline constexpr int MORE_GAMES_COMING_SOON_TAG = 4;
// Children of a cell.
inline constexpr int MORE_GAMES_ICON_TAG = 1;
inline constexpr int MORE_GAMES_FRAME_TAG = 2;
inline constexpr int MORE_GAMES_NAME_TAG = 3;
inline constexpr int MORE_GAMES_GET_TAG = 4;
// The delay between a game button's click and its page opening.
inline constexpr float MORE_GAMES_LINK_DELAY = 0.2f;

// `closeCallback` is the popup service's dismiss function.
std::shared_ptr<SpriteLayer> createMoreGames(PopupDismiss closeCallback,
                                             std::shared_ptr<MoreGamesData> moreGamesData);

// The folder of the list's pictures for this screen: "moregames/" (or "moregames/landscape/")
// and the device class's folder ("i4/", "i5/", "ipad/"; Android "i5/").
std::string moreGamesFolder();

} // namespace sparkle::config_popup
