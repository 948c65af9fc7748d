/*
 * Draws from the shared random source and checks the ends of its ranges and its repeatability.
 * Integer ranges leave the upper end out while float ranges may reach it, and a seed fixes the
 * sequence that follows.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/random/Random.h"

using namespace platform;

namespace {

TEST(RandomTest, IntRangeExcludesTheUpperEndAndCoversTheRest) {
    Random::seed(42);
    std::set<int> seen;
    // With five possible values, 10000 draws make a missed one practically impossible.
    for (int i = 0; i < 10000; ++i) {
        const int v = Random::range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
}

TEST(RandomTest, EmptyIntRangesGiveTheLowerEnd) {
    EXPECT_EQ(Random::range(5, 5), 5);
    EXPECT_EQ(Random::range(5, 4), 5);
    EXPECT_EQ(Random::range(0, 1), 0);
}

TEST(RandomTest, FloatRangeIncludesBothEnds) {
    Random::seed(7);
    float lo = 1.f, hi = 0.f;
    for (int i = 0; i < 200000; ++i) {
        const float v = Random::range(0.f, 1.f);
        ASSERT_GE(v, 0.f);
        ASSERT_LE(v, 1.f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, 1e-3f);
    EXPECT_GT(hi, 1.f - 1e-3f);
    EXPECT_FLOAT_EQ(Random::range(2.5f, 2.5f), 2.5f);
}

TEST(RandomTest, TheSameSeedRepeatsTheSameSequence) {
    // Seeding inside the lambda makes a call independent of earlier draws, and mixing float and
    // int draws covers both overloads in one sequence.
    auto draw = [](uint64_t seed) {
        Random::seed(seed);
        std::vector<float> v;
        for (int i = 0; i < 20; ++i)
            v.push_back(Random::range(0.f, 100.f) + static_cast<float>(Random::range(0, 1000)));
        return v;
    };
    EXPECT_EQ(draw(123), draw(123));
    EXPECT_NE(draw(123), draw(124));
}

}  // namespace
