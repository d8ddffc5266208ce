// Every file the game's own sources name is in the generated tree, where the search paths find it.
//
// The sources under game/ are read as text (comments left out) and every string literal that ends
// in a resource extension is checked:
//   - a whole name ("home/2.png") must resolve;
//   - a pattern with "%d" or "%s" ("spa/towel%d.png") is expanded over the ids in `patterns`;
//   - a name joined from pieces ("home/" + deviceWord() + ".png") is looked up, by its file and
//     the whole expression, in `joinedNames`, which lists every name that expression can build.
// A pattern or a joined expression that no table knows fails with its file and line, so whoever
// writes new code adds its range here, next to the others.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path assetsRoot = fs::path(SPARKLE_ASSETS) / "assets";
const fs::path sourceRoot = fs::path(SPARKLE_SOURCE_DIR);

// The two search paths every name resolves through.
bool resolves(const std::string& name) {
    return fs::is_regular_file(assetsRoot / name) || fs::is_regular_file(assetsRoot / "iPhone" / name);
}

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// ---- Brace expansion for the tables: "a/{1..3}-{x,y}.png" gives a/1-x.png ... a/3-y.png.

std::vector<std::string> expand(const std::string& text) {
    const size_t open = text.find('{');
    if (open == std::string::npos) {
        return {text};
    }
    const size_t close = text.find('}', open);
    if (close == std::string::npos) {
        return {text};
    }
    const std::string inside = text.substr(open + 1, close - open - 1);
    std::vector<std::string> choices;
    std::string part;
    std::istringstream list(inside);
    while (std::getline(list, part, ',')) {
        if (const size_t dots = part.find(".."); dots != std::string::npos) {
            const int last = std::stoi(part.substr(dots + 2));
            for (int k = std::stoi(part.substr(0, dots)); k <= last; ++k) {
                choices.push_back(std::to_string(k));
            }
        } else {
            choices.push_back(part);
        }
    }
    std::vector<std::string> names;
    for (const auto& choice : choices) {
        for (const auto& rest : expand(text.substr(close + 1))) {
            names.push_back(text.substr(0, open) + choice + rest);
        }
    }
    return names;
}

// ---- The tables. Each lists what the code can ask for; the ids come from reading the code.

