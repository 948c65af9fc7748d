#pragma once
// A scene for looking at the multi-phase attacks: a hero standing still in the middle and a
// miner at shell distance, a miner at disc distance, a charger and a jumper around it, driven
// as in a battle (`game --scene EnemyAttackArena --screenshot FILE --screenshot-at S --fixed-frames`).
namespace content {

inline constexpr const char* kAttackArenaScene = "EnemyAttackArena";

void registerAttackArena();

}  // namespace content
