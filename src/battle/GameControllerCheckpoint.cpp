// The battle controller's checkpoint: at each wave's start the battle as it stands is saved
// (core/BattleCheckpoint.h), so that a battle cut short (the app killed, the page closed) can go
// on from that wave with the field cleared.
#include "battle/BattleLevels.h"
#include "battle/GameController.h"
#include "core/BattleCheckpoint.h"
#include "platform/log/Log.h"
#include "platform/time/GameTime.h"
#include "player/PlayerBase.h"
#include "player/PlayerSkillController.h"
#include "ui/GameUIController.h"
#include "ui/UIExp.h"

namespace game {

void GameController::onWaveStarted(int32_t wave) {
    if (endless || !isGameing() || !playerScript) return;
    BattleCheckpoint checkpoint;
    checkpoint.chapter = nowLevelId_;
    checkpoint.wave = wave;
    checkpoint.hp = playerScript->nowHp;
    checkpoint.exp = playerExp_;
    checkpoint.gems = getExpCount_;
    checkpoint.coins = getCoinCount_;
    checkpoint.kills = hasKilledEnemysCount_;
    checkpoint.seconds = platform::GameTime::time() - battleStartTime_;
    checkpoint.skills = takenSkills_;
    // A hero already down has no battle to go on with.
    if (checkpoint.hp <= 0.f) return;
    BattleCheckpoint::save(checkpoint);
    platform::logDebug("battle checkpoint at wave {} of chapter {}", wave, nowLevelId_);
}

void GameController::restoreCheckpoint(const BattleCheckpoint& checkpoint) {
    platform::logInfo("the battle goes on from wave {} of chapter {}", checkpoint.wave, checkpoint.chapter);
    // The upgrades first: they raise the most hit points the hero may have.
    if (playerScript && playerScript->playerSkillController)
        for (const SkillLvUpInfo& skill : checkpoint.skills)
            playerScript->playerSkillController->addPlayerSkill(skill.skillType, skill.skillId);
    takenSkills_ = checkpoint.skills;
    if (playerScript) playerScript->restoreHp(checkpoint.hp);
    playerExp_ = checkpoint.exp;
    getExpCount_ = checkpoint.gems;
    // After the upgrades, whose coin choices pay again as they are applied.
    getCoinCount_ = checkpoint.coins;
    hasKilledEnemysCount_ = checkpoint.kills;
    battleStartTime_ = platform::GameTime::time() - checkpoint.seconds;
    // The levels reached were given their upgrades already.
    const BattleLevel level = battleLevelForExp(playerExp_);
    grantedLv_ = level.lv;
    if (uiController) {
        uiController->freshNowGetExpCountText(getExpCount_);
        uiController->freshNowGetCoinCountText(getCoinCount_);
        if (uiController->uiExp) uiController->uiExp->showLevelAt(level.lv, level.share());
    }
}

}  // namespace game
