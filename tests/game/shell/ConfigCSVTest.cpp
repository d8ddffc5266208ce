/*
 * Checks how CSV configuration text becomes values for one device, in the order the data travels:
 * a line is cut into fields, text into lines, a whole table is built from text or a file, and
 * lookups by key then pick a cell. The lookup tests mostly share one table, which a helper parses
 * anew for each device selector, because the selector is handed over when the table is built. Log
 * capture starts before a table is built, so that the messages of the build land in it. The file
 * search test changes the resource root of a shared FileUtils instance and sets it again before
 * asserting.
 */
#include "game/shell/ConfigCSV.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include "engine/platform/FileUtils.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <stdlib.h>
#include <string>
#include <vector>

namespace sparkle {
namespace {

using Strings = std::vector<std::string>;

using CapturedLog = LogCapture;

// Goes through the device flags rather than naming a column, so the frame size counts too: the two
// iPhone selectors below differ only in height, 960 against 1136, yet read different columns.
DeviceSelector selectorFor(TargetDevice device, Size frame) {
    return DeviceSelector::forFlags(deviceFlagsFor(device, frame));
}
const DeviceSelector kIphone4 = selectorFor(TargetDevice::IPhone, {640, 960});
const DeviceSelector kIphone5 = selectorFor(TargetDevice::IPhone, {640, 1136});
const DeviceSelector kIpad = selectorFor(TargetDevice::IPad, {768, 1024});
const DeviceSelector kAndroid = selectorFor(TargetDevice::Android, {1080, 1920});

// A quote is special only as the first character of a field, so a blank before it makes it plain
// text. Inside a quoted field a doubled quote stands for one quote. Blanks are kept at this level.
// An empty field after the last separator is dropped: "k,v," gives two fields and "," gives one
// empty field, while an empty line gives none.
TEST(ConfigCSV, ParseLineFieldRules) {
    struct Case {
        const char* line;
        Strings fields;
    };
    const Case cases[] = {
        {R"(a,"b,c",d)", {"a", "b,c", "d"}},
        {R"("""word""")", {"\"word\""}},
        {R"("a""b",c)", {"a\"b", "c"}},
        {R"("",x)", {"", "x"}},
        {"k,,v", {"k", "", "v"}},
        {"k,v,", {"k", "v"}},
        {",", {""}},
        {"", {}},
        {R"( "q",x)", {" \"q\"", "x"}},
        {R"(a"b,c)", {"a\"b", "c"}},
        {"  k ,v  ", {"  k ", "v  "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Result<Strings> fields = ConfigCSV::parseCSVLine(c.line);
        // ASSERT leaves the test at once, so value() below is reached only when the parse
        // succeeded.
        ASSERT_TRUE(fields.ok()) << fields.error();
        EXPECT_EQ(fields.value(), c.fields);
    }
}

// A quoted field must be closed, and its closing quote must be followed directly by a separator or
// the end of the line; even a blank there is an error. In the last case the doubled quote reads as
// an escaped quote, so the field is still open when the line ends.
TEST(ConfigCSV, ParseLineFormatErrors) {
    for (const char* line : {R"("abc)", R"("a"b)", R"(x,"a" ,y)", R"("a"")"}) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(ConfigCSV::parseCSVLine(line).ok());
    }
}

TEST(ConfigCSV, ParseLineCallbackSeesFieldsAndSeparatorIsChosen) {
    Strings seen;
    // With ';' as separator the comma is ordinary text, so "b,c" stays one field without quotes.
    // The callback must have run by the time the call returns, since seen is compared right after
    // it.
    Result<Strings> fields =
        ConfigCSV::parseCSVLine("a;b,c", ';', [&seen](const Strings& parsed) { seen = parsed; });
    ASSERT_TRUE(fields.ok());
    EXPECT_EQ(fields.value(), (Strings{"a", "b,c"}));
    EXPECT_EQ(seen, fields.value());
}

// The cases fit a rule where two neighbouring break characters, CR LF or LF LF, count as one
// break. So "a\n\n\nb" is a pair plus a single LF, two breaks with one empty line between them. A
// break at the end of the text leaves a final empty line, and empty text is one empty line, not
// zero.
TEST(ConfigCSV, SplitLines) {
    struct Case {
        const char* name;
        std::string text;
        Strings lines;
    };
    const Case cases[] = {
        {"CR LF ending", "a\r\nb\r\n", {"a", "b", ""}},
        {"empty line between LFs vanishes", "a\n\nb", {"a", "b"}},
        {"empty line between CR LFs survives", "a\r\n\r\nb", {"a", "", "b"}},
        {"three LFs", "a\n\n\nb", {"a", "", "b"}},
        {"CR alone", "a\rb", {"a", "b"}},
        {"no break", "a", {"a"}},
        {"empty text", "", {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ConfigCSV::splitLines(c.text), c.lines);
    }
}

TEST(ConfigCSV, CreateLogsLineCountAndTime) {
    CapturedLog log;
    Result<ConfigCSV> config = ConfigCSV::createFromText("a\r\nb\r\n", "app.csv", kIphone4);
    ASSERT_TRUE(config.ok());
    ASSERT_EQ(log.lines().size(), 2u);
    // The text has two visible lines, but the empty one after the last CR LF is counted as well,
    // which makes three.
    EXPECT_EQ(log.lines()[0], "total 3 CSV lines in file app.csv");
    // The time differs between runs, so only its shape is fixed: regex_match must cover the whole
    // message, with exactly two decimals.
    EXPECT_TRUE(std::regex_match(log.lines()[1], std::regex(R"(ConfigCSV: CSV parsed in \d+\.\d\d seconds)")))
        << log.lines()[1];
}

TEST(ConfigCSV, FormatErrorNamesFileAndLine) {
    CapturedLog log;
    Result<ConfigCSV> config = ConfigCSV::createFromText("key\nk,\"open\n", "broken.csv", kIphone4);
    ASSERT_FALSE(config.ok());
    EXPECT_NE(config.error().find("broken.csv line 2"), std::string::npos) << config.error();
}

TEST(ConfigCSV, ATableLargerThanAConfigurationIsRefusedBeforeItIsSplit) {
    // Ten megabytes of commas would be ten million empty fields, some 700 MB.
    CapturedLog log;
    // 10 shifted left by 20 is 10485760, the byte count the error message has to name.
    const std::string commas(10u << 20, ',');
    Result<ConfigCSV> huge = ConfigCSV::createFromText(commas, "app.csv", kIphone5);
    ASSERT_FALSE(huge.ok());
    EXPECT_NE(huge.error().find("app.csv is 10485760 bytes"), std::string::npos) << huge.error();
    // Up to the limit a file is read as before, however many fields its lines hold.
    const std::string wide = "key," + std::string(ConfigCSV::MAX_FILE_BYTES - 4, ',');
    // The text is exactly MAX_FILE_BYTES long, so the limit itself is still accepted. It holds
    // MAX_FILE_BYTES - 3 commas, one after "key" and MAX_FILE_BYTES - 4 more. Each comma closes a
    // field and the empty one after the last is dropped, hence the expected field count.
    Result<ConfigCSV> widest = ConfigCSV::createFromText(wide, "app.csv", kIphone5);
    ASSERT_TRUE(widest.ok()) << widest.error();
    EXPECT_EQ(widest.value().rows().front().size(), ConfigCSV::MAX_FILE_BYTES - 3);
}

TEST(ConfigCSV, UnreadableFileGivesAnEmptyReaderAndSaysSo) {
    CapturedLog log;
    Result<ConfigCSV> config = ConfigCSV::create(
        "missing/app.csv", [](const std::string&) -> Result<std::string> { return Error{"no such file"}; },
        kIphone4);
    // A failed read is not a failed create: the caller gets a reader in which lookups find
    // nothing, and the log is the only place the cause appears. Malformed or oversized text, by
    // contrast, makes creation fail.
    ASSERT_TRUE(config.ok());
    EXPECT_FALSE(config.value().string("appstore id"));
    EXPECT_TRUE(config.value().line("appstore id").empty());
    // Just the one message is expected; the line count and parse time of a normal build must not
    // appear.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("missing/app.csv"), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find("no such file"), std::string::npos) << log.lines()[0];
}

TEST(ConfigCSV, CreateReadsThroughTheReader) {
    CapturedLog log;
    std::string asked;
    Result<ConfigCSV> config = ConfigCSV::create(
        "app.csv",
        [&asked](const std::string& path) -> Result<std::string> {
            asked = path;
            return std::string("key,4,5,pad\nappstore id,42\n");
        },
        kIpad);
    ASSERT_TRUE(config.ok());
    EXPECT_EQ(asked, "app.csv");
    // The row stops after its first value, so the iPad column is missing and the lookup falls back
    // to that value.
    EXPECT_EQ(config.value().string("appstore id"), "42");
}

TEST(ConfigCSV, CreateFindsTheFileThroughTheSearchPaths) {
    // mkdtemp overwrites the six X characters in place, so the pattern has to be a mutable string.
    std::string pattern = (std::filesystem::path(testing::TempDir()) / "csv-XXXXXX").string();
    const std::filesystem::path root = ::mkdtemp(pattern.data());
    // The stream is a temporary that closes at the end of this statement, so the content is on
    // disk before create reads it.
    std::ofstream(root / "app.csv") << "key,4,5,pad\nappstore id,42,,99\n";
    FileUtils::getInstance().setResourceRoot(root.string());
    CapturedLog log;
    Result<ConfigCSV> found = ConfigCSV::create("app.csv", kIpad);
    Result<ConfigCSV> missing = ConfigCSV::create("other.csv", kIpad);
    // Root and directory are cleaned up before the assertions, because a failing ASSERT returns
    // early and would leave later tests with a root that points into the temporary directory.
    FileUtils::getInstance().setResourceRoot("");
    std::filesystem::remove_all(root);
    ASSERT_TRUE(found.ok() && missing.ok());
    EXPECT_EQ(found.value().string("appstore id"), "99");
    EXPECT_FALSE(missing.value().string("appstore id"));
}

// A CR LF file with an empty line in the middle, blanks around fields and every value shape.
const char* const kTable = "key,iphone4,iphone5,ipad,coord4,coord5,coordpad\r\n"
                           "  appstore id , 123 ,,456\r\n"
                           "\r\n"
                           "scale,1.5,2,3\r\n"
                           "offset,\"10,20\",\" 30 , 40 \",\r\n"
                           "list,\"1,2,3\"\r\n"
                           "bad number,abc\r\n"
                           "mixed,\"1,x,2\"\r\n"
                           "label,Sparkle,,,\"5,6\",\"7,8\",\"9,10\"\r\n"
                           "item one,a,b,c\r\n"
                           "item two,,,\r\n"
                           "item three,x\r\n";

// Parses the shared table for one device and keeps the build messages out of the test output.
// EXPECT is used because ASSERT contains a plain return, which does not compile in a function that
// returns a value.
ConfigCSV table(DeviceSelector selector) {
    CapturedLog quiet;
    Result<ConfigCSV> config = ConfigCSV::createFromText(kTable, "app.csv", selector);
    EXPECT_TRUE(config.ok()) << config.error();
    return std::move(config).value();
}

// Rows and keys are parallel lists, one index for both. An empty line keeps its slot, with an
// empty row and no key, so later rows do not shift against their keys.
TEST(ConfigCSV, RowsAndKeysStayPairedAcrossEmptyLines) {
    const ConfigCSV config = table(kIphone4);
    ASSERT_EQ(config.rows().size(), config.keys().size());
    // Twelve lines of the table, the empty one in the middle included, plus the empty line after
    // the final CR LF.
    ASSERT_EQ(config.lines().size(), 13u);
    EXPECT_TRUE(config.rows()[2].empty());
    EXPECT_FALSE(config.keys()[2].has_value());
    // The file has blanks around this key, so building a table trims cells although parsing a
    // single line does not.
    EXPECT_EQ(config.keys()[1], "appstore id");
    EXPECT_EQ(config.line("scale"), (Strings{"scale", "1.5", "2", "3"}));
    EXPECT_EQ(config.line("item three"), (Strings{"item three", "x"}));
}

TEST(ConfigCSV, HeaderIsSkippedUnlessAsked) {
    ConfigCSV config = table(kIphone4);
    EXPECT_TRUE(config.line("key").empty());
    EXPECT_TRUE(config.linesKeyContains("ke").empty());
    // The flag takes effect on a table that is already built, so the header row is kept and merely
    // passed over by lookups.
    config.ignoreHeader = false;
    EXPECT_EQ(config.line("key").front(), "key");
}

TEST(ConfigCSV, KeysCompareExactly) {
    const ConfigCSV config = table(kIphone4);
    EXPECT_TRUE(config.line("Scale").empty());
    EXPECT_TRUE(config.line("scale ").empty());
    EXPECT_TRUE(config.line("nothing").empty());
}

// An empty or missing device cell falls back to the first value column. If that is empty too the
// result is an empty string, which stays distinct from no value at all for an unknown key. Android
// with this frame reads the iphone5 column, so "scale" gives "2".
TEST(ConfigCSV, StringTakesTheDeviceColumnElseTheFirst) {
    using Text = std::optional<std::string>;
    struct Case {
        const char* device;
        DeviceSelector selector;
        const char* key;
        Text expected;
    };
    const Case cases[] = {
        {"ipad", kIpad, "appstore id", "456"},
        {"iphone5 empty cell", kIphone5, "appstore id", "123"},
        {"iphone4", kIphone4, "appstore id", "123"},
        {"android empty cell", kAndroid, "appstore id", "123"},
        {"android", kAndroid, "scale", "2"},
        {"ipad empty cell", kIpad, "offset", "10,20"},
        {"ipad missing cell", kIpad, "item three", "x"},
        {"first cell empty too", kIpad, "item two", ""},
        {"no such key", kIpad, "nothing", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.device << ": " << c.key);
        EXPECT_EQ(table(c.selector).string(c.key), c.expected);
    }
}

// One number gives a single value and a comma list gives a vector, with blanks around the parts
// ignored. Parts that do not parse are left out of a list, but a lone cell such as "abc" gives no
// value. An empty cell gives an empty list, not an absent one.
TEST(ConfigCSV, Numbers) {
    using Number = ConfigCSV::Number;
    using Numbers = std::vector<double>;
    struct Case {
        DeviceSelector selector;
        const char* key;
        std::optional<Number> expected;
    };
    const Case cases[] = {
        {kIphone4, "scale", Number(1.5)},
        {kIphone5, "scale", Number(2.0)},
        {kIpad, "scale", Number(3.0)},
        {kIphone4, "offset", Number(Numbers{10, 20})},
        {kIphone5, "offset", Number(Numbers{30, 40})},
        {kIphone4, "list", Number(Numbers{1, 2, 3})},
        {kIphone4, "mixed", Number(Numbers{1, 2})},
        {kIphone4, "bad number", std::nullopt},
        {kIphone4, "item two", Number(Numbers{})},
        {kIphone4, "nothing", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(table(c.selector).number(c.key), c.expected);
    }
}

TEST(ConfigCSV, PointsAndSizesNeedExactlyTwoNumbers) {
    struct Case {
        DeviceSelector selector;
        const char* key;
        std::optional<Vec2> expected;
    };
    const Case cases[] = {
        {kIphone4, "offset", Vec2(10, 20)},
        {kIphone5, "offset", Vec2(30, 40)},
        {kIpad, "offset", Vec2(10, 20)},
        {kIphone4, "scale", std::nullopt},
        {kIphone4, "list", std::nullopt},
        // Parts that are not numbers drop out, so "1,x,2" makes a point.
        {kIphone4, "mixed", Vec2(1, 2)},
        {kIphone4, "nothing", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const ConfigCSV config = table(c.selector);
        EXPECT_EQ(config.point(c.key), c.expected);
        const std::optional<Size> size = config.size(c.key);
        // Size must be present exactly when the point is, which also makes it valid to dereference
        // c.expected inside the if below.
        ASSERT_EQ(size.has_value(), c.expected.has_value());
        if (size) {
            EXPECT_EQ(*size, Size(c.expected->x, c.expected->y));
        }
    }
}

// The text and the coordinate come from separate columns, 1 to 3 and 4 to 6. On iPad "label" has
// an empty text cell and falls back to "Sparkle", while its coordinate comes from column 6. Either
// half can be absent without affecting the other.
TEST(ConfigCSV, StringCoordReadsTheCoordinateColumns) {
    using Pair = ConfigCSV::StringCoord;
    EXPECT_EQ(table(kIphone4).stringCoord("label"), Pair("Sparkle", Vec2(5, 6)));
    EXPECT_EQ(table(kIphone5).stringCoord("label"), Pair("Sparkle", Vec2(7, 8)));
    EXPECT_EQ(table(kIpad).stringCoord("label"), Pair("Sparkle", Vec2(9, 10)));
    EXPECT_EQ(table(kIpad).stringCoord("scale"), Pair("3", std::nullopt));
    EXPECT_EQ(table(kIpad).stringCoord("nothing"), Pair(std::nullopt, std::nullopt));
}

TEST(ConfigCSV, PluralGettersKeepFileOrderAndDropNoValues) {
    const ConfigCSV config = table(kIphone5);
    EXPECT_EQ(config.stringKeyContains("item"), (Strings{"b", "", "x"}));
    // "b" and "x" are not numbers; the empty cell reads as an empty list.
    ASSERT_EQ(config.numberKeyContains("item").size(), 1u);
    EXPECT_EQ(config.numberKeyContains("item")[0], ConfigCSV::Number(std::vector<double>{}));
    // Many keys contain "e", but only "offset" and "mixed" yield exactly two numbers. The iphone5
    // cell of "mixed" is missing, so its first cell "1,x,2" supplies the point.
    EXPECT_EQ(config.pointKeyContains("e"), (std::vector<Vec2>{Vec2(30, 40), Vec2(1, 2)}));
    EXPECT_EQ(config.pointKeyContains("o"), (std::vector<Vec2>{Vec2(30, 40)}));
    EXPECT_EQ(config.sizeKeyContains("set"), (std::vector<Size>{Size(30, 40)}));
    // Every matching row adds its pair, absent halves included.
    const std::vector<ConfigCSV::StringCoord> pairs = config.stringCoordKeyContains("l");
    // "scale", "list" and "label" contain "l". Unlike the point and number getters, this one keeps
    // rows whose coordinate is absent.
    ASSERT_EQ(pairs.size(), 3u);
    EXPECT_EQ(pairs[0], ConfigCSV::StringCoord("2", std::nullopt));
    EXPECT_EQ(pairs[1], ConfigCSV::StringCoord("1,2,3", std::nullopt));
    EXPECT_EQ(pairs[2], ConfigCSV::StringCoord("Sparkle", Vec2(7, 8)));
    EXPECT_TRUE(config.linesKeyContains("zzz").empty());
}

TEST(ConfigCSV, KeyContainsIsAPlainSubstring) {
    CapturedLog quiet;
    Result<ConfigCSV> config = ConfigCSV::createFromText("key\na.b,1\naxb,2\n", "app.csv", kIphone4);
    ASSERT_TRUE(config.ok());
    // Read as a regular expression, "." would also match the key "axb" and add "2".
    EXPECT_EQ(config.value().stringKeyContains("."), (Strings{"1"}));
}

} // namespace
} // namespace sparkle
