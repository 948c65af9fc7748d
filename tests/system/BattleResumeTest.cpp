// A battle cut short goes on at the next start: the run ended in the middle of a battle (the
// window closed, the process killed outright), then the bot comes back, finds "Continue the
// battle" on the home screen and finishes the chapter from the saved wave, with what the hero had.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <utility>

#include "GameProcess.h"

namespace {

// Asks the sqlite3 command line tool for the stored value. Its error output is thrown away, so a
// database that does not exist yet, a missing row or a missing tool all read as an empty string,
// which lets the caller poll while the game is still starting.
std::string savedCheckpoint(const std::filesystem::path& dir) {
    const std::string cmd = "sqlite3 '" + (dir / "settings.db").string() +
                            "' \"select svalue from settings where key='BattleCheckpoint'\" 2>/dev/null";
    FILE* p = ::popen(cmd.c_str(), "r");
    std::string out;
    if (p) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, p)) out += buf;
        ::pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

// A file that cannot be opened gives an empty string, so the caller's search for a log line fails
// instead of throwing.
std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The name ends up in the data folder's name and in the test's name, so it must be unique and hold
// only characters gtest accepts there.
struct CutShort {
    const char* name;
    bool killed;  // killed outright once a later wave has begun; else the run's time runs out
};

class BattleResumeTest : public ::testing::TestWithParam<CutShort> {};

// The version and the wave of a checkpoint line, 0 when there is none.
std::pair<int, int> versionAndWave(const std::string& line) {
    // Zeros stand for "no checkpoint": an empty line gives {0, 0}, which the polling loop reads as
    // a wave below 2 and keeps waiting.
    int version = 0, chapter = 0, wave = 0;
    std::istringstream(line) >> version >> chapter >> wave;
    return {version, wave};
}

TEST_P(BattleResumeTest, TheNextStartGoesOnFromTheSavedWaveAndTheFinishedBattleLeavesNothing) {
    const CutShort& c = GetParam();
    TempDataDir dir(std::string("battle-resume-") + c.name);
    const std::string folder = " --data-dir '" + dir.path.string() + "'";
    const std::string play =
        std::string(GAME_EXECUTABLE) + " --headless --bot --seed 3 --scene BattleScene --battles 1";
    if (!c.killed) {
        (void)std::system((play + " --max-seconds 75" + folder + " >/dev/null 2>&1").c_str());
    } else {
        // With exec the shell is replaced by the game, so the forked pid is the game's own and
        // SIGKILL hits it rather than a shell that would leave it running.
        const std::string cmd = "exec " + play + folder + " >/dev/null 2>&1";
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // The deadline keeps a game that never reaches wave 2 from hanging the test; the checks
        // after the loop then fail.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (versionAndWave(savedCheckpoint(dir.path)).second < 2 &&
               std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A game that ended by itself before the kill reports a normal exit here, and such a run
        // would not test an outright kill.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the battle ended before a second wave was seen";
    }
    const std::string checkpoint = savedCheckpoint(dir.path);
    ASSERT_FALSE(checkpoint.empty()) << "the battle cut short left no checkpoint";
    int version = 0, chapter = 0, wave = 0, exp = 0, gems = 0, coins = 0, kills = 0;
    float hp = 0.f;
    std::istringstream(checkpoint) >> version >> chapter >> wave >> hp >> exp >> gems >> coins >> kills;
    ASSERT_EQ(version, 1) << checkpoint;
    ASSERT_EQ(chapter, 1) << checkpoint;
    ASSERT_GE(wave, 2) << "the run should have seen a few waves: " << checkpoint;

    // Same data folder, but no --scene, so this run goes through the home screen to reach the
    // saved battle.
    const GameRun again = runGame("--headless --bot --seed 4 --battles 1 --report -" + folder);
    ASSERT_EQ(again.exitCode, 0) << again.out.substr(0, 400);
    const auto report = nlohmann::json::parse(again.out);
    const std::string log = readAll(dir.path / "game.log");
    EXPECT_NE(log.find("the battle goes on from wave " + std::to_string(wave) + " of chapter 1"),
              std::string::npos)
        << checkpoint;
    ASSERT_EQ(report["battles"].size(), 1u);
    const auto& battle = report["battles"][0];
    EXPECT_EQ(battle["result"], "Success") << battle.dump();
    // The chapter's full enemy count is reached only if the kills made before the cut are counted
    // in.
    EXPECT_EQ(battle["kills"], battle["level_enemies"]) << battle.dump();
    EXPECT_GE(battle["kills"].get<int>(), kills) << "the kills so far are kept";
    EXPECT_GE(battle["coins"].get<int>(), coins) << "the coins so far are kept";
    EXPECT_FALSE(report["save"].contains("BattleCheckpoint")) << "a finished battle is nothing to go on from";
    // The save started empty, so equality also shows that the interrupted run paid nothing on its
    // own.
    EXPECT_EQ(report["save"]["CoinCount"].get<int>(), battle["payout"].get<int>())
        << "the coins and the win's bonus";
}

INSTANTIATE_TEST_SUITE_P(Cases, BattleResumeTest,
                         ::testing::Values(CutShort{"stopped", false}, CutShort{"killed", true}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
