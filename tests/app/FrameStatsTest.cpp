// Frame times of a run are kept in a fixed histogram: its percentiles stay within 1 % of the
// exact nearest-rank ones and its maximum is exact, however many frames come.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "app/RunReport.h"

namespace {

double exactPercentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    const auto rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(v.size())));
    return v[std::clamp<std::size_t>(rank, 1, v.size()) - 1];
}

TEST(FrameStatsTest, PercentilesAreWithinOnePercentAndTheMaximumIsExact) {
    struct Case {
        const char* name;
        std::vector<double> frames;
    };
    std::mt19937 rng(3);
    std::lognormal_distribution<double> typical(0.5, 0.6);
    std::vector<double> spiky;
    for (int i = 0; i < 20000; ++i) spiky.push_back(i % 500 == 0 ? 40.0 + i * 0.001 : typical(rng));
    std::vector<double> tiny(1000, 0.0004);  // below the first bucket
    tiny.push_back(2.5);
    const Case cases[] = {
        {"one frame", {16.7}}, {"lognormal with spikes", spiky}, {"tiny", tiny}, {"two values", {1.0, 3.0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app::FrameStats stats;
        for (double ms : c.frames) stats.add(ms);
        EXPECT_EQ(stats.count(), c.frames.size());
        EXPECT_DOUBLE_EQ(stats.max(), *std::max_element(c.frames.begin(), c.frames.end()));
        for (double p : {0.5, 0.9, 0.99, 1.0}) {
            const double exact = exactPercentile(c.frames, p);
            EXPECT_NEAR(stats.percentile(p), exact, exact * 0.01 + 1e-3) << "p" << p;
        }
    }
}

TEST(FrameStatsTest, AnEmptyRunReportsZeros) {
    const app::FrameStats stats;
    EXPECT_EQ(stats.count(), 0u);
    EXPECT_EQ(stats.percentile(0.5), 0.0);
    EXPECT_EQ(stats.max(), 0.0);
}

}  // namespace
