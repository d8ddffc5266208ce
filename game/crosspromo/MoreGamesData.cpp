#include "game/crosspromo/MoreGamesData.h"

#include "engine/platform/FileUtils.h"
#include "engine/render/Codec.h"
#include "game/shell/Cclog.h"
#include "native/Utils.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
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

// The icons' own folder in the writable one: named after the icons' addresses, they must not
// land beside the game's own files ("screenshot.jpg", "album", "screenshots").
constexpr const char* kIconFolder = "more-games-icons";

bool isHex(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// The code unit of the escape "\uXXXX" at `at`, or -1 when there is none.
long escapedUnit(const std::string& text, std::size_t at) {
    if (at + 6 > text.size() || text[at] != '\\' || text[at + 1] != 'u') {
        return -1;
    }
    for (std::size_t i = at + 2; i < at + 6; ++i) {
        if (!isHex(text[i])) {
            return -1;
        }
    }
    return std::stol(text.substr(at + 2, 4), nullptr, 16);
}

// The length of the well-formed UTF-8 sequence at `at`, or 0 (RFC 3629: no overlong forms, no
// surrogates, nothing above U+10FFFF).
std::size_t utf8Length(const std::string& text, std::size_t at) {
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (at + length > text.size() || byte(at + 1) < low || byte(at + 1) > high) {
        return 0;
    }
    for (std::size_t i = at + 2; i < at + length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) {
            return 0;
        }
    }
    return length;
}

// Text the decoder would refuse, mended inside the strings of the feed: an escaped surrogate
// without its other half becomes the escape of U+FFFD, and each byte that starts no well-formed
// UTF-8 sequence becomes the bytes of U+FFFD. One broken name then costs that name a character
// instead of costing the player the whole list.
std::string mendStrings(const std::string& text) {
    static const std::string replacement = "\xEF\xBF\xBD";
    std::string mended;
    mended.reserve(text.size());
    bool inString = false;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (!inString) {
            inString = c == '"';
            mended += c;
            ++i;
            continue;
        }
        if (c == '"') {
            inString = false;
            mended += c;
            ++i;
        } else if (c == '\\') {
            const long unit = escapedUnit(text, i);
            if (unit >= 0xD800 && unit <= 0xDBFF) {
                const long next = escapedUnit(text, i + 6);
                if (next >= 0xDC00 && next <= 0xDFFF) {
                    mended.append(text, i, 12);
                    i += 12;
                } else {
                    mended += "\\ufffd";
                    i += 6;
                }
            } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
                mended += "\\ufffd";
                i += 6;
            } else {
                // Any other escape, "\\" and "\"" among them, stays as it is for the decoder.
                const std::size_t length = std::min<std::size_t>(unit >= 0 ? 6 : 2, text.size() - i);
                mended.append(text, i, length);
                i += length;
            }
        } else if (static_cast<unsigned char>(c) < 0x80) {
            mended += c;
            ++i;
        } else if (const std::size_t length = utf8Length(text, i); length > 0) {
            mended.append(text, i, length);
            i += length;
        } else {
            mended += replacement;
            ++i;
        }
    }
    return mended;
}

// A cached icon counts only if it is a picture: a page some server sent in its place would
// otherwise stay in the cache for good.
bool isPicture(const std::string& path) {
    return loadImage(path).ok();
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
    refreshing_ = true;
    ready_ = false;
    error_ = false;
    json_.reset();
    std::weak_ptr<MoreGamesData> weak = weak_from_this();
    // The cap stops the transfer itself: a server that sends without end costs one cap a refresh.
    HttpRequestOptions options;
    options.maxBytes = limits_.maxFeedBytes;
    request_ = Utils::sharedUtils().httpGet(
        url,
        [weak](long status, const std::string& header, const std::string& body) {
            if (auto self = weak.lock()) {
                self->onFeed(status, header, body);
            }
        },
        HttpGetMode::Text, {}, options);
    cclog("HTTP request to %s sent, waiting for response...", url.c_str());
}

