/*
 * Sends log lines through one process-wide logger to the console and, once openFile has succeeded,
 * to a file as well. Lines pass through write, which also gathers errors and calls the listeners,
 * all held in one shared state made on first use. openFile sets the previous log aside before
 * truncating the path, and reports its own troubles through write, which works without a file.
 */
#include "platform/log/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <filesystem>
#include <memory>
#include <system_error>

namespace platform::Log {
namespace {

spdlog::level::level_enum toSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return spdlog::level::debug;
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Warn:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
    }
    return spdlog::level::info;
}

struct State {
    std::shared_ptr<spdlog::sinks::stderr_color_sink_mt> console =
        std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    std::shared_ptr<spdlog::logger> logger = std::make_shared<spdlog::logger>("game", console);
    std::vector<std::string> errors;
    std::vector<std::pair<int, Listener>> listeners;
    int nextListener = 1;

    State() {
        logger->set_pattern("[%H:%M:%S.%e] [%l] %v");
        // The logger lets everything through and the sinks filter: the console starts at info,
        // while the file takes debug too.
        logger->set_level(spdlog::level::debug);
        console->set_level(spdlog::level::info);
    }
};

State& state() {
    static State s;
    return s;
}

}  // namespace

namespace {

// The last run's log becomes path.1 (the one before it goes), so a run that crashed can still be
// read after the next start. Anything but a regular file under the name (a FIFO would hold the
// start for ever, a link would be written through) is moved aside to path.broken.
std::string keepPrevious(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(path, ec);
    if (ec || !fs::exists(st)) return {};
    if (fs::is_regular_file(st)) {
        fs::rename(path, path + ".1", ec);
        return ec ? "cannot keep the last log as " + path + ".1: " + ec.message() : std::string();
    }
    fs::path aside = path + ".broken";
    // symlink_status counts a dangling link as a taken name too. With game.log.broken present, the
    // next choice is game.log.broken.2.
    for (int n = 2; fs::exists(fs::symlink_status(aside, ec)); ++n)
        aside = path + ".broken." + std::to_string(n);
    fs::rename(path, aside, ec);
    if (ec) return path + " is not a regular file and cannot be moved aside: " + ec.message();
    return path + " was not a regular file; it was kept as " + aside.string();
}

}  // namespace

void openFile(const std::string& path) {
    auto& s = state();
    auto& sinks = s.logger->sinks();
    // The console is sink 0; dropping what follows releases the earlier file sink before its file
    // is renamed.
    if (sinks.size() > 1) sinks.resize(1);
    const std::string note = keepPrevious(path);
    // Looks again after the move: if something irregular still holds the name, the console stays
    // the only sink.
    const auto left = std::filesystem::symlink_status(path);
    if (std::filesystem::exists(left) && !std::filesystem::is_regular_file(left)) {
        write(LogLevel::Warn, "cannot open log file " + path + ": " + note);
        return;
    }
    try {
        auto file = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, true);
        file->set_level(spdlog::level::debug);
        sinks.push_back(file);
        // set_pattern reaches only the sinks attached at the time, so the new one needs it again.
        s.logger->set_pattern("[%H:%M:%S.%e] [%l] %v");
        if (!note.empty()) write(LogLevel::Warn, note);
    } catch (const spdlog::spdlog_ex& e) {
        write(LogLevel::Warn, std::string("cannot open log file ") + path + ": " + e.what());
    }
}

void setConsoleLevel(LogLevel level) {
    state().console->set_level(toSpd(level));
}

void write(LogLevel level, std::string_view line) {
    auto& s = state();
    // Passed as an argument, so braces in the line are printed as they stand.
    s.logger->log(toSpd(level), "{}", line);
    if (level == LogLevel::Error) s.errors.emplace_back(line);
    if (level >= LogLevel::Warn) s.logger->flush();
    // Listeners run inside this call, whatever the sinks' levels, and must not add or remove
    // listeners while the loop walks the vector.
    for (auto& [id, listener] : s.listeners) listener(level, line);
}

const std::vector<std::string>& errorLines() {
    return state().errors;
}
void clearErrorLines() {
    state().errors.clear();
}

int addListener(Listener listener) {
    auto& s = state();
    s.listeners.emplace_back(s.nextListener, std::move(listener));
    return s.nextListener++;
}

void removeListener(int id) {
    auto& l = state().listeners;
    std::erase_if(l, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace platform::Log

namespace platform {

std::string clipped(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return std::string(text);
    // The text is longer than maxBytes here, so text[cut] exists. For "abcéd" (6 bytes) and
    // maxBytes 4, byte 4 is the tail of é, so cut falls to 3, giving "abc... (6 bytes)".
    std::size_t cut = maxBytes;
    // Back to the first byte of a UTF-8 character.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return fmt::format("{}... ({} bytes)", text.substr(0, cut), text.size());
}

}  // namespace platform
