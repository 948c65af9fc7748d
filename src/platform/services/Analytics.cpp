#include "platform/services/Analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "platform/log/Singletons.h"

namespace platform {

std::filesystem::path JsonLinesAnalytics::file() const {
    return file_.empty() ? Files::dataDir() / Analytics::kFileName : file_;
}

void JsonLinesAnalytics::trackEvent(std::string_view eventName, std::string_view properties) {
    const std::string line = Analytics::formatLine(eventName, properties, wallNow()) + "\n";
    std::filesystem::path path;
    try {
        path = file();
    } catch (const std::exception& e) {
        logWarn("analytics event {} not recorded: {}", eventName, e.what());
        return;
    }
    if (const std::string problem = Analytics::appendLine(path, line); !problem.empty())
        logWarn("analytics event {} not recorded: {}", eventName, problem);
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

namespace {
// Back to the local file: a service set for one run (or one test) does not outlive it.
const Singletons::Registration kServiceReset{Singletons::Stage::Game, "Analytics service",
                                             [] { setService(nullptr); }};
}  // namespace

void trackEvent(std::string_view eventName, std::string_view properties) {
    service().trackEvent(eventName, properties);
}

std::string formatLine(std::string_view eventName, std::string_view properties, WallTime when) {
    nlohmann::ordered_json line;
    line["event"] = std::string(eventName);
    line["properties"] = std::string(properties);
    line["time"] = isoTime(when);
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string formatLine(std::string_view eventName, std::string_view properties,
                       std::chrono::system_clock::time_point when) {
    return formatLine(eventName, properties, wallTimeOf(when));
}

std::string isoTime(WallTime when) {
    const std::time_t secs = static_cast<std::time_t>(when.seconds);
    std::tm utc{};
    if (!gmtime_r(&secs, &utc)) return "0000-00-00T00:00:00.000Z";
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z",
                       static_cast<long long>(utc.tm_year) + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour,
                       utc.tm_min, utc.tm_sec, when.nanoseconds / 1000000);
}

std::string isoTime(std::chrono::system_clock::time_point when) {
    return isoTime(wallTimeOf(when));
}

WallTime wallTimeOf(std::chrono::system_clock::time_point when) {
    using namespace std::chrono;
    const auto whole = floor<seconds>(when);
    return WallTime{static_cast<int64_t>(whole.time_since_epoch().count()),
                    static_cast<int32_t>(duration_cast<nanoseconds>(when - whole).count())};
}

std::string appendLine(const std::filesystem::path& path, std::string_view line) {
    // Without blocking (a FIFO in the file's place would hold the game) and only onto a
    // regular file; a file past the cap becomes the one older copy and a new one starts.
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::error_code statusEc;
        const auto status = std::filesystem::status(path, statusEc);
        if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
            return "cannot append to " + path.string() + ": it is not a regular file";
        const int fd =
            ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
        if (fd < 0) return "cannot open " + path.string() + ": " + std::strerror(errno);
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            return "cannot append to " + path.string() + ": it is not a regular file";
        }
        if (attempt == 0 && st.st_size > 0 &&
            static_cast<uint64_t>(st.st_size) + line.size() > kMaxFileBytes) {
            ::close(fd);
            std::error_code ec;
            std::filesystem::rename(path, path.string() + ".1", ec);
            if (ec) return "cannot move " + path.string() + " to " + path.string() + ".1: " + ec.message();
            continue;
        }
        std::string_view rest = line;
        while (!rest.empty()) {
            const ssize_t n = ::write(fd, rest.data(), rest.size());
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                const std::string why = n < 0 ? std::strerror(errno) : "nothing was written";
                ::close(fd);
                return "cannot append to " + path.string() + ": " + why;
            }
            rest.remove_prefix(static_cast<std::size_t>(n));
        }
        ::close(fd);
        return {};
    }
    return "cannot append to " + path.string();
}

}  // namespace Analytics
}  // namespace platform
