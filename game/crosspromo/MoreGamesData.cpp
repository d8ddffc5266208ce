/*
 * Fetches a JSON list of apps, stores their icons in the writable folder and offers the result as
 * plain records. refresh() sends the request, onFeed() checks and decodes the answer, and
 * fetchIcons() and downloadIcon() then work through the records until finish() closes the round.
 * refreshing_ blocks a second round and hides the data meanwhile, while error_ collects any
 * failure on the way. Callbacks hold weak pointers, so the object must be owned by a shared_ptr
 * and may go away while a request is running.
 */
#include "game/crosspromo/MoreGamesData.h"

#include "engine/platform/FileUtils.h"
#include "game/shell/Cclog.h"
#include "native/Utils.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <system_error>
#include <utility>

namespace sparkle {
namespace {

using nlohmann::json;

// The deepest nesting of arrays and objects, brackets inside strings not counted. The decoder
// itself copes with any depth, but copying, comparing and printing the result recurse.
int nestingDepth(const std::string& text) {
    // {"a":[1]} gives 2, while {"a":"[["} gives 1. Brackets are counted but not matched; refusing
    // unbalanced text is left to the parser.
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            // A backslash covers just the next character, so an escaped quote does not end the
            // string, but a quote after an escaped backslash does.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

// A missing member and one of another type both read as empty, so a badly typed record does not
// raise an exception.
std::string stringMember(const json& record, const char* name) {
    const auto it = record.find(name);
    return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

} // namespace

std::shared_ptr<MoreGamesData> MoreGamesData::create(std::string url, MoreGamesLimits limits) {
    return std::make_shared<MoreGamesData>(std::move(url), limits);
}

MoreGamesData::MoreGamesData(std::string address, MoreGamesLimits limits)
    : url(std::move(address)), limits_(limits) {}

MoreGamesData::~MoreGamesData() = default;

bool MoreGamesData::isWebAddress(const std::string& address) {
    auto startsWith = [&address](const char* prefix) {
        const std::string_view p(prefix);
        if (address.size() < p.size()) {
            return false;
        }
        for (std::size_t i = 0; i < p.size(); ++i) {
            if (std::tolower(static_cast<unsigned char>(address[i])) != p[i]) {
                return false;
            }
        }
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

// "icons/cat.png" gives "cat.png", and an address ending in a slash gives an empty name. A query
// after the name stays part of it.
std::string MoreGamesData::iconFileName(const std::string& address) {
    const std::size_t slash = address.rfind('/');
    return slash == std::string::npos ? address : address.substr(slash + 1);
}

void MoreGamesData::refresh() {
    if (url.empty()) {
        // Offline: nothing is sent, and the button keeps telling the player to try later.
        return;
    }
    if (refreshing_) {
        cclog("More Games is already fetching data.");
        return;
    }
    // The old feed and flags are dropped before the request goes out, so results of an earlier
    // round cannot mix with this one.
    refreshing_ = true;
    ready_ = false;
    error_ = false;
    json_.reset();
    std::weak_ptr<MoreGamesData> weak = weak_from_this();
    request_ = Utils::sharedUtils().httpGet(
        url, [weak](long status, const std::string& header, const std::string& body) {
            if (auto self = weak.lock()) {
                self->onFeed(status, header, body);
            }
        });
    cclog("HTTP request to %s sent, waiting for response...", url.c_str());
}

void MoreGamesData::onFeed(long status, const std::string& header, const std::string& body) {
    request_ = {};
    cclog("More Games HTTP code: %ld", status);
    cclog("More Games HTTP response header:\n%s", header.c_str());
    // The first failed check decides the message, and only a body within the size cap reaches the
    // decoder. The type is searched for as a substring, so "application/json; charset=utf-8"
    // passes too.
    if (status != 200) {
        cclog("non-200 HTTP code error.");
        error_ = true;
    } else if (header.find("application/json") == std::string::npos) {
        cclog("not application/json Content-Type error.");
        error_ = true;
    } else if (body.size() > limits_.maxFeedBytes) {
        cclog("More Games feed of %zu bytes is over its cap of %zu bytes.", body.size(),
              limits_.maxFeedBytes);
        error_ = true;
    } else {
        json_ = decodeFeed(body, limits_);
        if (!json_) {
            error_ = true;
        }
    }
    // Without a feed there are no icons to fetch and finish() is not reached, so the round ends
    // here; ready_ stays false and refresh() can be called again.
    if (!json_) {
        refreshing_ = false;
        return;
    }
    fetchIcons(0);
}

// The decoder resolves every escape itself: \u00e9 becomes C3 A9, a surrogate pair one code
// point, and an escaped quote or backslash stays text. Rewriting the escapes before decoding
// would turn \u0022 into a quote that ends the string.
std::unique_ptr<json> MoreGamesData::decodeFeed(const std::string& body, const MoreGamesLimits& limits) {
    // Measured on the raw text, so a feed that is too deep is never built as a JSON value. Exactly
    // maxDepth levels still pass.
    if (nestingDepth(body) > limits.maxDepth) {
        cclog("More Games feed is nested deeper than %d levels.", limits.maxDepth);
        cclog("JSON data parse error.");
        return nullptr;
    }
    json parsed;
    try {
        // With exceptions turned off, invalid text gives a discarded value. The catch turns a JSON
        // exception into the same value, so one check below covers both.
        parsed = json::parse(body, nullptr, false);
    } catch (const json::exception& failure) {
        cclog("More Games feed: %s", failure.what());
        parsed = json(json::value_t::discarded);
    }
    if (parsed.is_discarded() || !(parsed.is_object() || parsed.is_array())) {
        cclog("JSON data parse error.");
        return nullptr;
    }
    // A top-level array passes the check above but has no members, so it takes the end iterator
    // and is refused here.
    const auto apps = parsed.is_object() ? parsed.find("apps") : parsed.end();
    if (apps == parsed.end() || !apps->is_array()) {
        cclog("More Games feed has no list of apps.");
        return nullptr;
    }
    // With a cap of 3 and 5 records, the records at index 3 and 4 are erased and feed order is
    // kept.
    if (apps->size() > limits.maxApps) {
        cclog("More Games feed lists %zu apps, only the first %zu are kept.", apps->size(), limits.maxApps);
        apps->erase(apps->begin() + static_cast<std::ptrdiff_t>(limits.maxApps), apps->end());
    }
    // Only the game names local files: a path the feed brought along would open any picture.
    for (json& record : *apps) {
        if (record.is_object()) {
            record.erase("icon_file");
        }
    }
    return std::make_unique<json>(std::move(parsed));
}

// One icon at a time, in feed order, up to the end of the list or the first record without an
// icon. Cache hits finish at once, so this recurses at most once per record (maxApps).
void MoreGamesData::fetchIcons(std::size_t index) {
    // Relies on decodeFeed() having made sure that "apps" exists and is an array.
    json& apps = (*json_)["apps"];
    if (index >= apps.size()) {
        finish();
        return;
    }
    json& record = apps[index];
    if (!record.is_object() || !record.contains("icon")) {
        finish();
        return;
    }
    const json& icon = record["icon"];
    const std::string address = icon.is_string() ? icon.get<std::string>() : std::string();
    const std::string fileName = iconFileName(address);
    // A bad address marks the round as failed but does not stop it; the remaining icons are still
    // fetched.
    if (!icon.is_string() || !isWebAddress(address) || !HttpClient::checkFileName(fileName)) {
        cclog("icon of app %zu is not a web address ending in a plain file name", index + 1);
        cclog("download failed for URL %s", address.c_str());
        error_ = true;
        fetchIcons(index + 1);
        return;
    }
    std::weak_ptr<MoreGamesData> weak = weak_from_this();
    // The callback keeps the index rather than a reference to the record, and looks the record up
    // in json_ again when it runs.
    downloadIcon(address, [weak, index, address](bool ok, const std::string& path) {
        auto self = weak.lock();
        if (!self || !self->json_) {
            return;
        }
        // Only a successful download sets icon_file; without it, appsOf() reports an empty
        // iconFile.
        if (ok) {
            cclog("URL %s saved to file %s", address.c_str(), path.c_str());
            (*self->json_)["apps"][index]["icon_file"] = path;
        } else {
            self->error_ = true;
            cclog("download failed for URL %s", address.c_str());
        }
        self->fetchIcons(index + 1);
    });
}

// On a cache hit, done runs before this returns; otherwise it runs from the request's callback,
// and not at all if the object is gone by then.
void MoreGamesData::downloadIcon(const std::string& address,
                                 std::function<void(bool ok, const std::string& path)> done) {
    const std::string fileName = iconFileName(address);
    const std::string fullPath = FileUtils::getInstance().getWritablePath() + fileName;
    if (Utils::isFileExist(fullPath)) {
        cclog("file cache for URL %s is found, no download required", address.c_str());
        done(true, fullPath);
        return;
    }
    cclog("downloading %s as ... %s", address.c_str(), fileName.c_str());
    std::weak_ptr<MoreGamesData> weak = weak_from_this();
    request_ = Utils::sharedUtils().httpGet(
        address,
        [weak, fullPath, done = std::move(done)](long status, const std::string&,
                                                 const std::string& reported) {
            auto self = weak.lock();
            if (!self) {
                return;
            }
            self->request_ = {};
            // A differing path is only logged; the size check and done go on using fullPath.
            if (!reported.empty() && reported != fullPath) {
                cclog(
                    "warn: the full path of downloaded file (%s) doesn't match the one we calculated before.",
                    reported.c_str());
            }
            bool ok = status == 200;
            std::error_code error;
            // On failure file_size returns the largest possible value, which would look like an
            // oversized icon. Testing error after the call keeps such a file out of this branch.
            if (ok && std::filesystem::file_size(fullPath, error) > self->limits_.maxIconBytes && !error) {
                // Not kept in the cache either: the next refresh tries again.
                cclog("icon %s is over its cap of %ju bytes, removed", fullPath.c_str(),
                      self->limits_.maxIconBytes);
                std::filesystem::remove(fullPath, error);
                ok = false;
            }
            done(ok, fullPath);
        },
        HttpGetMode::RawFile, fileName);
}

void MoreGamesData::finish() {
    // One failed icon is enough to leave ready_ false, although the decoded feed stays in json_.
    ready_ = !error_;
    if (ready_) {
        // The replace handler substitutes invalid UTF-8, where the default one would throw while
        // logging.
        cclog("More Games is ready, JSON inspect:\n%s",
              json_->dump(2, ' ', false, json::error_handler_t::replace).c_str());
    } else {
        cclog("More Games data done with error, may initiate a refresh call to resolve the problem.");
    }
    refreshing_ = false;
}

// Null during a refresh or when no feed was decoded. A feed with failed icons is still returned.
// The object keeps ownership, and the next refresh() that starts a round invalidates the pointer.
const nlohmann::json* MoreGamesData::getData() const {
    return refreshing_ ? nullptr : json_.get();
}

std::vector<MoreGamesApp> MoreGamesData::apps() const {
    const json* data = getData();
    return data ? appsOf(*data) : std::vector<MoreGamesApp>{};
}

std::vector<MoreGamesApp> MoreGamesData::appsOf(const json& feed) {
    std::vector<MoreGamesApp> result;
    const auto apps = feed.is_object() ? feed.find("apps") : feed.end();
    if (apps == feed.end() || !apps->is_array()) {
        return result;
    }
    // Every record gives one entry, blank if it is not an object, so positions in the result match
    // those in the feed.
    for (const json& record : *apps) {
        MoreGamesApp app;
        if (record.is_object()) {
            app.name = stringMember(record, "name");
            app.url = stringMember(record, "url");
            app.clickCallback = stringMember(record, "click_callback");
            app.iconFile = stringMember(record, "icon_file");
        }
        result.push_back(std::move(app));
    }
    return result;
}

void createMoreGamesFeed() {
    const std::string base = Utils::moreGamesURL();
    // The format is appended with "&", so the base address has to carry a query already. An empty
    // base stays empty, which makes refresh() return without sending anything.
    __G__moreGamesData = MoreGamesData::create(base.empty() ? std::string() : base + "&format=json");
    __G__moreGamesData->refresh();
}

} // namespace sparkle
