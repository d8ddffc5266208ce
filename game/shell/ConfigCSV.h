#pragma once
// ConfigCSV reads the small configuration table (app.csv) and answers typed lookups by key. Each
// row holds a value per device class (columns 2-4: iPhone 4, iPhone 5, iPad) and a coordinate per
// class (columns 5-7); a lookup takes the running device's column, else the iPhone 4 column.

#include "engine/base/Result.h"
#include "engine/math/Vec2.h"
#include "game/shell/Geometry.h"

#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace sparkle {

class ConfigCSV {
public:
    using Row = std::vector<std::string>;
    // A cell read as numbers: one number when it holds one part, else the list of the parts
    // that read as numbers.
    using Number = std::variant<double, std::vector<double>>;
    using StringCoord = std::pair<std::optional<std::string>, std::optional<Vec2>>;
    using FileReader = std::function<Result<std::string>(const std::string& path)>;
    using LineCallback = std::function<void(const std::vector<std::string>& fields)>;

    // Reads `csvfile` through `readFile` and parses it. A file that cannot be read is logged and
    // gives an empty reader (every key absent); a malformed line is an error naming the file and
    // the line.
    static Result<ConfigCSV> create(const std::string& csvfile, const FileReader& readFile,
                                    DeviceSelector selector = currentDeviceSelector());
    // Reads the file through the native utility object (the resource search paths).
    static Result<ConfigCSV> create(const std::string& csvfile,
                                    DeviceSelector selector = currentDeviceSelector());
    // Parses text already read; `csvfile` names it in the log and in errors.
    static Result<ConfigCSV> createFromText(std::string_view text, const std::string& csvfile,
                                            DeviceSelector selector = currentDeviceSelector());

    static std::vector<std::string> splitLines(std::string_view text);
    // The untrimmed fields of one line; `callback`, when given, sees them before they are returned.
    static Result<std::vector<std::string>> parseCSVLine(std::string_view line, char separator = ',',
                                                         const LineCallback& callback = {});

    // The first row after the header whose key is `key`; an empty row when there is none.
    const Row& line(std::string_view key) const;
    // Every row after the header whose key contains `part`, in file order.
    std::vector<Row> linesKeyContains(std::string_view part) const;

    std::optional<std::string> string(std::string_view key) const;
    std::optional<Number> number(std::string_view key) const;
    std::optional<Vec2> point(std::string_view key) const;
    std::optional<Size> size(std::string_view key) const;
    StringCoord stringCoord(std::string_view key) const;

    std::vector<std::string> stringKeyContains(std::string_view part) const;
    std::vector<Number> numberKeyContains(std::string_view part) const;
    std::vector<Vec2> pointKeyContains(std::string_view part) const;
    std::vector<Size> sizeKeyContains(std::string_view part) const;
    std::vector<StringCoord> stringCoordKeyContains(std::string_view part) const;

    bool ignoreHeader = true;

    // The largest text `create` parses; a larger one is an error naming the file.
    static constexpr size_t MAX_FILE_BYTES = size_t{1} << 20;

    const std::vector<Row>& rows() const { return rows_; }
    const std::vector<std::optional<std::string>>& keys() const { return keys_; }
    const std::vector<std::string>& lines() const { return lines_; }

private:
    explicit ConfigCSV(DeviceSelector selector) : selector_(selector) {}

    // Parses `text`; the time logged counts from `started`, the processor time at which the
    // caller began (before reading the file, for `create`).
    static Result<ConfigCSV> parse(std::string_view text, const std::string& csvfile, DeviceSelector selector,
                                   std::clock_t started);

    // The text of the device's column among `first`..`first + 2` (1-based, as the file's columns).
    std::optional<std::string> selectText(const Row& row, size_t first) const;
    std::optional<Number> numberOf(const Row& row) const;
    std::optional<Vec2> pointOf(const Row& row, size_t first) const;
    std::optional<Size> sizeOf(const Row& row) const;
    StringCoord stringCoordOf(const Row& row) const;

    DeviceSelector selector_;
    std::vector<Row> rows_;
    std::vector<std::optional<std::string>> keys_;
    std::vector<std::string> lines_;
};

} // namespace sparkle
