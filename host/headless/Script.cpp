/*
 * Reads a touch script into a list of commands without playing them. A file is loaded whole and
 * cut into lines; each line loses its comment, is split into words and goes to a parser of its
 * own, which checks the arguments and fills one command. The first bad line ends the reading with
 * an error naming the source and line, and no partial script is returned. Words are views into the
 * script text, so that text must stay alive until parsing ends; the commands keep their own copies
 * of names.
 */
#include "host/headless/Script.h"

#include "engine/base/Decimal.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace sparkle {
namespace {

// The words point into `line`, and parseScript relies on that to find where the first one ends. A
// carriage return counts as a blank, so files with Windows line ends read the same.
std::vector<std::string_view> splitWords(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) {
            ++i;
        }
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
            ++i;
        }
        // Blanks at the end of the line leave `start` at the end too, and no empty word is added.
        if (i > start) {
            words.push_back(line.substr(start, i - start));
        }
    }
    return words;
}

bool parseNumber(std::string_view word, double& out) {
    const std::optional<double> number = parseDecimal(word);
    if (number) {
        out = *number;
    }
    return number.has_value();
}

// Refuses "3.5" and "5x" because characters are left over. Negative numbers pass, so each caller
// sets its own lower limit.
bool parseCount(std::string_view word, int& out) {
    const char* end = word.data() + word.size();
    auto [rest, error] = std::from_chars(word.data(), end, out);
    return error == std::errc() && rest == end;
}

// A comment starts at a "#" that begins a word, so "#K" inside a selector is no comment.
std::string_view withoutComment(std::string_view line) {
    for (size_t i = 0; i < line.size(); ++i) {
        // In "tap-node tag=3#2 # second one" the first "#" follows a digit and stays, and the line
        // is cut at the second.
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
            return line.substr(0, i);
        }
    }
    return line;
}

std::string_view trimmed(std::string_view text) {
    const size_t start = text.find_first_not_of(" \t\r");
    if (start == std::string_view::npos) {
        return {};
    }
    // The first search found a character that is not blank, so the second finds one too and the
    // length is at least 1.
    return text.substr(start, text.find_last_not_of(" \t\r") - start + 1);
}

// Parses one line. Each helper returns false once it has recorded an error, so checks can be
// chained with && and stop at the first failure, keeping its message. The helpers index
// `arguments` without a bounds check, so expectArguments has to come first. parseScript fills the
// fields by position, so their order matters.
struct LineParser {
    const std::string& source;
    int line;
    std::string_view command;
    std::vector<std::string_view> arguments;
    // The line after the command word, as written.
    std::string_view rest;
    std::string error;

    // Always returns false, so a check can record its message and leave in one statement. Messages
    // come out as "SOURCE:3: wait: ...".
    bool fail(const std::string& what) {
        error = source + ":" + std::to_string(line) + ": " + what;
        return false;
    }

    // Both limits are inclusive. `usage` completes the sentence, as in "wait takes S (seconds),
    // got 2 arguments".
    bool expectArguments(size_t low, size_t high, const char* usage) {
        if (arguments.size() < low || arguments.size() > high) {
            return fail(std::string(command) + " takes " + usage + ", got " +
                        std::to_string(arguments.size()) + " argument" + (arguments.size() == 1 ? "" : "s"));
        }
        return true;
    }

    bool number(size_t index, const char* what, double& out) {
        if (!parseNumber(arguments[index], out)) {
            return fail(std::string(command) + ": " + what + " is not a number: '" +
                        std::string(arguments[index]) + "'");
        }
        return true;
    }

    bool selector(size_t index, NodeSelector& out) {
        Result<NodeSelector> parsed = parseNodeSelector(arguments[index]);
        if (!parsed) {
            // The selector's parser knows nothing of the script, so the command word is added
            // here, and the source and line by `fail`.
            return fail(std::string(command) + ": bad selector '" + std::string(arguments[index]) +
                        "': " + parsed.error());
        }
        out = std::move(parsed.value());
        return true;
    }

