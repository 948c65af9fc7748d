#pragma once
// The debug log: plain single lines to the console and to a file in the data location.
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Debug, Info, Warn, Error };

namespace Log {

// Opens the log file afresh; the one already there is kept as path.1 (replacing an older
// path.1), and anything but a regular file under the name is moved aside to path.broken.
// Before this only the console gets lines.
void openFile(const std::string& path);
void setConsoleLevel(LogLevel level);
void write(LogLevel level, std::string_view line);

// Error lines logged since the last clear, for the run report.
const std::vector<std::string>& errorLines();
void clearErrorLines();

// Sees every line as it is written (tests that check a log line, the on-screen console).
using Listener = std::function<void(LogLevel, std::string_view line)>;
int addListener(Listener listener);
void removeListener(int id);

}  // namespace Log

// A text from outside (a save, a file) as it may be logged or shown: whole when it has at most
// maxBytes, else its first maxBytes (cut before a split character) and "... (N bytes)".
std::string clipped(std::string_view text, std::size_t maxBytes = 40);

template <typename... Args>
void logInfo(fmt::format_string<Args...> f, Args&&... args) {
    Log::write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void logWarn(fmt::format_string<Args...> f, Args&&... args) {
    Log::write(LogLevel::Warn, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void logError(fmt::format_string<Args...> f, Args&&... args) {
    Log::write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void logDebug(fmt::format_string<Args...> f, Args&&... args) {
    Log::write(LogLevel::Debug, fmt::format(f, std::forward<Args>(args)...));
}

}  // namespace platform
