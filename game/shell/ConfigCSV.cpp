/*
 * Turns the text of a comma-separated table into rows in memory and answers lookups by a row's
 * first field. Building splits the text into lines and each line into fields, trims the fields,
 * and fills lines_, rows_ and keys_ in step, so that one index means the same line in each of
 * them. A lookup finds its row by key, selectText picks the device's text from three neighbouring
 * columns, and the numeric lookups split that text again and convert its parts. A key that is not
 * found gives an absent value, while a malformed line or an oversized text fails the whole build.
 */
#include "game/shell/ConfigCSV.h"
#include "engine/base/Decimal.h"

#include "game/shell/Cclog.h"
#include "native/Utils.h"

#include <charconv>
#include <cmath>
#include <ctime>

namespace sparkle {
namespace {

// A fixed list of ASCII characters, so the locale plays no part and the bytes of multi-byte UTF-8
// characters never count as blank.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The result points into the caller's characters, so it must not outlive them or be used after
// they change.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// A decimal number with blanks allowed around it, as a cell such as " 10" or "2.5 " holds.
std::optional<double> readNumber(std::string_view text) {
    text = trimmed(text);
    // One leading plus is dropped, so "+5" is parsed as "5". In "+-5" the plus stays, since
    // dropping it would turn that text into a plain -5.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') {
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    return parseDecimal(text);
}

// line() returns a reference, so a miss needs a row that outlives the call; this static one is
// shared by all misses.
const ConfigCSV::Row& emptyRow() {
    static const ConfigCSV::Row row;
    return row;
}

// Columns count from 1 as in the file, so column 2 is row[1]. Column 0 and columns past the end of
// a short row are absent, which is different from a cell that is present but empty.
std::optional<std::string> column(const ConfigCSV::Row& row, size_t oneBased) {
    if (oneBased == 0 || oneBased > row.size()) {
        return std::nullopt;
    }
    return row[oneBased - 1];
}

} // namespace

std::vector<std::string> ConfigCSV::splitLines(std::string_view text) {
    // CR counts as LF. Each pair of line feeds becomes one, scanning forward without overlap: so
    // CR LF is one break, and an empty line between CR LF breaks survives while one between LFs
    // vanishes. One pass over the text, no copies of it.
    auto isBreak = [](char c) { return c == '\n' || c == '\r'; };
    std::vector<std::string> lines;
    std::string current;
    for (size_t i = 0; i < text.size(); ++i) {
        if (!isBreak(text[i])) {
            current.push_back(text[i]);
            continue;
        }
        lines.push_back(std::move(current));
        // A moved-from string has no specified content, so it is cleared before the next line is
        // gathered.
        current.clear();
        if (i + 1 < text.size() && isBreak(text[i + 1])) {
            ++i;
        }
    }
    // The text after the last break is added even when empty: "a\r\nb\n" gives "a", "b" and "",
    // and an empty text gives one empty line.
    lines.push_back(std::move(current));
    return lines;
}

// Scans from left to right, with `at` on the first character of the next field. An empty line has
// no fields, "a,,b" has three with an empty middle one, and "a," has one, because the loop ends
// once the separator is the last character consumed. The callback runs only when the whole line
// has been split without error.
Result<std::vector<std::string>> ConfigCSV::parseCSVLine(std::string_view line, char separator,
                                                         const LineCallback& callback) {
    std::vector<std::string> fields;
    size_t at = 0;
    while (at < line.size()) {
        // A quote opens a quoted field only as the field's first character; after a blank or other
        // text it is an ordinary character. Lines are split before this runs, so a quoted field
        // cannot span a line break: its first half fails here for want of a closing quote.
        if (line[at] == '"') {
            std::string field;
            size_t from = at + 1;
            while (true) {
                const size_t quote = line.find('"', from);
                if (quote == std::string_view::npos) {
                    return Error{"quoted field without its closing quote at column " +
                                 std::to_string(at + 1)};
                }
                field.append(line.substr(from, quote - from));
                // Two quotes in a row stand for one literal quote, and the search goes on after
                // both. The field "a""b" is gathered as a, then a quote, then b.
                if (quote + 1 < line.size() && line[quote + 1] == '"') {
                    field.push_back('"');
                    from = quote + 2;
                    continue;
                }
                at = quote + 1;
                break;
            }
            if (at < line.size()) {
                if (line[at] != separator) {
                    return Error{"unexpected character after a closing quote at column " +
                                 std::to_string(at + 1)};
                }
                ++at;
            }
            fields.push_back(std::move(field));
        } else {
            const size_t next = line.find(separator, at);
            if (next == std::string_view::npos) {
                fields.emplace_back(line.substr(at));
                at = line.size();
            } else {
                fields.emplace_back(line.substr(at, next - at));
                at = next + 1;
            }
        }
    }
    if (callback) {
        callback(fields);
    }
    return fields;
}

// The clock starts before the read so that the logged time includes it. A missing reader is
// treated like a failed read: the caller gets a successful result holding no rows, so a success
// does not prove that the file was there.
Result<ConfigCSV> ConfigCSV::create(const std::string& csvfile, const FileReader& readFile,
                                    DeviceSelector selector) {
    const std::clock_t started = std::clock();
    Result<std::string> text = readFile ? readFile(csvfile) : Result<std::string>(Error{"no file reader"});
    if (!text) {
        cclog("ConfigCSV: cannot read %s (%s), every key reads as absent", csvfile.c_str(),
              text.error().c_str());
        return ConfigCSV(selector);
    }
    return parse(text.value(), csvfile, selector, started);
}

Result<ConfigCSV> ConfigCSV::create(const std::string& csvfile, DeviceSelector selector) {
    return create(csvfile, &Utils::getFileData, selector);
}

Result<ConfigCSV> ConfigCSV::createFromText(std::string_view text, const std::string& csvfile,
                                            DeviceSelector selector) {
    return parse(text, csvfile, selector, std::clock());
}

Result<ConfigCSV> ConfigCSV::parse(std::string_view text, const std::string& csvfile, DeviceSelector selector,
                                   std::clock_t started) {
    // Every empty field costs a string (32 bytes) however short the text, so a file of nothing
    // but commas would take some 35 times its size: a configuration table is a few kilobytes,
    // and one over a megabyte is refused before it is split.
    if (text.size() > MAX_FILE_BYTES) {
        return Error{"ConfigCSV: " + csvfile + " is " + std::to_string(text.size()) +
                     " bytes, more than a configuration table may hold (" + std::to_string(MAX_FILE_BYTES) +
                     ")"};
    }
    ConfigCSV config(selector);
    config.lines_ = splitLines(text);
    cclog("total %d CSV lines in file %s", static_cast<int>(config.lines_.size()), csvfile.c_str());
    for (size_t index = 0; index < config.lines_.size(); ++index) {
        Result<std::vector<std::string>> fields = parseCSVLine(config.lines_[index]);
        if (!fields) {
            return Error{"ConfigCSV: format error in " + csvfile + " line " + std::to_string(index + 1) +
                         ": " + fields.error()};
        }
        // Trimmed in place: a copy of every field would double the peak.
        Row row = std::move(fields).value();
        for (std::string& field : row) {
            const std::string_view kept = trimmed(field);
            if (kept.size() != field.size()) {
                // `kept` points into `field`, so a separate string is built from it before the old
                // content is replaced.
                field = std::string(kept);
            }
        }
        // The key is copied before the row is moved away. An empty line gets no key at all, so not
        // even a search for an empty text matches it; a line whose first field is empty does have
        // a key, the empty string.
        config.keys_.push_back(row.empty() ? std::nullopt : std::optional<std::string>(row.front()));
        config.rows_.push_back(std::move(row));
    }
    const double seconds = static_cast<double>(std::clock() - started) / CLOCKS_PER_SEC;
    cclog("ConfigCSV: CSV parsed in %.2f seconds", seconds);
    return config;
}

// With duplicate keys the first row in the file wins. The comparison is exact and case-sensitive,
// against the trimmed key. The reference points into this object's rows, so it must not be kept
// longer than the object.
const ConfigCSV::Row& ConfigCSV::line(std::string_view key) const {
    for (size_t index = ignoreHeader ? 1 : 0; index < keys_.size(); ++index) {
        if (keys_[index] && *keys_[index] == key) {
            return rows_[index];
        }
    }
    return emptyRow();
}

// Matches `part` anywhere in the key, not just at its start, and an empty `part` matches every row
// that has a key. The rows are copies, so they stay valid independently of this object.
std::vector<ConfigCSV::Row> ConfigCSV::linesKeyContains(std::string_view part) const {
    std::vector<Row> found;
    for (size_t index = ignoreHeader ? 1 : 0; index < keys_.size(); ++index) {
        if (keys_[index] && keys_[index]->find(part) != std::string::npos) {
            found.push_back(rows_[index]);
        }
    }
    return found;
}

// For the row title,a,,c and first = 2 the candidates are "a", "" and "c": the iPad class gets
// "c", and the iPhone 5 class gets "a" because its own cell is empty.
std::optional<std::string> ConfigCSV::selectText(const Row& row, size_t first) const {
    std::optional<std::string> base = column(row, first);
    std::optional<std::string> picked =
        selector_.iOSValue(base, column(row, first + 1), column(row, first + 2));
    // The selector can tell an absent value from a given one but does not look for empty text, and
    // on Android it does not fall back at all. This check covers both cases. When the first column
    // is absent too, the result is absent.
    if (!picked || picked->empty()) {
        return base;
    }
    return picked;
}

namespace {

// The selected text of a cell as numbers: split with the field rules, parts untrimmed.
std::optional<ConfigCSV::Number> numbersOf(const std::optional<std::string>& text) {
    using Number = ConfigCSV::Number;
    if (!text) {
        return std::nullopt;
    }
    // A text that does not split cleanly (a stray quote after a closing one) reads as no value.
    Result<std::vector<std::string>> parts = ConfigCSV::parseCSVLine(*text);
    if (!parts) {
        return std::nullopt;
    }
    // A single part must be a number, or the cell has no value. With several parts the ones that
    // do not convert are skipped instead, so "1,x,3" becomes the list 1, 3.
    if (parts.value().size() == 1) {
        std::optional<double> value = readNumber(parts.value().front());
        if (!value) {
            return std::nullopt;
        }
        return Number(*value);
    }
    // An empty text has no parts and also arrives here, giving an empty list rather than an absent
    // value.
    std::vector<double> numbers;
    for (const std::string& part : parts.value()) {
        if (std::optional<double> value = readNumber(part)) {
            numbers.push_back(*value);
        }
    }
    return Number(std::move(numbers));
}

// Accepts a list of exactly two numbers: "10, 20" gives 10 and 20, while "10" (a single number,
// not a list) and "10,20,30" give nothing. In the file such a cell needs quotes, or its comma
// would split it into two columns.
std::optional<std::pair<float, float>> pairOf(const std::optional<ConfigCSV::Number>& number) {
    if (!number) {
        return std::nullopt;
    }
    const auto* list = std::get_if<std::vector<double>>(&*number);
    if (list == nullptr || list->size() != 2) {
        return std::nullopt;
    }
    return std::pair(static_cast<float>((*list)[0]), static_cast<float>((*list)[1]));
}

} // namespace

std::optional<ConfigCSV::Number> ConfigCSV::numberOf(const Row& row) const {
    return numbersOf(selectText(row, 2));
}

// `first` is 2 when the point is the row's main value and 5 when it is the coordinate beside a
// string.
std::optional<Vec2> ConfigCSV::pointOf(const Row& row, size_t first) const {
    const auto values = pairOf(numbersOf(selectText(row, first)));
    if (!values) {
        return std::nullopt;
    }
    return Vec2(values->first, values->second);
}

std::optional<Size> ConfigCSV::sizeOf(const Row& row) const {
    const auto values = pairOf(numberOf(row));
    if (!values) {
        return std::nullopt;
    }
    return Size(values->first, values->second);
}

// The two halves are looked up separately, each with its own fall-back, so either can be absent
// while the other is present.
ConfigCSV::StringCoord ConfigCSV::stringCoordOf(const Row& row) const {
    return {selectText(row, 2), pointOf(row, 5)};
}

std::optional<std::string> ConfigCSV::string(std::string_view key) const {
    return selectText(line(key), 2);
}
std::optional<ConfigCSV::Number> ConfigCSV::number(std::string_view key) const {
    return numberOf(line(key));
}
std::optional<Vec2> ConfigCSV::point(std::string_view key) const {
    return pointOf(line(key), 2);
}
std::optional<Size> ConfigCSV::size(std::string_view key) const {
    return sizeOf(line(key));
}
ConfigCSV::StringCoord ConfigCSV::stringCoord(std::string_view key) const {
    return stringCoordOf(line(key));
}

namespace {
// Rows for which `read` finds no value are left out, so a position in the result need not match
// the position in `rows`.
template <typename T, typename Read>
std::vector<T> collect(const std::vector<ConfigCSV::Row>& rows, const Read& read) {
    std::vector<T> results;
    for (const ConfigCSV::Row& row : rows) {
        if (std::optional<T> value = read(row)) {
            results.push_back(std::move(*value));
        }
    }
    return results;
}
} // namespace

std::vector<std::string> ConfigCSV::stringKeyContains(std::string_view part) const {
    return collect<std::string>(linesKeyContains(part),
                                [this](const Row& row) { return selectText(row, 2); });
}
std::vector<ConfigCSV::Number> ConfigCSV::numberKeyContains(std::string_view part) const {
    return collect<Number>(linesKeyContains(part), [this](const Row& row) { return numberOf(row); });
}
std::vector<Vec2> ConfigCSV::pointKeyContains(std::string_view part) const {
    return collect<Vec2>(linesKeyContains(part), [this](const Row& row) { return pointOf(row, 2); });
}
std::vector<Size> ConfigCSV::sizeKeyContains(std::string_view part) const {
    return collect<Size>(linesKeyContains(part), [this](const Row& row) { return sizeOf(row); });
}
std::vector<ConfigCSV::StringCoord> ConfigCSV::stringCoordKeyContains(std::string_view part) const {
    // Does not go through collect, because a pair exists for each matching row even when both
    // halves are absent; the results therefore line up with linesKeyContains.
    std::vector<StringCoord> results;
    for (const Row& row : linesKeyContains(part)) {
        results.push_back(stringCoordOf(row));
    }
    return results;
}

} // namespace sparkle
