#include "core/BattleSettings.h"

#include "platform/store/SettingsStore.h"

namespace game::BattleSettings {
namespace {

platform::SettingsStore& storeOr(platform::SettingsStore* store) {
    return store ? *store : platform::SettingsStore::instance();
}

// A flag is 1 or -1; anything else (absent, a stray value) reads as the default.
bool readFlag(platform::SettingsStore& store, const char* key, bool defaultValue) {
    const int v = store.getInt(key, 0);
    if (v == 1) return true;
    if (v == -1) return false;
    return defaultValue;
}

}  // namespace

bool chooseUpgrades(platform::SettingsStore* store) {
    return readFlag(storeOr(store), kChooseUpgradeKey, true);
}
void setChooseUpgrades(bool choose, platform::SettingsStore* store) {
    storeOr(store).setInt(kChooseUpgradeKey, choose ? 1 : -1);
}

}  // namespace game::BattleSettings
