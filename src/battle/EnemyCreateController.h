#pragma once
// The wave spawner. A level is a list of waves; each wave's enemies are released in WaveCount
// batches spread over its TotalTime, one enemy every 0.1 s within a batch, on a ring 15 to 30
// units around the player. A new wave comes when every enemy so far is dead or waveDuration
// seconds after the previous one. Advanced only by the battle controller's frame loop.
#include <cstdint>
#include <vector>

#include "platform/routines/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace data {
struct LvConfigCfg;
struct WaveConfigCfg;
}  // namespace data

namespace game {

class EnemyBase;
class GameController;
class GameEventArgs;

class EnemyCreateController : public platform::Component {
public:
    GameController* gameController = nullptr;
    int32_t nowLv = 0;
    const data::LvConfigCfg* lvCfg = nullptr;
    int32_t maxWaveCount = 0;
    // Seconds after which the next wave comes even while enemies are alive.
    int32_t waveDuration = 30;
    float nowLvEnemyHpAdd = 1.f;
    float nowLvEnemyDamageAdd = 1.f;
    bool lvIsStart = false;
    // 1-based number of the next wave; maxWaveCount + 1 once every wave is added.
    int32_t nowWaveId = 1;
    const data::WaveConfigCfg* nowWaveCfg = nullptr;
    // Enemy ids of added waves not yet handed to a batch.
    std::vector<int32_t> lastEnemyIds;
    float lastTimer = 0.f;             // game time after which the next batch may start
    float addWaveTimer = 0.f;          // game time after which the next wave comes regardless of kills
    int32_t lastSplitCount = 0;        // batches left for lastEnemyIds
    float lastLittleTime = 0.f;        // seconds between two batches of the last wave
    int32_t maxEnemyCount = 999999;    // enemies in all waves added so far
    int32_t maxLvEnemyCount = 999999;  // enemies in all waves of the level
    int32_t hasCreateEnemysCount = 0;  // enemies spawned so far

    // Starts level lv for controller: table row, wave 1, counters. Needs the level's row and the
    // rows of its waves; a missing row logs an error and leaves the spawner idle. A battle going
    // on from a checkpoint starts at startWave (from 1), the field clear, with doneEnemies (the
    // kills so far) standing for every enemy of the waves before it.
    void initLv(GameController* controller, int lv, int32_t startWave = 1, int32_t doneEnemies = 0);
    void doUpdate();
    // Endless mode: round 1 of EndlessCfg; when a round's waves are all added and its enemies
    // killed (or waveDuration has passed), the next round begins. It never finishes.
    void initEndless(GameController* controller, int lv);
    bool endless = false;
    int32_t endlessRoundNow = 0;  // the round running, from 1
    // Every wave added and at least as many kills as enemies in them; never in endless mode.
    bool checkFinishLv(int killCount) const;
    // Spawned share of the level's enemies (logged).
    float getLvProgress();
    // One enemy of enemyId at pos, outside the waves (a boss's ring): it counts among the
    // enemies the level must see killed, so the level is not won before the waves' own are.
    void CreateEnemyAt(int32_t enemyId, const platform::Vec3& pos);
    // Stops the spawner.
    void resumeController();
    // Stops every running spawn batch.
    void OnGameOver(void* sender, GameEventArgs& args);

protected:
    void onStart() override;
    void onDestroyed() override;

private:
    friend struct EnemyCreateControllerTestAccess;

    // Enemies in the waves from firstWave (from 1) to the last.
    int32_t getLvMaxEnemyCount(int32_t firstWave = 1) const;
    void startRound(int32_t round);
    // The waves being played: the level's, or the endless round's.
    std::vector<int32_t> waveList_;
    void addNewWave();
    void checkAddWave();
    void CreateOneRound();
    platform::Routine createEnemyCoroutine(std::vector<int32_t> enemyIds);
    void CreateEnemy(int32_t enemyId);
    // From the pool (or a new copy), listed, placed at pos facing the player and configured.
    EnemyBase* makeEnemy(int32_t enemyId, const platform::Vec3& pos);

    bool registered_ = false;
};

}  // namespace game
