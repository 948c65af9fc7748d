/*
 * Collects frame times and noted moments during a run and turns them, with the battles handed in
 * and the state of the world, the store and the log, into one JSON text. Frame times go into a
 * histogram from which the percentiles are read back; write() builds the text through toJson() and
 * sends it to a file or to stdout. guardStandardStreams() has to run before files are opened, and
 * leaves behind the flag that writeStdout() checks first.
 */
#include "app/RunReport.h"

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Scenes.h"
#include "platform/scene/World.h"
#include "platform/store/SettingsStore.h"
#include "platform/time/GameTime.h"
#include "platform/time/Percentile.h"

namespace app {
namespace {

// Bucket 0 takes everything up to this floor; bucket b from 1 up covers floor * 1.01^(b-1) to
// floor * 1.01^b. add() and percentile() must share both constants, or times would be read back
// wrongly.
constexpr double kBucketFloorMs = 1e-3;
const double kBucketStep = std::log(1.01);

bool& stdoutWasClosed() {
    static bool closed = false;
    return closed;
}

// Empty when every byte went out, else why not.
std::string writeStdout(std::string_view text) {
    // Stdout may point to /dev/null by now, where a write succeeds and the report would be lost
    // without a word.
    if (stdoutWasClosed()) return "it was closed when the game started";
    // write() goes past stdio's buffer, so text printed earlier has to leave first to stay ahead
    // of the report.
    std::fflush(stdout);
    while (!text.empty()) {
        const ssize_t n = ::write(STDOUT_FILENO, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::strerror(errno);
        }
        // Without this a write that takes no bytes would repeat forever.
        if (n == 0) return "nothing was written";
        // A pipe may take only part of the text; the loop goes on with the rest.
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

}  // namespace

void guardStandardStreams() {
    // A descriptor closed by the caller would be handed to the next file opened (the lock,
    // the log), and the report would land in it: such a slot gets /dev/null, and a report
    // for stdout then fails as it should. A reader gone from a pipe fails the write instead of
    // killing the run.
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        if (fd == STDOUT_FILENO) stdoutWasClosed() = true;
        const int null = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        // open() hands out the lowest free number, so null is normally fd itself. The slot is then
        // already filled, and closing null would empty it again.
        if (null >= 0 && null != fd) {
            ::dup2(null, fd);
            ::close(null);
        }
    }
    std::signal(SIGPIPE, SIG_IGN);
}

void FrameStats::add(double ms) {
    // Written as a negation so that NaN is caught along with negative times; as the first frame it
    // would otherwise stay in min_ and max_.
    if (!(ms >= 0.0)) ms = 0.0;
    std::size_t bucket = 0;
    // For 16 ms, ln(16 / 0.001) / ln(1.01) is about 972.87, cut to 972, plus 1 gives bucket 973.
    // Frames longer than about 694 seconds all share the last bucket.
    if (ms > kBucketFloorMs)
        bucket = std::min<std::size_t>(
            kBuckets - 1, 1 + static_cast<std::size_t>(std::log(ms / kBucketFloorMs) / kBucketStep));
    ++counts_[bucket];
    // The first frame sets both ends; otherwise the initial 0 would remain the minimum.
    min_ = count_ == 0 ? ms : std::min(min_, ms);
    max_ = count_ == 0 ? ms : std::max(max_, ms);
    ++count_;
}

double FrameStats::percentile(double p) const {
    if (count_ == 0) return 0.0;
    const std::size_t rank = platform::nearestRank(p, count_);
    std::size_t seen = 0;
    for (std::size_t b = 0; b < kBuckets; ++b) {
        seen += counts_[b];
        // Ranks count from 1: with 200 frames the 0.99 percentile has rank 198, and the walk stops
        // at the first bucket where the running total reaches 198.
        if (seen < rank) continue;
        // The bucket's geometric middle, within what was seen.
        const double mid =
            b == 0 ? kBucketFloorMs : kBucketFloorMs * std::exp((static_cast<double>(b) - 0.5) * kBucketStep);
        // Bucket 973 has its middle near 15.94 ms; if every frame took 16 ms, the clamp gives
        // exactly 16. It also keeps the wide-open first and last buckets within times that really
        // occurred.
        return std::clamp(mid, min_, max_);
    }
    // The running total ends at count_, so only a rank above that gets here.
    return max_;
}

uint64_t worldStateHash() {
    // FNV-1a over every live object's name, activity and position (to a thousandth of a unit),
    // in creation order: two runs that end in the same world give the same hash.
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) {
            h ^= p[i];
            h *= 1099511628211ull;
        }
    };
    platform::World::instance().forEachObject([&](const platform::SceneObject& o) {
        mix(o.name().data(), o.name().size());
        const char active = o.activeInHierarchy() ? 1 : 0;
        mix(&active, 1);
        const platform::Vec3 p = o.transform().position();
        for (int i = 0; i < 3; ++i) {
            // Rounding hides tiny float differences: 1.2341 and 1.2344 both become 1234. Values on
            // either side of a rounding edge still differ.
            const auto q = static_cast<int64_t>(std::llround(static_cast<double>(p[i]) * 1000.0));
            mix(&q, sizeof q);
        }
    });
    return h;
}

