#pragma once
// Collects the log lines written while it lives.
#include <algorithm>
#include <string>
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
    void clear() { lines_.clear(); }

private:
    int id_;
    std::vector<Line> lines_;
};
