/*
 * Builds the sound and display window as a hidden full-screen shade with a centred window on it,
 * plus the button that shows it. The row helpers turn a slot number into a position and give the
 * caption the width that the controls on its right leave free. The controls hold no settings
 * logic: their callbacks call the UIFeelSettings component on the shade, and the builder hands
 * that component pointers to the value labels, toggles, pages and button backgrounds. Those
 * pointers are filled before showPage(0) runs, and the shade is hidden last.
 */
#include "content/home/FeelSettingsContent.h"

#include "content/Palette.h"
#include "content/UiBuild.h"

#include <string>

#include "platform/scene/SceneObject.h"
#include "platform/ui/Ui.h"
#include "screen/GameSettings.h"
#include "ui/home/HomeTexts.h"
#include "ui/home/UIFeelSettings.h"

namespace content {
namespace {

using platform::Button;
using platform::Image;
using platform::Label;
using platform::SceneObject;
using platform::Transform;
using platform::UiRect;
using platform::UiSystem;
using platform::Vec2;
using platform::Vec4;
namespace T = game::HomeTexts;

using content::Palette::kButton;
using content::Palette::kGold;
using content::Palette::kInk;
using content::Palette::kPanel;
// Rows tall enough for controls of 48 CSS px on a phone 390 CSS px tall (720 canvas units),
// with 8 CSS px between them; the window's nine rows are shown on two pages.
constexpr float kRowHeight = 90.f;
constexpr float kRowGap = 16.f;
// Distance from the top of one row to the top of the next: 90 + 16 = 106.
constexpr float kRowStep = kRowHeight + kRowGap;
constexpr float kEdge = 24.f;
constexpr float kWindowWidth = 860.f;
// Slot 0 starts below the top row, which begins 12 down and is 90 high, so -(12 + 106) = -118
// leaves the usual gap of 16. The fifth slot starts at -118 - 4 * 106 = -542 and ends at -632,
// inside the 700 high window; a sixth would end at -738 and stick out.
constexpr float kFirstRow = -(12.f + kRowStep);
constexpr float kVolumeWidth = 90.f;
// Ids looked up with common(), like the ones taken from HomeTexts.
constexpr int kChooseUpgradesText = 134;
constexpr int kSoundAndPlayText = 806;
constexpr int kDisplayText = 807;

// Top edge of a slot, counted down from the top of the page, so lower slots are more negative:
// slot 2 gives -118 - 2 * 106 = -330.
float rowY(int slot) {
    return kFirstRow - kRowStep * static_cast<float>(slot);
}

// A row's caption, as wide as the controls on its right leave room for.
Label& caption(Transform& w, int row, int slot, int textId, float width) {
    // row goes into the object's name and slot into its position. They differ because row numbers
    // run through both pages while slots restart on each: row 6 sits in slot 4 of the first page,
    // row 4 in slot 0 of the second.
    Label& l = at(UiSystem::makeLabel("Caption" + std::to_string(row), w, common(textId), 32.f,
                                      Vec2{width, kRowHeight}),
                  Vec2{0.f, 1.f}, Vec2{36.f, rowY(slot)}, Vec2{width, kRowHeight});
    l.align = platform::TextAlign::Left;
    l.color = kInk;
    return l;
}

// right is the x of the button's right edge, counted from the right side of the page, so values
// inside the window are negative.
Button& smallButton(Transform& w, std::string_view name, std::string_view text, float right, int slot,
                    float width, std::function<void()> onClick) {
    Button& b = at(UiSystem::makeButton(name, w, text, Vec2{width, kRowHeight}, std::move(onClick)),
                   Vec2{1.f, 1.f}, Vec2{right, rowY(slot)}, Vec2{width, kRowHeight});
    b.object().getComponentInChildren<Label>()->color = kInk;
    return b;
}

// A volume row: caption, "-", the value, "+".
Label& volumeRow(Transform& w, int row, int slot, int textId, std::function<void(int)> change) {
    constexpr int step = game::UIFeelSettings::kVolumeStep;
    constexpr float valueWidth = 130.f;
    // Laid out from the right: "+" ends at -24, the value at -24 - 90 - 16 = -130 and "-" at -130
    // - 130 - 16 = -276. The caption gets the rest, 860 - 36 - 276 - 90 - 16 = 442, and stops 16
    // short of the "-" button.
    const float upRight = -kEdge;
    const float valueRight = upRight - kVolumeWidth - kRowGap;
    const float downRight = valueRight - valueWidth - kRowGap;
    caption(w, row, slot, textId, kWindowWidth - 36.f + downRight - kVolumeWidth - kRowGap);
    // Both buttons hold their own copy of change and pass it a signed step, so one handler serves
    // both directions.
    smallButton(w, "Down" + std::to_string(row), "-", downRight, slot, kVolumeWidth,
                [change] { change(-step); })
        .object()
        .getComponent<Image>()
        ->color = kButton;
    // Built empty; the caller stores the returned label in the settings component, which can then
    // write the value.
    Label& value =
        at(UiSystem::makeLabel("Value" + std::to_string(row), w, "", 32.f, Vec2{valueWidth, kRowHeight}),
           Vec2{1.f, 1.f}, Vec2{valueRight, rowY(slot)}, Vec2{valueWidth, kRowHeight});
    value.color = kGold;
    smallButton(w, "Up" + std::to_string(row), "+", upRight, slot, kVolumeWidth, [change] { change(step); })
        .object()
        .getComponent<Image>()
        ->color = kButton;
    return value;
}

platform::Toggle& toggleRow(Transform& w, int row, int slot, int textId, std::function<void()> change) {
    // 860 - 36 - 24 - 90 - 16 = 694, which ends the caption one gap before the square toggle.
    caption(w, row, slot, textId, kWindowWidth - 36.f - kEdge - kRowHeight - kRowGap);
    // The toggle is built switched off, without a look at the saved setting, and its new state is
    // not passed on: change takes no argument, so the handler has to get the state itself.
    return at(UiSystem::makeToggle("Toggle" + std::to_string(row), w, Vec2{kRowHeight}, false,
                                   [change](bool) { change(); }),
              Vec2{1.f, 1.f}, Vec2{-kEdge, rowY(slot)}, Vec2{kRowHeight});
}

// A row of choice buttons at the right; returns the x of the leftmost button's left edge.
float choicesLeft(std::size_t count, float width) {
    // There is one gap fewer than there are buttons, hence the gap added back: three buttons 130
    // wide give -24 - 3 * 146 + 16 = -446.
    return -kEdge - (width + kRowGap) * static_cast<float>(count) + kRowGap;
}

Transform& page(Transform& w, int index) {
    UiRect& r = UiSystem::makeRect("Page" + std::to_string(index), w);
    // A page covers the whole window, so row positions counted from the page's corners are also
    // counted from the window's.
    r.stretchToParent();
    return r.transform();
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
    // The callback refers to the scene object itself, not to a local of this function, so it holds
    // for as long as the object lives. The white pressed tint keeps the shade's colour unchanged
    // under a tap.
    shade.object().addComponent<Button>([&panel] { panel.setActive(false); }).pressedTint = Vec4{1.f};
    auto& settings = panel.addComponent<game::UIFeelSettings>();

    Image& window = at(UiSystem::makeImage("Window", shade.transform(), kPanel, Vec2{kWindowWidth, 700.f}),
                       Vec2{0.5f}, Vec2{0.f, 0.f}, Vec2{kWindowWidth, 700.f});
    window.cornerRadius = 22.f;
    window.outlineWidth = 3.f;
    window.outlineColor = kGold;
    Transform& w = window.transform();
    // The page tabs and the close button share the top row.
    const int tabTexts[] = {kSoundAndPlayText, kDisplayText};
    const float tabWidths[] = {400.f, 200.f};
    // The tabs take 24 + 400 + 16 + 200 = 640 from the left, and the close button begins at 860 -
    // 24 - 180 = 656, one gap further. A longer tab or a third one would run into it.
    float tabLeft = kEdge;
    for (int i = 0; i < 2; ++i) {
        Button& tab =
            at(UiSystem::makeButton("PageTab" + std::to_string(i), w, common(tabTexts[i]),
                                    Vec2{tabWidths[i], kRowHeight}, [&settings, i] { settings.showPage(i); }),
               Vec2{0.f, 1.f}, Vec2{tabLeft, -12.f}, Vec2{tabWidths[i], kRowHeight});
        tab.object().getComponentInChildren<Label>()->color = kInk;
        // Stored under the same index that the tab passes to showPage.
        settings.pageTabBgs[static_cast<std::size_t>(i)] = tab.object().getComponent<Image>();
        tabLeft += tabWidths[i] + kRowGap;
    }
    Button& close = at(UiSystem::makeButton("CloseBtn", w, common(T::Close), Vec2{180.f, kRowHeight},
                                            [&panel] { panel.setActive(false); }),
                       Vec2{1.f, 1.f}, Vec2{-kEdge, -12.f}, Vec2{180.f, kRowHeight});
    close.object().getComponentInChildren<Label>()->color = kInk;

    // First page: sound and play.
    Transform& first = page(w, 0);
    // The index here has to match the tab's: pages[0] belongs to PageTab0.
    settings.pages[0] = &first.object();
    settings.musicValue =
        &volumeRow(first, 0, 0, T::MusicVolume, [&settings](int d) { settings.onClickMusic(d); });
    settings.soundValue =
        &volumeRow(first, 1, 1, T::SoundVolume, [&settings](int d) { settings.onClickSound(d); });
    settings.shakeToggle =
        &toggleRow(first, 2, 2, T::ScreenShake, [&settings] { settings.onShakeToggleChange(); });
    settings.numbersToggle =
        &toggleRow(first, 3, 3, T::DamageNumbers, [&settings] { settings.onNumbersToggleChange(); });
    // The battle's level-ups: a choice of upgrades, or the fixed grant.
    settings.chooseUpgradeToggle =
        &toggleRow(first, 6, 4, kChooseUpgradesText, [&settings] { settings.onChooseUpgradeToggleChange(); });

    // Second page: display.
    Transform& second = page(w, 1);
    settings.pages[1] = &second.object();
    settings.flashingToggle =
        &toggleRow(second, 4, 0, T::ReducedFlashing, [&settings] { settings.onFlashingToggleChange(); });
    constexpr float textSizeWidth = 130.f;
    // The buttons follow the order of the list from left to right: the last one ends at -24 and
    // earlier ones lie one step of 146 further left. textSizeBgs shares the list's index, so it
    // needs a place for every entry.
    const auto& sizes = game::GameSettings::kTextSizes;
    caption(second, 5, 1, T::TextSize,
            kWindowWidth - 36.f + choicesLeft(sizes.size(), textSizeWidth) - kRowGap);
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const int percent = sizes[i];
        Button& b =
            smallButton(second, "TextSize" + std::to_string(percent), std::to_string(percent) + "%",
                        -kEdge - (textSizeWidth + kRowGap) * static_cast<float>(sizes.size() - 1 - i), 1,
                        textSizeWidth, [&settings, percent] { settings.onClickTextSize(percent); });
        settings.textSizeBgs[i] = b.object().getComponent<Image>();
    }
    // The scene's resolution (automatic or a fixed share) and the frame rate, for battery.
    constexpr float scaleWidth = 116.f;
    // Same layout as the text sizes with narrower buttons. An entry of 0 stands for the automatic
    // choice and shows a word instead of "0%".
    const auto& scales = game::GameSettings::kRenderScales;
    caption(second, 7, 2, T::RenderScale,
            kWindowWidth - 36.f + choicesLeft(scales.size(), scaleWidth) - kRowGap);
    for (std::size_t i = 0; i < scales.size(); ++i) {
        const int percent = scales[i];
        const std::string text = percent == 0 ? common(T::RenderScaleAuto) : std::to_string(percent) + "%";
        Button& b =
            smallButton(second, "RenderScale" + std::to_string(percent), text,
                        -kEdge - (scaleWidth + kRowGap) * static_cast<float>(scales.size() - 1 - i), 2,
                        scaleWidth, [&settings, percent] { settings.onClickRenderScale(percent); });
        settings.renderScaleBgs[i] = b.object().getComponent<Image>();
    }
    const auto& rates = game::GameSettings::kFrameRates;
    caption(second, 8, 3, T::FrameRate,
            kWindowWidth - 36.f + choicesLeft(rates.size(), textSizeWidth) - kRowGap);
    for (std::size_t i = 0; i < rates.size(); ++i) {
        const int fps = rates[i];
        Button& b = smallButton(second, "FrameRate" + std::to_string(fps), std::to_string(fps),
                                -kEdge - (textSizeWidth + kRowGap) * static_cast<float>(rates.size() - 1 - i),
                                3, textSizeWidth, [&settings, fps] { settings.onClickFrameRate(fps); });
        settings.frameRateBgs[i] = b.object().getComponent<Image>();
    }
    // Comes after the pages and tab backgrounds are stored, so that the component has them when
    // the first page is chosen.
    settings.showPage(0);
    panel.setActive(false);

    // Set only now because the panel did not exist yet when the button was made.
    open.onClick = [&panel] { panel.setActive(true); };
    return panel;
}

}  // namespace content
