#pragma once
// The benchmarks' one summary of measured frame times: the median and the 99th percentile by
// the nearest-rank method (the value at rank ceil(p * n) of the sorted times), as the run
// report computes its frame_ms, and the maximum.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace bench {

struct FrameTimes {
    double median = 0, p99 = 0, max = 0;
};

// Nearest-rank percentile of sorted times, p in (0, 1]; 0 for no times.
inline double percentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0.0;
    const auto rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

// Sorts the times and summarises them.
inline FrameTimes summarize(std::vector<double>& ms) {
    std::sort(ms.begin(), ms.end());
    if (ms.empty()) return {};
    return {percentile(ms, 0.5), percentile(ms, 0.99), ms.back()};
}

}  // namespace bench
