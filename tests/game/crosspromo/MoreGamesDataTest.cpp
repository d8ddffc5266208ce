/*
 * Drives MoreGamesData against a FeedServer: a case registers replies, refreshes, waits until the
 * fetch settles, and then reads the outcome from the state flags, the app list, the log and the
 * server's hit counts. The feed is fetched first and its icons follow one after the other into a
 * cache folder, where a picture already present saves the request. Feeds are pasted together as
 * JSON text, so escapes and raw bytes reach the decoder as written. The server, the log and the
 * cache folder last for a whole test, while fetch() makes a new data object on each call; cases
 * that loop therefore clear the log, empty the cache or compare hit counts with earlier ones.
 */
#include "game/crosspromo/MoreGamesData.h"

#include "CrossPromoFixture.h"
#include "game/crosspromo/MoreGamesPopup.h"
#include "game/crosspromo/config_sidebar.h"

#include <nlohmann/json.hpp>

namespace sparkle {
namespace {

using testing::appRecord;
using testing::feedOf;
using testing::FeedServer;

class MoreGamesDataTest : public testing::CrossPromoTest {
protected:
    // Refreshes the feed served at /feed and waits until the fetch is over.
    std::shared_ptr<MoreGamesData> fetch(MoreGamesLimits limits = {}) {
        // Replies are registered by path alone, while targets() reports the query too. Cases that
        // compare targets therefore have to spell out "?app=test&format=json".
        auto data = MoreGamesData::create(server.url("/feed?app=test&format=json"), limits);
        data->refresh();
        // This has to be an EXPECT, because the fatal ASSERT macros return without a value and so
        // do not compile in a function that returns one.
        EXPECT_TRUE(settle(data));
        return data;
    }
    // The address an icon is fetched from; cached() gives the local path that the same name should
    // end up at.
    std::string icon(const std::string& name) const { return server.url("/icons/" + name); }
    std::string cached(const std::string& name) const { return MoreGamesData::iconFolder() + name; }

