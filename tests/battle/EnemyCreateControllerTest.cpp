#include <cmath>

#include "BattleFixture.h"
#include "platform/routines/Routine.h"
#include "support/GameControllerAccess.h"
#include "ui/GameUIController.h"
#include "ui/UILv.h"

using game::EnemyStates;
using game::GameStates;
using game::TestEnemy;
using platform::Vec3;

namespace {

constexpr float kDt = 1.f / 60.f;

// Level 1: one wave of ten enemies in three batches over 9 s.  Level 2: two enemies, then a
// second wave.  Level 3: a wave without batches, then one with two.  Level 4: counts of 0.
// Level 5: a wave id without a row.  Level 6: no waves at all.
const std::vector<std::string> kLevels = {
    "1\t11\t1.5\t2\t0\t0;0", "2\t21;22\t1\t1\t0\t0;0",  "3\t31;32\t1\t1\t0\t0;0",
    "4\t41\t1\t1\t0\t0;0",   "5\t999;22\t1\t1\t0\t0;0", "6\t\t1\t1\t0\t0;0",
};
const std::vector<std::string> kWaves = {
    "11\t3\t9\t1;10", "21\t1\t1\t1;2", "22\t2\t4\t2;3|1;1",
    "31\t0\t5\t1;3",  "32\t2\t2\t2;2", "41\t1\t1\t1;0|2;-2",
};

class SpawnerTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        loadTables(kLevels, kWaves);
    }
    // Spawn times of the enemies configured so far, in spawn order.
    std::vector<float> spawnTimes() const {
        std::vector<float> times;
        gameObjects([&](TestEnemy& e) { times.push_back(e.configuredAt); });
        std::sort(times.begin(), times.end());
        return times;
    }
    template <typename F>
    void gameObjects(F&& f) const {
        std::vector<TestEnemy*> all;
        enemyGroup->getComponentsInChildren(all, true);
        for (TestEnemy* e : all) f(*e);
    }
    void killAllLive() {
        while (!gc->enemyScripts().empty()) kill(*gc->enemyScripts().front());
    }
};

TEST_F(SpawnerTest, InitLvReadsTheLevelAndAddsTheFirstWave) {
    startLevel(1);
    EXPECT_TRUE(spawner->lvIsStart);
    EXPECT_EQ(spawner->maxWaveCount, 1);
    EXPECT_EQ(spawner->nowWaveId, 2);
    EXPECT_EQ(spawner->maxEnemyCount, 10);
    EXPECT_EQ(spawner->maxLvEnemyCount, 10);
    EXPECT_EQ(spawner->lastEnemyIds.size(), 10u);
    EXPECT_EQ(spawner->lastSplitCount, 3);
    EXPECT_FLOAT_EQ(spawner->lastLittleTime, 3.f);
    EXPECT_FLOAT_EQ(spawner->nowLvEnemyHpAdd, 2.f);
    EXPECT_FLOAT_EQ(spawner->nowLvEnemyDamageAdd, 1.5f);
    EXPECT_FLOAT_EQ(spawner->addWaveTimer, platform::GameTime::time() + 30.f);
}

