#pragma once
// The character's states. In Die and Succ it neither moves nor attacks; Die is final for a battle.
#include <cstdint>

namespace game {

enum class PlayerStates : int32_t {
    Idle = 0,
    Move = 1,
    Die = 2,
    Succ = 3,
};

}  // namespace game