    FeedServer server;
};

TEST_F(MoreGamesDataTest, ThreeGamesBecomeReadyWithEveryIconInTheCacheInFeedOrder) {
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
    // Record i, counted from 0, owns the file named i + 1: record 0 is "One" with 1.png and record
    // 2 is "Three" with 3.png.
    for (int i = 0; i < 3; ++i) {
        const std::string file = std::to_string(i + 1) + ".png";
        EXPECT_EQ(apps[static_cast<size_t>(i)].iconFile, cached(file));
        EXPECT_EQ(testing::readWholeFile(cached(file)), testing::iconPicture());
    }
    ASSERT_TRUE(data->getData());
    // The fetched JSON is extended in place: each downloaded icon's local path is written into its
    // record as "icon_file". Index 1 is "Two", hence 2.png.
    EXPECT_EQ((*data->getData())["apps"][1]["icon_file"], cached("2.png"));

    EXPECT_TRUE(logged("HTTP request to " + data->url + " sent, waiting for response..."));
    EXPECT_TRUE(logged("More Games HTTP code: 200"));
    EXPECT_TRUE(logged("downloading " + icon("2.png") + " as ... 2.png"));
    EXPECT_TRUE(logged("URL " + icon("3.png") + " saved to file " + cached("3.png")));
    // The whole JSON dump is a single log entry with line breaks inside, so the entry is found by
    // its first line and then searched for a record's name.
    const auto ready = std::find_if(log.lines().begin(), log.lines().end(), [](const std::string& line) {
        return line.rfind("More Games is ready, JSON inspect:\n", 0) == 0;
    });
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
    const std::string feed = feedOf({appRecord("One", "")});
    // The first three replies carry a valid feed, so only the content type or the status can be
    // what refuses them. The cut one lacks its closing "]}". A bare string and a bare number are
    // valid JSON, yet they are reported as parse errors too, unlike a list at the top level, which
    // gets as far as the check for apps.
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
        // Several cases expect the same line, 404 and 500 for example, so a line left from the
        // round before would satisfy the check.
        log.clear();
        server.serve("/feed", c.reply);
        auto data = fetch();
        EXPECT_FALSE(data->isReady());
        EXPECT_TRUE(data->hasError());
        EXPECT_FALSE(data->isRefreshing());
        // A refused answer leaves a null pointer, not an empty document, and apps() must cope with
        // that by returning an empty list.
        EXPECT_EQ(data->getData(), nullptr);
        EXPECT_TRUE(data->apps().empty());
        EXPECT_TRUE(logged(c.line));
    }
}

TEST_F(MoreGamesDataTest, AnEmptyListIsReadyAtOnceWithoutDownloads) {
    server.serveJson("/feed", R"({"apps": []})");
    auto data = fetch();
    EXPECT_TRUE(data->isReady());
    ASSERT_TRUE(data->getData());
    EXPECT_TRUE((*data->getData())["apps"].is_array());
    EXPECT_TRUE((*data->getData())["apps"].empty());
    // The single hit is the feed itself.
    EXPECT_EQ(server.totalHits(), 1);
}

// Downloads run in feed order and stop at the first record without an icon. "One" gets its file,
// while "Three" stays without one although the server has it. That counts as a normal end, so the
// feed is ready and without error, in contrast to an icon that fails to download.
TEST_F(MoreGamesDataTest, ARecordWithoutIconEndsTheDownloadsAndTheFeedIsStillReady) {
    server.serveIcon("/icons/1.png");
    server.serveIcon("/icons/3.png");
    // A null icon is no icon either.
    for (const std::string& second :
         {appRecord("Two", ""), std::string(R"({"name": "Two", "icon": null})")}) {
        SCOPED_TRACE(second);
        // Without this the second round would find 1.png in the cache and no longer show that the
        // download before the gap takes place.
        std::filesystem::remove_all(MoreGamesData::iconFolder());
        server.serveJson(
            "/feed", feedOf({appRecord("One", icon("1.png")), second, appRecord("Three", icon("3.png"))}));
        auto data = fetch();
        EXPECT_TRUE(data->isReady());
        EXPECT_FALSE(data->hasError());
        const auto apps = data->apps();
        ASSERT_EQ(apps.size(), 3u);
        EXPECT_EQ(apps[0].iconFile, cached("1.png"));
        EXPECT_EQ(apps[1].name, "Two");
        EXPECT_EQ(apps[1].iconFile, "");
        EXPECT_EQ(apps[2].iconFile, "");
        // Hits add up over both rounds, so 0 here covers the earlier round as well.
        EXPECT_EQ(server.hits("/icons/3.png"), 0);
    }
}

TEST_F(MoreGamesDataTest, TwoRecordsWithTheSameIconFileNameShareOneDownload) {
    server.serveJson("/feed", feedOf({appRecord("One", server.url("/a/icon.png")),
                                      appRecord("Two", server.url("/b/icon.png"))}));
    server.serveIcon("/a/icon.png");
    // A different picture is served here, so the two addresses stand for two icons that really
    // differ.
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

TEST_F(MoreGamesDataTest, AnIconAlreadyInTheCacheIsNotRequestedAgain) {
    // An output stream does not create folders, so the folder has to be there first. The temporary
    // stream closes at the end of its statement, which puts the whole file on disk before the
    // fetch looks for it.
    std::filesystem::create_directories(MoreGamesData::iconFolder());
    { std::ofstream(cached("kept.png"), std::ios::binary) << testing::iconPicture(); }
    server.serveJson("/feed", feedOf({appRecord("One", icon("kept.png"))}));
    server.serveIcon("/icons/kept.png");
    auto data = fetch();
    EXPECT_TRUE(data->isReady());
    EXPECT_EQ(data->apps()[0].iconFile, cached("kept.png"));
    EXPECT_EQ(server.hits("/icons/kept.png"), 0);
    EXPECT_TRUE(logged("file cache for URL " + icon("kept.png") + " is found, no download required"));
}

TEST_F(MoreGamesDataTest, ACachedFileThatIsNoPictureIsFetchedAgain) {
    // A page some server sent in the icon's place, or a file cut short.
    for (const std::string& kept :
         {std::string("<html>sorry</html>"), testing::iconPicture().substr(0, 100)}) {
        SCOPED_TRACE(kept.substr(0, 10));
        log.clear();
        // The first round leaves a good page.png behind; the write below replaces it with the
        // second bad content, so the cache check has something to reject again.
        std::filesystem::create_directories(MoreGamesData::iconFolder());
        { std::ofstream(cached("page.png"), std::ios::binary) << kept; }
        // The server keeps counting between rounds, so the expected hit is measured from here: 0
        // to 1 in the first round, 1 to 2 in the second.
        const int before = server.hits("/icons/page.png");
        server.serveJson("/feed", feedOf({appRecord("One", icon("page.png"))}));
        server.serveIcon("/icons/page.png");
        auto data = fetch();
        EXPECT_TRUE(data->isReady());
        EXPECT_EQ(server.hits("/icons/page.png"), before + 1);
        EXPECT_EQ(testing::readWholeFile(cached("page.png")), testing::iconPicture());
        EXPECT_TRUE(
            logged("file cache for URL " + icon("page.png") + " is not a picture, downloading it again"));
    }
}

TEST_F(MoreGamesDataTest, IconsKeepAFolderOfTheirOwnBesideTheGamesFiles) {
    // Icons named like the game's own files; and a file where the folder goes, which an icon
    // of that name left when icons were kept beside everything else.
    { std::ofstream(writable / "more-games-icons", std::ios::binary) << testing::iconPicture(); }
    // None of these may end up directly in the writable folder, where the game keeps files of the
    // same names. Two have no extension, so the cache must not depend on one.
    const char* names[] = {"album", "screenshots", "screenshot.jpg"};
    std::vector<std::string> records;
    for (const char* name : names) {
        server.serveIcon(std::string("/icons/") + name);
        records.push_back(appRecord(name, icon(name)));
    }
    server.serveJson("/feed", feedOf(records));
    auto data = fetch();
    ASSERT_TRUE(data->isReady());
    const auto apps = data->apps();
    ASSERT_EQ(apps.size(), 3u);
    // The path that was written as a file above must have become a folder by now, or none of the
    // icons could have been stored.
    EXPECT_EQ(MoreGamesData::iconFolder(), (writable / "more-games-icons").string() + "/");
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(apps[i].iconFile, cached(names[i]));
        EXPECT_EQ(testing::readWholeFile(apps[i].iconFile), testing::iconPicture());
        EXPECT_FALSE(std::filesystem::exists(writable / names[i])) << names[i];
    }
    EXPECT_TRUE(logged("downloading " + icon("album") + " as ... album"));
}

// An icon that fails does not stop the ones after it, unlike a record that names no icon. The list
// stays readable with an empty iconFile for the failed one, but the feed as a whole ends in the
// error state, which is what makes a later refresh worthwhile.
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
    EXPECT_FALSE(std::filesystem::exists(cached("gone.png")));
    EXPECT_TRUE(logged("download failed for URL " + icon("gone.png")));
    EXPECT_TRUE(
        logged("More Games data done with error, may initiate a refresh call to resolve the problem."));

