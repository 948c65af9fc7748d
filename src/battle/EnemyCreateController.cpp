/*
 * Turns a list of waves into enemies on the field. The controller starts it through initLv or
 * initEndless, then calls doUpdate each frame, which first adds a wave if one is due and then
 * releases a batch if its time has come. Added waves pour their enemy ids into one shared list;
 * batches are cut from it and run as routines that spawn one enemy after another. Progress rests
 * on running totals: the controller's kills are compared with the enemies of all waves added so
 * far, so both must count from the same start.
 */
#include "battle/EnemyCreateController.h"

#include <algorithm>

#include <cmath>
#include <string>

#include "battle/EndlessRounds.h"
#include "battle/GameController.h"
#include "core/Consts.h"
#include "core/EventManager.h"
#include "core/GameObjectPool.h"
#include "core/GameUtils.h"
#include "data/ConfigManagers.h"
#include "enemies/EnemyBase.h"
#include "platform/log/Assert.h"
#include "platform/log/Log.h"
#include "platform/nav/Nav.h"
#include "platform/random/Random.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/GameTime.h"
#include "player/PlayerBase.h"
#include "ui/GameUIController.h"
#include "ui/UILv.h"

namespace game {

void EnemyCreateController::onStart() {
    EventManager::Instance().AddEvent(EventConst::OnGameOver, {this, &EnemyCreateController::OnGameOver});
    registered_ = true;
}

void EnemyCreateController::onDestroyed() {
    // An object destroyed before its start has no handler to remove.
    if (!registered_) return;
    EventManager::Instance().RemoveEvent(EventConst::OnGameOver, {this, &EnemyCreateController::OnGameOver});
    registered_ = false;
}

void EnemyCreateController::OnGameOver(void* /*sender*/, GameEventArgs& /*args*/) {
    // Batches are the only routines of this object; enemies they still hold are never spawned.
    platform::Routines::stopAll(object().routineOwner());
}

void EnemyCreateController::initLv(GameController* controller, int lv, int32_t startWave,
                                   int32_t doneEnemies) {
    gameController = controller;
    nowLv = lv;
    lvCfg = data::LvConfigCfgMgr::Instance().GetDataByID(lv);
    if (!lvCfg) {
        platform::logError("level {} has no row in LvConfigCfg; no enemies will come", lv);
        lvIsStart = false;
        return;
    }
    endless = false;
    waveList_ = lvCfg->WaveConfig;
    nowLvEnemyHpAdd = lvCfg->EnemyHpAdd;
    nowLvEnemyDamageAdd = lvCfg->EnemyDamageAdd;
    maxWaveCount = static_cast<int32_t>(lvCfg->WaveConfig.size());
    lastEnemyIds.clear();
    // A start wave outside the list falls back to wave 1, and wave 1 has no earlier enemies, so
    // the done count is dropped with it.
    if (startWave < 1 || startWave > maxWaveCount) startWave = 1;
    if (startWave == 1 || doneEnemies < 0) doneEnemies = 0;
    nowWaveId = startWave;
    // The done enemies enter every total because the kill count they are compared with includes
    // them. Going on at wave 4 with 37 kills, a wave of 12 raises maxEnemyCount to 49, so the next
    // wave waits for 12 more kills.
    maxEnemyCount = doneEnemies;
    hasCreateEnemysCount = doneEnemies;
    addWaveTimer = platform::GameTime::time() + static_cast<float>(waveDuration);
    maxLvEnemyCount = doneEnemies + getLvMaxEnemyCount(startWave);
    if (maxWaveCount == 0) {
        platform::logError("level {} lists no waves; no enemies will come", lv);
        lvIsStart = false;
        return;
    }
    // Needs the counters above already set: it reads nowWaveId and adds to maxEnemyCount.
    addNewWave();
    lvIsStart = true;
}

void EnemyCreateController::initEndless(GameController* controller, int lv) {
    gameController = controller;
    nowLv = lv;
    lvCfg = data::LvConfigCfgMgr::Instance().GetDataByID(lv);
    endless = true;
    lastEnemyIds.clear();
    maxEnemyCount = 0;
    maxLvEnemyCount = 0;
    hasCreateEnemysCount = 0;
    lvIsStart = false;
    startRound(1);
}

// Swaps in the round's waves and multipliers but keeps the enemy totals and the ids still waiting.
// Kills run on through the whole battle, so the totals must too: after a round of 40 enemies, a
// first wave of 20 in the next one makes the mark 60.
void EnemyCreateController::startRound(int32_t round) {
    const EndlessRound r = endlessRound(round);
    endlessRoundNow = round;
    waveList_ = r.waves;
    nowLvEnemyHpAdd = r.hpAdd;
    nowLvEnemyDamageAdd = r.damageAdd;
    maxWaveCount = static_cast<int32_t>(waveList_.size());
    nowWaveId = 1;
    addWaveTimer = platform::GameTime::time() + static_cast<float>(waveDuration);
    if (maxWaveCount == 0) {
        platform::logError("endless round {} has no waves (EndlessCfg); no enemies will come", round);
        lvIsStart = false;
        return;
    }
    maxLvEnemyCount += getLvMaxEnemyCount();
    addNewWave();
    lvIsStart = true;
}

int32_t EnemyCreateController::getLvMaxEnemyCount(int32_t firstWave) const {
    int32_t total = 0;
    for (std::size_t i = static_cast<std::size_t>(std::max(firstWave, 1) - 1); i < waveList_.size(); ++i) {
        const int32_t waveId = waveList_[i];
        const data::WaveConfigCfg* wave = data::WaveConfigCfgMgr::Instance().GetDataByID(waveId);
        // Waves without a row and counts of zero or less are skipped just as addNewWave does, so
        // this total agrees with what the waves really bring.
        if (!wave) continue;
        for (const auto& [enemyId, count] : wave->CfgDetail)
            if (count > 0) total += count;
    }
    return total;
}

void EnemyCreateController::addNewWave() {
    GAME_ASSERT(nowWaveId >= 1 && nowWaveId <= static_cast<int32_t>(waveList_.size()),
                "a new wave needs a wave number within the list being played");
    const int32_t waveId = waveList_[static_cast<std::size_t>(nowWaveId - 1)];
    nowWaveCfg = data::WaveConfigCfgMgr::Instance().GetDataByID(waveId);
    if (!nowWaveCfg) {
        // A wave without a row counts as an empty wave, so the level still moves on.
        platform::logError("wave {} of level {} has no row in WaveConfigCfg; it brings no enemies", waveId,
                           nowLv);
        nowWaveId += 1;
        return;
    }
    // The new wave's batch count replaces the old one, while ids left from an earlier wave stay in
    // the list and are shared out among the new batches.
    lastSplitCount = nowWaveCfg->WaveCount;
    // Zero lets the first batch start at the next check instead of waiting out the previous wave's
    // interval.
    lastTimer = 0.f;
    // A TotalTime of 20 with 4 batches gives 5 seconds, so they start at about 0, 5, 10 and 15.
    lastLittleTime = nowWaveCfg->TotalTime / static_cast<float>(nowWaveCfg->WaveCount);
    int32_t appended = 0;
    for (const auto& [enemyId, count] : nowWaveCfg->CfgDetail) {
        for (int32_t n = 0; n < count; ++n) lastEnemyIds.push_back(enemyId);
        if (count > 0) appended += count;
    }
    maxEnemyCount += appended;
    // Where the battle stands as this wave starts: what a battle cut short goes on from.
    if (gameController && !endless) gameController->onWaveStarted(nowWaveId);
    nowWaveId += 1;
}

void EnemyCreateController::doUpdate() {
    if (!lvIsStart) return;
    // Comes before the batch check so that a wave added now can release its first batch in the
    // same frame.
    checkAddWave();
    const float now = platform::GameTime::time();
    if (now > lastTimer && lastSplitCount >= 1) {
        lastTimer = now + lastLittleTime;
        CreateOneRound();
    }
}

// With every wave added, a level has nothing more to do here and checkFinishLv decides the rest;
// endless mode moves on to its next round.
void EnemyCreateController::checkAddWave() {
    const float now = platform::GameTime::time();
    const int32_t kills = gameController ? gameController->hasKilledEnemysCount() : 0;
    if (nowWaveId > maxWaveCount) {
        // Endless: the round is over once its enemies are dead, or a wave's time after its last.
        if (endless && (kills >= maxEnemyCount || now > addWaveTimer)) startRound(endlessRoundNow + 1);
        return;
    }
    if (kills >= maxEnemyCount || now > addWaveTimer) {
        addWaveTimer = now + static_cast<float>(waveDuration);
        addNewWave();
    }
}

void EnemyCreateController::CreateOneRound() {
    const int32_t n = static_cast<int32_t>(lastEnemyIds.size());
    // Shuffled before the cut, so each batch is a random mix of the kinds still waiting.
    lastEnemyIds = GameUtils::ListRandom(lastEnemyIds);
    // Dividing by the batches left hands the remainder to later batches, and the last one takes
    // everything: 10 enemies in 3 batches go 3, 3, 4. With fewer enemies than batches the early
    // ones are empty: 2 in 3 go 0, 1, 1. The caller ensures at least one batch is left.
    const int32_t k = n / lastSplitCount;
    std::vector<int32_t> batch(lastEnemyIds.begin(), lastEnemyIds.begin() + k);
    lastEnemyIds.erase(lastEnemyIds.begin(), lastEnemyIds.begin() + k);
    lastSplitCount -= 1;
    // Several batches may run at once, so each is an anonymous routine of this object.
    platform::Routines::start(object().routineOwner(), "", createEnemyCoroutine(std::move(batch)));
}

// Takes the ids by value because the routine outlives the call that started it and must own its
// list.
platform::Routine EnemyCreateController::createEnemyCoroutine(std::vector<int32_t> enemyIds) {
    for (std::size_t i = 0; i < enemyIds.size(); ++i) {
        CreateEnemy(enemyIds[i]);
        co_await platform::waitSeconds(0.1f);
    }
}

void EnemyCreateController::CreateEnemy(int32_t enemyId) {
    // A batch can still be running when the battle ends; its remaining enemies are then passed
    // over.
    if (!gameController || !gameController->isGameing()) return;
    // A point on the ring 15 to 30 units around the player.
    const float x = platform::Random::range(-1.f, 1.f);
    const float z = platform::Random::range(-1.f, 1.f);
    platform::Vec3 dir{x, 0.f, z};
    const float len = glm::length(dir);
    // A draw of almost no length has no usable direction; the zero vector avoids dividing by it.
    dir = len > 0.00001f ? dir / len : platform::Vec3{0.f};
    const float distance = platform::Random::range(15.f, 30.f);
    PlayerBase* player = gameController->playerScript;
    const platform::Vec3 playerPos = player ? player->transform().position() : platform::Vec3{0.f};
    EnemyBase* enemy = makeEnemy(enemyId, playerPos + dir * distance);
    if (!enemy) return;
    // Only after makeEnemy, so the enemy is already placed and configured when it is considered.
    gameController->considerElite(enemy);
    hasCreateEnemysCount += 1;
    GameUIController* ui = gameController->uiController;
    if (ui && ui->uiLv)
        ui->uiLv->FreshLvProgress(static_cast<float>(hasCreateEnemysCount) /
                                  static_cast<float>(maxLvEnemyCount));
}

void EnemyCreateController::CreateEnemyAt(int32_t enemyId, const platform::Vec3& pos) {
    if (!gameController || !gameController->isGameing()) return;
    if (!makeEnemy(enemyId, pos)) return;
    // Raised only once the enemy exists; counting one that failed to appear would ask for a kill
    // nobody can make.
    maxEnemyCount += 1;
    maxLvEnemyCount += 1;
    hasCreateEnemysCount += 1;
}

EnemyBase* EnemyCreateController::makeEnemy(int32_t enemyId, const platform::Vec3& spawnPos) {
    // 1. From the pool, or a fresh copy of the kind's template.
    const std::string poolName = std::string(NodePoolNameConst::EnemyNameBase) + std::to_string(enemyId);
    platform::SceneObject* obj = GameObjectPool::Instance().GetObj(poolName);
    if (!obj) {
        obj =
            platform::Templates::instantiate(std::string(PathConst::EnemyPathBase) + std::to_string(enemyId));
        if (!obj) return nullptr;
        obj->setName(poolName);
    }
    EnemyBase* enemy = obj->getComponent<EnemyBase>();
    if (!enemy) {
        platform::logError("template of enemy {} has no enemy behaviour; it is left out", enemyId);
        GameObjectPool::Instance().RecycleObj(*obj);
        return nullptr;
    }
    gameController->addEnemy(enemy);
    PlayerBase* player = gameController->playerScript;
    const platform::Vec3 playerPos = player ? player->transform().position() : platform::Vec3{0.f};
    // 2. The agent decides where the enemy ends up; off the mesh the object is placed as drawn.
    if (!enemy->navigation || !enemy->navigation->warp(spawnPos)) obj->transform().setPosition(spawnPos);
    // 3. Under the enemy group, facing the player.
    obj->transform().setParent(gameController->enemyGroup, true);
    // Read back because the warp may have settled the enemy somewhere other than spawnPos.
    const platform::Vec3 at = obj->transform().position();
    // An enemy standing exactly on the player has no direction to face. The target takes the
    // enemy's own height, so it turns without tilting.
    if (platform::sqrMagnitude(platform::Vec3{playerPos.x - at.x, 0.f, playerPos.z - at.z}) > 0.f)
        obj->transform().lookAt(platform::Vec3{playerPos.x, at.y, playerPos.z});
    // 4. Configured for this level.
    enemy->initCfg(enemyId, nowLvEnemyHpAdd, nowLvEnemyDamageAdd);
    return enemy;
}

bool EnemyCreateController::checkFinishLv(int killCount) const {
    return !endless && nowWaveId > maxWaveCount && killCount >= maxEnemyCount;
}

// The controller reads this when a battle is lost and shows it on the result page: 30 spawned of
// 120 gives 0.25. It measures enemies spawned, not killed.
float EnemyCreateController::getLvProgress() {
    const float progress = static_cast<float>(hasCreateEnemysCount) / static_cast<float>(maxLvEnemyCount);
    platform::logInfo("游戏结束    关卡进度： {}", progress);
    return progress;
}

// Stops further waves and batches only; a batch already running goes on until OnGameOver stops it
// or the battle is no longer running.
void EnemyCreateController::resumeController() {
    lvIsStart = false;
}

}  // namespace game
