#pragma once
// The player's battle setting, saved in the settings store like the rest of the save (flags as
// 1 and -1): "ChooseUpgrade" makes a level-up offer three upgrades to choose from (the default)
// or, at -1, grant the fixed one at once. Reduced flashing is a display setting (GameSettings).
// The key's row is in core/SaveKeys.h.
#include "core/SaveKeys.h"

namespace platform {
class SettingsStore;
}

namespace game::BattleSettings {

inline constexpr const char* kChooseUpgradeKey = SaveKeys::ChooseUpgrade.name.data();

// null means the process-wide store.
bool chooseUpgrades(platform::SettingsStore* store = nullptr);
void setChooseUpgrades(bool choose, platform::SettingsStore* store = nullptr);

}  // namespace game::BattleSettings
