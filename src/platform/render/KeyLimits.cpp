/*
 * Decides when a key's action may run and which screenshot files stay on disk. RateLimit compares
 * the time its caller passes in with the last time it allowed; Render.cpp takes that time from
 * limitClockNow, which reads the steady clock unless another one is set. Pruning deletes from the
 * front of the list that keyScreenshots sorts by age.
 */
#include "platform/render/KeyLimits.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <system_error>
#include <vector>

namespace platform::Render {
namespace {

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

LimitClock& clockFn() {
    static LimitClock c = nullptr;
    return c;
}

}  // namespace

bool RateLimit::allow(double now) {
    // With an interval of 1, a pass at 10.0 refuses 10.9 and allows 11.0. A refusal leaves last_
    // alone, so hammering the key does not push the next pass back.
    if (last_ != kNever && now >= last_ && now - last_ < interval_) return false;
    last_ = now;
    return true;
}

std::vector<std::filesystem::path> keyScreenshots(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    struct Shot {
        fs::file_time_type written;
        fs::path path;
    };
    std::vector<Shot> shots;
    std::error_code ec;
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code fileEc;
        if (name.rfind("screenshot-", 0) != 0 || it->path().extension() != ".png" ||
            !it->is_regular_file(fileEc))
            continue;
        shots.push_back({it->last_write_time(fileEc), it->path()});
    }
    std::sort(shots.begin(), shots.end(), [](const Shot& a, const Shot& b) {
        return a.written != b.written ? a.written < b.written : a.path < b.path;
    });
    std::vector<fs::path> out;
    out.reserve(shots.size());
    for (Shot& s : shots) out.push_back(std::move(s.path));
    return out;
}

std::size_t pruneKeyScreenshots(const std::filesystem::path& dir, std::size_t keep) {
    const auto shots = keyScreenshots(dir);
    std::size_t removed = 0;
    // Adding keep to i avoids the unsigned wrap of size() - keep: with keep 19, 3 files remove
    // none and 22 remove the first 3.
    for (std::size_t i = 0; i + keep < shots.size(); ++i) {
        std::error_code ec;
        if (std::filesystem::remove(shots[i], ec)) ++removed;
    }
    return removed;
}

void setLimitClock(LimitClock clock) {
    clockFn() = clock;
}

double limitClockNow() {
    return clockFn() ? clockFn()() : steadySeconds();
}

}  // namespace platform::Render
