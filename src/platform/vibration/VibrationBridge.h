#pragma once
// The vibration bridge: the game asks for a vibration of a given length or for a pattern, and
// the bridge passes it to its backend (the gamepad's rumble where one is wired in) and keeps a
// record of every call. Without a backend the calls are only recorded.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace platform {

class VibrationBackend {
public:
    virtual ~VibrationBackend() = default;
    virtual void vibrateFor(int milliseconds) = 0;
    // Alternating pause and vibration lengths in milliseconds, starting with a pause.
    virtual void vibratePattern(std::span<const int64_t> milliseconds) = 0;
};

// A backend over one rumble function: a pattern rumbles once for the sum of its vibration
// lengths (a rumble cannot pause in between).
std::unique_ptr<VibrationBackend> makeRumbleBackend(std::function<void(int milliseconds)> rumble);

// In the browser build, a backend over the page's vibration (navigator.vibrate: phones that
// have a motor; elsewhere the calls do nothing). Null in other builds.
std::unique_ptr<VibrationBackend> makeBrowserVibrationBackend();

// One recorded call. The pattern is kept in place (no heap), so vibrating on every hit of a
// battle allocates nothing; longer patterns keep their first kMaxPattern entries.
struct VibrationCall {
    static constexpr std::size_t kMaxPattern = 16;
    std::string_view method;                    // "VibrateForGivenDuration" or "CustomVibrate"
    int milliseconds = 0;                       // VibrateForGivenDuration
    std::array<int64_t, kMaxPattern> stored{};  // CustomVibrate
    std::size_t patternLength = 0;
    std::span<const int64_t> pattern() const { return {stored.data(), patternLength}; }
};

class VibrationBridge {
public:
    static constexpr std::string_view kVibrateForGivenDuration = "VibrateForGivenDuration";
    static constexpr std::string_view kCustomVibrate = "CustomVibrate";
    // The record keeps the latest calls only, so a long session does not grow it without end.
    static constexpr std::size_t kRecordLimit = 256;

    static VibrationBridge& instance();

    void VibrateForGivenDuration(int milliseconds);
    void CustomVibrate(std::span<const int64_t> milliseconds);

    // Null leaves the bridge recording only.
    void setBackend(std::unique_ptr<VibrationBackend> backend) { backend_ = std::move(backend); }
    bool hasBackend() const { return backend_ != nullptr; }

    // The latest calls, oldest first.
    const std::vector<VibrationCall>& calls() const { return calls_; }
    // Every call since the last clear, including those that fell out of the record.
    uint64_t callCount() const { return callCount_; }
    void clearCalls();

private:
    void record(std::string_view method, int milliseconds, std::span<const int64_t> pattern);

    std::unique_ptr<VibrationBackend> backend_;
    std::vector<VibrationCall> calls_;  // reserved once; the oldest call makes room
    uint64_t callCount_ = 0;
};

}  // namespace platform
