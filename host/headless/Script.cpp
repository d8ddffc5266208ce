#include "host/headless/Script.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace sparkle {
namespace {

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
        if (i > start) {
            words.push_back(line.substr(start, i - start));
        }
    }
    return words;
}

bool parseNumber(std::string_view word, double& out) {
    const char* end = word.data() + word.size();
    auto [rest, error] = std::from_chars(word.data(), end, out);
    return error == std::errc() && rest == end && std::isfinite(out);
}

bool parseCount(std::string_view word, int& out) {
    const char* end = word.data() + word.size();
    auto [rest, error] = std::from_chars(word.data(), end, out);
    return error == std::errc() && rest == end;
}

struct LineParser {
    const std::string& source;
    int line;
    std::string_view command;
    std::vector<std::string_view> arguments;
    std::string error;

    bool fail(const std::string& what) {
        error = source + ":" + std::to_string(line) + ": " + what;
        return false;
    }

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

    bool point(size_t index, Vec2& out) {
        double x = 0;
        double y = 0;
        if (!number(index, "X", x) || !number(index + 1, "Y", y)) {
            return false;
        }
        out = {static_cast<float>(x), static_cast<float>(y)};
        return true;
    }

    bool parse(ScriptCommand& result) {
        result.line = line;
        if (command == "wait") {
            result.kind = ScriptCommandKind::Wait;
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
            if (!expectArguments(4, 6, "X1 Y1 X2 Y2 [STEPS [SECONDS]]") || !point(0, result.point) ||
                !point(2, result.end)) {
                return false;
            }
            result.count = DRAG_DEFAULT_STEPS;
            result.seconds = DRAG_DEFAULT_SECONDS;
            if (arguments.size() >= 5 && (!parseCount(arguments[4], result.count) || result.count < 1)) {
                return fail("drag: STEPS must be a whole number, 1 or more: '" + std::string(arguments[4]) +
                            "'");
            }
            if (arguments.size() == 6) {
                if (!number(5, "SECONDS", result.seconds)) {
                    return false;
                }
                if (result.seconds < 0) {
                    return fail("drag: seconds must not be negative");
                }
                if (result.seconds > MAX_SCRIPT_SECONDS) {
                    return fail("drag: seconds must be at most " +
                                std::to_string(static_cast<long>(MAX_SCRIPT_SECONDS)) + ", got '" +
                                std::string(arguments[5]) + "'");
                }
            }
            return true;
        }
        if (command == "screenshot") {
            result.kind = ScriptCommandKind::Screenshot;
            if (!expectArguments(1, 1, "NAME.png")) {
                return false;
            }
            result.name = std::string(arguments[0]);
            const std::string suffix = ".png";
            if (result.name.size() <= suffix.size() ||
                result.name.compare(result.name.size() - suffix.size(), suffix.size(), suffix) != 0) {
                return fail("screenshot: the name must end in .png: '" + result.name + "'");
            }
            if (result.name.find('/') != std::string::npos) {
                return fail("screenshot: the name is a file name, not a path: '" + result.name + "'");
            }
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
        return fail("unknown command '" + std::string(command) + "'");
    }
};

} // namespace

Result<Script> parseScript(std::string_view text, const std::string& sourceName) {
    Script script;
    int lineNumber = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (const size_t hash = line.find('#'); hash != std::string_view::npos) {
            line = line.substr(0, hash);
        }
        std::vector<std::string_view> words = splitWords(line);
        if (words.empty()) {
            continue;
        }
        LineParser parser{sourceName, lineNumber, words.front(), {words.begin() + 1, words.end()}, {}};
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
    return parseScript(text.str(), path);
}

} // namespace sparkle
