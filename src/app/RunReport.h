#pragma once
// The run report: what a headless run did, as one JSON object (for scripts and tests).
#include <cstdint>
#include <string>
#include <vector>

#include "app/BattleWatch.h"

namespace app {

// A hash of the world's objects (names, activity, positions), to compare two runs.
uint64_t worldStateHash();

class RunReport {
public:
    void reserveFrames(std::size_t n) { frameMs_.reserve(n); }
    void addFrame(double wallMs) { frameMs_.push_back(wallMs); }
    std::size_t frames() const { return frameMs_.size(); }

    // The JSON text; percentiles use the nearest-rank method.
    std::string toJson(uint64_t seed, double gameSeconds, double wallSeconds,
                       const std::vector<BattleRecord>& battles = {}) const;
    // Writes to path, or to stdout for "-". Returns false (and logs) when the file cannot be written.
    bool write(const std::string& path, uint64_t seed, double gameSeconds, double wallSeconds,
               const std::vector<BattleRecord>& battles = {}) const;

private:
    std::vector<double> frameMs_;
};

}  // namespace app
