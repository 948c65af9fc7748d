#include "content/home/FeelSettingsContent.h"

#include "content/Palette.h"
#include "content/UiBuild.h"

#include <string>

#include "screen/GameSettings.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Ui.h"
#include "ui/home/HomeTexts.h"
#include "ui/home/UIFeelSettings.h"

namespace content {
namespace {

using platform::Button;
using platform::Image;
using platform::Label;
using platform::SceneObject;
using platform::Transform;
using platform::UiSystem;
using platform::Vec2;
using platform::Vec4;
namespace T = game::HomeTexts;

using content::Palette::kButton;
using content::Palette::kGold;
using content::Palette::kInk;
using content::Palette::kPanel;
constexpr float kRowHeight = 50.f;
constexpr int kChooseUpgradesText = 134;
constexpr float kFirstRow = -96.f;
constexpr float kRowStep = 56.f;

float rowY(int row) {
    return kFirstRow - kRowStep * static_cast<float>(row);
}

Label& caption(Transform& w, int row, int textId) {
    Label& l = at(UiSystem::makeLabel("Caption" + std::to_string(row), w, common(textId), 32.f,
                                      Vec2{330.f, kRowHeight}),
                  Vec2{0.f, 1.f}, Vec2{50.f, rowY(row)}, Vec2{330.f, kRowHeight});
    l.align = platform::TextAlign::Left;
    l.color = kInk;
    return l;
}

Button& smallButton(Transform& w, std::string_view name, std::string_view text, float right, int row, float width,
                    std::function<void()> onClick) {
    Button& b = at(UiSystem::makeButton(name, w, text, Vec2{width, kRowHeight - 6.f}, std::move(onClick)),
                   Vec2{1.f, 1.f}, Vec2{right, rowY(row) - 3.f}, Vec2{width, kRowHeight - 6.f});
    b.object().getComponentInChildren<Label>()->color = kInk;
    return b;
}

// A volume row: caption, "-", the value, "+".
Label& volumeRow(Transform& w, int row, int textId, std::function<void(int)> change) {
    caption(w, row, textId);
    constexpr int step = game::UIFeelSettings::kVolumeStep;
    smallButton(w, "Down" + std::to_string(row), "-", -290.f, row, 80.f, [change] { change(-step); })
        .object()
        .getComponent<Image>()
        ->color = kButton;
    Label& value = at(UiSystem::makeLabel("Value" + std::to_string(row), w, "", 32.f, Vec2{130.f, kRowHeight}),
                      Vec2{1.f, 1.f}, Vec2{-150.f, rowY(row)}, Vec2{130.f, kRowHeight});
    value.color = kGold;
    smallButton(w, "Up" + std::to_string(row), "+", -60.f, row, 80.f, [change] { change(step); })
        .object()
        .getComponent<Image>()
        ->color = kButton;
    return value;
}

platform::Toggle& toggleRow(Transform& w, int row, int textId, std::function<void()> change) {
    caption(w, row, textId);
    return at(UiSystem::makeToggle("Toggle" + std::to_string(row), w, Vec2{56.f}, false,
                                   [change](bool) { change(); }),
              Vec2{1.f, 1.f}, Vec2{-72.f, rowY(row) - 2.f}, Vec2{56.f});
}

}  // namespace

SceneObject& buildFeelSettings(Transform& overlay) {
    // The button under the settings window that opens the window, made first so that the
    // window is drawn over it.
    Button& open = at(UiSystem::makeButton("FeelSettingsBtn", overlay, common(T::SoundAndDisplay),
                                           Vec2{320.f, 56.f}, nullptr),
                      Vec2{0.5f}, Vec2{0.f, -200.f}, Vec2{320.f, 56.f});
    open.object().getComponentInChildren<Label>()->color = kInk;
    open.object().getComponent<Image>()->color = kButton;

    // A full-screen shade of its own, so that a tap beside the window closes only this one.
    Image& shade = UiSystem::makeImage("FeelSettings", overlay, Vec4{0.f, 0.f, 0.f, 0.5f});
    shade.object().getComponent<platform::UiRect>()->stretchToParent();
    SceneObject& panel = shade.object();
    shade.object().addComponent<Button>([&panel] { panel.setActive(false); }).pressedTint = Vec4{1.f};
    auto& settings = panel.addComponent<game::UIFeelSettings>();

    Image& window = at(UiSystem::makeImage("Window", shade.transform(), kPanel,
                                           Vec2{820.f, 700.f}),
                       Vec2{0.5f}, Vec2{0.f, 0.f}, Vec2{820.f, 700.f});
    window.cornerRadius = 22.f;
    window.outlineWidth = 3.f;
    window.outlineColor = kGold;
    Transform& w = window.transform();
    Label& title = at(UiSystem::makeLabel("Title", w, common(T::SoundAndDisplay), 40.f, Vec2{600.f, 56.f}),
                      Vec2{0.5f, 1.f}, Vec2{0.f, -24.f}, Vec2{600.f, 56.f});
    title.color = kGold;

    settings.musicValue = &volumeRow(w, 0, T::MusicVolume, [&settings](int d) { settings.onClickMusic(d); });
    settings.soundValue = &volumeRow(w, 1, T::SoundVolume, [&settings](int d) { settings.onClickSound(d); });
    settings.shakeToggle = &toggleRow(w, 2, T::ScreenShake, [&settings] { settings.onShakeToggleChange(); });
    settings.numbersToggle = &toggleRow(w, 3, T::DamageNumbers, [&settings] { settings.onNumbersToggleChange(); });
    settings.flashingToggle =
        &toggleRow(w, 4, T::ReducedFlashing, [&settings] { settings.onFlashingToggleChange(); });
    // The battle's level-ups: a choice of upgrades, or the fixed grant.
    settings.chooseUpgradeToggle =
        &toggleRow(w, 6, kChooseUpgradesText, [&settings] { settings.onChooseUpgradeToggleChange(); });
    caption(w, 5, T::TextSize);
    for (std::size_t i = 0; i < game::GameSettings::kTextSizes.size(); ++i) {
        const int percent = game::GameSettings::kTextSizes[i];
        Button& b = smallButton(w, "TextSize" + std::to_string(percent), std::to_string(percent) + "%",
                                -60.f - 130.f * static_cast<float>(2 - i), 5, 120.f,
                                [&settings, percent] { settings.onClickTextSize(percent); });
        settings.textSizeBgs[i] = b.object().getComponent<Image>();
    }
    // The scene's resolution (automatic or a fixed share) and the frame rate, for battery.
    caption(w, 7, T::RenderScale);
    for (std::size_t i = 0; i < game::GameSettings::kRenderScales.size(); ++i) {
        const int percent = game::GameSettings::kRenderScales[i];
        const std::string text = percent == 0 ? common(T::RenderScaleAuto) : std::to_string(percent) + "%";
        Button& b = smallButton(w, "RenderScale" + std::to_string(percent), text,
                                -60.f - 110.f * static_cast<float>(3 - i), 7, 100.f,
                                [&settings, percent] { settings.onClickRenderScale(percent); });
        settings.renderScaleBgs[i] = b.object().getComponent<Image>();
    }
    caption(w, 8, T::FrameRate);
    for (std::size_t i = 0; i < game::GameSettings::kFrameRates.size(); ++i) {
        const int fps = game::GameSettings::kFrameRates[i];
        Button& b = smallButton(w, "FrameRate" + std::to_string(fps), std::to_string(fps),
                                -60.f - 130.f * static_cast<float>(1 - i), 8, 120.f,
                                [&settings, fps] { settings.onClickFrameRate(fps); });
        settings.frameRateBgs[i] = b.object().getComponent<Image>();
    }
    Button& close = at(UiSystem::makeButton("CloseBtn", w, common(T::Close), Vec2{220.f, 56.f},
                                            [&panel] { panel.setActive(false); }),
                       Vec2{0.5f, 0.f}, Vec2{0.f, 18.f}, Vec2{220.f, 56.f});
    (void)close;
    panel.setActive(false);

    open.onClick = [&panel] { panel.setActive(true); };
    return panel;
}

}  // namespace content