    // A file name with the given suffix, written into the screenshot folder.
    bool fileName(size_t index, const std::string& suffix, std::string& out) {
        out = std::string(arguments[index]);
        // `<=` also refuses a bare ".png", which would leave a file without a name. The comparison
        // is case-sensitive, so "a.PNG" is refused.
        if (out.size() <= suffix.size() ||
            out.compare(out.size() - suffix.size(), suffix.size(), suffix) != 0) {
            return fail(std::string(command) + ": the name must end in " + suffix + ": '" + out + "'");
        }
        if (out.find('/') != std::string::npos) {
            return fail(std::string(command) + ": the name is a file name, not a path: '" + out + "'");
        }
        return true;
    }

    // STEPS and SECONDS of a drag, from `index` on.
    bool dragTiming(size_t index, ScriptCommand& result) {
        // The defaults go in first and are replaced only by arguments that are present. SECONDS
        // comes after STEPS, so it cannot be given alone.
        result.count = DRAG_DEFAULT_STEPS;
        result.seconds = DRAG_DEFAULT_SECONDS;
        if (arguments.size() > index && (!parseCount(arguments[index], result.count) || result.count < 1)) {
            return fail(std::string(command) + ": STEPS must be a whole number, 1 or more: '" +
                        std::string(arguments[index]) + "'");
        }
        if (arguments.size() > index + 1) {
            if (!number(index + 1, "SECONDS", result.seconds)) {
                return false;
            }
            if (result.seconds < 0) {
                return fail(std::string(command) + ": seconds must not be negative");
            }
            if (result.seconds > MAX_SCRIPT_SECONDS) {
                return fail(std::string(command) + ": seconds must be at most " +
                            std::to_string(static_cast<long>(MAX_SCRIPT_SECONDS)) + ", got '" +
                            std::string(arguments[index + 1]) + "'");
            }
        }
        return true;
    }

    // Reads two arguments, `index` and the one after it. Only the number format is checked, so
    // coordinates off the screen are accepted.
    bool point(size_t index, Vec2& out) {
        double x = 0;
        double y = 0;
        if (!number(index, "X", x) || !number(index + 1, "Y", y)) {
            return false;
        }
        out = {static_cast<float>(x), static_cast<float>(y)};
        return true;
    }

