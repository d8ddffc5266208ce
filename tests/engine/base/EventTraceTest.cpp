/*
 * Checks the text of the event trace and where it goes: one line per record, made of a word and
 * optional details, sent to a capture in memory or to a file, or dropped while no sink is set.
 * Escaping happens in two places, quoted() for texts put between quotes and record() for the whole
 * line, and the tests pin how the two combine. The sink is shared by the whole process, so a test
 * that needs it off closes it first.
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
    EventTrace::record("effect-stop-all");
    EXPECT_EQ(capture.lines(), (std::vector<std::string>{"effect-stop 3", "effect-stop-all"}));
}

TEST(EventTrace, QuotedEscapesQuotesAndBackslashes) {
    // Control characters without a short escape become \x and two hex digits, while valid UTF-8,
    // as in the last case, passes unchanged.
    const std::pair<std::string, std::string> cases[] = {
        {"sfx/bgs/BG Music.mp3", "\"sfx/bgs/BG Music.mp3\""},
        {"", "\"\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"a\\b", "\"a\\\\b\""},
        {"two\nlines", "\"two\\nlines\""},
        {"a\r\tb\x01\x7f", "\"a\\r\\tb\\x01\\x7f\""},
        {"caf\xc3\xa9 \xe2\x82\xac", "\"caf\xc3\xa9 \xe2\x82\xac\""},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(EventTrace::quoted(text), expected) << text;
    }
}

TEST(EventTrace, EveryTextOfARecordStaysOnOneReadableLine) {
    // Advertising event names are written bare, and a made-up one may hold any byte.
    const std::pair<std::string, std::string> cases[] = {
        {"made\nup", "ad-event made\\nup"},
        {"cr\rlf\r\n", "ad-event cr\\rlf\\r\\n"},
        {std::string("nul\0end", 7), "ad-event nul\\x00end"},
        {"\x1b[2J\x7f", "ad-event \\x1b[2J\\x7f"},
        // Bytes that are no UTF-8: stray continuation, cut sequence, overlong, surrogate.
        {"\x80\xc3 \xc0\xaf \xed\xa0\x80", "ad-event \\x80\\xc3 \\xc0\\xaf \\xed\\xa0\\x80"},
        // Next line, the line and paragraph separators; other characters stay as they are.
        {"a\xc2\x85"
         "b\xe2\x80\xa8"
         "c\xe2\x80\xa9"
         "d\xc2\xa0\xc3\xa9",
         "ad-event a\\u0085b\\u2028c\\u2029d\xc2\xa0\xc3\xa9"},
    };
    for (const auto& [name, expected] : cases) {
        EventTraceCapture capture;
        EventTrace::record("ad-event", name);
        ASSERT_EQ(capture.lines().size(), 1u);
        EXPECT_EQ(capture.lines()[0], expected);
    }
    // A quoted text keeps its escapes: the record escapes nothing twice.
    EventTraceCapture capture;
    // record() leaves backslashes and quotes alone, and the newline is already a backslash and an
    // n by then.
    EventTrace::record("open-url", EventTrace::quoted("say \"a\\b\"\n"));
    EXPECT_EQ(capture.lines(), (std::vector<std::string>{"open-url \"say \\\"a\\\\b\\\"\\n\""}));
    // The word too.
    capture.clear();
    EventTrace::record("note\nscene", "x\ty");
    EXPECT_EQ(capture.lines(), (std::vector<std::string>{"note\\nscene x\\ty"}));
}

TEST(EventTrace, FileSinkWritesOneLinePerRecordAndClosingStopsIt) {
    const std::string path = (std::filesystem::temp_directory_path() / "sparkle-trace-test.txt").string();
    ASSERT_TRUE(EventTrace::openFile(path).ok());
    EventTrace::record("scene", "home");
    EventTrace::record("volume", "music 0.6");
    EventTrace::record("ad-event", "any\nbytes\r\xe2\x80\xa8");
    EventTrace::close();
    EventTrace::record("lost");
    // Read only after close(), so the result doesn't depend on when lines are flushed.
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "scene home\nvolume music 0.6\nad-event any\\nbytes\\r\\u2028\n");
    std::filesystem::remove(path);
}

TEST(EventTrace, UnwritableFileIsAnError) {
    EventTrace::close();
    // A file stands where the folder should be.
    const std::filesystem::path blocker = std::filesystem::temp_directory_path() / "sparkle-trace-blocker";
    // The temporary stream closes at the end of this statement, so the file exists before
    // openFile() tries to use it as a folder.
    std::ofstream(blocker) << "a file";
    const std::string path = (blocker / "trace.txt").string();
    Status status = EventTrace::openFile(path);
    EXPECT_FALSE(status.ok());
    EXPECT_NE(status.error().find(path), std::string::npos);
    EXPECT_FALSE(EventTrace::enabled());
    std::filesystem::remove(blocker);
}

} // namespace
} // namespace sparkle