// Each call appends, so notes sharing a name are kept as separate entries.
void RunReport::addNote(const std::string& name) {
    RunNote n;
    n.name = name;
    n.gameSeconds = static_cast<double>(platform::GameTime::time());
    if (const platform::SceneObject* hero = platform::SceneObject::findWithTag("Player")) {
        const platform::Vec3 p = hero->transform().position();
        n.hero = true;
        n.heroPosition = {p.x, p.y, p.z};
    }
    notes_.push_back(std::move(n));
}

// Only frames and notes come from this object. Scene history, saved entries, error lines and the
// world hash are read during the call, so the text describes that moment and the world must still
// be in place.
std::string RunReport::toJson(uint64_t seed, double gameSeconds, double wallSeconds,
                              const std::vector<BattleRecord>& battles) const {
    using nlohmann::json;
    json j;
    j["seed"] = seed;
    j["frames"] = frames_.count();
    j["game_seconds"] = gameSeconds;
    j["wall_seconds"] = wallSeconds;
    j["frame_ms"] = {
        {"median", frames_.percentile(0.5)}, {"p99", frames_.percentile(0.99)}, {"max", frames_.max()}};
    j["scenes"] = platform::Scenes::history();
    // Set explicitly so that a run without battles gives an empty list instead of null.
    j["battles"] = json::array();
    for (const BattleRecord& b : battles) {
        json choices = json::array();
        for (const auto& [type, id] : b.choices) choices.push_back({{"type", type}, {"id", id}});
        json hurt = json::object();
        for (const auto& [kind, h] : b.hurtByKind) hurt[kind] = {{"hits", h.hits}, {"damage", h.damage}};
        j["battles"].push_back({{"level", b.level},
                                {"result", b.result},
                                {"kills", b.kills},
                                {"spawned", b.spawned},
                                {"level_enemies", b.levelEnemies},
                                {"progress", b.progress},
                                {"coins", b.coins},
                                {"game_seconds", b.gameSeconds},
                                {"max_live_enemies", b.maxLiveEnemies},
                                {"player_hp_end", b.playerHpEnd},
                                {"level_reached", b.levelReached},
                                {"choices", choices},
                                {"kills_by_kind", b.killsByKind},
                                {"hurt_by_kind", hurt},
                                {"endless", b.endless},
                                {"elites", b.elites},
                                {"chests", b.chests},
                                {"power_ups", b.powerUps},
                                {"rerolls", b.rerolls},
                                {"skips", b.skips},
                                {"free_upgrades", b.freeUpgrades},
                                {"boss_alone_seconds", b.bossAloneSeconds},
                                {"chapter", b.chapter},
                                {"role_level", b.roleLevel},
                                {"payout", b.payout},
                                {"replay", b.replay},
                                {"new_records", b.newRecords}});
    }
    json save = json::object();
    // Only a store the run has opened: a save that could not be opened is not tried again here.
    const platform::SettingsStore* store = platform::SettingsStore::openInstance();
    for (const auto& e : store ? store->entries() : std::vector<platform::SettingsStore::Entry>{}) {
        // Tests whether a number is present, not its value, so a saved 0 stays a number. An entry
        // with neither kind becomes an empty text.
        if (e.intValue) {
            save[e.key] = *e.intValue;
        } else {
            save[e.key] = e.stringValue.value_or("");
        }
    }
    j["save"] = save;
    j["errors"] = platform::Log::errorLines();
    // Kept as text because JSON readers that hold numbers as doubles lose the low digits above
    // 2^53.
    j["state_hash"] = fmt::format("{:016x}", worldStateHash());
    if (!notes_.empty()) {
        json notes = json::array();
        for (const RunNote& n : notes_) {
            json one = {{"name", n.name}, {"game_seconds", n.gameSeconds}};
            // Left out when no hero was found, so that the default 0, 0, 0 is not taken for a
            // position.
            if (n.hero) one["hero"] = n.heroPosition;
            notes.push_back(one);
        }
        j["notes"] = notes;
    }
    // Saved texts may hold any bytes (a hostile save): they are shown, never a reason to fail.
    return j.dump(2, ' ', false, json::error_handler_t::replace);
}

bool RunReport::write(const std::string& path, uint64_t seed, double gameSeconds, double wallSeconds,
                      const std::vector<BattleRecord>& battles) const {
    const std::string text = toJson(seed, gameSeconds, wallSeconds, battles) + "\n";
    if (path == "-") {
        if (const std::string problem = writeStdout(text); !problem.empty()) {
            platform::logError("cannot write the report to stdout: {}", problem);
            return false;
        }
        return true;
    }
    try {
        platform::Files::writeFile(path, text);
        return true;
    } catch (const platform::FileError& e) {
        platform::logError("cannot write the report: {}", e.what());
        return false;
    }
}

}  // namespace app
