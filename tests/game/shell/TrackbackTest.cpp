#include "game/shell/Trackback.h"
#include "game/shell/Cclog.h"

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

class Lines {
public:
    Lines() {
        setLogSink([this](std::string_view line) { all.emplace_back(line); });
    }
    ~Lines() { setLogSink({}); }
    std::vector<std::string> all;
};

const std::string kDashes(40, '-');

TEST(Trackback, LogsTheErrorAndTheTraceOfWhereItWasRaised) {
    Lines log;
    bool ranOn = false;
    const bool finished = runUnderTrackback([&ranOn] {
        trackback_test::startUp();
        ranOn = true;
    });
    EXPECT_FALSE(finished);
    EXPECT_FALSE(ranOn);
    ASSERT_GE(log.all.size(), 6u);
    EXPECT_EQ(log.all[0], kDashes);
    EXPECT_EQ(log.all[1], "STARTUP ERROR: app.csv line 3: quoted field without its closing quote");
    EXPECT_EQ(log.all[2], "");
    EXPECT_EQ(log.all[3], "stack traceback:");
    EXPECT_EQ(log.all.back(), kDashes);
    // Innermost first: the raising function, then its caller.
    ASSERT_NE(log.all[4].find("raiseFromDeepInside"), std::string::npos) << log.all[4];
    EXPECT_NE(log.all[5].find("startUp"), std::string::npos) << log.all[5];
}

TEST(Trackback, OtherExceptionsAreLoggedToo) {
    Lines log;
    EXPECT_FALSE(runUnderTrackback([] { throw std::runtime_error("bad thing"); }));
    ASSERT_GE(log.all.size(), 4u);
    EXPECT_EQ(log.all[1], "STARTUP ERROR: bad thing");
    EXPECT_EQ(log.all.back(), kDashes);
}

TEST(Trackback, BodyThatFinishesLogsNothing) {
    Lines log;
    EXPECT_TRUE(runUnderTrackback([] {}));
    EXPECT_TRUE(log.all.empty());
}

} // namespace
} // namespace sparkle
