/*
 * Connects the controls of the settings pages to the stored settings. fresh copies the stored
 * state into the labels, toggles and button colours, and runs at each activation. Volume and
 * choice buttons write a setting and then call fresh, while the toggle handlers only write, as the
 * toggle has already changed on screen. showPage works apart from this and switches between the
 * pages and their tabs.
 */
#include "ui/home/UIFeelSettings.h"

#include <string>

#include "core/BattleSettings.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRefs.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"
#include "screen/GameSettings.h"

namespace game {

void UIFeelSettings::onActivated() {
    fresh();
}

void UIFeelSettings::onStart() {
    // Checked, not relied on: activation runs while the scene is still setting them.
    platform::checkSceneRefs(
        *this, "UIFeelSettings",
        {SCENE_REF(musicValue), SCENE_REF(soundValue), SCENE_REF(shakeToggle), SCENE_REF(numbersToggle),
         SCENE_REF(flashingToggle), SCENE_REF(chooseUpgradeToggle)});
    // Each entry is checked on its own, so that a missing one is reported with its index, such as
    // textSizeBgs[2].
    for (std::size_t i = 0; i < textSizeBgs.size(); ++i)
        platform::checkSceneRefs(*this, "UIFeelSettings",
                                 {{"textSizeBgs[" + std::to_string(i) + "]", textSizeBgs[i]}});
    for (std::size_t i = 0; i < renderScaleBgs.size(); ++i)
        platform::checkSceneRefs(*this, "UIFeelSettings",
                                 {{"renderScaleBgs[" + std::to_string(i) + "]", renderScaleBgs[i]}});
    for (std::size_t i = 0; i < frameRateBgs.size(); ++i)
        platform::checkSceneRefs(*this, "UIFeelSettings",
                                 {{"frameRateBgs[" + std::to_string(i) + "]", frameRateBgs[i]}});
}

void UIFeelSettings::fresh() {
    const GameSettings& s = GameSettings::Instance();
    if (musicValue) musicValue->setText(std::to_string(s.musicVolume()) + "%");
    if (soundValue) soundValue->setText(std::to_string(s.soundVolume()) + "%");
    // Showing the saved state is no change by the player.
    if (shakeToggle) shakeToggle->setIsOnWithoutNotify(s.screenShake());
    if (numbersToggle) numbersToggle->setIsOnWithoutNotify(s.damageNumbers());
    if (flashingToggle) flashingToggle->setIsOnWithoutNotify(s.reducedFlashing());
    // Kept in BattleSettings, not in GameSettings like the other values here.
    if (chooseUpgradeToggle) chooseUpgradeToggle->setIsOnWithoutNotify(BattleSettings::chooseUpgrades());
    // Background i stands for kTextSizes[i], so the scene must set them in the table's order. The
    // button whose size equals the saved one gets chosenColor; the two lists below work the same
    // way.
    for (std::size_t i = 0; i < textSizeBgs.size(); ++i)
        if (textSizeBgs[i])
            textSizeBgs[i]->color = GameSettings::kTextSizes[i] == s.textSize() ? chosenColor : otherColor;
    for (std::size_t i = 0; i < renderScaleBgs.size(); ++i)
        if (renderScaleBgs[i])
            renderScaleBgs[i]->color =
                GameSettings::kRenderScales[i] == s.renderScale() ? chosenColor : otherColor;
    for (std::size_t i = 0; i < frameRateBgs.size(); ++i)
        if (frameRateBgs[i])
            frameRateBgs[i]->color = GameSettings::kFrameRates[i] == s.frameRate() ? chosenColor : otherColor;
}

void UIFeelSettings::onClickMusic(int delta) {
    GameSettings& s = GameSettings::Instance();
    // delta is a signed step: at a volume of 70, a delta of -10 asks for 60.
    s.setMusicVolume(s.musicVolume() + delta);
    // Redraws from GameSettings and not from the sum, so the label shows the value that was kept.
    fresh();
}

void UIFeelSettings::onClickSound(int delta) {
    GameSettings& s = GameSettings::Instance();
    s.setSoundVolume(s.soundVolume() + delta);
    fresh();
}

void UIFeelSettings::onShakeToggleChange() {
    if (shakeToggle) GameSettings::Instance().setScreenShake(shakeToggle->isOn());
}

void UIFeelSettings::onNumbersToggleChange() {
    if (numbersToggle) GameSettings::Instance().setDamageNumbers(numbersToggle->isOn());
}

void UIFeelSettings::onFlashingToggleChange() {
    if (flashingToggle) GameSettings::Instance().setReducedFlashing(flashingToggle->isOn());
}

void UIFeelSettings::onChooseUpgradeToggleChange() {
    if (chooseUpgradeToggle) BattleSettings::setChooseUpgrades(chooseUpgradeToggle->isOn());
}

// percent is the size itself, not a place in kTextSizes; fresh finds the button to highlight by
// comparing values.
void UIFeelSettings::onClickTextSize(int percent) {
    GameSettings::Instance().setTextSize(percent);
    fresh();
}

}  // namespace game

namespace game {

void UIFeelSettings::onClickRenderScale(int percent) {
    GameSettings::Instance().setRenderScale(percent);
    fresh();
}

// Takes the rate itself, as the text size does, and lets fresh move the highlight.
void UIFeelSettings::onClickFrameRate(int framesPerSecond) {
    GameSettings::Instance().setFrameRate(framesPerSecond);
    fresh();
}

}  // namespace game

namespace game {

void UIFeelSettings::showPage(int index) {
    // An index outside the pages changes nothing: page_ and the page on show stay as they are.
    if (index < 0 || index >= static_cast<int>(pages.size())) return;
    page_ = index;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // With three pages and index 1, page 1 is switched on and pages 0 and 2 off, so no two
        // pages stay open together.
        const bool shown = static_cast<int>(i) == index;
        if (pages[i]) pages[i]->setActive(shown);
        // Read with the index of pages, so pageTabBgs needs a slot for every page; a slot may be
        // null.
        if (pageTabBgs[i]) pageTabBgs[i]->color = shown ? chosenColor : otherColor;
    }
}

}  // namespace game
