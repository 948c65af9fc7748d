/*
 * Checks how analytics events become lines of JSON in a file, and how vibration calls pass through
 * a bridge to a backend. On the analytics side a time is turned into text, the text goes into a
 * line, and the line is appended to a file in a folder made for the test. On the vibration side
 * the bridge keeps its own record of calls beside what it forwards, so both are compared. The
 * rumble backend is tested alone, with a callback that collects the lengths it asks for.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/log/Log.h"
#include "platform/services/Analytics.h"
#include "platform/vibration/VibrationBridge.h"
#include "support/LogCapture.h"

using namespace platform;

namespace {

TEST(AnalyticsTime, IsIso8601InUtcWithMilliseconds) {
    using namespace std::chrono;
    // The row at -1 ms needs rounding towards the past: cutting towards zero would give second 0
    // of 1970 with a negative rest. The third row is a leap day in a century year, which exists
    // because 2000 divides by 400.
    const struct {
        int64_t ms;  // since 1970
        const char* text;
    } cases[] = {
        {0, "1970-01-01T00:00:00.000Z"},
        {1700000000123, "2023-11-14T22:13:20.123Z"},
        {951782400000, "2000-02-29T00:00:00.000Z"},
        {-1, "1969-12-31T23:59:59.999Z"},
    };
    for (const auto& [ms, text] : cases)
        EXPECT_EQ(Analytics::isoTime(system_clock::time_point(milliseconds(ms))), text) << ms;
}

// From whole seconds, so a clock set past 2262 (where nanoseconds since 1970 overflow 64 bits and
// std::chrono's clock reads 1677 to 1715) still gives the year it shows.
TEST(AnalyticsTime, HoldsAnyYearAClockCanBeSetTo) {
    // The first number is whole seconds, the second the nanoseconds counted forward from there,
    // also before 1970: -86400 s plus 5000000 ns is 5 ms into 31 December 1969. Nanoseconds are
    // cut to milliseconds, not rounded, so 999999999 gives .999 and the last row stays in year
    // 9999. The second row is the largest nanosecond count that fits a signed 64-bit integer.
    const struct {
        WallTime when;
        const char* text;
    } cases[] = {
        {{10413792000LL, 0}, "2300-01-01T00:00:00.000Z"},
        {{9223372036LL, 854775807}, "2262-04-11T23:47:16.854Z"},
        {{253402300799LL, 999999999}, "9999-12-31T23:59:59.999Z"},
        {{-86400, 5000000}, "1969-12-31T00:00:00.005Z"},
    };
    for (const auto& [when, text] : cases) EXPECT_EQ(Analytics::isoTime(when), text) << when.seconds;
    // The same late year has to survive the way through formatLine, not just the direct call.
    EXPECT_EQ(nlohmann::json::parse(Analytics::formatLine("#e", "{}", WallTime{10413792000LL, 0}))["time"],
              "2300-01-01T00:00:00.000Z");
}

TEST(AnalyticsLine, HoldsEventPropertiesAndTimeInThatOrder) {
    const auto when = std::chrono::system_clock::time_point(std::chrono::milliseconds(1700000000123));
    // The properties are stored as a string that holds JSON, not as a nested object, hence the
    // escaped quotes. Comparing the raw text also pins the key order, which a parsed object would
    // not show.
    EXPECT_EQ(
        Analytics::formatLine("#setVibrate", R"({"#vibrateSwitch":"2"})", when),
        R"({"event":"#setVibrate","properties":"{\"#vibrateSwitch\":\"2\"}","time":"2023-11-14T22:13:20.123Z"})");
    // Whatever the text, the line stays one valid JSON object that gives the text back.
    const std::string odd = "line\nbreak \"quoted\" \\ 中文";
    const auto parsed = nlohmann::json::parse(Analytics::formatLine("#e", odd, when));
    EXPECT_EQ(parsed["properties"], odd);
}

class AnalyticsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folder. Ids
        // are reused, so a folder left by an earlier run is removed before the new one is made.
        dir_ = std::filesystem::temp_directory_path() / ("services-jsonl-test-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

TEST_F(AnalyticsFileTest, EventsAreAppendedAndEarlierLinesKept) {
    const auto file = dir_ / "analytics.jsonl";
    {
        // The unnamed stream closes at the end of this statement, so the old line is in the file
        // before the service is given its path.
        std::ofstream(file) << R"({"event":"#old","properties":"{}","time":"2020-01-01T00:00:00.000Z"})"
                            << "\n";
    }
    JsonLinesAnalytics service(file);
    service.trackEvent("#startLv", R"({"#lvId":"1"})");
    service.trackEvent("#succ", R"({"#lvId":"1"})");
    // The service is still alive here, so the test passes only if each event has reached the file
    // by the time trackEvent returns.
    std::ifstream in(file);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["event"], "#old");
    EXPECT_EQ(lines[1]["event"], "#startLv");
    EXPECT_EQ(lines[2]["event"], "#succ");
    EXPECT_EQ(lines[2]["properties"], R"({"#lvId":"1"})");
}

TEST_F(AnalyticsFileTest, AFileThatCannotBeWrittenIsLoggedAndTheGameGoesOn) {
    LogCapture log;
    // The parent folder is missing, and opening a file for writing does not create folders. The
    // capture starts before the service is built, so a warning from the constructor would count
    // towards the single line expected below.
    JsonLinesAnalytics service(dir_ / "no-such-folder" / "analytics.jsonl");
    EXPECT_NO_THROW(service.trackEvent("#startLv", "{}"));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Warn);
    EXPECT_EQ(log.countContaining("#startLv not recorded"), 1) << log.lines()[0].text;
}

// A backend that records what reaches it.
struct Backend : VibrationBackend {
    // The results live outside the backend because the bridge takes ownership of it, while the
    // test still has to read them. Both pointers start unset and must be filled in before the
    // first call.
    std::vector<int>* durations;
    std::vector<std::vector<int64_t>>* patterns;
    void vibrateFor(int ms) override { durations->push_back(ms); }
    void vibratePattern(std::span<const int64_t> ms) override {
        // The span only views the caller's numbers, so they are copied to outlast the call.
        patterns->emplace_back(ms.begin(), ms.end());
    }
};

TEST(VibrationBridgeTest, RecordsEveryCallAndForwardsToItsBackend) {
    VibrationBridge bridge;
    const std::array<int64_t, 4> pattern{0, 80, 5, 80};
    bridge.VibrateForGivenDuration(10);  // no backend: recorded only
    std::vector<int> durations;
    std::vector<std::vector<int64_t>> patterns;
    auto backend = std::make_unique<Backend>();
    backend->durations = &durations;
    backend->patterns = &patterns;
    bridge.setBackend(std::move(backend));
    bridge.VibrateForGivenDuration(60);
    bridge.CustomVibrate(pattern);

    ASSERT_EQ(bridge.calls().size(), 3u);
    EXPECT_EQ(bridge.calls()[0].method, VibrationBridge::kVibrateForGivenDuration);
    EXPECT_EQ(bridge.calls()[0].milliseconds, 10);
    EXPECT_EQ(bridge.calls()[2].method, VibrationBridge::kCustomVibrate);
    EXPECT_EQ(std::vector<int64_t>(bridge.calls()[2].pattern().begin(), bridge.calls()[2].pattern().end()),
              (std::vector<int64_t>{0, 80, 5, 80}));
    // Only 60 arrives: the call made before a backend was set stays in the record and is not
    // played later.
    EXPECT_EQ(durations, std::vector<int>{60});
    ASSERT_EQ(patterns.size(), 1u);
    EXPECT_EQ(patterns[0], (std::vector<int64_t>{0, 80, 5, 80}));
}

TEST(VibrationBridgeTest, TheRecordKeepsTheLatestCallsAndCountsThemAll) {
    VibrationBridge bridge;
    // Ten calls over the limit push out the ten oldest, 0 to 9, so the record starts at 10.
    // callCount still includes the dropped ones until clearCalls sets it to zero.
    const int total = static_cast<int>(VibrationBridge::kRecordLimit) + 10;
    for (int i = 0; i < total; ++i) bridge.VibrateForGivenDuration(i);
    EXPECT_EQ(bridge.calls().size(), VibrationBridge::kRecordLimit);
    EXPECT_EQ(bridge.calls().front().milliseconds, 10);
    EXPECT_EQ(bridge.calls().back().milliseconds, total - 1);
    EXPECT_EQ(bridge.callCount(), static_cast<uint64_t>(total));
    bridge.clearCalls();
    EXPECT_TRUE(bridge.calls().empty());
    EXPECT_EQ(bridge.callCount(), 0u);
}

TEST(RumbleBackend, APatternRumblesForItsVibrationLengths) {
    std::vector<int> rumbles;
    auto backend = makeRumbleBackend([&](int ms) { rumbles.push_back(ms); });
    // Even places are pauses and odd places vibrations, starting with a pause. The three 80s add
    // up to one rumble of 240 ms, and the 5 ms pauses are left out. A pattern of one number is
    // therefore all pause and plays nothing.
    const std::array<int64_t, 7> hit{0, 80, 5, 80, 5, 80, 5};
    backend->vibratePattern(hit);
    backend->vibrateFor(10);
    backend->vibrateFor(0);  // nothing to play
    const std::array<int64_t, 1> pauseOnly{100};
    backend->vibratePattern(pauseOnly);
    EXPECT_EQ(rumbles, (std::vector<int>{240, 10}));
}

}  // namespace
