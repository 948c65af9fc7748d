// Endless mode: the rounds and their scaling from the design table (past its last row the step
// between the last two rows goes on), the spawner going from round to round without ever
// finishing, and the record of the best run.
#include "BattleFixture.h"
#include "battle/EndlessRounds.h"
#include "core/EndlessRecord.h"
#include "data/ConfigManagers.h"
#include "platform/files/Files.h"
#include "platform/store/SettingsStore.h"

namespace {

using game::GameControllerTestAccess;

// Works on the controller, spawner and driver of BattleTest instead of a loaded scene. A test that
// asks for rounds calls loadRounds first; it may call it again to replace the table.
class EndlessTest : public BattleTest {
protected:
    // Endless rounds of the test's own ("waves damage hp" each), over two waves of its own.
    void loadRounds(const std::vector<std::string>& rows) {
        std::string table = "ID\tWaveConfig\tEnemyDamageAdd\tEnemyHpAdd\n";
        int id = 0;
        // IDs count up from 1 in the order given, and spaces become tabs: "201 1.5 2" as the first
        // row turns into 1, 201, 1.5, 2, so damage stands before hit points.
        for (const std::string& r : rows) {
            std::string cells = r;
            for (char& c : cells)
                if (c == ' ') c = '\t';
            table += std::to_string(++id) + "\t" + cells + "\n";
        }
        // Set before loadTables, which builds them together with the two waves: 201 brings three
        // of enemy 1, 202 two of enemy 2.
        extraTables = {{"EndlessCfg.tsv", table}};
        loadTables({}, {"201\t1\t1\t1;3", "202\t1\t1\t2;2"});
    }
};

TEST_F(EndlessTest, RoundsScaleByTheTableAndBeyondIt) {
    loadRounds({"201 1.5 2", "201;202 2 3", "202 3 5"});
    struct Case {
        int round;
        std::vector<int32_t> waves;
        float hp, damage;
    };
    // Hit points come before damage here, the other way round than in the rows above. Round 6 lies
    // three steps past the last row: 5 + 3 * 2 = 11 hit points and 3 + 3 * 1 = 6 damage.
    const Case cases[] = {
        {1, {201}, 2.f, 1.5f}, {2, {201, 202}, 3.f, 2.f}, {3, {202}, 5.f, 3.f},
        {4, {202}, 7.f, 4.f},  // the last row again, one more step of (+2 hp, +1 damage)
        {6, {202}, 11.f, 6.f}, {0, {201}, 2.f, 1.5f},  // below 1 counts as round 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "round " << c.round);
        const game::EndlessRound r = game::endlessRound(c.round);
        EXPECT_EQ(r.waves, c.waves);
        EXPECT_FLOAT_EQ(r.hpAdd, c.hp);
        EXPECT_FLOAT_EQ(r.damageAdd, c.damage);
    }
    loadRounds({"201 1.5 2"});
    EXPECT_FLOAT_EQ(game::endlessRound(5).hpAdd, 2.f) << "a single row has no step: it stays";
    // Empties the loaded table, so that even round 1 finds no row.
    data::EndlessCfgMgr::Instance().Clear();
    EXPECT_TRUE(game::endlessRound(1).waves.empty()) << "no table, no waves";
}

// The table has two rows, so rounds 3 and 4 also test the spawner beyond its end: hit points go 1,
// 2, 3, 4.
TEST_F(EndlessTest, TheSpawnerGoesFromRoundToRoundAndNeverFinishes) {
    loadRounds({"201 1 1", "202 1 2"});
    // Set by hand, since no scene starts the battle here.
    GameControllerTestAccess::gameState(*gc) = game::GameStates::Playing;
    spawner->initEndless(gc, 8);
    driver->gc = gc;
    ASSERT_TRUE(spawner->endless);
    EXPECT_EQ(spawner->endlessRoundNow, 1);
    EXPECT_EQ(spawner->maxEnemyCount, 3) << "round 1: wave 201, three of enemy 1";
    int roundsSeen = 1;
    // At most 400 steps of 0.1 s, 40 s of game time, so a spawner that gets stuck fails the check
    // after the loop instead of hanging the test.
    for (int step = 0; step < 400 && roundsSeen < 4; ++step) {
        platform::Engine::runFrame(0.1f);
        // Every enemy killed as soon as it comes: each round ends with its last kill.
        while (!gc->enemyScripts().empty()) kill(*gc->enemyScripts().front());
        EXPECT_FALSE(gc->gameState() == game::GameStates::Succ) << "endless mode is never won";
        // Compared once for each new round, as soon as the spawner has moved on and taken over
        // that round's scaling.
        if (spawner->endlessRoundNow > roundsSeen) {
            roundsSeen = spawner->endlessRoundNow;
            const game::EndlessRound r = game::endlessRound(roundsSeen);
            EXPECT_FLOAT_EQ(spawner->nowLvEnemyHpAdd, r.hpAdd) << "round " << roundsSeen;
        }
    }
    EXPECT_GE(roundsSeen, 4) << "round after round";
    EXPECT_FLOAT_EQ(spawner->nowLvEnemyHpAdd, game::endlessRound(spawner->endlessRoundNow).hpAdd);
    EXPECT_EQ(gc->gameState(), game::GameStates::Playing);
}

TEST_F(EndlessTest, WinningTheLastChapterOpensItAndAnEndlessRunIsRecorded) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("endless-open-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    // The record lives in the settings store. The store is closed after the folder changes, so
    // that its next use opens a new one there, with nothing recorded yet.
    platform::Files::setDataDir(data);
    platform::SettingsStore::closeInstance();
    struct Case {
        const char* what;
        int chapter;
        bool endlessRun;
        game::GameStates end;
        bool openAfter;
        int bestKills;
    };
    // The order matters: all cases share one store and nothing is reset between them. The last one
    // finds the mode open because the win before it opened it.
    const Case cases[] = {
        {"chapter 7 won: still closed", 7, false, game::GameStates::Succ, false, 0},
        {"chapter 8 lost: still closed", 8, false, game::GameStates::Fail, false, 0},
        {"chapter 8 won: open", 8, false, game::GameStates::Succ, true, 0},
        {"an endless run that falls: its kills kept", 8, true, game::GameStates::Fail, true, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gc->endless = c.endlessRun;
        GameControllerTestAccess::initVariety(*gc, c.chapter);
        GameControllerTestAccess::gameState(*gc) = game::GameStates::Playing;
        // Seven kills in every case, yet only the endless run may record them; the chapters must
        // leave the best at 0.
        GameControllerTestAccess::hasKilledEnemysCount(*gc) = 7;
        platform::Engine::runFrame(0.5f);
        platform::Engine::runFrame(0.5f);
        // Ending the run has to write the record at once: the checks follow without another frame.
        gc->setGameState(c.end);
        EXPECT_EQ(game::EndlessRecord::isOpen(), c.openAfter);
        EXPECT_EQ(game::EndlessRecord::bestKills(), c.bestKills);
    }
    // Closed before its folder is deleted.
    platform::SettingsStore::closeInstance();
    platform::Files::setDataDir({});
    std::filesystem::remove_all(data);
}

}  // namespace
