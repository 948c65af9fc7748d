#pragma once
// The pause panel: resume, the battle settings, and leaving the battle (after a confirmation;
// it counts as a defeat and pays the coins picked up as a defeat does).
#include "platform/scene/Component.h"

namespace platform {
class PressGuard;
class SceneObject;
class Toggle;
}  // namespace platform

namespace game {

class GameUIController;

class UIPausePanel : public platform::Component {
public:
    // Set by the scene: the three pages of the panel and the settings' switches.
    GameUIController* ui = nullptr;
    platform::SceneObject* mainPage = nullptr;
    platform::SceneObject* settingsPage = nullptr;
    platform::SceneObject* confirmPage = nullptr;
    platform::Toggle* vibrateToggle = nullptr;
    platform::Toggle* chooseUpgradeToggle = nullptr;
    platform::Toggle* reducedFlashingToggle = nullptr;
    // On the panel: it takes only presses that begin after it shows.
    platform::PressGuard* pressGuard = nullptr;

    void onClickSettings();
    void onClickBack();
    void onClickLeave();
    void onClickCancelLeave();
    // Escape, the pad's Start or B: a page back, or from the main page the panel closes as
    // with resume.
    void back();
    // Leaves the battle: time runs again, and the battle ends as lost.
    void onConfirmLeave();
    // The switches' value changes.
    void onVibrateChange(bool on);
    void onChooseUpgradeChange(bool on);
    void onReducedFlashingChange(bool on);

protected:
    // The scene adds the panel before its pages, so activation may see them unset.
    void onActivated() override;
    void onStart() override;

private:
    void showPage(platform::SceneObject* page);
};

}  // namespace game
