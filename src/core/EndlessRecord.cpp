/*
 * Keeps the endless record as separate integers in the caller's settings store or the process-wide
 * one. Nothing is cached here: each query reads the store again, and submit compares a run with
 * those readings before it writes seconds and kills together, so that both describe the same run.
 */
#include "core/EndlessRecord.h"

#include <cmath>

#include "platform/store/SettingsStore.h"

namespace game::EndlessRecord {
namespace {

platform::SettingsStore& storeOr(platform::SettingsStore* store) {
    return store ? *store : platform::SettingsStore::instance();
}

int32_t readCount(platform::SettingsStore& store, std::string_view key) {
    const int v = store.getInt(std::string(key), 0);
    return v > 0 ? v : 0;
}

}  // namespace

bool isOpen(platform::SettingsStore* store) {
    return storeOr(store).getInt(std::string(SaveKeys::EndlessOpen.name), 0) == 1;
}

void open(platform::SettingsStore* store) {
    if (!isOpen(store)) storeOr(store).setInt(std::string(SaveKeys::EndlessOpen.name), 1);
}

int32_t bestSeconds(platform::SettingsStore* store) {
    return readCount(storeOr(store), SaveKeys::EndlessBestSeconds.name);
}

int32_t bestKills(platform::SettingsStore* store) {
    return readCount(storeOr(store), SaveKeys::EndlessBestKills.name);
}

bool submit(float seconds, int32_t kills, platform::SettingsStore* store) {
    const double whole = std::floor(static_cast<double>(seconds));
    // The limit is tested before the cast, since converting a double beyond int32_t is undefined:
    // 90.7 gives 90, 3.0e9 gives 2000000000, and NaN fails the first test and gives 0.
    const int32_t s = whole > 0.0 ? (whole < 2.0e9 ? static_cast<int32_t>(whole) : 2000000000) : 0;
    const int32_t k = kills > 0 ? kills : 0;
    const int32_t best = bestSeconds(store);
    if (s < best || (s == best && k <= bestKills(store))) return false;
    platform::SettingsStore& st = storeOr(store);
    st.setInt(std::string(SaveKeys::EndlessBestSeconds.name), s);
    st.setInt(std::string(SaveKeys::EndlessBestKills.name), k);
    return true;
}

}  // namespace game::EndlessRecord
