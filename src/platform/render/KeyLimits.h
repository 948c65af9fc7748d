#pragma once
// Limits on what a held or hammered key can make the game do: switching the full screen stalls
// the frame loop while the window manager answers, and each screenshot is a file in the player's
// data folder. Both count in real seconds, so that a slow frame cannot let more through.
#include <cstddef>
#include <filesystem>
#include <vector>

namespace platform::Render {

// At most one action per `interval` seconds. A clock that went back (a new clock) lets the
// next one through.
class RateLimit {
public:
    explicit RateLimit(double interval) : interval_(interval) {}
    bool allow(double now);
    void reset() { last_ = kNever; }

private:
    static constexpr double kNever = -1e300;
    double interval_;
    double last_ = kNever;
};

// F11: one switch of the full screen per second at most.
inline constexpr double kFullscreenInterval = 1.0;
// F12: one screenshot a second, and at most this many of them in the data folder.
inline constexpr double kScreenshotInterval = 1.0;
inline constexpr std::size_t kMaxKeptScreenshots = 20;

// The F12 screenshots in dir ("screenshot-*.png"), oldest first.
std::vector<std::filesystem::path> keyScreenshots(const std::filesystem::path& dir);
// Removes the oldest F12 screenshots in dir until at most `keep` are left; returns how many went.
std::size_t pruneKeyScreenshots(const std::filesystem::path& dir, std::size_t keep);

// The real-time clock the limits read, in seconds; tests set their own (nullptr: the default).
using LimitClock = double (*)();
void setLimitClock(LimitClock clock);
double limitClockNow();

}  // namespace platform::Render
