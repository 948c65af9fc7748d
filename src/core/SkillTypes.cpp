/*
 * Builds the skills held in battle from config rows. A missing row is logged and leaves a null
 * pointer, so the battle goes on without that bonus. Attribute skills climb from level row to
 * level row, while special skills stay on their level 1 row and carry a timer.
 */
#include "core/SkillTypes.h"

#include <algorithm>

#include "data/ConfigManagers.h"
#include "platform/log/Log.h"

namespace game {

AttriSkillIns::AttriSkillIns(int32_t id) : skillId(id) {
    attriSkillCfg = data::AttriSkillCfgMgr::Instance().GetDataByID(id);
    if (!attriSkillCfg)
        platform::logError("attribute skill {} has no AttriSkillCfg row; it gives no bonus", id);
    // Starting from 0 lets upLv take the first step: with a Maxlv of 1 or more, a new skill ends
    // here at level 1 with its row looked up.
    skillLv = 0;
    upLv();
}

void AttriSkillIns::upLv() {
    // Without its row the skill cannot level; it stays at 0 and gives no bonus.
    const int32_t maxLv = attriSkillCfg ? attriSkillCfg->Maxlv : 0;
    if (skillLv >= maxLv) return;
    skillLv += 1;
    attriSkillUpdateCfg = data::AttriSkillUpdateCfgMgr::Instance().GetDataByIDAndLv(skillId, skillLv);
    if (!attriSkillUpdateCfg)
        platform::logError("attribute skill {} has no AttriSkillUpdateCfg row for level {}", skillId,
                           skillLv);
}

SpecialSkillIns::SpecialSkillIns(int32_t id) : skillId(id) {
    specialSkillCfg = data::SpecialSkillCfgMgr::Instance().GetDataByID(id);
    if (!specialSkillCfg) platform::logError("special skill {} has no SpecialSkillCfg row", id);
    freshLastTime();
}

void SpecialSkillIns::freshLastTime() {
    specialSkillUpdateCfg = data::SpecialSkillUpdateCfgMgr::Instance().GetDataByIDAndLv(skillId, 1);
    if (!specialSkillUpdateCfg) {
        platform::logError("special skill {} has no SpecialSkillUpdateCfg row for level 1; it gives no bonus",
                           skillId);
        lastTime = 0.f;
        return;
    }
    // The time is replaced, not added: with 3 left and a LastTime of 10, taking the skill again
    // gives 10, not 13.
    lastTime = static_cast<float>(specialSkillUpdateCfg->LastTime);
}

void SpecialSkillIns::countDown(float seconds) {
    // With 0.5 left, 0.8 seconds give max(-0.3, 0) = 0; a zero or negative step changes nothing.
    if (seconds > 0.f) lastTime = std::max(lastTime - seconds, 0.f);
}

}  // namespace game
