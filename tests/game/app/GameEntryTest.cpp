/*
 * Runs the game's real entry, runGame, as a host would and checks what the start leaves behind:
 * log lines, the app store id, link and album services, tidied folders and the advertising
 * manager. The fixture writes a tiny asset tree into a temporary folder, and run() prepares
 * FileUtils and the Director, builds a HostContext from the given options and keeps the returned
 * Status in `started`. Tests then read the captured log or call Utils and AdsPopupManager, which
 * the start has set up. That state is shared by the whole process, so the destructor puts it back
 * and each run() starts with a fresh Director.
 */
#include "game/app/GameEntry.h"

#include "engine/base/EventTrace.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "game/shell/Globals.h"
#include "host/common/HostOptions.h"
#include "native/AdsPopupManager.h"
#include "native/LinkPolicy.h"
#include "native/Utils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdlib.h>
#include <string>
#include <vector>

namespace sparkle {
namespace {

class GameEntryTest : public testing::Test {
protected:
    GameEntryTest() {
        std::string pattern = (std::filesystem::path(testing::TempDir()) / "entry-XXXXXX").string();
        root = ::mkdtemp(pattern.data());
        std::filesystem::create_directories(root / "assets");
        // One column per device class, each with a different id, so the id a test finds tells
        // which column was read.
        std::ofstream(root / "assets" / "app.csv") << "key,iphone4,iphone5,ipad\nappstore id,1,2,3\n";
        std::ofstream(root / "assets" / "manifest.txt") << "app.csv\n";
    }
    // The process-wide services are reset first and the folder removed last, so none of them is
    // left pointing into a folder that is gone.
    ~GameEntryTest() override {
        Utils::configure({});
        AdsPopupManager::install(nullptr);
        FileUtils::getInstance().setResourceRoot("");
        Director::reset();
        std::filesystem::remove_all(root);
    }
    // As a host sets itself up before it calls the entry.
    // `extend` adds the host's own services to the context, as a browser host does.
    void run(HostOptions options, const std::function<void(HostContext&)>& extend = {}) {
        FileUtils& files = FileUtils::getInstance();
        files.setResourceRoot(root.string());
        files.addSearchPath("assets");
        // A failing ASSERT returns from run() only: the calling test carries on, with `started`
        // still holding its former value.
        ASSERT_TRUE(files.setWritablePath((root / "writable").string()).ok());
        Director::reset();
        // The frame size has to be set after the reset, which would discard it, and before
        // runGame, which logs the geometry worked out from it.
        Director::instance().setFrameSize(frameSizeInPixels(options.device, options.landscape));
        HostContext context{launchOptionsOf(options), Director::instance(), Application::getInstance()};
        if (extend) {
            // Called once the context is complete but before the game sees it, so `extend` can
            // replace any service in it.
            extend(context);
        }
        started = runGame(context);
    }
    // Matches a whole line, not a part of one.
    bool logged(const std::string& line) const {
        const auto& lines = log.lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    std::filesystem::path root;
    // Captures from the fixture's construction on and gathers the lines of every run, so tests
    // that start the game repeatedly clear it in between.
    LogCapture log;
    Status started;
};

TEST_F(GameEntryTest, DeviceAndPlatformChooseTheDeviceClass) {
    struct Case {
        HostPlatform platform;
        HostDevice device;
        const char* line;
        std::string appStoreId;
    };
    // On the desktop the device decides, while the Android platform overrides even an iPhone 5.
    // The ids come from the csv row 1,2,3: an iPad reads the last column, "3". The Android cases
    // follow one that left "2", so their empty id also shows that a new start does not keep the
    // old value.
    const Case cases[] = {
        {HostPlatform::IOS, HostDevice::IPad, "iOS device: ipad", "3"},
        {HostPlatform::IOS, HostDevice::IPhone4, "iOS device: iphone4", "1"},
        {HostPlatform::Desktop, HostDevice::IPad, "iOS device: ipad", "3"},
        {HostPlatform::Desktop, HostDevice::IPhone5, "iOS device: iphone5", "2"},
        {HostPlatform::Desktop, HostDevice::Android, "Android device, using iphone5 size graphics", ""},
        {HostPlatform::Android, HostDevice::IPhone5, "Android device, using iphone5 size graphics", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Without this the second iPad case would pass on the line logged by the first.
        log.clear();
        HostOptions options;
        options.headless = true;
        options.platform = c.platform;
        options.device = c.device;
        run(options);
        EXPECT_TRUE(logged(c.line));
        EXPECT_EQ(__G__AppStoreID, c.appStoreId);
    }
}

TEST_F(GameEntryTest, AStartUpThatStopsOnAnErrorFailsWithTheFileAndLine) {
    HostOptions options;
    options.headless = true;
    // A good start first, so that the failure below can only come from the changed file.
    run(options);
    EXPECT_TRUE(started.ok()) << started.error();

    std::ofstream(root / "assets" / "app.csv") << "key,iphone4,iphone5,ipad\n\"appstore id,1,2,3\n";
    run(options);
    ASSERT_FALSE(started.ok());
    EXPECT_NE(started.error().find("start-up failed: "), std::string::npos) << started.error();
    EXPECT_NE(started.error().find("app.csv line 2"), std::string::npos) << started.error();
}

TEST_F(GameEntryTest, HeadlessStartWritesTheGeometryAndDeviceLinesFromTheCommandLine) {
    using Lines = std::vector<std::string>;
    const std::string dashes(30, '-');
    struct Case {
        Lines arguments;
        Lines lines;
        bool readsConfiguration;
    };
    // Worked for the Android case: 640 / 720 gives the factor 0.89, 1280 x 640 / 720 gives the
    // visible height 1137.78, and half of the 1.78 left over the 1136 canvas gives the origin
    // 0.89. The iPad's factor is 768 / 1536 = 0.50.
    const Case cases[] = {
        {{"--headless", "--device", "ipad"},
         {"", dashes, "frame size: 1536.00, 2048.00", "visible size: 768.00, 1024.00",
          "canvas origin: 0.00, 0.00", "canvas size: 768.00, 1024.00", "canvas scale factor: 0.50", dashes,
          "iOS device: ipad", "is orientation landscape: false", ""},
         true},
        {{"--headless", "--device", "iphone5", "--landscape"},
         {"", dashes, "frame size: 1136.00, 640.00", "visible size: 1136.00, 640.00",
          "canvas origin: 0.00, 0.00", "canvas size: 1136.00, 640.00", "canvas scale factor: 1.00", dashes,
          "iOS device: iphone5", "is orientation landscape: true", ""},
         true},
        // A 720 x 1280 screen at the iPhone 5 design: a little taller than the canvas, which is
        // centred in it.
        {{"--headless", "--device", "android"},
         {"", dashes, "frame size: 720.00, 1280.00", "visible size: 640.00, 1137.78",
          "canvas origin: 0.00, 0.89", "canvas size: 640.00, 1136.00", "canvas scale factor: 0.89", dashes,
          "Android device, using iphone5 size graphics", "is orientation landscape: false", ""},
         false},
    };
    for (const Case& c : cases) {
        // Index 8 is the device line in each case, after the blank line, two rows of dashes and
        // five geometry lines.
        SCOPED_TRACE(c.lines[8]);
        Result<HostOptions> options = parseHostOptions(c.arguments, root.string());
        ASSERT_TRUE(options.ok()) << options.error();
        log.clear();
        run(options.value());
        const Lines& lines = log.lines();
        // One line more than expected must exist: this keeps both the range below and the later
        // look at the line after it within bounds.
        ASSERT_GE(lines.size(), c.lines.size() + 1);
        // Only the beginning of the log is compared, since what follows depends on the device
        // class.
        EXPECT_EQ(Lines(lines.begin(), lines.begin() + static_cast<long>(c.lines.size())), c.lines);
        const bool read = std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find("CSV lines in file app.csv") != std::string::npos;
        });
        EXPECT_EQ(read, c.readsConfiguration);
        if (c.readsConfiguration) {
            EXPECT_EQ(lines[c.lines.size()], "total 3 CSV lines in file app.csv");
        }
    }
}

TEST_F(GameEntryTest, AndroidRatingRequestOpensTheStorePageAsATraceLine) {
    HostOptions options;
    options.headless = true;
    options.device = HostDevice::Android;
    options.platform = HostPlatform::Android;
    run(options);
    // Begun after the start, so that only what the rating request traces is counted.
    EventTraceCapture trace;
    Utils::rateUsGP();
    ASSERT_EQ(trace.lines().size(), 1u);
    // rfind from position 0 tests for a prefix; the rest of the address is left open.
    EXPECT_EQ(trace.lines()[0].rfind("open-url \"https://", 0), 0u) << trace.lines()[0];
}

TEST_F(GameEntryTest, TheHostsOwnLinkOpenerAndAlbumListenerReachTheGame) {
    std::vector<std::string> opened;
    std::vector<std::filesystem::path> copies;
    HostOptions options;
    options.album = (root / "album").string();
    // Not headless, and with both services supplied by the host. The lambdas refer to locals of
    // this test, so nothing may open a link or save a picture through them once the body has
    // ended.
    run(options, [&](HostContext& context) {
        context.links =
            std::make_shared<TracingLinkOpener>([&opened](const std::string& url) { opened.push_back(url); });
        context.albumSaved = [&copies](const std::filesystem::path& copy) { copies.push_back(copy); };
    });
    Utils::sharedUtils().openURL("https://example.org/page");
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/page"}));
    const std::filesystem::path picture = root / "shot.jpg";
    std::ofstream(picture) << "jpeg";
    Utils::sharedUtils().saveToPhotosAlbum(picture.string(), nullptr);
    // A source that does not exist: the listener must stay silent, which the count of one below
    // proves.
    Utils::sharedUtils().saveToPhotosAlbum((root / "missing.jpg").string(), nullptr);
    ASSERT_EQ(copies.size(), 1u) << "told of the saved copy only";
    EXPECT_EQ(copies[0].parent_path(), root / "album");
    EXPECT_TRUE(std::filesystem::exists(copies[0]));
}

TEST_F(GameEntryTest, HeadlessRunsKeepTheAlbumInTheWritableFolderAndAnswerThroughTheDirector) {
    HostOptions options;
    options.headless = true;
    run(options);
    const std::filesystem::path picture = root / "shot.jpg";
    std::ofstream(picture) << "jpeg";
    std::string event;
    // The answer arrives before the call returns, without a tick, unlike that of the message box
    // further down.
    Utils::sharedUtils().saveToPhotosAlbum(picture.string(), [&event](const std::string& e) { event = e; });
    EXPECT_EQ(event, "saveToPhotosAlbumSuccess");
    // A default-constructed directory_iterator is the end, so this counts the entries: the copy
    // and no leftover beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root / "writable" / "album"), {}), 1);

    bool closed = false;
    Utils::sharedUtils().messageBox("t", "x", "OK", [&closed] { closed = true; });
    // The box is answered by the Director's next tick and not inside the call, so a caller never
    // sees its callback run early.
    EXPECT_FALSE(closed);
    Director::instance().tick(1.0f / 60);
    EXPECT_TRUE(closed);
}

TEST_F(GameEntryTest, TheStartRemovesOurStaleTemporaryFilesFromTheWritableFolderAndTheAlbum) {
    // As a save killed half-way leaves them, beside files that are not ours to touch.
    const std::filesystem::path writable = root / "writable", album = root / "album";
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(5);
    for (const std::filesystem::path& folder : {writable, album}) {
        std::filesystem::create_directories(folder);
        // Only the first name is to go. The second merely starts like it and has an extension, so
        // it must survive, as must the ordinary picture.
        for (const char* name : {".partial-Ab12Cd", ".partial-Ab12Cd.jpg", "screenshot.jpg"}) {
            std::ofstream(folder / name) << "bytes";
            // Set after the stream has closed, because writing the bytes would move the time back
            // to now.
            std::filesystem::last_write_time(folder / name, old);
        }
    }
    HostOptions options;
    options.headless = true;
    options.album = album.string();
    run(options);
    ASSERT_TRUE(started.ok()) << started.error();
    for (const std::filesystem::path& folder : {writable, album}) {
        SCOPED_TRACE(folder.string());
        EXPECT_FALSE(std::filesystem::exists(folder / ".partial-Ab12Cd"));
        EXPECT_TRUE(std::filesystem::exists(folder / ".partial-Ab12Cd.jpg"));
        EXPECT_TRUE(std::filesystem::exists(folder / "screenshot.jpg"));
        // Each folder reports for itself, and the count of 1 confirms that the two other files
        // were not taken.
        EXPECT_TRUE(logged("removed 1 unfinished temporary file from " + folder.string()));
    }
}

TEST_F(GameEntryTest, HeadlessDeviceRunsSimulateTheAdvertisingManager) {
    struct Case {
        bool headless;
        HostPlatform platform;
        bool simulated;
    };
    // Simulation needs both a headless run and a device platform; the last two cases each lack
    // one. They come after simulated runs with no reset in between, so a start must also not leave
    // the earlier simulated manager in place.
    const Case cases[] = {
        {true, HostPlatform::IOS, true},
        {true, HostPlatform::Android, true},
        {true, HostPlatform::Desktop, false},
        {false, HostPlatform::IOS, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "headless " << c.headless << " platform " << static_cast<int>(c.platform));
        HostOptions options;
        options.headless = c.headless;
        options.platform = c.platform;
        run(options);
        EventTraceCapture trace;
        AdsPopupManager::sharedManager().hideBannerAd();
        // The simulated manager answers the call with one trace line; otherwise the call leaves no
        // trace.
        EXPECT_EQ(trace.lines().size(), c.simulated ? 1u : 0u);
    }
}

} // namespace
} // namespace sparkle
