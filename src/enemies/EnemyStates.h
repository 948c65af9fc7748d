#pragma once
// The enemy state machine's states (the effects a hit can carry are in core/SkillTypes.h).
#include <cstdint>
#include <string_view>

#include "core/SkillTypes.h"

namespace game {

enum class EnemyStates : int32_t {
    Move = 0,
    Attack = 1,
    Die = 2,
    Pool = 3,
    Attack2 = 4,      // a kind's second attack (jump, spinning discs)
    PreAttack = 5,    // wind-up of a charge
    AfterAttack = 6,  // recovery of a charge
};

// The member name ("Move"); a value outside the enumeration gives "Unknown".
std::string_view enemyStateName(EnemyStates state);

}  // namespace game
