#pragma once
// Battle levels: the experience of the gems collected in one battle, counted against the design
// table BattleLvCfg (the experience from each level to the next). Past the table's last level
// every further level needs as much as that last one.
#include <cstdint>

namespace game {

struct BattleLevel {
    int32_t lv = 1;       // the level reached [Limit: >= 1]
    int32_t expInLv = 0;  // experience gathered towards the next level
    int32_t needExp = 0;  // experience from lv to lv + 1; 0 when the table is empty
    // expInLv / needExp, 0 to below 1 (0 when nothing can be gained).
    float share() const {
        return needExp > 0 ? static_cast<float>(expInLv) / static_cast<float>(needExp) : 0.f;
    }
};

// The level that totalExp reaches from level 1. With an empty table the battle stays at level 1.
BattleLevel battleLevelForExp(int64_t totalExp);

}  // namespace game
