#pragma once
// The player's battle setting, saved in the settings store like the rest of the save (flags as
// 1 and -1): "ChooseUpgrade" makes a level-up offer three upgrades to choose from (the default)
// or, at -1, grant the fixed one at once. Reduced flashing is a display setting (GameSettings).
namespace game::BattleSettings {

inline constexpr const char* kChooseUpgradeKey = "ChooseUpgrade";

bool chooseUpgrades();
void setChooseUpgrades(bool choose);

}  // namespace game::BattleSettings