// Patterns with one or more "%d"/"%s" placeholders: the ids of each placeholder, in order, as a
// brace expression. Characters are 1-3; item ranges are the records' ranges.
const std::map<std::string, std::vector<std::string>> patterns = {
    // Pictures per character.
    {"spa/model/%d.png", {"{1..3}"}},
    {"makeup/model/%d.png", {"{1..3}"}},
    {"makeup/model/eyeW%d.png", {"{1..3}"}},
    {"dress/model/%d.png", {"{1..3}"}},
    {"dress/model/%dh.png", {"{1..3}"}},
    {"spa/towel%d.png", {"{1..3}"}},
    {"spa/Features%d.png", {"{1..3}"}},
    {"spa/closeeye/Half-closed-eyes-%d.png", {"{1..3}"}},
    {"spa/closeeye/closed-eyes-%d.png", {"{1..3}"}},
    {"spa/closeeye/lash%d.png", {"{1..3}"}},
    {"spa/closeeye/FeaturesEye%d-1.png", {"{1,2}"}},
    {"spa/drop%d.plist", {"{1..3}"}},
    {"spa/drop%d.png", {"{1..3}"}},
    {"makeup/earring/m%d.png", {"{1..3}"}},
    {"characters/%d/%d.png", {"{1..3}", "{1..3}"}},
    {"characters/scene/%d.png", {"{1..3}"}},
    // Tool tips and tubes.
    {"spa/tools/%d.png", {"{1..11}"}},
    {"spa/nose/%d.png", {"{1..5}"}},
    {"makeup/7b/%d.png", {"{1..20}"}},
    // Makeup items and their icons (the default pupils, brows and lips are character + 16 or + 23).
    {"makeup/eye/%d.png", {"{1..19}"}},
    {"makeup/brow/%d.png", {"{1..19}"}},
    {"makeup/eyeshadow/%d.png", {"{1..23}"}},
    {"makeup/eyeline/%d.png", {"{1..23}"}},
    {"makeup/lash/%d.png", {"{1..23}"}},
    {"makeup/blusher/%d.png", {"{1..16}"}},
    {"makeup/lipstick/%d.png", {"{1..20,24..26}"}},
    {"makeup/earring/%d.png", {"{1..16}"}},
    {"makeup/necklace/%d.png", {"{1..10}"}},
    {"makeup/icons/eye/%d.png", {"{1..16}"}},
    {"makeup/icons/brow/%d.png", {"{1..16}"}},
    {"makeup/icons/eyeshadow/%d.png", {"{1..23}"}},
    {"makeup/icons/eyeline/%d.png", {"{1..23}"}},
    {"makeup/icons/lash/%d.png", {"{1..24}"}},
    {"makeup/icons/blusher/%d.png", {"{1..16}"}},
    {"makeup/icons/lipstick/%d.png", {"{1..24}"}},
    {"makeup/icons/earring/%d.png", {"{1..12}"}},
    // Dress-up items and their icons.
    {"dress/dress/%d.png", {"{1..18}"}},
    {"dress/cape/%d.png", {"{1..10}"}},
    {"dress/cape/%da.png", {"{1..10}"}},
    {"dress/crown/%d.png", {"{1..17}"}},
    {"dress/earring/%d.png", {"{1..16}"}},
    {"dress/necklace/%d.png", {"{1..10}"}},
    {"dress/collar/%d.png", {"{1..10}"}},
    {"dress/gloves/%d.png", {"{1..10}"}},
    {"dress/shoes/%d.png", {"{1..16}"}},
    {"dress/sticks/%d.png", {"{1..10}"}},
    {"dress/sticks/%da.png", {"{1..10}"}},
    {"dress/hair/%d/%d.png", {"{1..6}", "{1..4}"}},
    {"dress/hair/%d/1-1.png", {"{1..6}"}},
    {"dress/hair/%d/%d-1.png", {"{1..6}", "{1..4}"}},
    {"dress/hair/%d/1.png", {"{1..6}"}},
    {"dress/icons/dress/%d.png", {"{1..18}"}},
    {"dress/icons/cape/%d.png", {"{1..10}"}},
    {"dress/icons/crown/%d.png", {"{1..17}"}},
    {"dress/icons/earring/%d.png", {"{1..16}"}},
    {"dress/icons/necklace/%d.png", {"{1..12}"}},
    {"dress/icons/collar/%d.png", {"{1..10}"}},
    {"dress/icons/gloves/%d.png", {"{1..10}"}},
    {"dress/icons/shoes/%d.png", {"{1..16}"}},
    {"dress/icons/sticks/%d.png", {"{1..10}"}},
    {"dress/icons/hair/hairstyle/%d.png", {"{1..6}"}},
    {"dress/icons/hair/%d/%d.png", {"{1..6}", "{1..4}"}},
    // Per device class.
    {"backgrounds/%d-%s.png", {"{1..3}", "{i4,i5,ipad}"}},
    {"home/%s.png", {"{i4,i5,ipad}"}},
    {"characters/%sbg.png", {"{i4,i5,ipad}"}},
    {"menu/rateus/%s.png", {"{i4,i5}"}},
    {"menu/share/%s.png", {"{i4,i5,ipad}"}},
    {"moregames/%s/%d.png", {"{i4,i5,ipad}", "{1..3}"}},
    {"moregames/%s/bg.png", {"{i4,i5,ipad}"}},
    {"loadings/VESKOR/portrait/%s.jpg", {"{640x960,640x1136,768x1024}"}},
    {"loadings/VESKOR/landscape/%s.png", {"{640x960,640x1136,768x1024}"}},
    {"spa/1%s.png", {"{iPhone,iPad}"}},
};

// Names of frames inside a sheet, not files: each must be a frame of the sheet named beside it.
struct FrameNames {
    std::string sheet;
    std::vector<std::string> ids; // one brace expression per placeholder
};
const std::map<std::string, FrameNames> framePatterns = {
    {"drop%d.png", {"spa/drop1.plist", {"{1..8}"}}},
    {"drop_%d.png", {"spa/drop2.plist", {"{1..8}"}}},
    {"drop-%d.png", {"spa/drop3.plist", {"{1..8}"}}},
    {"%d.png", {"spa/nose.plist", {"{1..6}"}}},
};

