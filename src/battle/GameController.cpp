#include "battle/GameController.h"

#include "enemies/EnemyTally.h"

#include <utility>

#include "analytics/TapTapEventManager.h"
#include "battle/BattleLinks.h"
#include "battle/EnemyCreateController.h"
#include "battle/GroundController.h"
#include "core/Consts.h"
#include "core/EndlessRecord.h"
#include "core/EventManager.h"
#include "core/GameObjectPool.h"
#include "core/GamePause.h"
#include "core/GlobalData.h"
#include "core/PlayerData.h"
#include "enemies/EnemyBase.h"
#include "pickups/GamePropsController.h"
#include "platform/log/Log.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRefs.h"
#include "platform/time/GameTime.h"
#include "player/PlayerBase.h"
#include "screen/GameSettings.h"
#include "ui/DamageText.h"
#include "ui/GameUIController.h"

namespace game {

bool GameController::isGameing() const {
    return gameState_ == GameStates::Playing || gameState_ == GameStates::Playing_Pause;
}

void GameController::onCreated() {
    if (Instance == nullptr || Instance->object().destroyed()) {
        Instance = this;
        BattleLinks::install();
        return;
    }
    if (Instance != this) {
        platform::logWarn("a second GameController in the scene destroys itself; the first one stays");
        duplicate_ = true;
        platform::SceneObject::destroy(object());
    }
}

void GameController::onStart() {
    if (duplicate_) return;
    platform::checkSceneRefs(
        *this, "GameController",
        {SCENE_REF(playerScript), SCENE_REF(groundController), SCENE_REF(enemyGroup), SCENE_REF(gameObjGroup),
         SCENE_REF(gamePropsGroup), SCENE_REF(uiController), SCENE_REF(gamePropsController),
         SCENE_REF(enemyCreateController), SCENE_REF(expPrefab)});
    // 1. Event handlers.
    EventManager& bus = EventManager::Instance();
    bus.AddEvent(EventConst::ShowDamageText, {this, &GameController::ShowDamageText});
    bus.AddEvent(EventConst::OnGamePause, {this, &GameController::OnGamePause});
    bus.AddEvent(EventConst::OnGameResume, {this, &GameController::OnGameResume});
    registered_ = true;
    // 2. The first ground tile.
    if (groundController) groundController->initGroundController();
    // 3. The saved chapter.
    onClickStartGameBtn();
}

void GameController::onClickStartGameBtn() {
    if (uiController) uiController->changeBattleModel();
    const int saved = PlayerData::Instance().GameLv();
    // A replay is of a chapter already opened, never beyond the saved one.
    const int replay = std::exchange(replayLv, 0);
    if (endless) {
        initLv(GlobalData::Instance().maxLv);
        return;
    }
    if (std::exchange(resumeBattle, false)) {
        std::optional<BattleCheckpoint> checkpoint = BattleCheckpoint::load();
        if (checkpoint && checkpoint->chapter <= saved) {
            const int chapter = checkpoint->chapter;
            resumeFrom_ = std::move(checkpoint);
            initLv(chapter);
            return;
        }
        platform::logWarn("no battle to go on from; the saved chapter starts");
    }
    initLv(replay >= 1 && replay <= saved ? replay : saved);
}

void GameController::initLv(int lv) {
    nowLevelId_ = lv;
    TapTapEventManager::TapTapEventStartLv(lv);
    if (playerScript) {
        playerScript->initPlayer();
        playerScript->gameStart();
    }
    intSkillIdPool(lv);
    playerExp_ = 0;
    getExpCount_ = 0;
    getCoinCount_ = 0;
    {
        const auto& tally = EnemyTally::Instance().kills;
        killsAtStart_.assign(tally.begin(), tally.end());
    }
    takenSkills_.clear();
    takenSkills_.reserve(64);
    grantedLv_ = 1;
    pendingChoices_ = 0;
    choosing_ = false;
    battleStartTime_ = platform::GameTime::time();
    initVariety();
    lvLastTime_ = lvTotalTime;
    gameState_ = GameStates::Playing;
    if (gamePropsController) gamePropsController->initLv(nowLevelId_);
    int32_t startWave = 1;
    int32_t doneEnemies = 0;
    if (resumeFrom_) {
        restoreCheckpoint(*resumeFrom_);
        startWave = resumeFrom_->wave;
        doneEnemies = resumeFrom_->kills;
        resumeFrom_.reset();
    }
    if (enemyCreateController) {
        if (endless)
            enemyCreateController->initEndless(this, nowLevelId_);
        else
            enemyCreateController->initLv(this, nowLevelId_, startWave, doneEnemies);
    }
}

std::vector<std::pair<int32_t, int32_t>> GameController::killsByKind() const {
    std::vector<std::pair<int32_t, int32_t>> out;
    const auto& tally = EnemyTally::Instance().kills;
    for (std::size_t k = 0; k < tally.size(); ++k) {
        const int before = k < killsAtStart_.size() ? killsAtStart_[k] : 0;
        if (tally[k] > before) out.emplace_back(static_cast<int32_t>(k), tally[k] - before);
    }
    return out;
}

void GameController::onFrame() {
    if (duplicate_ || gameState_ != GameStates::Playing) return;
    // A hero who fell before the battle was running (no hit points from the start) never
    // reaches the death that ends it: the battle ends here instead of going on without end.
    if (playerScript && playerScript->playerState == PlayerStates::Die) {
        setGameState(GameStates::Fail);
        return;
    }
    sortOutBosses();
    // 1. The ground grows around the player.
    if (groundController) groundController->doUpdate();
    // 2. The player: power-meter drain and attack timer.
    if (playerScript) playerScript->doUpdate();
    // 3. The wave spawner; the first enemy of a new batch is made here and updated below.
    if (lvLastTime_ >= 0.f && enemyCreateController) enemyCreateController->doUpdate();
    // 4. Every live enemy in list order. The length is read afresh each step, so an enemy that
    //    dies in its own update makes the next one skip this frame.
    for (std::size_t i = 0; i < enemyScripts_.size(); ++i) enemyScripts_[i]->doUpdate();
    // 5. The elites' extras and the boss's phase.
    if (gameState_ == GameStates::Playing) varietyStep();
}

void GameController::onFixedStep() {
    if (duplicate_ || gameState_ != GameStates::Playing) return;
    if (playerScript) playerScript->doFixedUpdate();
}

void GameController::setGameState(GameStates state) {
    const bool ending = state == GameStates::Succ || state == GameStates::Fail;
    if (!ending || !isGameing()) {
        gameState_ = state;
        return;
    }
    // The result page and what follows run in normal time.
    GamePause::endBattle();
    // A finished battle (won, lost or left) is nothing to go on from.
    BattleCheckpoint::clear();
    if (playerScript) playerScript->gameOver();
    // The player's game over may itself have ended the battle.
    if (!isGameing()) return;
    EventManager& bus = EventManager::Instance();
    if (state == GameStates::Succ) {
        // Winning the last chapter opens endless mode.
        if (!endless && nowLevelId_ >= GlobalData::Instance().maxLv) EndlessRecord::open();
        gameState_ = GameStates::Succ;
        bus.SendEvent(this, EventConst::OnGameOver);
        clearEnemy();
        if (uiController) uiController->showResult(ResultType::Success, 1.f);
        if (playerScript) playerScript->setPlayerState(PlayerStates::Succ);
    } else {
        const float progress = enemyCreateController ? enemyCreateController->getLvProgress() : 0.f;
        if (endless)
            endlessNewBest_ =
                EndlessRecord::submit(platform::GameTime::time() - battleStartTime_, hasKilledEnemysCount_);
        gameState_ = GameStates::Fail;
        clearEnemy();
        bus.SendEvent(this, EventConst::OnGameOver);
        if (uiController) uiController->showResult(ResultType::Fail, progress);
    }
}

void GameController::clearEnemy() {
    for (std::size_t i = 0; i < enemyScripts_.size(); ++i) enemyScripts_[i]->RecycleEnemy();
    enemyScripts_.clear();
    bosses_.clear();
    arrivals_.clear();
    elites_.clear();
    phasedBosses_.clear();
}

void GameController::addHp(float hp) {
    if (playerScript) playerScript->addHp(hp);
}

void GameController::showBossTip() {
    if (uiController) uiController->showBossTip();
}

void GameController::showHome() {
    if (uiController) uiController->showHome();
}

void GameController::ShowDamageText(void* /*sender*/, GameEventArgs& args) {
    auto* data = dynamic_cast<ShowDamageTextData*>(&args);
    if (!data) {
        platform::logWarn("ShowDamageText came without its text payload; nothing is shown");
        return;
    }
    // The player may hide the numbers of damage dealt and taken; coins and healing still show.
    if (!GameSettings::Instance().damageNumbers() &&
        (data->type == FlyTextType::DamageText || data->type == FlyTextType::HurtText))
        return;
    platform::SceneObject* obj = GameObjectPool::Instance().GetObj(NodePoolNameConst::DEMAGE_TEXT);
    if (!obj) {
        obj = platform::Templates::instantiate(PathConst::DamageText);
        if (!obj) return;
        obj->setName(NodePoolNameConst::DEMAGE_TEXT);
    }
    if (auto* text = obj->getComponent<DamageText>())
        text->initDamageText(gameObjGroup, data->pos, data->text, data->type);
}

// Pausing and resuming only apply to a running battle: a resume that came after the result
// (or before the start) would set a finished battle going again.
void GameController::OnGamePause(void* /*sender*/, GameEventArgs& /*args*/) {
    if (isGameing()) gameState_ = GameStates::Playing_Pause;
}

void GameController::OnGameResume(void* /*sender*/, GameEventArgs& /*args*/) {
    if (isGameing()) gameState_ = GameStates::Playing;
}

void GameController::onDestroyed() {
    if (Instance == this) GamePause::endBattle();
    if (registered_) {
        EventManager& bus = EventManager::Instance();
        bus.RemoveEvent(EventConst::ShowDamageText, {this, &GameController::ShowDamageText});
        bus.RemoveEvent(EventConst::OnGamePause, {this, &GameController::OnGamePause});
        bus.RemoveEvent(EventConst::OnGameResume, {this, &GameController::OnGameResume});
        registered_ = false;
    }
    if (Instance == this) {
        Instance = nullptr;
        BattleLinks::uninstall();
    }
}

platform::Vec3 GameController::playerPosition() const {
    return playerScript ? playerScript->transform().position() : platform::Vec3{0.f};
}

float GameController::sqrDistanceToPlayer(const EnemyBase& enemy) const {
    return platform::sqrMagnitude(enemy.transform().position() - playerPosition());
}

}  // namespace game
