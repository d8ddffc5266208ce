/*
 * Runs the game's feed reader against the loopback server and checks its state, its records, its
 * log lines and the requests it sent. A fetch first gets the feed, then its icons one after the
 * other in feed order, storing them in the writable folder under the last part of their address.
 * It ends ready or with an error, and a failed icon gives an error while the records stay
 * readable. Tests must set up the replies before fetching, because a path without one answers 404,
 * and must let settle() tick until the refresh is over.
 */
#include "game/crosspromo/MoreGamesData.h"

#include "CrossPromoFixture.h"

#include <nlohmann/json.hpp>

namespace sparkle {
namespace {

using testing::appRecord;
using testing::feedOf;
using testing::FeedServer;

// The server is a member of this class, so it outlives TearDown, where pending requests are
// cancelled.
class MoreGamesDataTest : public testing::CrossPromoTest {
protected:
    // Refreshes the feed served at /feed and waits until the fetch is over.
    std::shared_ptr<MoreGamesData> fetch(MoreGamesLimits limits = {}) {
        // The server finds its reply under /feed, without the query, while targets() shows the
        // address in full.
        auto data = MoreGamesData::create(server.url("/feed?app=test&format=json"), limits);
        data->refresh();
        // ASSERT can't be used in a function that returns a value, so a timeout is noted here and
        // the test goes on with the data as it is.
        EXPECT_TRUE(settle(data));
        return data;
    }
    std::string icon(const std::string& name) const { return server.url("/icons/" + name); }
    std::string cached(const std::string& name) const { return (writable / name).string(); }