// Whole names that are not files of the tree: outputs of the game and frame names.
const std::map<std::string, std::string> notInTree = {
    {"screenshot.jpg", "written by the game into the writable directory"},
};
const std::map<std::string, std::string> frameNames = {
    {"1.png", "spa/nose.plist"}, {"2.png", "spa/nose.plist"}, {"3.png", "spa/nose.plist"},
    {"4.png", "spa/nose.plist"}, {"5.png", "spa/nose.plist"}, {"6.png", "spa/nose.plist"},
};

struct JoinedKey {
    std::string file;       // relative to the source root
    std::string expression; // the whole joining expression, whitespace collapsed
    auto operator<=>(const JoinedKey&) const = default;
};

// Names built by joining pieces, keyed by the expression that builds them. The values list what
// the expression can build, read from the code around it.
const std::map<JoinedKey, std::vector<std::string>> joinedNames = {
    // The more-games list's pictures per orientation and device class.
    {{"game/crosspromo/MoreGamesPopup.cpp", R"(moreGamesFolder() + "bg.png")"},
     {"moregames/{i4,i5,ipad}/bg.png", "moregames/landscape/{i4,i5,ipad}/bg.png"}},
    {{"game/crosspromo/MoreGamesPopup.cpp", R"(moreGamesFolder() + "1.png")"},
     {"moregames/{i4,i5,ipad}/1.png", "moregames/landscape/{i4,i5,ipad}/1.png"}},
    {{"game/crosspromo/MoreGamesPopup.cpp", R"(moreGamesFolder() + "2.png")"},
     {"moregames/{i4,i5,ipad}/2.png", "moregames/landscape/{i4,i5,ipad}/2.png"}},
    {{"game/crosspromo/MoreGamesPopup.cpp", R"(moreGamesFolder() + "3.png")"},
     {"moregames/{i4,i5,ipad}/3.png", "moregames/landscape/{i4,i5,ipad}/3.png"}},
    // The second choice screen: activity 1-3, picture 1-3.
    {{"game/scenes/scene_characters2.cpp",
      R"("characters/" + std::to_string(__G__sceneId) + "/" + std::to_string(entry.picture) + ".png")"},
     {"characters/{1..3}/{1..3}.png"}},
    // The loading scene's picture per device class and orientation.
    {{"game/loadings/VESKOR/scene_loading.cpp", R"("loadings/VESKOR/landscape/" + size + ".png")"},
     {"loadings/VESKOR/landscape/{640x960,640x1136,768x1024}.png"}},
    {{"game/loadings/VESKOR/scene_loading.cpp", R"("loadings/VESKOR/portrait/" + size + ".jpg")"},
     {"loadings/VESKOR/portrait/{640x960,640x1136,768x1024}.jpg"}},
    // The preload lists: modelOf("spa" | "makeup" | "dress"), backgroundOf(1 | 2), the home
    // background, the spa tool variants, the makeup interface pictures and the eye whites.
    {{"game/shell/config_preload.cpp", R"(folder + "/model/" + std::to_string(__G__characterId) + ".png")"},
     {"{spa,makeup,dress}/model/{1..3}.png"}},
    {{"game/shell/config_preload.cpp",
      R"("backgrounds/" + std::to_string(number) + "-" + deviceWord() + ".png")"},
     {"backgrounds/{1,2}-{i4,i5,ipad}.png"}},
    {{"game/shell/config_preload.cpp", R"("home/" + deviceWord() + ".png")"}, {"home/{i4,i5,ipad}.png"}},
    {{"game/shell/config_preload.cpp", R"(std::string("spa/tools/") + variant + ".png")"},
     {"spa/tools/{1a,1b,1c,2a,2b,2c,3a,3b,4a,4b,5a,5b,7a,9a,10b,10c,14a,14e,15a,15b,15e,18a,blackeye}.png"}},
    {{"game/shell/config_preload.cpp", R"(std::string("makeup/") + name + ".png")"},
     {"makeup/{1,2,2b,3,3b,4,4b,5,5b,6,6b,7,8,9,7b/1}.png"}},
    {{"game/shell/config_preload.cpp", R"("makeup/model/eyeW" + std::to_string(__G__characterId) + ".png")"},
     {"makeup/model/eyeW{1..3}.png"}},
    // appendNumbered(names, folder, first, last), over every call in the preload lists.
    {{"game/shell/config_preload.cpp", R"(folder + "/" + std::to_string(i) + ".png")"},
     {"spa/tools/{1..11}.png", "spa/nose/{1..5}.png", "makeup/icons/blusher/{1..16}.png",
      "makeup/icons/brow/{1..16}.png", "makeup/icons/earring/{1..12}.png", "makeup/icons/eye/{1..16}.png",
      "makeup/icons/eyeshadow/{1..23}.png", "makeup/icons/lash/{1..24}.png",
      "makeup/icons/lipstick/{1..24}.png", "dress/{1..10}.png", "dress/icons/crown/{1..16}.png",
      "dress/icons/dress/{1..12}.png", "dress/icons/hair/hairstyle/{1..6}.png",
      "dress/icons/necklace/{1..12}.png", "dress/icons/shoes/{1..12}.png",
      "dress/icons/hair/{1..6}/{1..4}.png"}},
};

