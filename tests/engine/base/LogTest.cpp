/*
 * Checks that log formats its arguments like printf and hands each whole line to the innermost
 * living capture.
 */
#include "engine/base/Log.h"

#include <gtest/gtest.h>

namespace sparkle {
namespace {

TEST(Log, CaptureReceivesEachFormattedLineExactly) {
    LogCapture capture;
    // 0.125 is exact in binary and lies midway, so it prints as 0.12, rounded to the even digit.
    log("loaded %d images, %d sounds and %d musics in %.2f seconds", 5, 9, 1, 0.125);
    // An empty message still counts as a line.
    log("%s", "");
    log("plain");
    EXPECT_EQ(capture.lines(), (std::vector<std::string>{
                                   "loaded 5 images, 9 sounds and 1 musics in 0.12 seconds", "", "plain"}));
}

TEST(Log, NestedCapturesRestoreTheOuterSink) {
    LogCapture outer;
    log("first");
    {
        LogCapture inner;
        log("second");
        EXPECT_EQ(inner.lines(), std::vector<std::string>{"second"});
    }
    log("third");
    EXPECT_EQ(outer.lines(), (std::vector<std::string>{"first", "third"}));
}

TEST(Log, LongLinesAreNotCut) {
    LogCapture capture;
    // Far longer than a typical fixed formatting buffer.
    const std::string text(5000, 'x');
    log("[%s]", text.c_str());
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0], "[" + text + "]");
}

} // namespace
} // namespace sparkle
