#pragma once
// Collects the log lines written while it lives; the listener goes however the test ends.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/log/Log.h"

class LogCapture {
public:
    LogCapture()
        : id_(platform::Log::addListener([this](platform::LogLevel level, std::string_view line) {
              lines_.push_back({level, std::string(line)});
          })) {}
    ~LogCapture() { platform::Log::removeListener(id_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        platform::LogLevel level;
        std::string text;
    };
    const std::vector<Line>& lines() const { return lines_; }
    int count(const std::string& text) const {
        return static_cast<int>(
            std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.text == text; }));
    }
    int countContaining(const std::string& piece) const {
        return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) {
            return l.text.find(piece) != std::string::npos;
        }));
    }
    // The texts of the lines that contain `piece`, in the order they were written.
    std::vector<std::string> containing(std::string_view piece) const {
        return texts([&](const Line& l) { return l.text.find(piece) != std::string::npos; });
    }
    // The texts of the lines that start with `prefix`.
    std::vector<std::string> startingWith(std::string_view prefix) const {
        return texts([&](const Line& l) { return l.text.rfind(prefix, 0) == 0; });
    }
    // The texts of the lines written at `level`.
    std::vector<std::string> at(platform::LogLevel level) const {
        return texts([&](const Line& l) { return l.level == level; });
    }
    void clear() { lines_.clear(); }

private:
    template <typename Keep>
    std::vector<std::string> texts(Keep keep) const {
        std::vector<std::string> out;
        for (const Line& l : lines_)
            if (keep(l)) out.push_back(l.text);
        return out;
    }

    int id_;
    std::vector<Line> lines_;
};