    FeedServer server;
};

TEST_F(MoreGamesDataTest, ThreeGamesBecomeReadyWithEveryIconInTheCacheInFeedOrder) {
    // Just the first record has a url. The others show that it isn't needed for a feed to become
    // ready.
    server.serveJson("/feed", feedOf({appRecord("One", icon("1.png"), R"("url": "https://example.com/1")"),
                                      appRecord("Two", icon("2.png")), appRecord("Three", icon("3.png"))}));
    for (const char* name : {"/icons/1.png", "/icons/2.png", "/icons/3.png"}) {
        server.serveIcon(name);
    }
    auto data = fetch();
    EXPECT_TRUE(data->isReady());
    EXPECT_FALSE(data->hasError());
    const std::vector<MoreGamesApp> apps = data->apps();
    ASSERT_EQ(apps.size(), 3u);
    EXPECT_EQ(apps[0].name, "One");
    EXPECT_EQ(apps[0].url, "https://example.com/1");
    for (int i = 0; i < 3; ++i) {
        const std::string file = std::to_string(i + 1) + ".png";
        // Files are named after the last part of the address, so record 0 with /icons/1.png must
        // point to 1.png in the cache.
        EXPECT_EQ(apps[static_cast<size_t>(i)].iconFile, cached(file));
        EXPECT_EQ(testing::readWholeFile(cached(file)), testing::iconPicture());
    }
    ASSERT_TRUE(data->getData());
    // The path of the stored icon is also written into the JSON itself, as icon_file of the
    // record.
    EXPECT_EQ((*data->getData())["apps"][1]["icon_file"], cached("2.png"));

    EXPECT_TRUE(logged("HTTP request to " + data->url + " sent, waiting for response..."));
    EXPECT_TRUE(logged("More Games HTTP code: 200"));
    EXPECT_TRUE(logged("downloading " + icon("2.png") + " as ... 2.png"));
    EXPECT_TRUE(logged("URL " + icon("3.png") + " saved to file " + cached("3.png")));
    // The JSON follows the heading within the same log entry, so the search compares the beginning
    // instead of the whole line.
    const auto ready = std::find_if(log.lines().begin(), log.lines().end(), [](const std::string& line) {
        return line.rfind("More Games is ready, JSON inspect:\n", 0) == 0;
    });
    // Stops here if nothing was found, because the next line reads through the iterator.
    ASSERT_NE(ready, log.lines().end());
    EXPECT_NE(ready->find("\"name\": \"Three\""), std::string::npos);
    // The game asked for exactly what the feed names, in order, one icon after the other.
    EXPECT_EQ(server.targets(), (std::vector<std::string>{"/feed?app=test&format=json", "/icons/1.png",
                                                          "/icons/2.png", "/icons/3.png"}));
}

TEST_F(MoreGamesDataTest, AnswersThatAreNotAFeedEndInTheErrorWithTheirLineAndNoData) {
    struct Case {
        const char* name;
        FeedServer::Reply reply;
        const char* line;
    };
    // A good feed serves as the body of the first three cases, so what fails them is the content
    // type or the status and not the text.
    const std::string feed = feedOf({appRecord("One", "")});
    const Case cases[] = {
        {"text/html", {200, "text/html", feed}, "not application/json Content-Type error."},
        {"404", {404, "application/json", feed}, "non-200 HTTP code error."},
        {"500", {500, "application/json", feed}, "non-200 HTTP code error."},
        {"not JSON", {200, "application/json", "<html>hello</html>"}, "JSON data parse error."},
        {"cut short", {200, "application/json", R"({"apps": [{"name": "x"})"}, "JSON data parse error."},
        {"a bare string", {200, "application/json", R"("apps")"}, "JSON data parse error."},
        {"a bare number", {200, "application/json", "12"}, "JSON data parse error."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this a line logged by an earlier case with the same message would satisfy the
        // check.
        log.clear();
        server.serve("/feed", c.reply);
        auto data = fetch();
        EXPECT_FALSE(data->isReady());
        EXPECT_TRUE(data->hasError());
        EXPECT_FALSE(data->isRefreshing());
        // Both views of the data are checked: no JSON at all, and a list of records that is empty
        // rather than an error to read. A bare string or number is valid JSON, but ends as a parse
        // error as well.
        EXPECT_EQ(data->getData(), nullptr);
        EXPECT_TRUE(data->apps().empty());
        EXPECT_TRUE(logged(c.line));
    }
}

TEST_F(MoreGamesDataTest, AnEmptyListIsReadyAtOnceWithoutDownloads) {
    server.serveJson("/feed", R"({"apps": []})");
    auto data = fetch();
    EXPECT_TRUE(data->isReady());
    // An empty list is still data: getData() gives the object with its empty array, unlike the
    // null after an error.
    ASSERT_TRUE(data->getData());
    EXPECT_TRUE((*data->getData())["apps"].is_array());
    EXPECT_TRUE((*data->getData())["apps"].empty());
    // The one request is the feed itself.
    EXPECT_EQ(server.totalHits(), 1);
}

// Icons are taken in order and the walk stops at the first record without one. One gets its icon,
// Two has none, and Three is not asked for although the server has it. This isn't an error, so the
// feed counts as ready.
TEST_F(MoreGamesDataTest, ARecordWithoutIconEndsTheDownloadsAndTheFeedIsStillReady) {
    server.serveJson("/feed", feedOf({appRecord("One", icon("1.png")), appRecord("Two", ""),
                                      appRecord("Three", icon("3.png"))}));
    server.serveIcon("/icons/1.png");
    server.serveIcon("/icons/3.png");
    auto data = fetch();
    EXPECT_TRUE(data->isReady());
    const auto apps = data->apps();
    ASSERT_EQ(apps.size(), 3u);
    EXPECT_EQ(apps[0].iconFile, cached("1.png"));
    EXPECT_EQ(apps[1].iconFile, "");
    EXPECT_EQ(apps[2].iconFile, "");
    EXPECT_EQ(server.hits("/icons/3.png"), 0);
}

// The cache goes by file name alone. Both addresses end in icon.png, so once /a/icon.png is stored
// the second record finds that file and takes it.
TEST_F(MoreGamesDataTest, TwoRecordsWithTheSameIconFileNameShareOneDownload) {
    server.serveJson("/feed", feedOf({appRecord("One", server.url("/a/icon.png")),
                                      appRecord("Two", server.url("/b/icon.png"))}));
    server.serveIcon("/a/icon.png");
    // A different picture from the one under /a, though it must not be requested at all.
    server.serveIcon("/b/icon.png", testing::iconPicture("cafe-cupcakes.png"));
    auto data = fetch();
    EXPECT_TRUE(data->isReady());
    const auto apps = data->apps();
    ASSERT_EQ(apps.size(), 2u);
    EXPECT_EQ(apps[0].iconFile, cached("icon.png"));
    EXPECT_EQ(apps[1].iconFile, cached("icon.png"));
    EXPECT_EQ(server.hits("/a/icon.png"), 1);
    EXPECT_EQ(server.hits("/b/icon.png"), 0);
    EXPECT_TRUE(
        logged("file cache for URL " + server.url("/b/icon.png") + " is found, no download required"));
}

// The braces around the stream close the file, so its bytes are on disk before the fetch looks for
// it.
TEST_F(MoreGamesDataTest, AnIconAlreadyInTheCacheIsNotRequestedAgain) {
    { std::ofstream(cached("kept.png"), std::ios::binary) << testing::iconPicture(); }
    server.serveJson("/feed", feedOf({appRecord("One", icon("kept.png"))}));
    server.serveIcon("/icons/kept.png");
    auto data = fetch();
    EXPECT_TRUE(data->isReady());
    EXPECT_EQ(data->apps()[0].iconFile, cached("kept.png"));
    // The file's presence is enough; the server has the icon but gets no request for it.
    EXPECT_EQ(server.hits("/icons/kept.png"), 0);
    EXPECT_TRUE(logged("file cache for URL " + icon("kept.png") + " is found, no download required"));
}

TEST_F(MoreGamesDataTest, AFailedIconLeavesTheOthersAndTheFeedNotReady) {
    server.serveJson("/feed", feedOf({appRecord("One", icon("gone.png")), appRecord("Two", icon("2.png"))}));
    server.serveIcon("/icons/2.png");
    auto data = fetch();
    EXPECT_FALSE(data->isReady());
    EXPECT_TRUE(data->hasError());
    const auto apps = data->apps();
    ASSERT_EQ(apps.size(), 2u);
    EXPECT_EQ(apps[0].iconFile, "");
    EXPECT_EQ(apps[1].iconFile, cached("2.png"));
    // The text of the 404 answer must not be left behind as an icon, or the next refresh would
    // take it for a cached one.
    EXPECT_FALSE(std::filesystem::exists(cached("gone.png")));
    EXPECT_TRUE(logged("download failed for URL " + icon("gone.png")));
    EXPECT_TRUE(
        logged("More Games data done with error, may initiate a refresh call to resolve the problem."));

    // The next refresh, once the icon is there, makes it ready; the cached one is not fetched.
    server.serveIcon("/icons/gone.png");
    data->refresh();
    ASSERT_TRUE(settle(data));
    EXPECT_TRUE(data->isReady());
    // Still 1 after two refreshes, so the second one fetched only what was missing.
    EXPECT_EQ(server.hits("/icons/2.png"), 1);
}

TEST_F(MoreGamesDataTest, ARefreshWhileFetchingOnlySaysSo) {
    server.serveJson("/feed", feedOf({appRecord("One", icon("1.png"))}));
    server.serveIcon("/icons/1.png");
    auto data = MoreGamesData::create(server.url("/feed"));
    data->refresh();
    // No tick has run since refresh(), so no answer can have been handled and the state is certain
    // here, however fast the server is.
    EXPECT_TRUE(data->isRefreshing());
    EXPECT_EQ(data->getData(), nullptr);
    data->refresh();
    EXPECT_EQ(loggedCount("More Games is already fetching data."), 1u);
    ASSERT_TRUE(settle(data));
    EXPECT_TRUE(data->isReady());
    // The second call sent nothing and queued nothing for later: one feed request and one icon
    // request in total.
    EXPECT_EQ(server.hits("/feed"), 1);
    EXPECT_EQ(server.hits("/icons/1.png"), 1);
}

// An escape must be resolved exactly once. In the case with two backslashes the first pair gives
// one backslash and u00e9 stays plain text; a second pass would turn it into é. The pair d83d and
// de00 must join into one character of four UTF-8 bytes.
TEST_F(MoreGamesDataTest, TheDecoderResolvesEveryEscapeOnceAndKeepsEscapedQuotesAndBackslashes) {
    struct Case {
        const char* escaped; // as written in the feed
        std::string text;    // the name the game shows
    };
    const Case cases[] = {
        {R"(Caf\u00e9)", "Caf\xC3\xA9"},         {R"(\u20ac 1)", "\xE2\x82\xAC 1"},
        {R"(say \u0022hi\u0022)", "say \"hi\""}, {R"(back\u005cslash)", "back\\slash"},
        {R"(not \\u00e9)", "not \\u00e9"},       {R"(smile \ud83d\ude00)", "smile \xF0\x9F\x98\x80"},
        {R"(tab\tand \/)", "tab\tand /"},
    };
    std::vector<std::string> records;
    for (const Case& c : cases) {
        // The escaped text goes into the record unchanged, and leaving the icon out makes the feed
        // ready without downloads.
        records.push_back(appRecord(c.escaped, ""));
    }
    server.serveJson("/feed", feedOf(records));
    auto data = fetch();
    ASSERT_TRUE(data->isReady());
    const auto apps = data->apps();
    // Checked before the loop, which uses one index for both lists.
    ASSERT_EQ(apps.size(), std::size(cases));
    for (size_t i = 0; i < apps.size(); ++i) {
        EXPECT_EQ(apps[i].name, cases[i].text) << cases[i].escaped;
    }
}

TEST_F(MoreGamesDataTest, HostileFeedsNeverCrashAndEachSaysWhatWasWrong) {
    struct Case {
        const char* name;
        std::string feed;
        // An empty line means that no particular message is expected.
        const char* line;
        bool ready;
    };
    // 100000 levels would exhaust the stack of a reader that goes one call deeper per level, so
    // the feed has to be turned down at its limit of 32.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const Case cases[] = {
        {"no apps", R"({"games": []})", "More Games feed has no list of apps.", false},
        {"apps not a list", R"({"apps": {"name": "x"}})", "More Games feed has no list of apps.", false},
        {"a list at the top", R"([{"name": "x"}])", "More Games feed has no list of apps.", false},
        {"deep nesting", R"({"apps": [{"description": )" + deep + "}]}",
         "More Games feed is nested deeper than 32 levels.", false},
        {"number too large", R"({"apps": [{"name": "x", "rank": 1e999}]})", "JSON data parse error.", false},
        {"lone surrogate", R"({"apps": [{"name": "\ud800"}]})", "JSON data parse error.", false},
        {"not UTF-8", "{\"apps\": [{\"name\": \"\xff\xfe\"}]}", "JSON data parse error.", false},
        {"huge integers are only numbers",
         R"({"apps": [{"name": "x", "rank": 123456789012345678901234567890}]})", "", true},
        {"fields of the wrong type",
         R"({"apps": [{"name": 7, "url": ["x"], "click_callback": {}, "icon": null}, 5, "s"]})",
         "download failed for URL ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        server.serveJson("/feed", c.feed);
        auto data = fetch();
        EXPECT_FALSE(data->isRefreshing());
        // The huge integer doesn't fit 64 bits but is read as a floating-point number, so that
        // feed is ready, whereas 1e999 is beyond a double and fails the parse.
        EXPECT_EQ(data->isReady(), c.ready);
        if (*c.line) {
            // The last case expects the message with nothing after its final space: the icon is
            // present but null, so it counts as a download from an empty address and fails.
            EXPECT_TRUE(logged(c.line));
        }
    }
}

// A field of the wrong type reads as empty text, and an entry that isn't an object still takes its
// place in the list, so the good record stays third. No record has an icon key, so nothing fails
// and the feed is ready.
TEST_F(MoreGamesDataTest, RecordsOfTheWrongTypeReadAsEmpty) {
    server.serveJson("/feed",
                     R"({"apps": [{"name": 7, "url": ["x"], "click_callback": {}}, 5, {"name": "ok"}]})");
    auto data = fetch();
    ASSERT_TRUE(data->isReady());
    const auto apps = data->apps();
    ASSERT_EQ(apps.size(), 3u);
    EXPECT_EQ(apps[0].name, "");
    EXPECT_EQ(apps[0].url, "");
    EXPECT_EQ(apps[0].clickCallback, "");
    EXPECT_EQ(apps[1].name, "");
    EXPECT_EQ(apps[2].name, "ok");
}

TEST_F(MoreGamesDataTest, IconsWhoseFileWouldLeaveTheCacheAreRefusedWithoutARequest) {
    struct Case {
        const char* name;
        std::string icon;
    };
    // The text passes through C++ and then JSON. Four backslashes here are two in the feed and one
    // in the decoded address, and the escape with u0000 becomes a real NUL only when the game
    // decodes it.
    const Case cases[] = {
        {"ends in a slash", server.url("/icons/")},
        {"dot dot", server.url("/icons/..")},
        {"dot", server.url("/icons/.")},
        {"backslash", server.url("/icons/..\\\\..\\\\evil.png")},
        {"NUL", server.url("/icons/a\\u0000.png")},
        {"another scheme", "file:///etc/passwd"},
        {"no address", "passwd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // The refused icon comes first, which shows that the walk goes on to the good one after
        // it. From the second case on, good.png is already in the cache.
        server.serveJson("/feed", feedOf({appRecord("Bad", c.icon), appRecord("Good", icon("good.png"))}));
        server.serveIcon("/icons/good.png");
        auto data = fetch();
        EXPECT_FALSE(data->isReady());
        // A refused icon counts as a failed one, so the feed ends with an error while its records
        // can still be read.
        EXPECT_TRUE(data->hasError());
        const auto apps = data->apps();
        ASSERT_EQ(apps.size(), 2u);
        EXPECT_EQ(apps[0].iconFile, "");
        EXPECT_EQ(apps[1].iconFile, cached("good.png"));
    }
    // Only the feed and the good icon were ever asked for.
    for (const std::string& target : server.targets()) {
        EXPECT_TRUE(target == "/feed?app=test&format=json" || target == "/icons/good.png") << target;
    }
    // Nothing was written outside the cache folder.
    EXPECT_FALSE(std::filesystem::exists(writable.parent_path() / "evil.png"));
}

// icon_file is set from the game's own downloads. Without an icon there is none, so the path given
// by the feed must not come through.
TEST_F(MoreGamesDataTest, AnIconFilePathInTheFeedItselfIsIgnored) {
    server.serveJson("/feed", R"({"apps": [{"name": "x", "icon_file": "/etc/hostname"}]})");
    auto data = fetch();
    ASSERT_TRUE(data->isReady());
    EXPECT_EQ(data->apps()[0].iconFile, "");
}

TEST_F(MoreGamesDataTest, FeedsAndIconsOverTheirCapsAreRefused) {
    MoreGamesLimits limits;
    limits.maxFeedBytes = 200;
    limits.maxIconBytes = 100;
    // The name alone takes 300 bytes, so the whole feed is sure to be over the cap of 200.
    const std::string feed = feedOf({appRecord(std::string(300, 'x'), "")});
    server.serveJson("/feed", feed);
    auto big = fetch(limits);
    EXPECT_TRUE(big->hasError());
    // A feed over its cap is dropped whole, so there is no JSON, in contrast to the icon case
    // below, where the record remains.
    EXPECT_EQ(big->getData(), nullptr);
    EXPECT_TRUE(
        logged("More Games feed of " + std::to_string(feed.size()) + " bytes is over its cap of 200 bytes."));

    // This feed is short enough for the first cap, so it is read, and the picture then runs into
    // the cap of 100 bytes for icons.
    server.serveJson("/feed", feedOf({appRecord("One", icon("big.png"))}));
    server.serveIcon("/icons/big.png");
    auto data = fetch(limits);
    EXPECT_TRUE(data->hasError());
    EXPECT_EQ(data->apps()[0].iconFile, "");
    // No cut-off file may stay in the cache, because a later refresh would take it as already
    // downloaded.
    EXPECT_FALSE(std::filesystem::exists(cached("big.png")));
}

TEST_F(MoreGamesDataTest, ALongListIsCutToItsCap) {
    MoreGamesLimits limits;
    limits.maxApps = 2;
    // Three records against a cap of 2: the third is dropped with a log line, and the feed is
    // still ready without an error.
    server.serveJson("/feed", feedOf({appRecord("1", ""), appRecord("2", ""), appRecord("3", "")}));
    auto data = fetch(limits);
    ASSERT_TRUE(data->isReady());
    EXPECT_EQ(data->apps().size(), 2u);
    EXPECT_TRUE(logged("More Games feed lists 3 apps, only the first 2 are kept."));
}

TEST_F(MoreGamesDataTest, TheGlobalFeedAsksForJsonAtUtilsAddressOrStaysOffline) {
    // No address: nothing is sent, ever.
    createMoreGamesFeed();
    // The services from SetUp name no feed address, so the global object exists with an empty url
    // and refresh() has no effect, not even an error.
    ASSERT_TRUE(__G__moreGamesData);
    EXPECT_EQ(__G__moreGamesData->url, "");
    EXPECT_FALSE(__G__moreGamesData->isRefreshing());
    __G__moreGamesData->refresh();
    EXPECT_FALSE(__G__moreGamesData->isRefreshing());
    EXPECT_FALSE(__G__moreGamesData->hasError());
    EXPECT_EQ(traced("http-get"), 0u);

    UtilsServices services;
    // configure() gets a new set of services here, so the way back to the director has to be given
    // again beside the address.
    services.post = [](std::function<void()> call) { Director::instance().post(std::move(call)); };
    services.moreGamesURL = server.url("/feed?app=salon");
    Utils::configure(std::move(services));
    // Must be in place before the next call, because createMoreGamesFeed() starts the refresh
    // itself.
    server.serveJson("/feed", R"({"apps": []})");
    createMoreGamesFeed();
    // The address already has a query, so the format is joined to it with an ampersand.
    EXPECT_EQ(__G__moreGamesData->url, server.url("/feed?app=salon&format=json"));
    EXPECT_TRUE(__G__moreGamesData->isRefreshing());
    ASSERT_TRUE(settle(__G__moreGamesData));
    EXPECT_TRUE(__G__moreGamesData->isReady());
    // A single target for the whole test confirms that the first half sent nothing to this server.
    EXPECT_EQ(server.targets(), std::vector<std::string>{"/feed?app=salon&format=json"});
}

} // namespace
} // namespace sparkle