void MoreGamesData::onFeed(long status, const std::string& header, const std::string& body) {
    request_ = {};
    cclog("More Games HTTP code: %ld", status);
    cclog("More Games HTTP response header:\n%s", header.c_str());
    if (status != 200) {
        cclog("non-200 HTTP code error.");
        error_ = true;
    } else if (header.find("application/json") == std::string::npos) {
        cclog("not application/json Content-Type error.");
        error_ = true;
    } else {
        json_ = decodeFeed(body, limits_);
        if (!json_) {
            error_ = true;
        }
    }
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
    const std::string text = mendStrings(body);
    if (nestingDepth(text) > limits.maxDepth) {
        cclog("More Games feed is nested deeper than %d levels.", limits.maxDepth);
        cclog("JSON data parse error.");
        return nullptr;
    }
    json parsed;
    try {
        parsed = json::parse(text, nullptr, false);
    } catch (const json::exception& failure) {
        cclog("More Games feed: %s", failure.what());
        parsed = json(json::value_t::discarded);
    }
    if (parsed.is_discarded() || !(parsed.is_object() || parsed.is_array())) {
        cclog("JSON data parse error.");
        return nullptr;
    }
    const auto apps = parsed.is_object() ? parsed.find("apps") : parsed.end();
    if (apps == parsed.end() || !apps->is_array()) {
        cclog("More Games feed has no list of apps.");
        return nullptr;
    }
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
    json& apps = (*json_)["apps"];
    if (index >= apps.size()) {
        finish();
        return;
    }
    json& record = apps[index];
    // A null icon is no icon: the record stands in the list without one.
    if (!record.is_object() || !record.contains("icon") || record["icon"].is_null()) {
        finish();
        return;
    }
    const json& icon = record["icon"];
    const std::string address = icon.is_string() ? icon.get<std::string>() : std::string();
    const std::string fileName = iconFileName(address);
    if (!icon.is_string() || !isWebAddress(address) || !HttpClient::checkFileName(fileName)) {
        cclog("icon of app %zu is not a web address ending in a plain file name", index + 1);
        cclog("download failed for URL %s", address.c_str());
        error_ = true;
        fetchIcons(index + 1);
        return;
    }
    std::weak_ptr<MoreGamesData> weak = weak_from_this();
    downloadIcon(address, [weak, index, address](bool ok, const std::string& path) {
        auto self = weak.lock();
        if (!self || !self->json_) {
            return;
        }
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

std::string MoreGamesData::iconFolder() {
    return FileUtils::getInstance().getWritablePath() + kIconFolder + "/";
}

void MoreGamesData::downloadIcon(const std::string& address,
                                 std::function<void(bool ok, const std::string& path)> done) {
    const std::string fileName = iconFileName(address);
    const std::string folder = iconFolder();
    const std::string fullPath = folder + fileName;
    const std::string writable = FileUtils::getInstance().getWritablePath();
    if (writable.empty()) {
        cclog("no writable folder to keep the icon of %s in", address.c_str());
        done(false, fullPath);
        return;
    }
    const std::filesystem::path folderPath = writable + kIconFolder;
    std::error_code error;
    if (std::filesystem::exists(folderPath, error) && !std::filesystem::is_directory(folderPath, error)) {
        // An icon of that name, cached before the icons had a folder of their own.
        std::filesystem::remove(folderPath, error);
    }
    std::filesystem::create_directories(folderPath, error);
    if (error) {
        cclog("cannot make the icon folder %s: %s", folder.c_str(), error.message().c_str());
        done(false, fullPath);
        return;
    }
    if (Utils::isFileExist(fullPath)) {
        if (isPicture(fullPath)) {
            cclog("file cache for URL %s is found, no download required", address.c_str());
            done(true, fullPath);
            return;
        }
        cclog("file cache for URL %s is not a picture, downloading it again", address.c_str());
    }
    cclog("downloading %s as ... %s", address.c_str(), fileName.c_str());
    HttpRequestOptions options;
    options.maxBytes = static_cast<std::size_t>(limits_.maxIconBytes);
    options.folder = kIconFolder;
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
            if (!reported.empty() && reported != fullPath) {
                cclog(
                    "warn: the full path of downloaded file (%s) doesn't match the one we calculated before.",
                    reported.c_str());
            }
            done(status == 200, fullPath);
        },
        HttpGetMode::RawFile, fileName, options);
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
