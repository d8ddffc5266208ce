/*
 * Runs main() under the trackback handler against a temporary resource folder and checks the first
 * phase of the start-up: its log lines, the configuration read from app.csv, the store id and the
 * search path. A test writes its files first, then calls start(), then reads `finished`, the log
 * and the globals. The folder begins empty, so a test that writes no app.csv covers the missing
 * file.
 */
#include "game/app/Startup.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "game/shell/Globals.h"
#include "game/shell/Trackback.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <stdlib.h>

namespace sparkle {
namespace {

using Lines = std::vector<std::string>;
const std::string kDashes(30, '-');
// One column per device model, so the id that is picked shows which model was chosen. The log is
// expected to report three lines for this text, one more than its two CRLF-ended rows.
const char* const kAppCsv = "key,iphone4,iphone5,ipad\r\nappstore id,111,222,333\r\n";

class StartupTest : public testing::Test {
protected:
    StartupTest() {
        // mkdtemp replaces the six X characters in place, so it needs a writable string and not a
        // literal.
        std::string pattern = (std::filesystem::path(testing::TempDir()) / "startup-XXXXXX").string();
        root = ::mkdtemp(pattern.data());
        FileUtils::getInstance().setResourceRoot(root.string());
        FileUtils::getInstance().addSearchPath("assets");
    }
    ~StartupTest() override {
        // The resource root and the director are let go before the folder they may refer to is
        // deleted.
        FileUtils::getInstance().setResourceRoot("");
        Director::reset();
        std::filesystem::remove_all(root);
    }
    void write(const std::string& name, const std::string& content) {
        // Binary mode keeps the CRLF pairs as written. The temporary stream closes at the end of
        // the statement, so the file is complete before start() reads it.
        std::ofstream(root / name, std::ios::binary) << content;
    }
    // The order matters: the reset comes first so that the frame size is set on the director
    // main() will use, and the globals are initialised for the device before main() runs.
    void start(TargetDevice device, Size frame) {
        Director::reset();
        Director::instance().setFrameSize(frame);
        __G__initialiseGlobals(device);
        finished = runUnderTrackback([] { main(); });
    }

