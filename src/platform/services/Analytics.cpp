/*
 * Turns each event into one JSON line and hands it to a replaceable service, by default one that
 * appends to a file. The free trackEvent goes through service() to the current object, which
 * formats the line, opens the file, appends and closes it again, so no handle is kept between
 * events. The service pointer is the shared state, and setService keeps it from becoming null.
 */
#include "platform/services/Analytics.h"

#include <ctime>
#include <fstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/files/Files.h"
#include "platform/log/Log.h"

namespace platform {

std::filesystem::path JsonLinesAnalytics::file() const {
    return file_.empty() ? Files::dataDir() / Analytics::kFileName : file_;
}

void JsonLinesAnalytics::trackEvent(std::string_view eventName, std::string_view properties) {
    const std::string line =
        Analytics::formatLine(eventName, properties, std::chrono::system_clock::now()) + "\n";
    std::filesystem::path path;
    try {
        path = file();
        std::ofstream out(path, std::ios::binary | std::ios::app);
        out.write(line.data(), static_cast<std::streamsize>(line.size()));
        out.flush();
        // A stream reports a failed open or write in its state, not by throwing. The flush comes
        // first because unwritten bytes could otherwise still sit in the buffer.
        if (out) return;
    } catch (const std::exception& e) {
        logWarn("analytics event {} not recorded: {}", eventName, e.what());
        return;
    }
    logWarn("analytics event {} not recorded: cannot append to {}", eventName, path.string());
}

namespace Analytics {
namespace {

std::unique_ptr<AnalyticsService>& current() {
    static std::unique_ptr<AnalyticsService> s = std::make_unique<JsonLinesAnalytics>();
    return s;
}

}  // namespace

AnalyticsService& service() {
    return *current();
}

void setService(std::unique_ptr<AnalyticsService> s) {
    current() = s ? std::move(s) : std::make_unique<JsonLinesAnalytics>();
}

void trackEvent(std::string_view eventName, std::string_view properties) {
    service().trackEvent(eventName, properties);
}

std::string formatLine(std::string_view eventName, std::string_view properties,
                       std::chrono::system_clock::time_point when) {
    nlohmann::ordered_json line;
    line["event"] = std::string(eventName);
    // Stored as a string, not parsed: quotes inside are escaped, so malformed properties cannot
    // break the line.
    line["properties"] = std::string(properties);
    line["time"] = isoTime(when);
    // An indent of -1 keeps the object on one line. Invalid UTF-8 is replaced, where the default
    // handler would throw.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string isoTime(std::chrono::system_clock::time_point when) {
    using namespace std::chrono;
    // floor rounds down even before 1970, so the rest stays within 0 to 999 ms: -0.25 s gives
    // whole = -1 s and ms = 750.
    const auto whole = floor<seconds>(when);
    const std::time_t secs = system_clock::to_time_t(whole);
    std::tm utc{};
    gmtime_r(&secs, &utc);
    const auto ms = duration_cast<milliseconds>(when - whole).count();
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", utc.tm_year + 1900, utc.tm_mon + 1,
                       utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, ms);
}

}  // namespace Analytics
}  // namespace platform
