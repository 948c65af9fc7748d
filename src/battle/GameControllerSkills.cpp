// The battle controller's level-up operations: gems into the power meter, the pool of attribute
// skills a level may offer, the draw of three choices and the follow-up of an applied choice.
#include <algorithm>

#include "battle/BattleLevels.h"
#include "battle/GameController.h"
#include "core/BattleSettings.h"
#include "core/GamePause.h"
#include "core/GameUtils.h"
#include "data/ConfigManagers.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"
#include "player/PlayerBase.h"
#include "player/PlayerSkillController.h"
#include "ui/GameUIController.h"
#include "ui/UIBattleTip.h"
#include "ui/UIExp.h"

namespace game {

// Only takes the gem off the list; it is not recycled here, and a gem that was not listed is
// counted all the same. No upgrade is given here either: that waits for upLv, once the level bar
// has counted up.
void GameController::AddExp(int expCount, Exp* exp) {
    if (auto it = std::find(expScripts_.begin(), expScripts_.end(), exp); it != expScripts_.end())
        expScripts_.erase(it);
    if (playerScript && playerScript->playerSkillController) {
        PlayerSkillController& skills = *playerScript->playerSkillController;
        skills.setNowPower(skills.nowPower() + static_cast<float>(expCount));
    }
    playerExp_ += expCount;
    ++getExpCount_;
    if (!uiController) return;
    uiController->freshNowGetExpCountText(getExpCount_);
    if (uiController->uiExp) {
        const BattleLevel level = battleLevelForExp(playerExp_);
        // Level and share are worked out from the total experience, so one gem may carry the bar
        // across several levels at once.
        uiController->uiExp->FreshPlayerExp(level.lv, level.share());
    }
}

int32_t GameController::battleLv() const {
    return battleLevelForExp(playerExp_).lv;
}

// Rebuilds the pool from the table alone. The ids that handleIsMaxLv took out would come back, so
// this belongs at a level's start, before any upgrade is applied.
void GameController::intSkillIdPool(int lv) {
    platform::logInfo("初始化技能池");
    canUseAttriSkillIds_ = std::vector<int32_t>();
    data::AttriSkillCfgMgr::Instance().forEachRecord([&](const data::AttriSkillCfg& row) {
        if (row.UnlockLevel <= lv) canUseAttriSkillIds_.push_back(row.ID);
    });
}

std::vector<SkillLvUpInfo> GameController::getNewSkillsIdToChoose() {
    std::vector<SkillLvUpInfo> result;
    if (!canUseAttriSkillIds_.empty()) {
        // The pool itself is left shuffled, and its first two entries are taken, so the two skills
        // differ without a check for repeats. A pool of one id gives one skill and two coin
        // choices; an empty pool gives three coin choices.
        canUseAttriSkillIds_ = GameUtils::ListRandom(canUseAttriSkillIds_);
        const std::size_t take = std::min<std::size_t>(2, canUseAttriSkillIds_.size());
        for (std::size_t i = 0; i < take; ++i)
            result.emplace_back(SkillType::Attribute, canUseAttriSkillIds_[i]);
    }
    while (result.size() < 3) result.emplace_back(SkillType::Coin, 0);
    // Shuffled again, or the coin choices would always stand last.
    return GameUtils::ListRandom(result);
}

void GameController::upLv() {
    if (!playerScript || !playerScript->playerSkillController) return;
    const int shownLv = uiController && uiController->uiExp ? uiController->uiExp->nowShowLv : 1;
    const bool panel = uiController && uiController->chooseSkillPanel;
    // With grantedLv_ at 3 and the bar now at 6, three choices become owed; a bar at or below
    // grantedLv_ still owes one. If a panel is already up, the debt just grows and chooseSkill
    // works it off.
    if (panel && BattleSettings::chooseUpgrades() && isGameing()) {
        // One choice for every level counted up since the last grant or offer.
        pendingChoices_ += std::max(shownLv - grantedLv_, 1);
        grantedLv_ = std::max(grantedLv_, shownLv);
        if (choosing_ || offerSkillChoice()) return;
        pendingChoices_ = 0;
    }
    // The maximum keeps grantedLv_ from falling back, as shownLv is 1 when there is no level bar.
    grantedLv_ = std::max(grantedLv_, shownLv);
    grantLevelUp(shownLv);
}

// Level 7 gives skill 2, level 8 gives skill 1. The grant is recorded in takenSkills_ because a
// checkpoint replays that list. Callers must have checked playerScript and its skill controller.
void GameController::grantLevelUp(int shownLv) {
    const SkillLvUpInfo grant(SkillType::Attribute, shownLv % 2 != 0 ? 2 : 1);
    takenSkills_.push_back(grant);
    playerScript->playerSkillController->addPlayerSkill(grant.skillType, grant.skillId);
}

// Nothing left to draw (an empty pool) offers nothing: the caller falls back to the grant.
bool GameController::offerSkillChoice() {
    if (canUseAttriSkillIds_.empty()) return false;
    const std::vector<SkillLvUpInfo> choices = getNewSkillsIdToChoose();
    // Only the first offer of a series hides the tips and takes the pause; later ones just change
    // the choices, so the single lift in endSkillChoice matches a single hold.
    if (!choosing_) {
        choosing_ = true;
        // The panel takes the screen: a boss warning waiting for its hide would show through.
        if (uiController->bossTip) uiController->bossTip->setActive(false);
        if (uiController->battleTip) uiController->battleTip->hide();
        GamePause::hold(PauseReason::LevelUpChoice, this);
    }
    showChoicePanel(choices);
    return true;
}

void GameController::chooseSkill(const SkillLvUpInfo& choice) {
    if (!choosing_) return;
    // The battle may have ended while the panel was up: the choice is dropped, but the panel and
    // the pause must still go.
    if (!playerScript || !playerScript->playerSkillController || !isGameing()) {
        endSkillChoice();
        return;
    }
    takenSkills_.push_back(choice);
    playerScript->playerSkillController->addPlayerSkill(choice.skillType, choice.skillId);
    pendingChoices_ = std::max(pendingChoices_ - 1, 0);
    freeChoice_ = false;
    // Each answer pays off one choice. With three owed, the panel shows two more draws before the
    // battle goes on.
    if (pendingChoices_ > 0 && offerSkillChoice()) return;
    if (pendingChoices_ > 0) {
        // The pool ran dry with levels still owed: the fixed grant stands in for them.
        const int shownLv = uiController && uiController->uiExp ? uiController->uiExp->nowShowLv : 1;
        grantLevelUp(shownLv);
        pendingChoices_ = 0;
    }
    endSkillChoice();
}

void GameController::endSkillChoice() {
    choosing_ = false;
    freeChoice_ = false;
    pendingChoices_ = 0;
    if (uiController && uiController->chooseSkillPanel) uiController->chooseSkillPanel->hide();
    // A battle that ended meanwhile let its pause go already.
    GamePause::lift(PauseReason::LevelUpChoice, this);
}

void GameController::uplvSkillHandle(SkillType type, int id) {
    if (type == SkillType::Coin) {
        // No coin lies on the ground for a coin choice, hence the null.
        AddCoin(10, nullptr);
        return;
    }
    handleIsMaxLv(type, id);
}

bool GameController::handleIsMaxLv(SkillType type, int id) {
    if (type != SkillType::Attribute) return false;
    if (!playerScript || !playerScript->playerSkillController) return false;
    const auto& skills = playerScript->playerSkillController->attriSkills;
    const auto found = skills.find(id);
    if (found == skills.end()) return false;
    const data::AttriSkillCfg* cfg = data::AttriSkillCfgMgr::Instance().GetDataByID(id);
    if (!cfg) {
        platform::logError("attribute skill {} has no row in AttriSkillCfg; it stays in the pool", id);
        return false;
    }
    // The id leaves the pool at the upgrade that brings the skill to Maxlv, so later draws no
    // longer offer it. Below that level the pool is unchanged.
    if (found->second.skillLv != cfg->Maxlv) return false;
    std::erase(canUseAttriSkillIds_, id);
    return true;
}

}  // namespace game
