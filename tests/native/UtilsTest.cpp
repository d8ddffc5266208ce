#include "native/Utils.h"

#include "engine/base/EventTrace.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdlib.h>
#include <vector>

namespace sparkle {
namespace {

using Strings = std::vector<std::string>;

class UtilsTest : public testing::Test {
protected:
    UtilsTest() {
        std::string pattern = (std::filesystem::path(testing::TempDir()) / "utils-XXXXXX").string();
        root = ::mkdtemp(pattern.data());
        UtilsServices services;
        // Queued instead of run at once, so a callback that wrongly fires inside the call itself
        // would be noticed.
        services.post = [this](std::function<void()> task) { tasks.push_back(std::move(task)); };
        services.pauseGame = [this] { ++pauses; };
        services.resumeGame = [this] { ++resumes; };
        // Links that pass the opener's check end up in this list, and no browser is started.
        services.links =
            std::make_shared<TracingLinkOpener>([this](const std::string& url) { opened.push_back(url); });
        services.albumFolder = root / "album";
        services.moreGamesURL = "https://example.com/more?app=1";
        services.storeRatingURL = "https://example.com/rate";
        Utils::configure(std::move(services));
    }
    ~UtilsTest() override {
        // The installed services hold lambdas that capture this fixture, so they are replaced
        // before its members are destroyed.
        Utils::configure({});
        FileUtils::getInstance().setResourceRoot("");
        std::filesystem::remove_all(root);
    }
    void runTasks() {
        std::vector<std::function<void()>> now;
        // Swapping empties the queue first: a task that posts another one leaves it for the next
        // call and does not grow the list being walked.
        now.swap(tasks);
        for (auto& task : now) {
            task();
        }
    }

    std::filesystem::path root;
    std::vector<std::function<void()>> tasks;
    Strings opened;
    int pauses = 0;
    int resumes = 0;
    EventTraceCapture trace;
    LogCapture log;
};

TEST_F(UtilsTest, OpensOnlyAllowedLinksAndTracesBoth) {
    Utils::sharedUtils().openURL("https://example.com/game");
    Utils::sharedUtils().openURL("file:///etc/passwd");
    // Just the https link gets through; the file link leaves only a refusal in the trace.
    EXPECT_EQ(opened, Strings{"https://example.com/game"});
    EXPECT_EQ(trace.lines(), (Strings{R"(open-url "https://example.com/game")",
                                      R"(open-url-refused "file:///etc/passwd")"}));
}

TEST_F(UtilsTest, RateUsOpensTheStorePage) {
    Utils::rateUsGP();
    EXPECT_EQ(opened, Strings{"https://example.com/rate"});
}

TEST_F(UtilsTest, MessageBoxIsTracedAndClosesOnTheNextTurn) {
    int closed = 0;
    Utils::sharedUtils().messageBox("Saved", "Your picture is in the album", "OK", [&closed] { ++closed; });
    EXPECT_EQ(trace.lines(), Strings{R"(message-box "Saved" "Your picture is in the album" "OK")"});
    // Still zero here, since the close callback waits in the queue until runTasks.
    EXPECT_EQ(closed, 0);
    runTasks();
    EXPECT_EQ(closed, 1);
}

TEST_F(UtilsTest, SaveToPhotosAlbumReportsTheEvent) {
    const std::filesystem::path picture = root / "screenshot.jpg";
    std::ofstream(picture) << "jpeg";
    Strings events;
    auto record = [&events](const std::string& event) { events.push_back(event); };
    Utils::sharedUtils().saveToPhotosAlbum(picture.string(), record);
    Utils::sharedUtils().saveToPhotosAlbum((root / "gone.jpg").string(), record);
    // Both events have arrived without runTasks, so the album callback is made during the call,
    // unlike that of the message box.
    EXPECT_EQ(events, (Strings{"saveToPhotosAlbumSuccess", "saveToPhotosAlbumFailed"}));
    EXPECT_EQ(trace.lines(),
              (Strings{"album-save " + EventTrace::quoted(picture.string()) + " ok",
                       "album-save " + EventTrace::quoted((root / "gone.jpg").string()) + " failed"}));
    // A default-constructed iterator marks the end of the folder. One entry means the failed save
    // left nothing behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root / "album"), {}), 1);
}

TEST_F(UtilsTest, FilesAreFoundThroughTheSearchPaths) {
    std::ofstream(root / "app.csv") << "key\n";
    // Plain names such as app.csv are looked up below this root from here on; the destructor
    // resets it for later tests.
    FileUtils::getInstance().setResourceRoot(root.string());
    EXPECT_TRUE(Utils::isFileExist("app.csv"));
    EXPECT_FALSE(Utils::isFileExist("assets.pak"));
    // A full path, as for a file saved in the writable directory.
    EXPECT_TRUE(Utils::isFileExist((root / "app.csv").string()));
    EXPECT_FALSE(Utils::isFileExist((root / "gone.csv").string()));
    EXPECT_EQ(Utils::getFileData("app.csv").value(), "key\n");
    EXPECT_FALSE(Utils::getFileData("missing.csv").ok());
}

TEST_F(UtilsTest, DownloadIsTracedAndARefusedNameAnswersOnTheRenderingThread) {
    ASSERT_TRUE(FileUtils::getInstance().setWritablePath((root / "writable").string()).ok());
    // -1 means the callback has not run yet; a refused file name reports 0, so the two states can
    // be told apart.
    long status = -1;
    // The target name climbs out of the writable folder with "..", so it is refused. The request
    // is traced all the same, and its answer comes through the task queue.
    HttpRequest request = Utils::sharedUtils().httpGet(
        "http://127.0.0.1:9/icon.png",
        [&status](long code, const std::string&, const std::string&) { status = code; }, HttpGetMode::RawFile,
        "../icon.png");
    EXPECT_EQ(trace.lines(), Strings{R"(http-get "http://127.0.0.1:9/icon.png" file="../icon.png")"});
    EXPECT_EQ(status, -1);
    runTasks();
    EXPECT_EQ(status, 0);
}

TEST_F(UtilsTest, PauseResumeAndFeedAddressComeFromTheHost) {
    Utils::pauseGame();
    Utils::resumeGame();
    Utils::resumeGame();
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(resumes, 2);
    EXPECT_EQ(Utils::moreGamesURL(), "https://example.com/more?app=1");
    // With empty services the address becomes an empty string and pausing does nothing; the
    // destructor can repeat this reset without effect.
    Utils::configure({});
    EXPECT_EQ(Utils::moreGamesURL(), "");
    Utils::pauseGame(); // nothing to call, and no harm
}

} // namespace
} // namespace sparkle
