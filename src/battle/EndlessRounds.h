#pragma once
// Endless mode's rounds from the design table EndlessCfg: round r's waves and the enemies' hit
// points and damage multipliers. Past the table's last row its waves come again, the multipliers
// raised each round by the step between the last two rows (none with a single row).
#include <cstdint>
#include <vector>

namespace game {

struct EndlessRound {
    std::vector<int32_t> waves;  // WaveConfigCfg ids, in order; empty without a table
    float hpAdd = 1.f;
    float damageAdd = 1.f;
};

// Round r, from 1; r below 1 counts as 1.
EndlessRound endlessRound(int32_t round);

}  // namespace game