TEST_F(SpawnerTest, BatchesOfAWaveComeOnTimeAndTakeTheirShare) {
    startLevel(1);
    frames(1);
    const float t0 = platform::GameTime::time();
    // The first enemy is spawned in the first frame and updated in that same frame.
    ASSERT_EQ(spawner->hasCreateEnemysCount, 1);
    ASSERT_EQ(TestEnemy::updates.size(), 1u);
    EXPECT_EQ(TestEnemy::updates[0], game::GameControllerTestAccess::enemyScripts(*gc)[0]);
    runFor(9.f);
    ASSERT_EQ(spawner->hasCreateEnemysCount, 10);
    EXPECT_EQ(spawner->lastSplitCount, 0);
    EXPECT_TRUE(spawner->lastEnemyIds.empty());
    // 10 div 3, 7 div 2, 4 div 1; each batch one enemy per 0.1 s.
    const struct {
        float from, to;
        int count;
    } windows[] = {{t0, t0 + 0.5f, 3}, {t0 + 3.f, t0 + 3.5f, 3}, {t0 + 6.f, t0 + 6.6f, 4}};
    const std::vector<float> times = spawnTimes();
    for (const auto& w : windows) {
        const auto n =
            std::count_if(times.begin(), times.end(), [&](float t) { return t >= w.from && t < w.to; });
        EXPECT_EQ(n, w.count) << "batch from " << w.from - t0;
    }
    // Inside a batch, spawns are 0.1 s apart (to the frame).
    EXPECT_NEAR(times[1] - times[0], 0.1f, kDt + 1e-4f);
    EXPECT_NEAR(times[9] - times[8], 0.1f, kDt + 1e-4f);
    // Batch 2 starts in the first frame after 3 s, not at exactly 3 s.
    EXPECT_GT(times[3], t0 + 3.f);
    EXPECT_LE(times[3], t0 + 3.f + kDt + 1e-4f);
    for (float t : times) EXPECT_LT(t, t0 + 6.5f);
}

TEST_F(SpawnerTest, EnemiesAppearOnTheRingFacingThePlayerAndScaledByTheLevel) {
    playerObj->transform().setPosition(Vec3{40.f, 0.f, -25.f});
    startLevel(1);
    runFor(7.f);
    ASSERT_EQ(gc->enemyScripts().size(), 10u);
    for (game::EnemyBase* e : gc->enemyScripts()) {
        auto* enemy = static_cast<TestEnemy*>(e);
        const Vec3 d = enemy->transform().position() - playerObj->transform().position();
        EXPECT_NEAR(d.y, 0.f, 1e-4f);
        EXPECT_GE(glm::length(d), 15.f - 1e-3f);
        EXPECT_LE(glm::length(d), 30.f + 1e-3f);
        const Vec3 toPlayer = glm::normalize(-d);
        EXPECT_GT(glm::dot(enemy->transform().forward(), toPlayer), 0.999f);
        EXPECT_EQ(enemy->transform().parent(), &enemyGroup->transform());
        EXPECT_EQ(enemy->object().name(), "Enemy1");
        EXPECT_EQ(enemy->configuredId, 1);
        EXPECT_FLOAT_EQ(enemy->hpMul, 2.f);
        EXPECT_FLOAT_EQ(enemy->damageMul, 1.5f);
    }
}

TEST_F(SpawnerTest, KillingEveryEnemyBringsTheNextWaveInTheNextFrame) {
    startLevel(2);
    runFor(0.5f);
    ASSERT_EQ(spawner->hasCreateEnemysCount, 2);
    ASSERT_EQ(spawner->nowWaveId, 2);
    killAllLive();
    EXPECT_EQ(gc->hasKilledEnemysCount(), 2);
    frames(1);
    EXPECT_EQ(spawner->nowWaveId, 3);
    EXPECT_EQ(spawner->maxEnemyCount, 6);
    // The new wave's first batch starts at once: 4 ids over 2 batches, the first spawned now.
    EXPECT_EQ(spawner->lastSplitCount, 1);
    EXPECT_EQ(spawner->hasCreateEnemysCount, 3);
    EXPECT_LT(platform::GameTime::time(), 1.f);
}