// ---- Reading the sources.

struct Literal {
    std::string text; // the literal's characters, escapes resolved for the simple ones
    size_t begin;     // offset of the opening quote (or of the raw string's prefix)
    size_t end;       // offset just past the closing quote
    int line;
};

struct Source {
    std::string relative;
    std::string code; // comments blanked to spaces, newlines kept
    std::vector<Literal> literals;
};

bool identifierChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Blanks the comments and collects the string literals.
Source scan(const std::string& relative, std::string text) {
    Source source;
    source.relative = relative;
    std::string& s = source.code;
    s = std::move(text);
    int line = 1;
    for (size_t i = 0; i < s.size();) {
        const char c = s[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
            while (i < s.size() && s[i] != '\n') {
                s[i++] = ' ';
            }
        } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
            while (i < s.size() && !(s[i] == '*' && i + 1 < s.size() && s[i + 1] == '/')) {
                line += s[i] == '\n';
                s[i] = s[i] == '\n' ? '\n' : ' ';
                ++i;
            }
            for (int k = 0; k < 2 && i < s.size(); ++k) {
                s[i++] = ' ';
            }
        } else if (c == '\'' && i > 0 && std::isxdigit(static_cast<unsigned char>(s[i - 1]))) {
            ++i; // a digit separator
        } else if (c == '\'') {
            for (++i; i < s.size() && s[i] != '\''; ++i) {
                i += s[i] == '\\';
            }
            ++i;
        } else if (c == '"' && i > 0 && s[i - 1] == 'R' && (i < 2 || !identifierChar(s[i - 2]))) {
            const size_t paren = s.find('(', i);
            const std::string closing = ")" + s.substr(i + 1, paren - i - 1) + "\"";
            const size_t close = s.find(closing, paren);
            const size_t stop = close == std::string::npos ? s.size() : close;
            Literal literal{s.substr(paren + 1, stop - paren - 1), i - 1, stop + closing.size(), line};
            line += static_cast<int>(std::count(literal.text.begin(), literal.text.end(), '\n'));
            i = std::min(s.size(), literal.end);
            source.literals.push_back(std::move(literal));
        } else if (c == '"') {
            Literal literal{"", i, 0, line};
            for (++i; i < s.size() && s[i] != '"' && s[i] != '\n'; ++i) {
                if (s[i] == '\\' && i + 1 < s.size()) {
                    ++i;
                    literal.text += s[i] == 'n' ? '\n' : s[i] == 't' ? '\t' : s[i];
                } else {
                    literal.text += s[i];
                }
            }
            literal.end = ++i;
            source.literals.push_back(std::move(literal));
        } else {
            ++i;
        }
    }
    return source;
}

std::vector<Source> gameSources() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(sourceRoot / "game")) {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file() && (extension == ".cpp" || extension == ".h")) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    std::vector<Source> sources;
    for (const auto& file : files) {
        sources.push_back(scan(fs::relative(file, sourceRoot).generic_string(), readFile(file)));
    }
    return sources;
}

bool namesResource(const std::string& text) {
    for (const char* extension : {".png", ".jpg", ".mp3", ".plist", ".csv"}) {
        const std::string e = extension;
        if (text.size() >= e.size() && text.compare(text.size() - e.size(), e.size(), e) == 0) {
            return true;
        }
    }
    return false;
}

// The first character before `at` (going left) or from `at` (going right) that is not a space.
char neighbour(const std::string& code, size_t at, int direction) {
    for (long i = static_cast<long>(at); i >= 0 && i < static_cast<long>(code.size()); i += direction) {
        if (!std::isspace(static_cast<unsigned char>(code[static_cast<size_t>(i)]))) {
            return code[static_cast<size_t>(i)];
        }
    }
    return '\0';
}

