/*
 * Walks the level table upwards from level 1, taking each level's need out of the total until the
 * rest no longer covers the next one.
 */
#include "battle/BattleLevels.h"

#include "data/ConfigManagers.h"

namespace game {

BattleLevel battleLevelForExp(int64_t totalExp) {
    const auto& table = data::BattleLvCfgMgr::Instance();
    BattleLevel level;
    int32_t lastNeed = 0;
    int64_t left = totalExp > 0 ? totalExp : 0;
    for (;;) {
        const data::BattleLvCfg* row = table.GetDataByID(level.lv);
        // A missing row or a need of zero or less repeats the last valid need; with none yet, the
        // loop ends at level 1.
        const int32_t need = row && row->NeedExp > 0 ? row->NeedExp : lastNeed;
        if (need <= 0) break;
        lastNeed = need;
        if (left < need) {
            level.expInLv = static_cast<int32_t>(left);
            level.needExp = need;
            return level;
        }
        left -= need;
        ++level.lv;
        if (!row) {
            // Past the table: the rest goes in whole levels of the last need at once.
            const int64_t more = left / need;
            // With a single row needing 100, 450 experience leaves 250 at level 3; two more levels
            // give level 5 with 50 left.
            level.lv += static_cast<int32_t>(more);
            left -= more * need;
            level.expInLv = static_cast<int32_t>(left);
            level.needExp = need;
            return level;
        }
    }
    return level;
}

}  // namespace game
