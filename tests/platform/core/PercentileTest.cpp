// The nearest-rank percentile shared by the run report and the benchmarks.
#include "platform/time/Percentile.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace {

struct RankCase {
    double p;
    std::size_t n;
    std::size_t rank;
};

TEST(Percentile, NearestRankIsTheCeilingOfPTimesNWithinOneToN) {
    const RankCase cases[] = {
        {.p = 0.5, .n = 0, .rank = 0},  // nothing measured
        {.p = 0.5, .n = 1, .rank = 1},
        {.p = 0.5, .n = 4, .rank = 2},   // exactly on a rank: that rank, not the next
        {.p = 0.5, .n = 5, .rank = 3},   // between ranks: the one above
        {.p = 0.25, .n = 5, .rank = 2},  // the one above even when the nearer one is below
        {.p = 0.99, .n = 10, .rank = 10},
        {.p = 0.99, .n = 100, .rank = 99},
        {.p = 0.99, .n = 101, .rank = 100},
        {.p = 0.99, .n = 1000, .rank = 990},
        {.p = 1.0, .n = 7, .rank = 7},    // the maximum
        {.p = 0.001, .n = 7, .rank = 1},  // the smallest p still names the first value
        {.p = 0.0, .n = 7, .rank = 1},    // out of range below: kept at the first
        {.p = 1.5, .n = 7, .rank = 7},    // out of range above: kept at the last
    };
    for (const RankCase& c : cases)
        EXPECT_EQ(platform::nearestRank(c.p, c.n), c.rank) << "p " << c.p << " of " << c.n;
}

TEST(Percentile, OfSortedValuesPicksTheValueAtTheRank) {
    const std::vector<double> ten{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_EQ(platform::percentileOfSorted(ten, 0.5), 5.0);
    EXPECT_EQ(platform::percentileOfSorted(ten, 0.55), 6.0);
    EXPECT_EQ(platform::percentileOfSorted(ten, 0.99), 10.0);
    EXPECT_EQ(platform::percentileOfSorted(ten, 0.1), 1.0);
    EXPECT_EQ(platform::percentileOfSorted(ten, 0.12), 2.0);
    EXPECT_EQ(platform::percentileOfSorted({}, 0.5), 0.0);
}

}  // namespace