const Literal* literalAt(const Source& source, size_t offset) {
    for (const auto& literal : source.literals) {
        if (offset >= literal.begin && offset < literal.end) {
            return &literal;
        }
    }
    return nullptr;
}

// The span of a literal, widened over a call that wraps it alone, such as std::string("...").
std::pair<size_t, size_t> unitAround(const Source& source, const Literal& literal) {
    const std::string& code = source.code;
    const char before = literal.begin > 0 ? neighbour(code, literal.begin - 1, -1) : '\0';
    if (before != '(' || neighbour(code, literal.end, 1) != ')') {
        return {literal.begin, literal.end};
    }
    const size_t open = code.rfind('(', literal.begin);
    const size_t close = code.find(')', literal.end);
    size_t start = open;
    while (start > 0 && (identifierChar(code[start - 1]) || code[start - 1] == ':')) {
        --start;
    }
    if (start == open) {
        return {literal.begin, literal.end};
    }
    return {start, close + 1};
}

// Where an expression stops at bracket depth 0: an argument, initialiser, assignment or branch.
bool stopsExpression(const std::string& code, size_t i) {
    const char c = code[i];
    if (c == ':') {
        const bool scope = (i > 0 && code[i - 1] == ':') || (i + 1 < code.size() && code[i + 1] == ':');
        return !scope;
    }
    return c == ',' || c == ';' || c == '{' || c == '}' || c == '=' || c == '?';
}

// The whole expression around a joined literal, whitespace collapsed and a leading `return` cut.
std::string joiningExpression(const Source& source, const Literal& literal) {
    const std::string& code = source.code;
    const auto [unitBegin, unitEnd] = unitAround(source, literal);
    size_t first = unitBegin;
    int depth = 0;
    for (size_t i = unitBegin; i-- > 0;) {
        if (const Literal* inside = literalAt(source, i)) {
            i = inside->begin;
            first = i;
            continue;
        }
        const char c = code[i];
        if (c == ')' || c == ']') {
            ++depth;
        } else if (c == '(' || c == '[') {
            if (depth == 0) {
                break;
            }
            --depth;
        } else if (depth == 0 && stopsExpression(code, i)) {
            break;
        }
        if (!std::isspace(static_cast<unsigned char>(c))) {
            first = i;
        }
    }
    size_t last = unitEnd;
    depth = 0;
    for (size_t i = unitEnd; i < code.size(); ++i) {
        if (const Literal* inside = literalAt(source, i)) {
            i = inside->end - 1;
            last = inside->end;
            continue;
        }
        const char c = code[i];
        if (c == '(' || c == '[') {
            ++depth;
        } else if (c == ')' || c == ']') {
            if (depth == 0) {
                break;
            }
            --depth;
        } else if (depth == 0 && stopsExpression(code, i)) {
            break;
        }
        if (!std::isspace(static_cast<unsigned char>(c))) {
            last = i + 1;
        }
    }
    std::string collapsed;
    bool inLiteral = false;
    for (size_t i = first; i < last; ++i) {
        const Literal* inside = literalAt(source, i);
        inLiteral = inside != nullptr;
        if (inLiteral) {
            collapsed += code.substr(inside->begin, inside->end - inside->begin);
            i = inside->end - 1;
        } else if (std::isspace(static_cast<unsigned char>(code[i]))) {
            if (!collapsed.empty() && collapsed.back() != ' ') {
                collapsed += ' ';
            }
        } else {
            collapsed += code[i];
        }
    }
    while (!collapsed.empty() && collapsed.back() == ' ') {
        collapsed.pop_back();
    }
    if (collapsed.rfind("return ", 0) == 0) {
        collapsed.erase(0, 7);
    }
    return collapsed;
}

// A literal is one piece of a joined name when a `+` stands next to it (or next to the
// std::string(...) that wraps it).
bool joined(const Source& source, const Literal& literal) {
    const auto [begin, end] = unitAround(source, literal);
    const char before = begin > 0 ? neighbour(source.code, begin - 1, -1) : '\0';
    return before == '+' || neighbour(source.code, end, 1) == '+';
}

