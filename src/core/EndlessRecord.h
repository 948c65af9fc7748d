#pragma once
// Endless mode's saved record: whether it is open (the last chapter has been won) and its best
// run, the whole seconds survived and the kills of that run. Saved in the settings store like
// the rest of the save; the keys' rows are in core/SaveKeys.h. A stored value that is not a
// whole number of 0 or more reads as none.
#include <cstdint>

#include "core/SaveKeys.h"

namespace platform {
class SettingsStore;
}

namespace game::EndlessRecord {

// null means the process-wide store.
bool isOpen(platform::SettingsStore* store = nullptr);
void open(platform::SettingsStore* store = nullptr);
int32_t bestSeconds(platform::SettingsStore* store = nullptr);
int32_t bestKills(platform::SettingsStore* store = nullptr);
// A run ended after seconds with kills: kept when it lasted longer than the best (a tie with
// more kills counts as better). True when it is the new best.
bool submit(float seconds, int32_t kills, platform::SettingsStore* store = nullptr);

}  // namespace game::EndlessRecord