    // The next refresh, once the icon is there, makes it ready; the cached one is not fetched.
    server.serveIcon("/icons/gone.png");
    data->refresh();
    ASSERT_TRUE(settle(data));
    EXPECT_TRUE(data->isReady());
    // One hit over two refreshes: the first stored 2.png, and the second found it in the cache.
    EXPECT_EQ(server.hits("/icons/2.png"), 1);
}

TEST_F(MoreGamesDataTest, ARefreshWhileFetchingOnlySaysSo) {
    server.serveJson("/feed", feedOf({appRecord("One", icon("1.png"))}));
    server.serveIcon("/icons/1.png");
    auto data = MoreGamesData::create(server.url("/feed"));
    data->refresh();
    // The fetch is still under way when refresh() returns, so no data may be visible yet. The
    // second call below must neither restart it nor queue another, hence one hit for the feed and
    // one for the icon at the end.
    EXPECT_TRUE(data->isRefreshing());
    EXPECT_EQ(data->getData(), nullptr);
    data->refresh();
    EXPECT_EQ(loggedCount("More Games is already fetching data."), 1u);
    ASSERT_TRUE(settle(data));
    EXPECT_TRUE(data->isReady());
    EXPECT_EQ(server.hits("/feed"), 1);
    EXPECT_EQ(server.hits("/icons/1.png"), 1);
}

