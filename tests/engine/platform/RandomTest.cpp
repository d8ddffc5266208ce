#include "engine/platform/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace sparkle {
namespace {

std::vector<int64_t> draws(Random& random, int count) {
    std::vector<int64_t> values;
    for (int i = 0; i < count; ++i) {
        values.push_back(random.between(1, 6));
    }
    return values;
}

TEST(Random, SameSeedReplaysTheSameDraws) {
    Random a(42);
    Random b(42);
    Random c(43);
    const std::vector<int64_t> first = draws(a, 50);
    EXPECT_EQ(first, draws(b, 50));
    EXPECT_NE(first, draws(c, 50));
    a.seed(42);
    EXPECT_EQ(draws(a, 50), first);
    EXPECT_EQ(a.seedValue(), 42u);
}

TEST(Random, DrawsStayInTheirRanges) {
    struct Case {
        int64_t low, high;
    };
    const Case cases[] = {{1, 6}, {0, 0}, {-3, 3}, {5, 4}, {0, 1}};
    Random random(7);
    for (const Case& c : cases) {
        std::set<int64_t> seen;
        for (int i = 0; i < 400; ++i) {
            const int64_t value = random.between(c.low, c.high);
            ASSERT_GE(value, c.low);
            ASSERT_LE(value, std::max(c.low, c.high));
            seen.insert(value);
        }
        // Both ends are reached: the range is inclusive.
        EXPECT_EQ(seen.size(), static_cast<size_t>(std::max<int64_t>(c.high - c.low + 1, 1)))
            << c.low << ".." << c.high;
    }
    for (int i = 0; i < 1000; ++i) {
        const double unit = random.unit();
        ASSERT_GE(unit, 0.0);
        ASSERT_LT(unit, 1.0);
        const float value = random.range(-2.0f, 2.0f);
        ASSERT_GE(value, -2.0f);
        ASSERT_LT(value, 2.0f);
    }
}

TEST(Random, KnownSeedGivesAFixedSequence) {
    // The draws are our own arithmetic on a standard generator, so they must not change between
    // standard libraries or releases: recorded scenario runs depend on them.
    Random random(1);
    EXPECT_EQ(draws(random, 8), (std::vector<int64_t>{3, 1, 1, 1, 1, 4, 3, 4}));
    EXPECT_DOUBLE_EQ(Random(1).unit(), 0.13387664401253263);
}

} // namespace
} // namespace sparkle