// Each placeholder of `pattern` replaced by each of its ids, in every combination.
std::vector<std::string> fill(const std::string& pattern, const std::vector<std::string>& ids) {
    std::vector<std::string> names{""};
    size_t from = 0;
    for (const auto& choices : ids) {
        size_t at = pattern.find('%', from);
        while (at != std::string::npos && at + 1 < pattern.size() && pattern[at + 1] != 'd' &&
               pattern[at + 1] != 's') {
            at = pattern.find('%', at + 1);
        }
        if (at == std::string::npos) {
            break;
        }
        std::vector<std::string> longer;
        for (const auto& name : names) {
            for (const auto& id : expand(choices)) {
                longer.push_back(name + pattern.substr(from, at - from) + id);
            }
        }
        names = std::move(longer);
        from = at + 2;
    }
    for (auto& name : names) {
        name += pattern.substr(from);
    }
    return names;
}

bool hasPlaceholder(const std::string& text) {
    return text.find("%d") != std::string::npos || text.find("%s") != std::string::npos;
}

// Frame names are written as plain strings in the sheet's description.
bool sheetHasFrame(const std::string& sheet, const std::string& frame) {
    const fs::path file = fs::is_regular_file(assetsRoot / "iPhone" / sheet) ? assetsRoot / "iPhone" / sheet
                                                                             : assetsRoot / sheet;
    return readFile(file).find(">" + frame + "<") != std::string::npos;
}

std::string where(const Source& source, const Literal& literal) {
    return source.relative + ":" + std::to_string(literal.line);
}

// The names one literal asks for, or a failure that says what to add where.
struct Finding {
    std::vector<std::string> files;                          // must resolve
    std::vector<std::pair<std::string, std::string>> frames; // (sheet, frame)
    std::string unknown;                                     // why the test cannot check it
};

Finding examine(const Source& source, const Literal& literal) {
    Finding finding;
    if (joined(source, literal)) {
        const std::string expression = joiningExpression(source, literal);
        const auto row = joinedNames.find({source.relative, expression});
        if (row == joinedNames.end()) {
            finding.unknown = "a name joined as " + expression +
                              ": add the expression and the names it builds to joinedNames";
            return finding;
        }
        for (const auto& names : row->second) {
            for (const auto& name : expand(names)) {
                finding.files.push_back(name);
            }
        }
        return finding;
    }
    if (hasPlaceholder(literal.text)) {
        if (const auto row = patterns.find(literal.text); row != patterns.end()) {
            finding.files = fill(row->first, row->second);
        } else if (const auto frame = framePatterns.find(literal.text); frame != framePatterns.end()) {
            for (const auto& name : fill(frame->first, frame->second.ids)) {
                finding.frames.emplace_back(frame->second.sheet, name);
            }
        } else {
            finding.unknown = "the pattern \"" + literal.text + "\": add the ids it can take to patterns";
        }
        return finding;
    }
    if (const auto frame = frameNames.find(literal.text); frame != frameNames.end()) {
        finding.frames.emplace_back(frame->second, literal.text);
    } else if (notInTree.count(literal.text) == 0) {
        finding.files.push_back(literal.text);
    }
    return finding;
}

} // namespace

TEST(GameReferences, EveryNameTheGameUsesIsInTheTree) {
    const std::vector<Source> sources = gameSources();
    ASSERT_FALSE(sources.empty());
    std::set<std::string> checked;
    for (const auto& source : sources) {
        for (const auto& literal : source.literals) {
            if (!namesResource(literal.text)) {
                continue;
            }
            const Finding finding = examine(source, literal);
            EXPECT_TRUE(finding.unknown.empty()) << where(source, literal) << ": " << finding.unknown;
            for (const auto& name : finding.files) {
                EXPECT_TRUE(resolves(name))
                    << where(source, literal) << ": \"" << name << "\" is not generated";
                checked.insert(name);
            }
            for (const auto& [sheet, frame] : finding.frames) {
                EXPECT_TRUE(sheetHasFrame(sheet, frame))
                    << where(source, literal) << ": no frame \"" << frame << "\" in " << sheet;
            }
        }
    }
    // The walk reaches the start-up's table and the loading pictures.
    EXPECT_TRUE(checked.count("app.csv"));
    EXPECT_TRUE(checked.count("loadings/VESKOR/portrait/768x1024.jpg"));
}

// A row of joinedNames whose expression has left its file would hide a name the code now builds.
TEST(GameReferences, EveryJoinedExpressionOfTheTableIsStillInItsFile) {
    std::set<JoinedKey> found;
    for (const auto& source : gameSources()) {
        for (const auto& literal : source.literals) {
            if (namesResource(literal.text) && joined(source, literal)) {
                found.insert({source.relative, joiningExpression(source, literal)});
            }
        }
    }
    for (const auto& [key, names] : joinedNames) {
        EXPECT_TRUE(found.count(key)) << key.file << " no longer builds " << key.expression;
    }
}

