#pragma once
// The run report: what a headless run did, as one JSON object (for scripts and tests).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/BattleWatch.h"

namespace app {

// Call first in main: gives closed standard descriptors /dev/null (remembering a closed stdout,
// so that a report for "-" fails) and turns a broken pipe into a failed write.
void guardStandardStreams();

// A hash of the world's objects (names, activity, positions), to compare two runs.
uint64_t worldStateHash();

// Frame times in fixed memory, however long the run: a histogram of buckets 1 % wide from
// 1 microsecond up, so a percentile is within 1 % of the exact one; the maximum is exact.
class FrameStats {
public:
    void add(double ms);
    std::size_t count() const { return count_; }
    // Nearest-rank percentile, p in (0, 1].
    double percentile(double p) const;
    double max() const { return count_ ? max_ : 0.0; }

private:
    static constexpr std::size_t kBuckets = 2048;
    std::array<uint64_t, kBuckets> counts_{};
    std::size_t count_ = 0;
    double min_ = 0.0, max_ = 0.0;
};

// A moment an input script noted: the game time and where the hero stood.
struct RunNote {
    std::string name;
    double gameSeconds = 0.0;
    bool hero = false;  // a hero was in the scene
    std::array<float, 3> heroPosition{};
};

class RunReport {
public:
    void addFrame(double wallMs) { frames_.add(wallMs); }
    // Notes the moment under name (the report's "notes", in order).
    void addNote(const std::string& name);
    std::size_t frames() const { return frames_.count(); }
    const FrameStats& frameStats() const { return frames_; }

    // The JSON text; percentiles use the nearest-rank method.
    std::string toJson(uint64_t seed, double gameSeconds, double wallSeconds,
                       const std::vector<BattleRecord>& battles = {}) const;
    // Writes to path, or to stdout for "-". Returns false (and logs) when the file cannot be written.
    bool write(const std::string& path, uint64_t seed, double gameSeconds, double wallSeconds,
               const std::vector<BattleRecord>& battles = {}) const;

private:
    FrameStats frames_;
    std::vector<RunNote> notes_;
};

}  // namespace app
