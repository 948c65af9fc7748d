/*
 * Looks a round up by its number in the endless table, whose ids run from 1, and extrapolates in a
 * straight line past the end.
 */
#include "battle/EndlessRounds.h"

#include <algorithm>

#include "data/ConfigManagers.h"

namespace game {

EndlessRound endlessRound(int32_t round) {
    const auto& table = data::EndlessCfgMgr::Instance();
    const auto last = static_cast<int32_t>(table.size());
    EndlessRound out;
    if (last == 0) return out;
    const int32_t r = std::max(round, 1);
    const data::EndlessCfg* row = table.GetDataByID(std::min(r, last));
    if (!row) return out;
    out.waves = row->WaveConfig;
    out.hpAdd = row->EnemyHpAdd;
    out.damageAdd = row->EnemyDamageAdd;
    if (r <= last || last < 2) return out;
    const data::EndlessCfg* before = table.GetDataByID(last - 1);
    if (!before) return out;
    const auto beyond = static_cast<float>(r - last);
    // With hpAdd 2.0 and 2.5 in the last two of 10 rows, round 12 gets 2.5 + 0.5 * 2 = 3.5.
    out.hpAdd += (row->EnemyHpAdd - before->EnemyHpAdd) * beyond;
    out.damageAdd += (row->EnemyDamageAdd - before->EnemyDamageAdd) * beyond;
    return out;
}

}  // namespace game
