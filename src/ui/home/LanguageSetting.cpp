/*
 * Keeps the language choice as a short text in the settings store and turns it back into the enum.
 * save writes what code returns, load accepts only those two spellings, and applySaved copies a
 * valid choice into GlobalData.
 */
#include "ui/home/LanguageSetting.h"

#include <string>

#include "platform/log/Log.h"
#include "platform/store/SettingsStore.h"

namespace game {
namespace {

platform::SettingsStore& storeOr(platform::SettingsStore* store) {
    return store ? *store : platform::SettingsStore::instance();
}

}  // namespace

std::optional<LanguageEnum> LanguageSetting::load(platform::SettingsStore* store) {
    const std::optional<std::string> saved = storeOr(store).findString(std::string(Key));
    if (!saved) return std::nullopt;
    // The match is exact: EN in capitals counts as unknown and is logged.
    if (*saved == "cn") return LanguageEnum::CN;
    if (*saved == "en") return LanguageEnum::EN;
    platform::logWarn("saved language \"{}\" is neither cn nor en; starting in the default language",
                      platform::clipped(*saved));
    return std::nullopt;
}

void LanguageSetting::save(LanguageEnum language, platform::SettingsStore* store) {
    storeOr(store).setString(std::string(Key), std::string(code(language)));
}

bool LanguageSetting::applySaved(platform::SettingsStore* store) {
    const std::optional<LanguageEnum> saved = load(store);
    // Without a valid choice GlobalData keeps the language it already has.
    if (!saved) return false;
    GlobalData::Instance().language = *saved;
    platform::logInfo("language {} from the settings", code(*saved));
    return true;
}

}  // namespace game
