#pragma once
// The sound and display settings: music and sound volume, screen shake, damage numbers,
// reduced flashing and the text size. Each change is saved and applied at once.
#include <array>

#include "platform/scene/Component.h"

namespace platform {
class Image;
class Label;
class Toggle;
}  // namespace platform

namespace game {

class UIFeelSettings : public platform::Component {
public:
    static constexpr int kVolumeStep = 10;

    // Set by the scene.
    platform::Label* musicValue = nullptr;
    platform::Label* soundValue = nullptr;
    platform::Toggle* shakeToggle = nullptr;
    platform::Toggle* numbersToggle = nullptr;
    platform::Toggle* flashingToggle = nullptr;
    // Level-ups offer a choice of upgrades (core/BattleSettings.h).
    platform::Toggle* chooseUpgradeToggle = nullptr;
    // The faces of the 100 %, 125 % and 150 % buttons, highlighted by the chosen size.
    std::array<platform::Image*, 3> textSizeBgs{};
    platform::Vec4 chosenColor{0.93333334f, 0.6862745f, 0.f, 1.f};
    platform::Vec4 otherColor{0.23137255f, 0.24705882f, 0.34117648f, 1.f};

    // The volume buttons: delta is +kVolumeStep or -kVolumeStep.
    void onClickMusic(int delta);
    void onClickSound(int delta);
    void onShakeToggleChange();
    void onNumbersToggleChange();
    void onFlashingToggleChange();
    void onChooseUpgradeToggleChange();
    void onClickTextSize(int percent);

protected:
    void onActivated() override;
    void onStart() override;

private:
    void fresh();
};

}  // namespace game