TEST_F(MoreGamesDataTest, TheDecoderResolvesEveryEscapeOnceAndKeepsEscapedQuotesAndBackslashes) {
    struct Case {
        const char* escaped; // as written in the feed
        std::string text;    // the name the game shows
    };
    const Case cases[] = {
        {R"(Caf\u00e9)", "Caf\xC3\xA9"},
        {R"(\u20ac 1)", "\xE2\x82\xAC 1"},
        {R"(say \u0022hi\u0022)", "say \"hi\""},
        {R"(back\u005cslash)", "back\\slash"},
        {R"(not \\u00e9)", "not \\u00e9"},
        {R"(smile \ud83d\ude00)", "smile \xF0\x9F\x98\x80"},
        {R"(tab\tand \/)", "tab\tand /"},
        // Text the decoder would refuse costs a character, not the list.
        {R"(lone \ud83d here)", "lone \xEF\xBF\xBD here"},
        {R"(low \ude00 alone)", "low \xEF\xBF\xBD alone"},
        {R"(last \ud83d)", "last \xEF\xBF\xBD"},
        {R"(two highs \ud83d\ud83d\ude00)", "two highs \xEF\xBF\xBD\xF0\x9F\x98\x80"},
        {R"(then a letter \ud83d\u0041)", "then a letter \xEF\xBF\xBD"
                                          "A"},
        {R"(escaped \\ud83d)", "escaped \\ud83d"},
        {"raw \xff\xfe bytes", "raw \xEF\xBF\xBD\xEF\xBF\xBD bytes"},
        {"cut \xC3", "cut \xEF\xBF\xBD"},
        {"overlong \xC0\xAF", "overlong \xEF\xBF\xBD\xEF\xBF\xBD"},
        {"raw surrogate \xED\xA0\x80", "raw surrogate \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"four bytes \xF0\x9F\x98\x80", "four bytes \xF0\x9F\x98\x80"},
    };
    std::vector<std::string> records;
    for (const Case& c : cases) {
        // The text goes into the record as it stands, so each backslash here is one the feed's
        // decoder sees.
        records.push_back(appRecord(c.escaped, ""));
    }
    server.serveJson("/feed", feedOf(records));
    auto data = fetch();
    ASSERT_TRUE(data->isReady());
    const auto apps = data->apps();
    // A name with broken text must not cost its record, or the indexes below would no longer match
    // the cases.
    ASSERT_EQ(apps.size(), std::size(cases));
    for (size_t i = 0; i < apps.size(); ++i) {
        EXPECT_EQ(apps[i].name, cases[i].text) << cases[i].escaped;
    }
}

TEST_F(MoreGamesDataTest, HostileFeedsNeverCrashAndEachSaysWhatWasWrong) {
    struct Case {
        const char* name;
        std::string feed;
        const char* line;
        bool ready;
    };
    // Far beyond the 32 levels allowed. It sits in one field of an otherwise ordinary record, so
    // the depth limit has to cover the whole document and not just the list of apps.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // The byte FF after the last brace lies outside any string, so it is not replaced as it would
    // be in a name, and parsing fails. 1e999 does not fit a double and is an error, while the
    // thirty-digit integer is accepted as a number. An icon of 7 counts as a failed download,
    // whereas a null icon counts as none.
    const Case cases[] = {
        {"no apps", R"({"games": []})", "More Games feed has no list of apps.", false},
        {"apps not a list", R"({"apps": {"name": "x"}})", "More Games feed has no list of apps.", false},
        {"a list at the top", R"([{"name": "x"}])", "More Games feed has no list of apps.", false},
        {"deep nesting", R"({"apps": [{"description": )" + deep + "}]}",
         "More Games feed is nested deeper than 32 levels.", false},
        {"number too large", R"({"apps": [{"name": "x", "rank": 1e999}]})", "JSON data parse error.", false},
        {"not UTF-8 outside the strings", "{\"apps\": [{\"name\": \"x\"}]}\xff", "JSON data parse error.",
         false},
        {"huge integers are only numbers",
         R"({"apps": [{"name": "x", "rank": 123456789012345678901234567890}]})", "", true},
        {"fields of the wrong type",
         R"({"apps": [{"name": 7, "url": ["x"], "click_callback": {}, "icon": 7}, 5, "s"]})",
         "download failed for URL ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        server.serveJson("/feed", c.feed);
        auto data = fetch();
        EXPECT_FALSE(data->isRefreshing());
        EXPECT_EQ(data->isReady(), c.ready);
        // An empty line in the table means that the case expects no particular message.
        if (*c.line) {
            EXPECT_TRUE(logged(c.line));
        }
    }
}

// A field of the wrong type reads as empty, and so does a record that is not an object. The bare 5
// keeps its place in the list, so "ok" is still at index 2.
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
        // The refused icon comes first, so the good one after it shows that a refusal does not end
        // the downloads.
        server.serveJson("/feed", feedOf({appRecord("Bad", c.icon), appRecord("Good", icon("good.png"))}));
        server.serveIcon("/icons/good.png");
        auto data = fetch();
        EXPECT_FALSE(data->isReady());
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

// "icon_file" is the key under which the data object records its own downloads, so a value that
// arrives with the feed has to be dropped, or the game would open a path of the feed's choosing.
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
    // The name alone is 300 characters, which takes the feed past its cap of 200 bytes.
    const std::string feed = feedOf({appRecord(std::string(300, 'x'), "")});
    server.serveJson("/feed", feed);
    auto big = fetch(limits);
    EXPECT_TRUE(big->hasError());
    EXPECT_EQ(big->getData(), nullptr);
    EXPECT_TRUE(logged("HTTP: GET " + big->url + " failed: the body is larger than 200 bytes"));
    // A transfer cut off at its cap has no status of 200, so it takes the same way out as an error
    // answer.
    EXPECT_TRUE(logged("non-200 HTTP code error."));

    // This feed has to stay below 200 bytes itself, so that the icon's cap of 100 is the one that
    // is reached.
    server.serveJson("/feed", feedOf({appRecord("One", icon("big.png"))}));
    server.serveIcon("/icons/big.png");
    auto data = fetch(limits);
    EXPECT_TRUE(data->hasError());
    EXPECT_EQ(data->apps()[0].iconFile, "");
    EXPECT_FALSE(std::filesystem::exists(cached("big.png")));
}

// The kernel's largest buffer of a TCP socket on this machine ("tcp_rmem" or "tcp_wmem").
size_t largestSocketBuffer(const std::string& name) {
    std::ifstream in("/proc/sys/net/ipv4/" + name);
    // The file holds three numbers, the least, the usual and the largest size. If it cannot be
    // opened, the reads leave the variables alone and the largest stays at 4 MB, or 4194304 bytes.
    size_t least = 0, usual = 0, largest = 4u << 20;
    in >> least >> usual >> largest;
    return largest;
}

TEST_F(MoreGamesDataTest, TransfersStopAtTheirCapsHoweverMuchTheServerSends) {
    // Each transfer must stop at its own cap, not at the HTTP layer's 64 MB for any download.
    // What the server manages to send past the cap is what the two sockets can hold.
    const size_t buffers = largestSocketBuffer("tcp_rmem") + largestSocketBuffer("tcp_wmem");
    // Large enough to pass the 64 MB limit and also whatever the sockets can hold. With 10 MB of
    // buffers it is max(64, 12) + 16 = 80 MB; with 100 MB it is 102 + 16 = 118 MB. A transfer that
    // ignored its cap would therefore break the bound checked below.
    const size_t endless = std::max<size_t>(64u << 20, buffers + (2u << 20)) + (16u << 20);
    struct Case {
        const char* name;
        bool icon;
        bool announced;
        size_t cap;
    };
    // The caps are the defaults of MoreGamesLimits, since fetch() is called without limits: 524288
    // bytes for a feed and 1048576 for an icon. A change of those defaults has to be made here
    // too.
    const Case cases[] = {
        {"feed, no length", false, false, 512u << 10},
        {"feed with its length", false, true, 512u << 10},
        {"icon, no length", true, false, 1u << 20},
        {"icon with its length", true, true, 1u << 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        const std::string path = std::string("/stream/") + (c.announced ? "told" : "untold");
        std::string url = server.url("/feed?app=test&format=json");
        // For an icon the feed is small and valid and the endless body is the picture, so the
        // address expected in the log changes as well.
        if (c.icon) {
            server.serveJson("/feed", feedOf({appRecord("One", server.url(path + ".png"))}));
            server.serveStream(path + ".png", {"image/png", endless, c.announced});
            url = server.url(path + ".png");
        } else {
            server.serveStream("/feed", {"application/json", endless, c.announced});
        }
        auto data = fetch();
        EXPECT_TRUE(data->hasError());
        EXPECT_FALSE(data->isReady());
        EXPECT_TRUE(logged("HTTP: GET " + url + " failed: the body is larger than " + std::to_string(c.cap) +
                           " bytes"));
        // The server may have handed over more than the game read, by as much as the two socket
        // buffers hold, so the bound is the cap plus both.
        EXPECT_LT(server.streamed(c.icon ? path + ".png" : "/feed"), c.cap + buffers);
    }
    EXPECT_FALSE(std::filesystem::exists(cached("told.png")));
    EXPECT_FALSE(std::filesystem::exists(cached("untold.png")));
}

TEST_F(MoreGamesDataTest, ClickCallbacksToAServerThatHangsDoNotHoldUpTheFeed) {
    server.serveHanging("/click");
    server.serveJson(
        "/feed", feedOf({appRecord("One", "", R"("click_callback": ")" + server.url("/click") + R"(")")}));
    auto data = fetch();
    ASSERT_TRUE(data->isReady());
    // The list is built but never put on a scene, so its button is found by walking the tags:
    // background, list, cell 1, button. Cell tags count from 1, in feed order.
    auto list = config_popup::createMoreGames([] {}, data);
    std::shared_ptr<ButtonLayer> get;
    for (const auto& child : list->getChildren()) {
        auto background = std::dynamic_pointer_cast<SpriteLayer>(child);
        if (!background || child->getTag() != config_popup::MORE_GAMES_BACKGROUND_TAG) {
            continue;
        }
        auto sidebar = background->getChildByTag<SidebarLayer>(config_popup::MORE_GAMES_LIST_TAG);
        auto cell = sidebar ? sidebar->container->getChildByTag(1) : nullptr;
        get = cell ? cell->getChildByTag<ButtonLayer>(config_popup::MORE_GAMES_GET_TAG) : nullptr;
    }
    ASSERT_TRUE(get);
    // More presses than there are HTTP workers, each request left hanging by the server.
    for (int i = 0; i < 6; ++i) {
        // The handler is called directly because a list without a scene cannot be tapped.
        get->clickHandler(*get);
    }
    // One arrival is enough: with more presses than workers, the later requests may still be
    // waiting for their turn.
    EXPECT_TRUE(until([this] { return server.hits("/click") >= 1; }));
    data->refresh();
    ASSERT_TRUE(settle(data));
    EXPECT_TRUE(data->isReady());
    // The first fetch and the refresh made while the clicks hang. The second one getting through
    // shows that clicks cannot use up what the feed needs.
    EXPECT_EQ(server.hits("/feed"), 2);
}

TEST_F(MoreGamesDataTest, ALongListIsCutToItsCap) {
    MoreGamesLimits limits;
    limits.maxApps = 2;
    server.serveJson("/feed", feedOf({appRecord("1", ""), appRecord("2", ""), appRecord("3", "")}));
    auto data = fetch(limits);
    ASSERT_TRUE(data->isReady());
    EXPECT_EQ(data->apps().size(), 2u);
    EXPECT_TRUE(logged("More Games feed lists 3 apps, only the first 2 are kept."));
}

TEST_F(MoreGamesDataTest, TheGlobalFeedAsksForJsonAtUtilsAddressOrStaysOffline) {
    // No address: nothing is sent, ever.
    createMoreGamesFeed();
    ASSERT_TRUE(__G__moreGamesData);
    EXPECT_EQ(__G__moreGamesData->url, "");
    EXPECT_FALSE(__G__moreGamesData->isRefreshing());
    __G__moreGamesData->refresh();
    EXPECT_FALSE(__G__moreGamesData->isRefreshing());
    EXPECT_FALSE(__G__moreGamesData->hasError());
    EXPECT_EQ(traced("http-get"), 0u);

    UtilsServices services;
    // Calls are handed to the Director's queue, which is how an answer gets back to the game's own
    // thread of frames.
    services.post = [](std::function<void()> call) { Director::instance().post(std::move(call)); };
    services.moreGamesURL = server.url("/feed?app=salon");
    Utils::configure(std::move(services));
    server.serveJson("/feed", R"({"apps": []})");
    // Calling this again replaces the global object with one for the new address and starts its
    // fetch, with no refresh() from the test. The configured address already has a query, so the
    // format follows with "&".
    createMoreGamesFeed();
    EXPECT_EQ(__G__moreGamesData->url, server.url("/feed?app=salon&format=json"));
    EXPECT_TRUE(__G__moreGamesData->isRefreshing());
    ASSERT_TRUE(settle(__G__moreGamesData));
    EXPECT_TRUE(__G__moreGamesData->isReady());
    EXPECT_EQ(server.targets(), std::vector<std::string>{"/feed?app=salon&format=json"});
}

} // namespace
} // namespace sparkle
