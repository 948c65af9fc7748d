/*
 * Shows the stored vibration and language choices whenever the panel is activated, and stores a
 * new one as soon as its control reports it. The language handler only saves: the running language
 * in GlobalData stays as it is, and the note appears while the two differ. Both activation and the
 * language buttons go through freshLanguage, so highlight and note follow one rule.
 */
#include "ui/home/UISettingPanel.h"

#include "analytics/TapTapEventManager.h"
#include "core/PlayerData.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRefs.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"
#include "ui/home/LanguageSetting.h"

namespace game {

void UISettingPanel::onActivated() {
    // Showing the saved state is no change by the player: nothing is logged, saved or reported.
    if (vibrateToggle) vibrateToggle->setIsOnWithoutNotify(PlayerData::Instance().AllowVibrate());
    // With no saved choice the running language counts as chosen, which keeps the note hidden.
    freshLanguage(LanguageSetting::load().value_or(GlobalData::Instance().language));
}

void UISettingPanel::onStart() {
    // Checked, not relied on: activation runs while the scene is still setting them.
    platform::checkSceneRefs(*this, "UISettingPanel",
                             {SCENE_REF(vibrateToggle), SCENE_REF(languageCnBg), SCENE_REF(languageEnBg),
                              SCENE_REF(languageNote)});
}

void UISettingPanel::onVibrateToggleChange() {
    if (!vibrateToggle) return;
    const bool on = vibrateToggle->isOn();
    platform::logInfo("vibrate switch: {}", on ? "True" : "False");
    PlayerData::Instance().setAllowVibrate(on);
    // The event's code is 1 for on and 2 for off, not 1 and 0.
    TapTapEventManager::TapTapEventSetVibrate(on ? 1 : 2);
}

void UISettingPanel::onClickLanguage(LanguageEnum language) {
    LanguageSetting::save(language);
    platform::logInfo("language {} chosen for the next start", LanguageSetting::code(language));
    freshLanguage(language);
}

void UISettingPanel::freshLanguage(LanguageEnum chosen) {
    if (languageCnBg) languageCnBg->color = chosen == LanguageEnum::CN ? chosenColor : otherColor;
    if (languageEnBg) languageEnBg->color = chosen == LanguageEnum::EN ? chosenColor : otherColor;
    if (languageNote) languageNote->object().setActive(chosen != GlobalData::Instance().language);
}

}  // namespace game
