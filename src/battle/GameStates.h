#pragma once
// The battle's states. Succ and Fail are final for a battle.
#include <cstdint>

namespace game {

enum class GameStates : int32_t {
    Home = 0,
    Playing = 1,
    Playing_Pause = 2,
    Succ = 3,
    Fail = 4,
};

}  // namespace game
