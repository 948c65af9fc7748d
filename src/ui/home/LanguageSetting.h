#pragma once
// The player's choice of interface language, kept in the settings store under a key of its
// own. The choice takes effect at the next start: the game reads it once at start when the
// command line names no language.
#include <optional>
#include <string_view>

#include "core/GlobalData.h"
#include "core/SaveKeys.h"

namespace platform {
class SettingsStore;
}

namespace game {

struct LanguageSetting {
    // The store key (its row is in core/SaveKeys.h); its value is the text "cn" or "en".
    static constexpr std::string_view Key = SaveKeys::Language.name;

    // The saved choice, or nothing when none was made (or the saved text is not a language,
    // which is logged). null means the process-wide store.
    static std::optional<LanguageEnum> load(platform::SettingsStore* store = nullptr);
    static void save(LanguageEnum language, platform::SettingsStore* store = nullptr);
    // Sets GlobalData's language from the saved choice, if there is one; the start-up calls
    // this when no --lang was given. Returns whether a saved choice was applied.
    static bool applySaved(platform::SettingsStore* store = nullptr);

    static std::string_view code(LanguageEnum language) { return language == LanguageEnum::EN ? "en" : "cn"; }
};

}  // namespace game
