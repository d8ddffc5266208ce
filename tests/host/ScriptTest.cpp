/*
 * Checks how script text for the headless host becomes a list of commands. parseScript reads one
 * command per line and returns either the whole list or an error that names the file and line.
 * Blank lines and comments give no command but still count as lines. The first two tests parse a
 * long script and check the commands by position, so a line added in the middle shifts both the
 * indices and the line numbers below it. The error table fixes the full wording of the messages,
 * and loadScript is checked for a file that does not exist.
 */
#include "host/headless/Script.h"

#include <gtest/gtest.h>

namespace sparkle {
namespace {

TEST(Script, ParsesEveryCommandWithItsArguments) {
    // The layout varies on purpose: an indented line, a comment after a command, an empty line, a
    // Windows line ending and a last line without a newline.
    const char* text = "# a demo\n"
                       "wait 0.5\n"
                       "frames 3   # trailing comment\n"
                       "\n"
                       "  down 10 20.5\n"
                       "move 11 21\n"
                       "up 12 22\n"
                       "cancel 1 2\n"
                       "tap 320 -5\n"
                       "drag 1 2 3 4\n"
                       "drag 1 2 3 4 5 1.5\r\n"
                       "screenshot home.png\n"
                       "background\n"
                       "foreground\n"
                       "ad-event interstitialDidShow\n"
                       "quit";
    Result<Script> script = parseScript(text, "demo.txt");
    ASSERT_TRUE(script.ok()) << script.error();
    const std::vector<ScriptCommand>& c = script.value().commands;
    // Sixteen lines less one comment and one blank line. The assertion also guards the indexing
    // that follows.
    ASSERT_EQ(c.size(), 14u);
    EXPECT_EQ(c[0].kind, ScriptCommandKind::Wait);
    EXPECT_DOUBLE_EQ(c[0].seconds, 0.5);
    EXPECT_EQ(c[0].line, 2);
    EXPECT_EQ(c[1].kind, ScriptCommandKind::Frames);
    EXPECT_EQ(c[1].count, 3);
    EXPECT_EQ(c[2].kind, ScriptCommandKind::Down);
    EXPECT_EQ(c[2].point, Vec2(10, 20.5f));
    EXPECT_EQ(c[2].line, 5);
    EXPECT_EQ(c[3].kind, ScriptCommandKind::Move);
    EXPECT_EQ(c[4].kind, ScriptCommandKind::Up);
    EXPECT_EQ(c[5].kind, ScriptCommandKind::Cancel);
    EXPECT_EQ(c[6].kind, ScriptCommandKind::Tap);
    // Coordinates may be negative; the parser does not limit a point to the screen.
    EXPECT_EQ(c[6].point, Vec2(320, -5));
    EXPECT_EQ(c[7].kind, ScriptCommandKind::Drag);
    // This drag gives only its two points, so steps and seconds take their defaults. The next one
    // gives 5 and 1.5.
    EXPECT_EQ(c[7].count, DRAG_DEFAULT_STEPS);
    EXPECT_DOUBLE_EQ(c[7].seconds, DRAG_DEFAULT_SECONDS);
    EXPECT_EQ(c[8].point, Vec2(1, 2));
    EXPECT_EQ(c[8].end, Vec2(3, 4));
    EXPECT_EQ(c[8].count, 5);
    // The line ends in "\r\n". If the "\r" stayed on the word, 1.5 would not read as a number.
    EXPECT_DOUBLE_EQ(c[8].seconds, 1.5);
    EXPECT_EQ(c[9].kind, ScriptCommandKind::Screenshot);
    EXPECT_EQ(c[9].name, "home.png");
    EXPECT_EQ(c[10].kind, ScriptCommandKind::Background);
    EXPECT_EQ(c[11].kind, ScriptCommandKind::Foreground);
    EXPECT_EQ(c[12].kind, ScriptCommandKind::AdEvent);
    EXPECT_EQ(c[12].name, "interstitialDidShow");
    EXPECT_EQ(c[13].kind, ScriptCommandKind::Quit);
}

TEST(Script, ParsesTouchesByNodeDumpsChecksAndNotes) {
    // A "#" inside a word belongs to the word, as in "tag=7#2" and "step#1"; one that starts a
    // word begins a comment.
    const char* text = "tap-node picture=home/2.png\n"
                       "down-node class=ToolLayer,tag=7#2   # the second, topmost first\n"
                       "drag-node tag=3 100 200.5\n"
                       "drag-node class=ToolLayer to picture=spa/face.png 5 1.5\n"
                       "dump home.json\n"
                       "expect-scene characters2\n"
                       "log  soap to her cheek, step#1 of 3 # done\n";
    Result<Script> script = parseScript(text, "s.txt");
    ASSERT_TRUE(script.ok()) << script.error();
    const std::vector<ScriptCommand>& c = script.value().commands;
    ASSERT_EQ(c.size(), 7u);
    EXPECT_EQ(c[0].kind, ScriptCommandKind::TapNode);
    EXPECT_EQ(c[0].node.picture, "home/2.png");
    // The command keeps the selector as it was written beside its parsed terms.
    EXPECT_EQ(c[0].node.text, "picture=home/2.png");
    EXPECT_EQ(c[1].kind, ScriptCommandKind::DownNode);
    EXPECT_EQ(c[1].node.className, "ToolLayer");
    EXPECT_EQ(c[1].node.tag, 7);
    EXPECT_EQ(c[1].node.index, 2);
    EXPECT_EQ(c[2].kind, ScriptCommandKind::DragNode);
    EXPECT_EQ(c[2].node.tag, 3);
    EXPECT_EQ(c[2].end, Vec2(100, 200.5f));
    // endNode tells the two forms of drag-node apart. Empty, as here, the drag ends at the point
    // in end; the form with "to" fills it with a second selector.
    EXPECT_FALSE(c[2].endNode);
    EXPECT_EQ(c[2].count, DRAG_DEFAULT_STEPS);
    EXPECT_DOUBLE_EQ(c[2].seconds, DRAG_DEFAULT_SECONDS);
    ASSERT_TRUE(c[3].endNode);
    EXPECT_EQ(c[3].endNode->picture, "spa/face.png");
    // Steps and seconds follow the second selector just as they follow a point in the other form.
    EXPECT_EQ(c[3].count, 5);
    EXPECT_DOUBLE_EQ(c[3].seconds, 1.5);
    EXPECT_EQ(c[4].kind, ScriptCommandKind::Dump);
    EXPECT_EQ(c[4].name, "home.json");
    EXPECT_EQ(c[5].kind, ScriptCommandKind::ExpectScene);
    EXPECT_EQ(c[5].name, "characters2");
    EXPECT_EQ(c[6].kind, ScriptCommandKind::Log);
    // The text loses the spaces around it and the comment at the end, but keeps the comma and
    // "step#1", so a log line is not split into arguments.
    EXPECT_EQ(c[6].name, "soap to her cheek, step#1 of 3");
    EXPECT_EQ(c[6].line, 7);
}

TEST(Script, MalformedLinesAreReportedWithFileAndLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The time limit follows from counting frames: 35791394 seconds at 60 frames each is
    // 2147483640, which fits a signed 32-bit number (at most 2147483647), while one second more
    // does not. "nan" must be refused as a non-number, because it compares false with both limits
    // and would slip past them. Commands are case-sensitive, so 'Tap' is unknown. A screenshot or
    // dump name has to be a bare file name, and ".png" has nothing before its ending. Selector
    // errors are wrapped: the command and the selector come first, then the selector parser's own
    // message.
    const Case cases[] = {
        {"jump 1 2", "s.txt:1: unknown command 'jump'"},
        {"wait", "s.txt:1: wait takes S (seconds), got 0 arguments"},
        {"wait 1 2", "s.txt:1: wait takes S (seconds), got 2 arguments"},
        {"wait soon", "s.txt:1: wait: S is not a number: 'soon'"},
        {"wait -1", "s.txt:1: wait: seconds must not be negative"},
        {"wait nan", "s.txt:1: wait: S is not a number: 'nan'"},
        // Too long for the frame counter: refused rather than waiting no frames at all.
        {"wait 1e300", "s.txt:1: wait: seconds must be at most 35791394, got '1e300'"},
        {"wait 35791395", "s.txt:1: wait: seconds must be at most 35791394, got '35791395'"},
        {"drag 1 2 3 4 5 1e20", "s.txt:1: drag: seconds must be at most 35791394, got '1e20'"},
        {"frames 2.5", "s.txt:1: frames: N must be a whole number of frames, 0 or more: '2.5'"},
        {"frames -1", "s.txt:1: frames: N must be a whole number of frames, 0 or more: '-1'"},
        {"# ok\n\ntap 10", "s.txt:3: tap takes X Y, got 1 argument"},
        {"down 1 y", "s.txt:1: down: Y is not a number: 'y'"},
        {"move 1x 2", "s.txt:1: move: X is not a number: '1x'"},
        {"up 1 2 3", "s.txt:1: up takes X Y, got 3 arguments"},
        {"drag 1 2 3", "s.txt:1: drag takes X1 Y1 X2 Y2 [STEPS [SECONDS]], got 3 arguments"},
        {"drag 1 2 3 4 0", "s.txt:1: drag: STEPS must be a whole number, 1 or more: '0'"},
        {"drag 1 2 3 4 5 -1", "s.txt:1: drag: seconds must not be negative"},
        {"screenshot", "s.txt:1: screenshot takes NAME.png, got 0 arguments"},
        {"screenshot shot.jpg", "s.txt:1: screenshot: the name must end in .png: 'shot.jpg'"},
        {"screenshot .png", "s.txt:1: screenshot: the name must end in .png: '.png'"},
        {"screenshot ../x.png", "s.txt:1: screenshot: the name is a file name, not a path: '../x.png'"},
        {"ad-event", "s.txt:1: ad-event takes NAME, got 0 arguments"},
        {"quit now", "s.txt:1: quit takes no arguments, got 1 argument"},
        {"Tap 1 2", "s.txt:1: unknown command 'Tap'"},
        {"tap-node", "s.txt:1: tap-node takes SEL, got 0 arguments"},
        {"tap-node tag=1 tag=2", "s.txt:1: tap-node takes SEL, got 2 arguments"},
        {"tap-node size=3", "s.txt:1: tap-node: bad selector 'size=3': expected picture=NAME, tag=N or "
                            "class=NAME, got 'size=3'"},
        {"down-node tag=x", "s.txt:1: down-node: bad selector 'tag=x': tag is not a whole number: 'x'"},
        {"tap-node class=", "s.txt:1: tap-node: bad selector 'class=': class has no value"},
        {"tap-node tag=1,", "s.txt:1: tap-node: bad selector 'tag=1,': expected picture=NAME, tag=N or "
                            "class=NAME, got ''"},
        {"tap-node tag=1#0",
         "s.txt:1: tap-node: bad selector 'tag=1#0': #K must be a whole number, 1 or more: '#0'"},
        // A "#" that starts a word starts a comment.
        {"tap-node #2", "s.txt:1: tap-node takes SEL, got 0 arguments"},
        {"tap-node tag=1#",
         "s.txt:1: tap-node: bad selector 'tag=1#': #K must be a whole number, 1 or more: '#'"},
        {"drag-node tag=1 5", "s.txt:1: drag-node takes SEL X2 Y2 [STEPS [SECONDS]] or SEL to SEL2 [STEPS "
                              "[SECONDS]], got 2 arguments"},
        {"drag-node tag=1 to tag 4",
         "s.txt:1: drag-node: bad selector 'tag': expected picture=NAME, tag=N or "
         "class=NAME, got 'tag'"},
        {"drag-node tag=1 1 2 0", "s.txt:1: drag-node: STEPS must be a whole number, 1 or more: '0'"},
        {"drag-node tag=1 up 2", "s.txt:1: drag-node: X is not a number: 'up'"},
        {"dump home.png", "s.txt:1: dump: the name must end in .json: 'home.png'"},
        {"dump a/home.json", "s.txt:1: dump: the name is a file name, not a path: 'a/home.json'"},
        {"expect-scene", "s.txt:1: expect-scene takes NAME, got 0 arguments"},
        {"log # nothing", "s.txt:1: log takes TEXT, got nothing"},
    };
    for (const Case& c : cases) {
        Result<Script> script = parseScript(c.text, "s.txt");
        // A row that parses ends the test here, before error() is called on a result that has
        // none.
        ASSERT_FALSE(script.ok()) << c.text;
        EXPECT_EQ(script.error(), c.error) << c.text;
    }
}

TEST(Script, EmptyAndCommentOnlyTextsHaveNoCommands) {
    // A script without commands is valid, not an error. The second line of the last text is an
    // indented comment, so leading spaces do not turn it into a command.
    for (const char* text : {"", "\n\n", "# only a comment\n   # another\n"}) {
        Result<Script> script = parseScript(text, "s.txt");
        ASSERT_TRUE(script.ok()) << text;
        EXPECT_TRUE(script.value().commands.empty()) << text;
    }
}

TEST(Script, MissingFileIsAnErrorNamingIt) {
    Result<Script> script = loadScript("/nonexistent/run.txt");
    ASSERT_FALSE(script.ok());
    // There is no line number here, unlike in parse errors, because no line was read.
    EXPECT_EQ(script.error(), "/nonexistent/run.txt: cannot open script");
}

} // namespace
} // namespace sparkle
