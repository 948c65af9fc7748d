/*
 * Sends each vibration request to one optional backend and keeps a bounded record of the requests.
 * The two public calls record first and forward second, so the record fills the same way with no
 * backend set. Each backend turns a request into what its device takes: the browser one hands over
 * the whole pattern, the rumble one a single length. The record and its count are emptied together
 * by the reset registered here.
 */
#include "platform/vibration/VibrationBridge.h"

#include <algorithm>
#include <limits>

#include "platform/log/Singletons.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace platform {
namespace {

#ifdef __EMSCRIPTEN__
// The page's pattern starts with a vibration, ours with a pause.
// The JavaScript is kept as written: a C++ formatter would split its "===".
// clang-format off
EM_JS(void, game_page_vibrate, (const int* ms, int count), {
    if (!navigator.vibrate) return;
    const pattern = [0];
    for (let i = 0; i < count; i++) pattern.push(HEAP32[(ms >> 2) + i]);
    navigator.vibrate(count == 1 ? pattern[1] : pattern);
});
// clang-format on

class BrowserBackend final : public VibrationBackend {
public:
    void vibrateFor(int milliseconds) override {
        if (milliseconds > 0) game_page_vibrate(&milliseconds, 1);
    }
    void vibratePattern(std::span<const int64_t> milliseconds) override {
        std::array<int, VibrationCall::kMaxPattern> ms{};
        const std::size_t n = std::min(milliseconds.size(), ms.size());
        // Entries past kMaxPattern are dropped and the rest are clamped before narrowing to int:
        // {0, 50, -5, 12000} goes out as 0, 50, 0, 10000.
        for (std::size_t i = 0; i < n; ++i)
            ms[i] = static_cast<int>(std::clamp<int64_t>(milliseconds[i], 0, 10000));
        // A lone pause would vibrate as its length; the page needs a pause then a vibration.
        if (n >= 2) game_page_vibrate(ms.data(), static_cast<int>(n));
    }
};
#endif

class RumbleBackend final : public VibrationBackend {
public:
    explicit RumbleBackend(std::function<void(int)> rumble) : rumble_(std::move(rumble)) {}
    void vibrateFor(int milliseconds) override {
        if (milliseconds > 0) rumble_(milliseconds);
    }
    void vibratePattern(std::span<const int64_t> milliseconds) override {
        int64_t on = 0;
        // Odd entries are the vibrations: {100, 40, 60, 80} rumbles once for 40 + 80 = 120. A
        // negative length counts as 0, so it cannot shorten the sum.
        for (std::size_t i = 1; i < milliseconds.size(); i += 2) on += std::max<int64_t>(0, milliseconds[i]);
        if (on > 0) rumble_(static_cast<int>(std::min<int64_t>(on, std::numeric_limits<int>::max())));
    }

private:
    std::function<void(int)> rumble_;
};

}  // namespace

std::unique_ptr<VibrationBackend> makeRumbleBackend(std::function<void(int milliseconds)> rumble) {
    return std::make_unique<RumbleBackend>(std::move(rumble));
}

std::unique_ptr<VibrationBackend> makeBrowserVibrationBackend() {
#ifdef __EMSCRIPTEN__
    return std::make_unique<BrowserBackend>();
#else
    return nullptr;
#endif
}

VibrationBridge& VibrationBridge::instance() {
    static VibrationBridge bridge;
    return bridge;
}

namespace {
// Clears the record and the count only; the backend set on the bridge stays in place.
const Singletons::Registration kVibrationReset{Singletons::Stage::Game, "VibrationBridge calls",
                                               [] { VibrationBridge::instance().clearCalls(); }};
}  // namespace

void VibrationBridge::VibrateForGivenDuration(int milliseconds) {
    record(kVibrateForGivenDuration, milliseconds, {});
    if (backend_) backend_->vibrateFor(milliseconds);
}

void VibrationBridge::CustomVibrate(std::span<const int64_t> milliseconds) {
    record(kCustomVibrate, 0, milliseconds);
    if (backend_) backend_->vibratePattern(milliseconds);
}

void VibrationBridge::clearCalls() {
    calls_.clear();
    callCount_ = 0;
}

void VibrationBridge::record(std::string_view method, int milliseconds, std::span<const int64_t> pattern) {
    if (calls_.capacity() < kRecordLimit) calls_.reserve(kRecordLimit);
    // At the limit the front entry goes and the others shift down, so the size stays within the
    // reserved capacity and emplace_back does not reallocate.
    if (calls_.size() >= kRecordLimit) calls_.erase(calls_.begin());
    VibrationCall& call = calls_.emplace_back();
    // Stored as a view, not a copy: the text must outlive the record, as the two class constants
    // do.
    call.method = method;
    call.milliseconds = milliseconds;
    call.patternLength = std::min(pattern.size(), VibrationCall::kMaxPattern);
    std::copy_n(pattern.begin(), call.patternLength, call.stored.begin());
    ++callCount_;
}

}  // namespace platform
