#pragma once
// The sound and display settings: music and sound volume, screen shake, damage numbers,
// reduced flashing, the text size, the scene's resolution and the frame rate. Each change is
// saved and applied at once. The rows are shown on two pages, picked by the page tabs.
#include <array>

#include "platform/scene/Component.h"

namespace platform {
class Image;
class Label;
class SceneObject;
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
    // The faces of the automatic, 100 %, 75 % and 50 % resolution buttons and of the 30 and 60
    // frame rate buttons (GameSettings::kRenderScales, kFrameRates).
    std::array<platform::Image*, 4> renderScaleBgs{};
    std::array<platform::Image*, 2> frameRateBgs{};
    // The two pages of rows and the faces of their tabs, the shown page's highlighted.
    std::array<platform::SceneObject*, 2> pages{};
    std::array<platform::Image*, 2> pageTabBgs{};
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
    void onClickRenderScale(int percent);
    void onClickFrameRate(int framesPerSecond);
    // Shows the page of that index (0 or 1) and hides the other.
    void showPage(int index);
    int shownPage() const { return page_; }

protected:
    void onActivated() override;
    void onStart() override;

private:
    void fresh();
    int page_ = 0;
};

}  // namespace game