    std::filesystem::path root;
    LogCapture log;
    // Result of the last start(): false when an error stopped main() before its end.
    bool finished = false;
};

TEST_F(StartupTest, FirstPhaseLogsGeometryAndDeviceAndReadsTheConfiguration) {
    struct Case {
        TargetDevice device;
        Size frame;
        Lines lines;
        std::string appStoreId;
    };
    // The frame is scaled to the design width. On Android 1136 / 1920 = 0.5917 is logged as 0.59,
    // and the height becomes 1080 * 1136 / 1920 = 639. The iPad halves 1536 by 2048 to 768 by
    // 1024.
    const Case cases[] = {
        {TargetDevice::IPad,
         {1536, 2048},
         {"", kDashes, "frame size: 1536.00, 2048.00", "visible size: 768.00, 1024.00",
          "canvas origin: 0.00, 0.00", "canvas size: 768.00, 1024.00", "canvas scale factor: 0.50", kDashes,
          "iOS device: ipad", "is orientation landscape: false", "", "total 3 CSV lines in file app.csv"},
         "333"},
        {TargetDevice::IPhone,
         {1136, 640},
         {"", kDashes, "frame size: 1136.00, 640.00", "visible size: 1136.00, 640.00",
          "canvas origin: 0.00, 0.00", "canvas size: 1136.00, 640.00", "canvas scale factor: 1.00", kDashes,
          "iOS device: iphone5", "is orientation landscape: true", "", "total 3 CSV lines in file app.csv"},
         "222"},
        {TargetDevice::DesktopPreview,
         {640, 960},
         {"", kDashes, "frame size: 640.00, 960.00", "visible size: 640.00, 960.00",
          "canvas origin: 0.00, 0.00", "canvas size: 640.00, 960.00", "canvas scale factor: 1.00", kDashes,
          "iOS device: iphone4", "is orientation landscape: false", "", "total 3 CSV lines in file app.csv"},
         "111"},
        // Android reads no app.csv; the design is the iPhone 5 one whatever the screen.
        {TargetDevice::Android,
         {1920, 1080},
         {"", kDashes, "frame size: 1920.00, 1080.00", "visible size: 1136.00, 639.00",
          "canvas origin: 0.00, 0.00", "canvas size: 1136.00, 639.00", "canvas scale factor: 0.59", kDashes,
          "Android device, using iphone5 size graphics", "is orientation landscape: true", ""},
         ""},
    };
    write("app.csv", kAppCsv);
    for (const Case& c : cases) {
        // The third line is the frame size, which differs in every row.
        SCOPED_TRACE(c.lines[2]);
        log.clear();
        start(c.device, c.frame);
        EXPECT_TRUE(finished);
        Lines lines = log.lines();
        // The first phase's lines come first; the second phase's follow them.
        const size_t firstPhase = c.lines.size() + (c.device != TargetDevice::Android ? 1 : 0);
        // resize() would pad a log that is too short with empty lines, so the length is checked
        // first.
        ASSERT_GE(lines.size(), firstPhase);
        lines.resize(firstPhase);
        if (c.device != TargetDevice::Android) {
            ASSERT_FALSE(lines.empty());
            EXPECT_TRUE(
                std::regex_match(lines.back(), std::regex(R"(ConfigCSV: CSV parsed in \d+\.\d\d seconds)")));
            // With the timing line gone, the rest can be compared exactly.
            lines.pop_back();
            ASSERT_NE(startupConfig(), nullptr);
        } else {
            EXPECT_EQ(startupConfig(), nullptr);
        }
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(__G__AppStoreID, c.appStoreId);
        EXPECT_EQ(loadingSceneVariant(), "VESKOR");
    }
}

TEST_F(StartupTest, DeviceSearchPath) {
    struct Case {
        TargetDevice device;
        bool packed;
        std::string path;
    };
    const Case cases[] = {
        {TargetDevice::IPhone, false, "assets/iPhone/"},
        {TargetDevice::IPhone, true, "iPhone/"},
        {TargetDevice::Android, true, "assets/assets/iPhone/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        FileUtils::getInstance().setResourceRoot(root.string());
        // Removes the pack an earlier row wrote; when there is none, remove() just returns false.
        std::filesystem::remove(root / "assets.pak");
        if (c.packed) {
            write("assets.pak", "packed");
        }
        start(c.device, {640, 1136});
        // The device folder is expected last in the list, as a full path under the root with a
        // closing slash.
        EXPECT_EQ(FileUtils::getInstance().getSearchPaths().back(), (root / c.path).string());
    }
}

TEST_F(StartupTest, MissingConfigurationLeavesEveryKeyAbsent) {
    // No app.csv is written here. The start-up still finishes and provides a configuration object,
    // in which lookups come back empty.
    start(TargetDevice::IPhone, {640, 1136});
    EXPECT_TRUE(finished);
    ASSERT_NE(startupConfig(), nullptr);
    EXPECT_FALSE(startupConfig()->string("banner ad"));
    EXPECT_EQ(__G__AppStoreID, "");
}

TEST_F(StartupTest, MalformedConfigurationStopsTheStartUpThroughTheHandler) {
    write("app.csv", "key,iphone4\r\nappstore id,\"open\r\n");
    start(TargetDevice::IPhone, {640, 1136});
    EXPECT_FALSE(finished);
    // A failed parse leaves no configuration behind, unlike a missing file.
    EXPECT_EQ(startupConfig(), nullptr);
    EXPECT_EQ(__G__AppStoreID, "");
    const Lines& lines = log.lines();
    const auto error = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.rfind("STARTUP ERROR: ", 0) == 0;
    });
    // Stops here when no error line was logged, since the iterator is dereferenced next.
    ASSERT_NE(error, lines.end());
    EXPECT_NE(error->find("app.csv line 2"), std::string::npos) << *error;
}

} // namespace
} // namespace sparkle
