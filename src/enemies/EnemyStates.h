#pragma once
// The enemy state machine's states and the extra effects a hit can carry.
#include <cstdint>
#include <string_view>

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

// On enemies: BeatBack knocks back, SlowDown slows, Dizziness stuns; Empty and BeatFly add nothing.
enum class SkillEffectType : int32_t {
    Empty = 0,
    BeatBack = 1,
    BeatFly = 2,
    SlowDown = 3,
    Dizziness = 4,
};

}  // namespace game