TEST_F(SpawnerTest, ASlowPlayerGetsTheNextWaveAfterThirtySecondsWithTheWaitingOnesMerged) {
    startLevel(3);
    const float added = platform::GameTime::time();
    // Wave 31 has no batches: its three enemies wait.
    runFor(29.9f);
    EXPECT_EQ(spawner->hasCreateEnemysCount, 0);
    EXPECT_EQ(spawner->lastEnemyIds.size(), 3u);
    EXPECT_EQ(spawner->nowWaveId, 2);
    while (spawner->nowWaveId == 2) frames(1);
    EXPECT_GT(platform::GameTime::time(), added + 30.f);
    EXPECT_LE(platform::GameTime::time(), added + 30.f + kDt + 1e-4f);
    // Five ids over two batches: the first takes 5 div 2, the last the other three.
    EXPECT_EQ(spawner->lastSplitCount, 1);
    EXPECT_EQ(spawner->lastEnemyIds.size(), 3u);
    runFor(1.5f);
    EXPECT_EQ(spawner->hasCreateEnemysCount, 5);
    int ones = 0;
    for (game::EnemyBase* e : gc->enemyScripts()) ones += static_cast<TestEnemy*>(e)->configuredId == 1;
    EXPECT_EQ(ones, 3);
}

TEST_F(SpawnerTest, ANewWaveResetsTheBatchesAndStartsOneAtOnce) {
    startLevel(2);
    runFor(0.5f);
    killAllLive();
    frames(1);  // wave 22: two batches for 4 ids
    ASSERT_EQ(spawner->lastSplitCount, 1);
    EXPECT_FLOAT_EQ(spawner->lastLittleTime, 2.f);
    EXPECT_FLOAT_EQ(spawner->lastTimer, platform::GameTime::time() + 2.f);
}

TEST_F(SpawnerTest, TheFinishTestNeedsEveryWaveAndEveryKill) {
    startLevel(2);
    struct Case {
        int nowWaveId, maxEnemyCount, kills;
        bool finished;
    };
    const Case cases[] = {
        {3, 6, 6, true},  {3, 6, 7, true},  {3, 6, 5, false},
        {2, 6, 6, false}, {2, 2, 9, false}, {3, 0, 0, true},
    };
    for (const Case& c : cases) {
        spawner->nowWaveId = c.nowWaveId;
        spawner->maxEnemyCount = c.maxEnemyCount;
        EXPECT_EQ(spawner->checkFinishLv(c.kills), c.finished)
            << "wave " << c.nowWaveId << " of 2, " << c.kills << " of " << c.maxEnemyCount;
    }
}

TEST_F(SpawnerTest, KillsBeforeTheLastWaveNeverEndTheLevel) {
    startLevel(2);
    runFor(0.5f);
    killAllLive();
    EXPECT_EQ(gc->gameState(), GameStates::Playing);
    frames(1);
    runFor(2.5f);
    ASSERT_EQ(spawner->hasCreateEnemysCount, 6);
    for (int i = 0; i < 3; ++i) kill(*gc->enemyScripts().front());
    EXPECT_EQ(gc->gameState(), GameStates::Playing);
    kill(*gc->enemyScripts().front());  // the sixth kill of six, after the last wave: won
    EXPECT_EQ(gc->gameState(), GameStates::Succ);
    EXPECT_EQ(gc->hasKilledEnemysCount(), 6);
}

TEST_F(SpawnerTest, ProgressCountsSpawnedEnemiesAndIsLogged) {
    startLevel(1);
    runFor(3.5f);
    ASSERT_EQ(spawner->hasCreateEnemysCount, 6);
    EXPECT_FLOAT_EQ(spawner->getLvProgress(), 0.6f);
    EXPECT_TRUE(logged("游戏结束    关卡进度： 0.6"));
}

TEST_F(SpawnerTest, CountsOfZeroOrLessAddNothingAndMakeTheProgressNonFinite) {
    startLevel(4);
    EXPECT_EQ(spawner->maxLvEnemyCount, 0);
    EXPECT_EQ(spawner->maxEnemyCount, 0);
    EXPECT_TRUE(spawner->lastEnemyIds.empty());
    runFor(0.5f);
    EXPECT_EQ(spawner->hasCreateEnemysCount, 0);
    EXPECT_FALSE(std::isfinite(spawner->getLvProgress()));
}

