#pragma once
// The player's battle settings, saved in the settings store like the rest of the save
// (flags as 1 and -1):
//   "ChooseUpgrade"   a level-up offers three upgrades to choose from (default), or grants
//                     the fixed one at once (-1);
//   "ReducedFlashing" warnings stay steady instead of flashing (1); off by default.
namespace game::BattleSettings {

inline constexpr const char* kChooseUpgradeKey = "ChooseUpgrade";
inline constexpr const char* kReducedFlashingKey = "ReducedFlashing";

bool chooseUpgrades();
void setChooseUpgrades(bool choose);
bool reducedFlashing();
void setReducedFlashing(bool reduced);

}  // namespace game::BattleSettings
