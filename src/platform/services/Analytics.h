#pragma once
// The analytics service: the game's custom events, each a name and a JSON properties text.
// Tracking is fire-and-forget: nothing is awaited, and a failure to record is only logged.
// The local service appends one JSON object per event to "analytics.jsonl" in the data location:
//   {"event":"#fail","properties":"{\"#lvId\":\"2\",\"#lvProgress\":\"0.5\"}","time":"2026-05-01T12:00:00.000Z"}
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/time/WallClock.h"

namespace platform {

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    virtual void trackEvent(std::string_view eventName, std::string_view properties) = 0;
};

// Appends events as JSON lines to a file; an empty path means the data location's file,
// resolved at each event. The file is kept under Analytics::kMaxFileBytes: past it, it becomes
// "analytics.jsonl.1" (replacing the older copy) and a new file starts.
class JsonLinesAnalytics final : public AnalyticsService {
public:
    explicit JsonLinesAnalytics(std::filesystem::path file = {}) : file_(std::move(file)) {}
    void trackEvent(std::string_view eventName, std::string_view properties) override;
    std::filesystem::path file() const;

private:
    std::filesystem::path file_;
};

namespace Analytics {

constexpr const char* kFileName = "analytics.jsonl";

// The service events go to; the local JSON-lines file unless another one was set.
AnalyticsService& service();
// Replaces the service; null brings back the local file.
void setService(std::unique_ptr<AnalyticsService> service);
void trackEvent(std::string_view eventName, std::string_view properties);

// The most the events file holds before it is started afresh (the one older copy beside it).
constexpr std::uint64_t kMaxFileBytes = 1u << 20;

// One event as its JSON line, without the line break.
std::string formatLine(std::string_view eventName, std::string_view properties, WallTime when);
std::string formatLine(std::string_view eventName, std::string_view properties,
                       std::chrono::system_clock::time_point when);
// ISO-8601 in UTC with milliseconds: "2026-05-01T12:00:00.000Z".
std::string isoTime(WallTime when);
std::string isoTime(std::chrono::system_clock::time_point when);
WallTime wallTimeOf(std::chrono::system_clock::time_point when);
// Appends one line to the events file as trackEvent does; empty on success, else why not.
std::string appendLine(const std::filesystem::path& path, std::string_view line);

}  // namespace Analytics
}  // namespace platform