// The tables themselves name only generated files and real frames.
TEST(GameReferences, EveryTableEntryIsInTheTree) {
    for (const auto& [pattern, ids] : patterns) {
        for (const auto& name : fill(pattern, ids)) {
            EXPECT_TRUE(resolves(name)) << pattern << " -> " << name;
        }
    }
    for (const auto& [pattern, frames] : framePatterns) {
        for (const auto& frame : fill(pattern, frames.ids)) {
            EXPECT_TRUE(sheetHasFrame(frames.sheet, frame)) << frames.sheet << ": " << frame;
        }
    }
}

// The reader itself, on small pieces of code whose answer is known.
TEST(GameReferences, ReaderTellsNamesPatternsAndJoinedPieces) {
    struct Case {
        const char* code;
        const char* literal; // the literal to examine
        bool joinedPiece;
        const char* expression; // when joined
    };
    const Case cases[] = {
        {R"(auto s = Sprite::create("home/2.png");)", "home/2.png", false, ""},
        {R"(// "gone.png" in a comment
auto s = f("a.png");)",
         "a.png", false, ""},
        {R"(/* "x.png" */ auto n = "home/" + deviceWord() + ".png";)", ".png", true,
         R"("home/" + deviceWord() + ".png")"},
        {R"(return flag ? "a/" + size + ".png" : "b/" + size + ".jpg";)", ".jpg", true,
         R"("b/" + size + ".jpg")"},
        {R"(push(std::string("spa/tools/") + v + ".png");)", "spa/tools/", true,
         R"(std::string("spa/tools/") + v + ".png")"},
        {R"(f(a, "c/" + std::to_string(g(1, 2)) +
      ".png");)",
         ".png", true, R"("c/" + std::to_string(g(1, 2)) + ".png")"},
        {R"(char q = '"'; auto s = load("q.mp3");)", "q.mp3", false, ""},
        {R"(auto s = R"x(raw "piece")x"; load("r.png");)", "r.png", false, ""},
    };
    for (const auto& c : cases) {
        const Source source = scan("game/case.cpp", c.code);
        const auto literal = std::find_if(source.literals.begin(), source.literals.end(),
                                          [&](const Literal& l) { return l.text == c.literal; });
        ASSERT_NE(literal, source.literals.end()) << c.code;
        EXPECT_EQ(joined(source, *literal), c.joinedPiece) << c.code;
        if (c.joinedPiece) {
            EXPECT_EQ(joiningExpression(source, *literal), c.expression) << c.code;
        }
        for (const auto& other : source.literals) {
            EXPECT_EQ(other.text.find("gone"), std::string::npos) << "a comment was read: " << c.code;
            EXPECT_NE(other.text, "x.png") << "a comment was read: " << c.code;
        }
    }
}

TEST(GameReferences, UnknownPatternsAndJoinsFailWithTheirPlace) {
    const Source source =
        scan("game/new.cpp", "\nauto a = format(\"new/%d.png\", i);\nauto b = \"n/\" + id + \".png\";\n");
    std::vector<std::string> failures;
    for (const auto& literal : source.literals) {
        if (namesResource(literal.text)) {
            const Finding finding = examine(source, literal);
            if (!finding.unknown.empty()) {
                failures.push_back(where(source, literal));
            }
        }
    }
    EXPECT_EQ(failures, (std::vector<std::string>{"game/new.cpp:2", "game/new.cpp:3"}));
}

TEST(GameReferences, PatternsExpandOverEveryIdCombination) {
    EXPECT_EQ(fill("b/%d-%s.png", {"{1..2}", "{i4,ipad}"}),
              (std::vector<std::string>{"b/1-i4.png", "b/1-ipad.png", "b/2-i4.png", "b/2-ipad.png"}));
    EXPECT_EQ(fill("m/lipstick/%d.png", {"{1..2,24..25}"}),
              (std::vector<std::string>{"m/lipstick/1.png", "m/lipstick/2.png", "m/lipstick/24.png",
                                        "m/lipstick/25.png"}));
    EXPECT_EQ(expand("fixed.png"), std::vector<std::string>{"fixed.png"});
}
