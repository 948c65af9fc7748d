#pragma once
// The calendar clock as whole seconds and nanoseconds since 1970-01-01 UTC. std::chrono's
// system_clock counts nanoseconds in 64 bits and wraps in 2262 (a clock set to 2300 reads
// 1715); these seconds hold any date a clock can be set to.
#include <cstdint>
#include <ctime>

namespace platform {

struct WallTime {
    int64_t seconds = 0;      // may be negative (before 1970)
    int32_t nanoseconds = 0;  // [Limit: 0 to 999999999]
};

inline WallTime wallNow() {
    timespec ts{};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    return WallTime{static_cast<int64_t>(ts.tv_sec), static_cast<int32_t>(ts.tv_nsec)};
}

}  // namespace platform
