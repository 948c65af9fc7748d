/*
 * Switches the pause panel between its pages, passes the switches' changes on to the settings, and
 * ends the battle when leaving is confirmed. The page buttons and back() go through showPage,
 * which turns the other pages off as it turns one on. Activation returns to the main page and
 * reads the switches anew, so the panel does not reopen on the page it was closed on.
 */
#include "ui/UIPausePanel.h"

#include "ui/HudBattle.h"

#include "analytics/TapTapEventManager.h"
#include "core/BattleSettings.h"
#include "core/GamePause.h"
#include "core/PlayerData.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRefs.h"
#include "platform/ui/Controls.h"
#include "screen/GameSettings.h"
#include "ui/GameUIController.h"

namespace game {

void UIPausePanel::onActivated() {
    showPage(mainPage);
    // Set without notifying, so that filling in the stored values does not run the change
    // handlers, which would write them back and send the vibrate event.
    if (vibrateToggle) vibrateToggle->setIsOnWithoutNotify(PlayerData::Instance().AllowVibrate());
    if (chooseUpgradeToggle) chooseUpgradeToggle->setIsOnWithoutNotify(BattleSettings::chooseUpgrades());
    if (reducedFlashingToggle)
        reducedFlashingToggle->setIsOnWithoutNotify(GameSettings::Instance().reducedFlashing());
}

void UIPausePanel::onStart() {
    platform::checkSceneRefs(
        *this, "UIPausePanel",
        {SCENE_REF(ui), SCENE_REF(mainPage), SCENE_REF(settingsPage), SCENE_REF(confirmPage),
         SCENE_REF(vibrateToggle), SCENE_REF(chooseUpgradeToggle), SCENE_REF(reducedFlashingToggle),
         SCENE_REF(pressGuard)});
}

void UIPausePanel::showPage(platform::SceneObject* page) {
    for (platform::SceneObject* p : {mainPage, settingsPage, confirmPage})
        if (p) p->setActive(p == page);
}

void UIPausePanel::onClickSettings() {
    showPage(settingsPage);
}

void UIPausePanel::onClickBack() {
    showPage(mainPage);
}

void UIPausePanel::onClickLeave() {
    showPage(confirmPage);
}

void UIPausePanel::onClickCancelLeave() {
    showPage(mainPage);
}

void UIPausePanel::back() {
    // With no main page set this falls through to resume.
    if (mainPage && !mainPage->activeSelf()) {
        showPage(mainPage);
        return;
    }
    if (ui) ui->onClickResumeBtn();
}

void UIPausePanel::onConfirmLeave() {
    object().setActive(false);
    // Leaving is no pause: the result page and the scenes after it run in normal time.
    GamePause::endBattle();
    HudBattle& battle = HudBattle::current();
    // The pause has been ended before this check, so time runs again even when the battle is
    // already over; only a battle still on is left as lost.
    if (!battle.isGameing()) return;
    platform::logInfo("the player leaves the battle; it counts as lost");
    battle.leaveBattle();
}

void UIPausePanel::onVibrateChange(bool on) {
    platform::logInfo("vibrate switch: {}", on ? "True" : "False");
    PlayerData::Instance().setAllowVibrate(on);
    TapTapEventManager::TapTapEventSetVibrate(on ? 1 : 2);
}

void UIPausePanel::onChooseUpgradeChange(bool on) {
    BattleSettings::setChooseUpgrades(on);
}

void UIPausePanel::onReducedFlashingChange(bool on) {
    GameSettings::Instance().setReducedFlashing(on);
}

}  // namespace game