    // Fills `result` as it goes, so after a false return it may be half written and must be
    // dropped, as parseScript does.
    bool parse(ScriptCommand& result) {
        result.line = line;
        if (command == "wait") {
            result.kind = ScriptCommandKind::Wait;
            // The count is checked before argument 0 is read, so a bare "wait" gives the usage
            // message instead of reading past the end.
            if (!expectArguments(1, 1, "S (seconds)") || !number(0, "S", result.seconds)) {
                return false;
            }
            if (result.seconds < 0) {
                return fail("wait: seconds must not be negative");
            }
            // Beyond this the frame count would not fit (and would wait no frames at all).
            if (result.seconds > MAX_SCRIPT_SECONDS) {
                return fail("wait: seconds must be at most " +
                            std::to_string(static_cast<long>(MAX_SCRIPT_SECONDS)) + ", got '" +
                            std::string(arguments[0]) + "'");
            }
            return true;
        }
        if (command == "frames") {
            result.kind = ScriptCommandKind::Frames;
            if (!expectArguments(1, 1, "N (a frame count)")) {
                return false;
            }
            // Zero frames is allowed here, unlike the STEPS of a drag, which must be at least 1.
            if (!parseCount(arguments[0], result.count) || result.count < 0) {
                return fail("frames: N must be a whole number of frames, 0 or more: '" +
                            std::string(arguments[0]) + "'");
            }
            return true;
        }
        static const std::pair<std::string_view, ScriptCommandKind> pointCommands[] = {
            {"down", ScriptCommandKind::Down}, {"move", ScriptCommandKind::Move},
            {"up", ScriptCommandKind::Up},     {"cancel", ScriptCommandKind::Cancel},
            {"tap", ScriptCommandKind::Tap},
        };
        for (const auto& [word, kind] : pointCommands) {
            if (command == word) {
                result.kind = kind;
                return expectArguments(2, 2, "X Y") && point(0, result.point);
            }
        }
        if (command == "drag") {
            result.kind = ScriptCommandKind::Drag;
            return expectArguments(4, 6, "X1 Y1 X2 Y2 [STEPS [SECONDS]]") && point(0, result.point) &&
                   point(2, result.end) && dragTiming(4, result);
        }
        if (command == "screenshot") {
            result.kind = ScriptCommandKind::Screenshot;
            return expectArguments(1, 1, "NAME.png") && fileName(0, ".png", result.name);
        }
        if (command == "dump") {
            result.kind = ScriptCommandKind::Dump;
            return expectArguments(1, 1, "NAME.json") && fileName(0, ".json", result.name);
        }
        if (command == "tap-node" || command == "down-node") {
            result.kind = command == "tap-node" ? ScriptCommandKind::TapNode : ScriptCommandKind::DownNode;
            return expectArguments(1, 1, "SEL") && selector(0, result.node);
        }
        if (command == "drag-node") {
            result.kind = ScriptCommandKind::DragNode;
            if (!expectArguments(3, 5, "SEL X2 Y2 [STEPS [SECONDS]] or SEL to SEL2 [STEPS [SECONDS]]") ||
                !selector(0, result.node)) {
                return false;
            }
            // Both forms use three arguments before the timing, which is why STEPS is looked for
            // at index 3 either way. In "drag-node tag=1 to tag=2 10 0.5" the second selector is
            // argument 2, STEPS is 10 and SECONDS 0.5.
            if (arguments[1] == "to") {
                // An end node that is set marks a drag to a node; in the other form it stays empty
                // and the end point is filled instead.
                result.endNode.emplace();
                return selector(2, *result.endNode) && dragTiming(3, result);
            }
            return point(1, result.end) && dragTiming(3, result);
        }
        if (command == "expect-scene") {
            result.kind = ScriptCommandKind::ExpectScene;
            if (!expectArguments(1, 1, "NAME")) {
                return false;
            }
            result.name = std::string(arguments[0]);
            return true;
        }
        if (command == "log") {
            result.kind = ScriptCommandKind::Log;
            if (arguments.empty()) {
                return fail("log takes TEXT, got nothing");
            }
            // Taken from the line and not joined from the words, so the spacing inside the text
            // survives: "log a   b" keeps all three blanks. A "#" that begins a word still ends
            // the text, since comments are cut before this.
            result.name = std::string(rest);
            return true;
        }
        if (command == "ad-event") {
            result.kind = ScriptCommandKind::AdEvent;
            if (!expectArguments(1, 1, "NAME")) {
                return false;
            }
            result.name = std::string(arguments[0]);
            return true;
        }
        static const std::pair<std::string_view, ScriptCommandKind> bareCommands[] = {
            {"background", ScriptCommandKind::Background},
            {"foreground", ScriptCommandKind::Foreground},
            {"quit", ScriptCommandKind::Quit},
        };
        for (const auto& [word, kind] : bareCommands) {
            if (command == word) {
                result.kind = kind;
                return expectArguments(0, 0, "no arguments");
            }
        }
        // Reached only when no command word above matched, as each branch returns by itself.
        return fail("unknown command '" + std::string(command) + "'");
    }
};

} // namespace

Result<Script> parseScript(std::string_view text, const std::string& sourceName) {
    Script script;
    int lineNumber = 0;
    size_t start = 0;
    // A line break at the very end does not start another line, and an empty text gives a script
    // with no commands and no error.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Counted before blank and comment lines are skipped, so the numbers in errors agree with
        // the file.
        ++lineNumber;
        line = withoutComment(line);
        std::vector<std::string_view> words = splitWords(line);
        if (words.empty()) {
            continue;
        }
        // Subtracting the pointers is valid because the first word is a view into `line`. For "
        // tap 10 20" the word starts at 2 and is 3 long, so the rest is cut from 5 and trimmed to
        // "10 20".
        const std::string_view rest = trimmed(
            line.substr(static_cast<size_t>(words.front().data() + words.front().size() - line.data())));
        LineParser parser{sourceName, lineNumber, words.front(), {words.begin() + 1, words.end()}, rest, {}};
        ScriptCommand command;
        if (!parser.parse(command)) {
            return Error{parser.error};
        }
        script.commands.push_back(std::move(command));
    }
    return script;
}

Result<Script> loadScript(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return Error{path + ": cannot open script"};
    }
    std::ostringstream text;
    text << in.rdbuf();
    // The path doubles as the source name, so parse errors begin with it just as the open error
    // does.
    return parseScript(text.str(), path);
}

} // namespace sparkle
