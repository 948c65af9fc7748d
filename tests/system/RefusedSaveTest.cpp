// The save refusing the writes at the end of a won battle, by the real executable: another
// program holding settings.db, or the disk filling during the battle. The coins and the chapter
// stay in memory and are retried; the player is told; at exit they are waited for, and a run
// that could not write them says so and fails. Freed space or a released lock lets them in.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "HostileProcess.h"

namespace {

using namespace hostile;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr const char* kBattleLoaded = "scene BattleScene loaded";
constexpr const char* kRetrying = "Progress not saved yet; retrying";
constexpr const char* kSaved = "Progress saved";
constexpr const char* kLost = "Not saved: this run's progress is lost";

std::vector<std::string> battleArgs(const fs::path& data) {
    return {"--headless", "--bot",  "--seed", "1",        "--scene", "BattleScene", "--battles",
            "1",          "--lang", "en",     "--report", "-",       "--data-dir",  data.string()};
}

// What keeps the save from taking writes, put in place while the game is stopped mid-battle.
struct Refusal {
    virtual ~Refusal() = default;
    // False when it could not start yet (tried again a moment later).
    virtual bool start() = 0;
    virtual void end() = 0;
};

struct LockHeld : Refusal {
    fs::path db;
    std::optional<SQLite::Database> other;
    explicit LockHeld(fs::path path) : db(std::move(path)) {}
    bool start() override {
        // The game may have been stopped in the middle of a write of its own: then the lock is
        // not to be had until it goes on.
        try {
            other.emplace(db.string(), SQLite::OPEN_READWRITE);
            other->exec("BEGIN EXCLUSIVE");
            return true;
        } catch (const SQLite::Exception&) {
            other.reset();
            return false;
        }
    }
    void end() override {
        if (other) other->exec("COMMIT");
        other.reset();
    }
};

struct DiskFilled : Refusal {
    fs::path filler;
    explicit DiskFilled(fs::path path) : filler(std::move(path)) {}
    bool start() override {
        std::FILE* f = std::fopen(filler.c_str(), "wb");
        if (!f) {
            ADD_FAILURE() << "cannot fill " << filler;
            return true;
        }
        const std::string block(4096, 'x');
        while (std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0) {
        }
        std::fclose(f);
        return true;
    }
    void end() override { fs::remove(filler); }
};

struct Case {
    const char* name;
    bool diskFull;  // else a lock held by another program
    // Seconds after the game first says it retries that the refusal ends; < 0: never.
    double endAfter;
    int exitCode;
    std::vector<const char*> linesShown;
    std::vector<const char*> linesNotShown;
    bool coinsOnDisk;
};

const Case kCases[] = {
    {"LockReleasedAfterTwoSeconds", false, 2.0, 0, {kRetrying, kSaved}, {kLost}, true},
    {"LockNeverReleased",
     false,
     -1.0,
     1,
     {kRetrying, kLost, "not saved at the end of the run: BattleCheckpoint, CoinCount, ",
      ", GameLv (database is locked)"},
     {},
     false},
    {"DiskSpaceFreedAfterTwoSeconds", true, 2.0, 0, {kRetrying, kSaved}, {kLost}, true},
    {"DiskNeverFreed", true, -1.0, 1, {kRetrying, kLost, "database or disk is full"}, {}, false},
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// A data folder of its own; for a full disk, a small tmpfs of its own (root only).
struct DataFolder {
    Folder folder;
    bool mounted = false;
    explicit DataFolder(const std::string& name) : folder(name) {}
    ~DataFolder() {
        if (mounted) ::umount2(folder.path.c_str(), MNT_DETACH);
    }
    std::string mountSmallDisk() {
        if (::mount("tmpfs", folder.path.c_str(), "tmpfs", 0, "size=1m") != 0)
            return std::string("a small tmpfs cannot be mounted here (") + std::strerror(errno) + ")";
        mounted = true;
        return {};
    }
};

class RefusedSave : public ::testing::TestWithParam<Case> {};

TEST_P(RefusedSave, KeepsTheBattlesCoinsInMemoryRetriesAndTellsThePlayer) {
    const Case& c = GetParam();
    DataFolder data(std::string("refused-") + c.name);
    if (c.diskFull) {
        if (const std::string why = data.mountSmallDisk(); !why.empty()) GTEST_SKIP() << why;
    }
    const fs::path db = data.folder.path / "settings.db";
    std::unique_ptr<Refusal> refusal;
    if (c.diskFull)
        refusal = std::make_unique<DiskFilled>(data.folder.path / "filler");
    else
        refusal = std::make_unique<LockHeld>(db);

    bool started = false, ended = false;
    std::optional<Clock::time_point> retryingSince;
    RunOptions o;
    o.timeoutSeconds = 60;
    o.watch = [&](pid_t pid, const std::string& err) {
        if (!started && err.find(kBattleLoaded) != std::string::npos) {
            // Mid-battle, with the game stopped: nothing is written until the battle ends.
            ::kill(pid, SIGSTOP);
            started = refusal->start();
            ::kill(pid, SIGCONT);
        }
        if (started && !retryingSince && err.find(kRetrying) != std::string::npos)
            retryingSince = Clock::now();
        if (retryingSince && !ended && c.endAfter >= 0 &&
            std::chrono::duration<double>(Clock::now() - *retryingSince).count() >= c.endAfter) {
            refusal->end();
            ended = true;
        }
    };
    const Outcome r = run(battleArgs(data.folder.path), o);
    if (!ended) refusal->end();
    ASSERT_TRUE(started) << r.err;
    ASSERT_FALSE(r.timedOut) << r.err;
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    for (const char* line : c.linesShown)
        EXPECT_NE(r.err.find(line), std::string::npos) << line << "\n" << r.err;
    for (const char* line : c.linesNotShown)
        EXPECT_EQ(r.err.find(line), std::string::npos) << line << "\n" << r.err;

    const json report = json::parse(r.out);
    ASSERT_EQ(report["battles"].size(), 1u);
    const json& battle = report["battles"][0];
    ASSERT_EQ(battle["result"], "Success") << battle.dump();
    const int coins = battle["payout"].get<int>();  // picked up and the chapter's bonus
    ASSERT_GT(coins, 0);
    const SaveOnDisk save = readSave(db);
    if (c.coinsOnDisk) {
        EXPECT_EQ(save.at("CoinCount"), "i:" + std::to_string(coins));
        EXPECT_EQ(save.at("GameLv"), "i:2");
    } else {
        EXPECT_EQ(save.at("CoinCount"), "i:0") << "nothing claims coins the file does not hold";
        EXPECT_EQ(save.at("GameLv"), "i:1");
    }
    // The report tells what the file holds.
    EXPECT_EQ(report["save"]["CoinCount"].get<int>(), c.coinsOnDisk ? coins : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedSave, ::testing::ValuesIn(kCases),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
