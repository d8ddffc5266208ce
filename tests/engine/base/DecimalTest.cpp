/*
 * Table test of parseDecimal: a text gives a value only if the whole of it is a plain decimal
 * number, and otherwise an empty result.
 */
#include "engine/base/Decimal.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace sparkle {
namespace {

TEST(Decimal, ReadsThePlainDecimalFormOnlyAndTheWholeText) {
    struct Case {
        std::string_view text;
        std::optional<double> value;
    };
    // "1e999" is well formed but too large for a double, so it is refused too.
    const Case cases[] = {
        {"12", 12.0},          {"-2.5", -2.5},          {"0.125", 0.125},
        {"1e3", 1000.0},       {"2.5E-1", 0.25},        {".5", 0.5},
        {"", std::nullopt},    {"+1", std::nullopt},    {" 1", std::nullopt},
        {"1 ", std::nullopt},  {"0x10", std::nullopt},  {"inf", std::nullopt},
        {"nan", std::nullopt}, {"1e999", std::nullopt}, {"1.5.2", std::nullopt},
        {"-", std::nullopt},   {"abc", std::nullopt},   {"1,5", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseDecimal(c.text), c.value) << "\"" << c.text << "\"";
    }
}

} // namespace
} // namespace sparkle
