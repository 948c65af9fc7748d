#include "core/BattleSettings.h"

#include "platform/store/SettingsStore.h"

namespace game::BattleSettings {
namespace {

// A flag is 1 or -1; anything else (absent, a stray value) reads as the default.
bool readFlag(const char* key, bool defaultValue) {
    const int v = platform::SettingsStore::instance().getInt(key, 0);
    if (v == 1) return true;
    if (v == -1) return false;
    return defaultValue;
}

void writeFlag(const char* key, bool on) {
    platform::SettingsStore::instance().setInt(key, on ? 1 : -1);
}

}  // namespace

bool chooseUpgrades() {
    return readFlag(kChooseUpgradeKey, true);
}
void setChooseUpgrades(bool choose) {
    writeFlag(kChooseUpgradeKey, choose);
}

}  // namespace game::BattleSettings
