/*
 * Turns a state into its fixed name through a plain switch.
 */
#include "enemies/EnemyStates.h"

namespace game {

std::string_view enemyStateName(EnemyStates state) {
    switch (state) {
        case EnemyStates::Move:
            return "Move";
        case EnemyStates::Attack:
            return "Attack";
        case EnemyStates::Die:
            return "Die";
        case EnemyStates::Pool:
            return "Pool";
        case EnemyStates::Attack2:
            return "Attack2";
        case EnemyStates::PreAttack:
            return "PreAttack";
        case EnemyStates::AfterAttack:
            return "AfterAttack";
    }
    // Reached only by a number cast to the enumeration, such as 7; a new state needs its own case
    // above.
    return "Unknown";
}

}  // namespace game
