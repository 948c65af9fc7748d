#pragma once
// The benchmarks' one summary of measured frame times: the median and the 99th percentile by
// the nearest-rank method of platform/time/Percentile.h, as the run report computes its
// frame_ms, and the maximum.
#include <algorithm>
#include <vector>

#include "platform/time/Percentile.h"

namespace bench {

struct FrameTimes {
    double median = 0, p99 = 0, max = 0;
};

// Sorts the times and summarises them.
inline FrameTimes summarize(std::vector<double>& ms) {
    std::sort(ms.begin(), ms.end());
    if (ms.empty()) return {};
    return {platform::percentileOfSorted(ms, 0.5), platform::percentileOfSorted(ms, 0.99), ms.back()};
}

}  // namespace bench
