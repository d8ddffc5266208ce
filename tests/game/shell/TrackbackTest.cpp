#include "game/shell/Trackback.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Outside any anonymous namespace so that the trace can name them.
namespace sparkle::trackback_test {

[[gnu::noinline]] void raiseFromDeepInside() {
    throw GameError("app.csv line 3: quoted field without its closing quote");
}

[[gnu::noinline]] void startUp() {
    raiseFromDeepInside();
    // Keeps the call above from becoming a tail call, so this frame stays on the trace.
    asm volatile("");
}

} // namespace sparkle::trackback_test

namespace sparkle {
namespace {

const std::string kDashes(40, '-');

TEST(Trackback, LogsTheErrorAndTheTraceOfWhereItWasRaised) {
    LogCapture capture;
    const std::vector<std::string>& lines = capture.lines();
    bool ranOn = false;
    const bool finished = runUnderTrackback([&ranOn] {
        trackback_test::startUp();
        ranOn = true;
    });
    EXPECT_FALSE(finished);
    EXPECT_FALSE(ranOn);
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0], kDashes);
    EXPECT_EQ(lines[1], "STARTUP ERROR: app.csv line 3: quoted field without its closing quote");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "stack traceback:");
    EXPECT_EQ(lines.back(), kDashes);
    // Innermost first: the raising function, then its caller.
    ASSERT_NE(lines[4].find("raiseFromDeepInside"), std::string::npos) << lines[4];
    EXPECT_NE(lines[5].find("startUp"), std::string::npos) << lines[5];
}

TEST(Trackback, OtherExceptionsAreLoggedToo) {
    LogCapture capture;
    const std::vector<std::string>& lines = capture.lines();
    EXPECT_FALSE(runUnderTrackback([] { throw std::runtime_error("bad thing"); }));
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[1], "STARTUP ERROR: bad thing");
    EXPECT_EQ(lines.back(), kDashes);
}

TEST(Trackback, BodyThatFinishesLogsNothing) {
    LogCapture capture;
    const std::vector<std::string>& lines = capture.lines();
    EXPECT_TRUE(runUnderTrackback([] {}));
    EXPECT_TRUE(lines.empty());
}

} // namespace
} // namespace sparkle
