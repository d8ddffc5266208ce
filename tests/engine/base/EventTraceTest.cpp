/*
 * Checks the event trace, which turns a word and optional details into one line and hands it to
 * the current sink. The sink is shared by the whole process: a capture object collects lines in
 * memory, openFile sends them to a file, and close ends the recording. Tests that need the trace
 * to be off therefore close it first.
 */
#include "engine/base/EventTrace.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace sparkle {
namespace {

TEST(EventTrace, IsOffUntilASinkIsSet) {
    EventTrace::close();
    EXPECT_FALSE(EventTrace::enabled());
    EventTrace::record("effect", "\"a.mp3\" loop=0"); // goes nowhere, and must not crash
    EventTraceCapture capture;
    EXPECT_TRUE(EventTrace::enabled());
}

TEST(EventTrace, LineIsTheWordThenItsDetails) {
    EventTraceCapture capture;
    EventTrace::record("effect-stop", "3");
    // Without details the line is the bare word, with no space after it.
    EventTrace::record("effect-stop-all");
    EXPECT_EQ(capture.lines(), (std::vector<std::string>{"effect-stop 3", "effect-stop-all"}));
}

TEST(EventTrace, QuotedEscapesQuotesAndBackslashes) {
    // The literals are escaped for C++ as well: the last text is a, one backslash, b, and its
    // result has two backslashes between quotes.
    const std::pair<std::string, std::string> cases[] = {
        {"sfx/bgs/BG Music.mp3", "\"sfx/bgs/BG Music.mp3\""},
        {"", "\"\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"a\\b", "\"a\\\\b\""},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(EventTrace::quoted(text), expected) << text;
    }
}

TEST(EventTrace, FileSinkWritesOneLinePerRecordAndClosingStopsIt) {
    const std::string path = (std::filesystem::temp_directory_path() / "sparkle-trace-test.txt").string();
    ASSERT_TRUE(EventTrace::openFile(path).ok());
    EventTrace::record("scene", "home");
    EventTrace::record("volume", "music 0.6");
    // Closing comes before the file is read, so that lines still held in a buffer are on disk. The
    // record after it must not reach the file.
    EventTrace::close();
    EventTrace::record("lost");
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "scene home\nvolume music 0.6\n");
    std::filesystem::remove(path);
}

TEST(EventTrace, UnwritableFileIsAnError) {
    EventTrace::close();
    // A file stands where the folder should be.
    const std::filesystem::path blocker = std::filesystem::temp_directory_path() / "sparkle-trace-blocker";
    std::ofstream(blocker) << "a file";
    const std::string path = (blocker / "trace.txt").string();
    // A path below a plain file cannot be opened, even with full rights. The error has to name the
    // path, and the trace must stay off.
    Status status = EventTrace::openFile(path);
    EXPECT_FALSE(status.ok());
    EXPECT_NE(status.error().find(path), std::string::npos);
    EXPECT_FALSE(EventTrace::enabled());
    std::filesystem::remove(blocker);
}

} // namespace
} // namespace sparkle
