#pragma once
// The one percentile of measured times: the nearest-rank method, where the p-th percentile of n
// sorted values is the one at rank ceil(p * n) (1-based, kept within 1..n). The run report's
// frame_ms (over its histogram) and the benchmarks' summaries (over sorted times) both use it.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace platform {

// The 1-based rank of the p-th percentile among n values, p in (0, 1]; 0 when n is 0.
inline std::size_t nearestRank(double p, std::size_t n) {
    if (n == 0) return 0;
    const double r = std::ceil(p * static_cast<double>(n));
    if (!(r >= 1.0)) return 1;  // p at or below 0, or not a number
    return r >= static_cast<double>(n) ? n : static_cast<std::size_t>(r);
}

// The p-th percentile of sorted values; 0 for none.
inline double percentileOfSorted(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0.0;
    return sorted[nearestRank(p, sorted.size()) - 1];
}

}  // namespace platform
