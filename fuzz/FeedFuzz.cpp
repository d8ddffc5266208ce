// The more-games feed decoder: any body decodes or is refused with a log line, and every record
// of a decoded feed reads out, with its icon's cache name and its links checked as the game
// checks them.

#include "fuzz/FuzzSupport.h"
#include "game/crosspromo/MoreGamesData.h"

#include <nlohmann/json.hpp>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace sparkle;
    fuzz::quietLog();
    static const MoreGamesLimits limits;
    const std::string body = fuzz::text(data, size);
    if (body.size() > limits.maxFeedBytes) {
        return 0;
    }
    const std::unique_ptr<nlohmann::json> feed = MoreGamesData::decodeFeed(body, limits);
    if (!feed) {
        return 0;
    }
    for (const MoreGamesApp& app : MoreGamesData::appsOf(*feed)) {
        (void)MoreGamesData::isWebAddress(app.url);
        (void)MoreGamesData::isWebAddress(app.clickCallback);
    }
    for (const nlohmann::json& record : feed->at("apps")) {
        if (record.is_object() && record.contains("icon") && record["icon"].is_string()) {
            const std::string& icon = record["icon"].get_ref<const std::string&>();
            (void)MoreGamesData::isWebAddress(icon);
            (void)MoreGamesData::iconFileName(icon);
        }
    }
    (void)feed->dump();
    return 0;
}
