#pragma once
// MoreGamesData: the model of the more-games feed. It fetches the feed over HTTP, checks and
// decodes it, downloads each app's icon in turn into a file cache in the writable folder, and
// then reports itself ready. The feed comes from outside: every field is read with care.

#include "native/Http.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sparkle {

// What the feed may cost us: each transfer stops at its cap, and what is kept is bounded too.
struct MoreGamesLimits {
    std::size_t maxFeedBytes = 512u << 10;
    std::uintmax_t maxIconBytes = 1u << 20;
    // Records beyond this many are dropped: every one becomes a cell of the list.
    std::size_t maxApps = 100;
    // Arrays and objects nested deeper than this make the feed unreadable.
    int maxDepth = 32;
};

// One app record as the list reads it; a member of the wrong type reads as empty.
struct MoreGamesApp {
    std::string name;
    std::string url;
    std::string clickCallback;
    std::string iconFile;
};

class MoreGamesData : public std::enable_shared_from_this<MoreGamesData> {
public:
    // An empty address is the offline feed: refresh sends nothing and it never becomes ready.
    static std::shared_ptr<MoreGamesData> create(std::string url, MoreGamesLimits limits = {});
    explicit MoreGamesData(std::string url, MoreGamesLimits limits);
    ~MoreGamesData();
    MoreGamesData(const MoreGamesData&) = delete;
    MoreGamesData& operator=(const MoreGamesData&) = delete;

    const std::string url;

    // Starts a fetch and returns at once; the work completes in HTTP callbacks on the rendering
    // thread. Refused while a fetch is under way.
    void refresh();
    bool isReady() const { return ready_; }
    bool hasError() const { return error_; }
    bool isRefreshing() const { return refreshing_; }
    // The decoded feed with each app's `icon_file` filled in; null while fetching and after a
    // failed fetch or decode.
    const nlohmann::json* getData() const;
    // The records of `apps` in feed order; empty when there is no decoded feed.
    std::vector<MoreGamesApp> apps() const;

    // True for an http or https address (scheme in any case): all the feed may make us fetch.
    static bool isWebAddress(const std::string& address);
    // The icon cache's file name for an address: everything after its last "/".
    static std::string iconFileName(const std::string& address);
    // The icon cache: a folder of its own in the writable one, with a trailing "/".
    static std::string iconFolder();
    // A feed's body decoded and trimmed to what the game keeps (logged and null when it is not a
    // feed), and the app records read out of a decoded feed.
    static std::unique_ptr<nlohmann::json> decodeFeed(const std::string& body, const MoreGamesLimits& limits);
    static std::vector<MoreGamesApp> appsOf(const nlohmann::json& feed);

private:
    void onFeed(long status, const std::string& header, const std::string& body);
    void fetchIcons(std::size_t index);
    void downloadIcon(const std::string& address, std::function<void(bool ok, const std::string& path)> done);
    void finish();

    MoreGamesLimits limits_;
    bool ready_ = false;
    bool error_ = false;
    bool refreshing_ = false;
    std::unique_ptr<nlohmann::json> json_;
    // The one request under way (the feed or an icon); letting it go cancels it.
    HttpRequest request_;
};

// The feed of the whole run, made while the global services start.
inline std::shared_ptr<MoreGamesData> __G__moreGamesData;

// Makes __G__moreGamesData for Utils' feed address followed by "&format=json" (no address: the
// offline feed) and starts its first refresh.
void createMoreGamesFeed();

} // namespace sparkle
