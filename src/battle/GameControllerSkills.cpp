// The battle controller's level-up operations: gems into the power meter, the pool of attribute
// skills a level may offer, the draw of three choices and the follow-up of an applied choice.
#include <algorithm>

#include "battle/GameController.h"
#include "core/GameUtils.h"
#include "data/ConfigManagers.h"
#include "platform/log/Log.h"
#include "player/PlayerBase.h"
#include "player/PlayerSkillController.h"
#include "ui/GameUIController.h"
#include "ui/UIExp.h"

namespace game {

void GameController::AddExp(int expCount, Exp* exp) {
    if (auto it = std::find(expScripts.begin(), expScripts.end(), exp); it != expScripts.end())
        expScripts.erase(it);
    if (playerScript && playerScript->playerSkillController) {
        PlayerSkillController& skills = *playerScript->playerSkillController;
        skills.setNowPower(skills.nowPower() + static_cast<float>(expCount));
    }
}

void GameController::intSkillIdPool(int lv) {
    platform::logInfo("初始化技能池");
    canUseAttriSkillIds = std::vector<int32_t>();
    data::AttriSkillCfgMgr::Instance().forEachRecord([&](const data::AttriSkillCfg& row) {
        if (row.UnlockLevel <= lv) canUseAttriSkillIds.push_back(row.ID);
    });
}

std::vector<SkillLvUpInfo> GameController::getNewSkillsIdToChoose() {
    std::vector<SkillLvUpInfo> result;
    if (!canUseAttriSkillIds.empty()) {
        canUseAttriSkillIds = GameUtils::ListRandom(canUseAttriSkillIds);
        const std::size_t take = std::min<std::size_t>(2, canUseAttriSkillIds.size());
        for (std::size_t i = 0; i < take; ++i)
            result.emplace_back(SkillType::Attribute, canUseAttriSkillIds[i]);
    }
    while (result.size() < 3) result.emplace_back(SkillType::Coin, 0);
    return GameUtils::ListRandom(result);
}

void GameController::upLv() {
    if (!playerScript || !playerScript->playerSkillController) return;
    const int shownLv = uiController && uiController->uiExp ? uiController->uiExp->nowShowLv : 1;
    playerScript->playerSkillController->addPlayerSkill(SkillType::Attribute, shownLv % 2 != 0 ? 2 : 1);
}

void GameController::uplvSkillHandle(SkillType type, int id) {
    if (type == SkillType::Coin) {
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
    if (found->second.skillLv != cfg->Maxlv) return false;
    std::erase(canUseAttriSkillIds, id);
    return true;
}

}  // namespace game