TEST_F(SpawnerTest, GameOverStopsEveryBatchAtOnce) {
    startLevel(1);
    runFor(0.15f);
    const int before = spawner->hasCreateEnemysCount;
    ASSERT_GE(before, 1);
    ASSERT_LT(before, 3);
    game::EventManager::Instance().SendEvent(gc, game::EventConst::OnGameOver);
    runFor(1.f);
    EXPECT_EQ(spawner->hasCreateEnemysCount, before);
}

TEST_F(SpawnerTest, NothingIsSpawnedOnceTheBattleHasEnded) {
    startLevel(1);
    frames(1);
    gc->setGameState(GameStates::Fail);
    EXPECT_TRUE(gc->enemyScripts().empty());
    runFor(8.f);  // the frame loop has stopped; pending batch steps find the battle over
    EXPECT_EQ(spawner->hasCreateEnemysCount, 1);
}

TEST_F(SpawnerTest, MissingRowsAreReportedAndDoNotStopTheGame) {
    startLevel(5);  // wave 999 has no row: an empty wave, the next one comes
    EXPECT_TRUE(logged("wave 999 of level 5 has no row"));
    EXPECT_EQ(spawner->maxLvEnemyCount, 4);
    frames(1);
    EXPECT_EQ(spawner->nowWaveId, 3);  // nobody to kill: wave 22 came in the first frame
    EXPECT_EQ(spawner->hasCreateEnemysCount, 1);

    log.clear();
    spawner->initLv(gc, 77);
    EXPECT_TRUE(logged("level 77 has no row"));
    EXPECT_FALSE(spawner->lvIsStart);
    spawner->initLv(gc, 6);
    EXPECT_TRUE(logged("level 6 lists no waves"));
    EXPECT_FALSE(spawner->lvIsStart);
    spawner->doUpdate();
}

}  // namespace

namespace {

// A batch step checks the battle for itself: when the battle is over without the game-over
// event having stopped the batches, nothing more comes; a pause stops nothing.
TEST_F(SpawnerTest, ABatchStepSpawnsOnlyWhileTheBattleRuns) {
    const struct {
        GameStates state;
        bool spawns;
    } cases[] = {
        {GameStates::Home, false},
        {GameStates::Succ, false},
        {GameStates::Fail, false},
        {GameStates::Playing_Pause, true},
    };
    for (const auto& [state, spawns] : cases) {
        SCOPED_TRACE("state " + testing::PrintToString(state));
        platform::Routines::stopAll(spawner->object().routineOwner());
        for (game::EnemyBase* e : gc->enemyScripts()) e->RecycleEnemy();
        game::GameControllerTestAccess::enemyScripts(*gc).clear();
        startLevel(1);
        frames(1);
        ASSERT_EQ(spawner->hasCreateEnemysCount, 1);  // the first batch of three is under way
        game::GameControllerTestAccess::gameState(*gc) = state;
        runFor(0.35f);
        EXPECT_EQ(spawner->hasCreateEnemysCount, spawns ? 3 : 1);
        EXPECT_EQ(gc->enemyScripts().size(), spawns ? 3u : 1u);
    }
}

TEST_F(SpawnerTest, TheHudsProgressBarGetsTheSpawnedShareAfterEachSpawn) {
    auto& hud = platform::SceneObject::create("GameUI");
    auto& ui = hud.addComponent<game::GameUIController>();
    auto& bar = platform::SceneObject::create("UILv", &hud.transform()).addComponent<game::UILv>();
    ui.uiLv = &bar;
    gc->uiController = &ui;
    startLevel(1);  // ten enemies
    int seen = 0;
    for (int i = 0; i < 600 && seen < 10; ++i) {
        frames(1);
        if (spawner->hasCreateEnemysCount == seen) continue;
        seen = spawner->hasCreateEnemysCount;
        EXPECT_FLOAT_EQ(bar.lvDelta.x, static_cast<float>(seen) / 10.f * 490.f) << seen << " spawned";
    }
    EXPECT_EQ(seen, 10);
    EXPECT_FLOAT_EQ(bar.lvDelta.x, 490.f);
}

}  // namespace
