#include "content/ui/UiContent.h"
#include "content/Palette.h"
#include "content/UiBuild.h"
#include "content/home/HomePictures.h"

#include <functional>
#include <string>
#include <string_view>

#include "core/Consts.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Ui.h"
#include "screen/LanguageUtils.h"
#include "ui/BattleTexts.h"
#include "ui/DamageText.h"
#include "ui/FlyLabel.h"
#include "ui/GameUIController.h"
#include "ui/ResultPage.h"
#include "ui/UIBattleStatus.h"
#include "ui/UIBattleTip.h"
#include "ui/UIChooseSkillPanel.h"
#include "ui/UIEnemyPointer.h"
#include "ui/UIExp.h"
#include "ui/UIFirstRunHints.h"
#include "ui/UILv.h"
#include "ui/UIPausePanel.h"
#include "ui/UIPowerUps.h"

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

using content::Palette::kDark;
using content::Palette::kDimInk;
using content::Palette::kGold;
using content::Palette::kInk;
using content::Palette::kPanel;
using content::Palette::kShade;
const Vec4 kGem{0.35f, 0.85f, 1.f, 1.f};
const Vec4 kTrack{0.08f, 0.09f, 0.14f, 0.75f};
const Vec4 kProgressFill{0.98f, 0.62f, 0.2f, 1.f};
const Vec4 kExpFill{0.36f, 0.82f, 0.45f, 1.f};
const Vec4 kResultBack{0.07f, 0.08f, 0.12f, 1.f};
const Vec4 kDanger{0.86f, 0.12f, 0.1f, 1.f};
const Vec4 kMuted{0.62f, 0.66f, 0.76f, 1.f};
const Vec4 kWarn{0.72f, 0.08f, 0.08f, 1.f};
const Vec4 kEnemyArrow{1.f, 0.3f, 0.2f, 1.f};

// The HUD texts that have no field of their own in the HUD's classes.
constexpr int kTextBossIncoming = 29;
constexpr int kTextCoinsEarned = 31;
constexpr int kTextGems = 35;
constexpr int kTextCoins = 36;

// The top band is slim so that it hides nothing of the pack or the boss: two thin bars at
// the top centre, the counters at the top left, the timer and pause button at the top right.
constexpr float kBarHeight = 10.f;

// Dereferences without a test, so the component's object must carry a UiRect.
UiRect& rectOf(platform::Component& c) {
    return *c.object().getComponent<UiRect>();
}

// Turns the shadow on and leaves the position alone; callers follow up with at() or
// stretchToParent().
Label& label(std::string_view name, Transform& parent, std::string_view text, float size, Vec2 box,
             Vec4 color = kInk) {
    Label& l = UiSystem::makeLabel(name, parent, text, size, box);
    l.color = color;
    l.shadow = true;
    return l;
}

Image& fullScreen(std::string_view name, Transform& parent, Vec4 color) {
    Image& img = UiSystem::makeImage(name, parent, color);
    rectOf(img).stretchToParent();
    return img;
}

// A bar: a dark track with a fill that grows from the left edge, and a label above its left end.
struct Bar {
    // Neither pointer owns anything; they refer to components in the scene. The track itself is
    // not returned, so callers reach it as the parent of fill.
    UiRect* fill;
    Label* label;
};
Bar bar(std::string_view name, Transform& parent, Vec2 anchor, Vec2 offset, Vec4 fillColor) {
    Image& track =
        UiSystem::makeImage(name, parent, kTrack, Vec2{game::kFullBarWidth + 4.f, kBarHeight + 4.f});
    track.cornerRadius = 4.f;
    track.raycastTarget = false;
    at(rectOf(track), anchor, offset, track.object().getComponent<UiRect>()->sizeDelta);
    Image& fill = UiSystem::makeImage("Fill", track.transform(), fillColor, Vec2{0.f, kBarHeight});
    fill.cornerRadius = 0.f;
    fill.raycastTarget = false;
    at(rectOf(fill), Vec2{0.f, 0.5f}, Vec2{2.f, 0.f}, Vec2{0.f, kBarHeight});
    // The label sits left of the bar, on the same line (beside the track, not on it).
    const Vec2 trackSize = track.object().getComponent<UiRect>()->sizeDelta;
    Label& text = label("Label", parent, "", 24.f, Vec2{170.f, 30.f});
    text.align = platform::TextAlign::Right;
    at(rectOf(text), anchor, Vec2{offset.x - trackSize.x * 0.5f - 8.f - 85.f, offset.y + 8.f},
       Vec2{170.f, 30.f});
    return Bar{&rectOf(fill), &text};
}

// An icon with a small caption over a number, one of a row at the top left.
// The icon is a drawn picture (a gem, a coin, a skull); the colour tints the number.
Label& counter(std::string_view name, Transform& parent, float x, Vec4 iconColor, const char* picture,
               int captionId) {
    const Vec2 box{112.f, 60.f};
    UiRect& row = at(UiSystem::makeRect(name, parent, box), Vec2{0.f, 1.f}, Vec2{x, -4.f}, box);
    Image& icon = UiSystem::makeImage("Icon", row.transform(), Vec4{1.f}, Vec2{24.f});
    icon.setPicture(picture);
    icon.raycastTarget = false;
    at(rectOf(icon), Vec2{0.f, 0.f}, Vec2{-2.f, 4.f}, Vec2{24.f});
    Label& caption = label("Caption", row.transform(), common(captionId), 23.f, Vec2{112.f, 26.f}, kDimInk);
    caption.align = platform::TextAlign::Left;
    at(rectOf(caption), Vec2{0.f, 1.f}, Vec2{0.f, 0.f}, Vec2{112.f, 26.f});
    Label& count = label("Count", row.transform(), "0", 26.f, Vec2{88.f, 32.f}, iconColor);
    count.align = platform::TextAlign::Left;
    at(rectOf(count), Vec2{0.f, 0.f}, Vec2{24.f, 0.f}, Vec2{88.f, 32.f});
    return count;
}

Button& button(std::string_view name, Transform& parent, std::string_view caption, Vec2 anchor, Vec2 offset,
               Vec2 size, std::function<void()> onClick) {
    Button& b = UiSystem::makeButton(name, parent, caption, size, std::move(onClick));
    at(rectOf(b), anchor, offset, size);
    // The caption keeps a margin inside its button, so a larger text size never runs edge to edge.
    if (Label* text = b.object().getComponentInChildren<Label>(true);
        text && &text->object() != &b.object()) {
        text->fontSize = std::min(text->fontSize, 30.f);
        at(rectOf(*text), Vec2{0.5f}, Vec2{0.f}, size - Vec2{std::min(24.f, size.x * 0.2f), 12.f});
    }
    return b;
}

// Dereferences the first label found below the button, so the button must have one. The choose
// panel tests the pointer itself instead of calling this.
Label& captionOf(Button& b) {
    return *b.object().getComponentInChildren<Label>(true);
}

Image& box(std::string_view name, Transform& parent, Vec2 size, Vec4 color = kPanel) {
    Image& b = UiSystem::makeImage(name, parent, color, size);
    b.cornerRadius = 18.f;
    at(rectOf(b), Vec2{0.5f}, Vec2{0.f}, size);
    return b;
}

// A caption on the left and a switch on the right of one settings line.
platform::Toggle& settingLine(std::string_view name, Transform& parent, float y, int captionId,
                              std::function<void(bool)> onChange) {
    UiRect& line = at(UiSystem::makeRect(name, parent, Vec2{480.f, 92.f}), Vec2{0.5f, 1.f}, Vec2{0.f, y},
                      Vec2{480.f, 92.f});
    Label& caption = label("Caption", line.transform(), common(captionId), 26.f, Vec2{370.f, 90.f});
    caption.align = platform::TextAlign::Left;
    caption.wrap = true;
    at(rectOf(caption), Vec2{0.f, 0.5f}, Vec2{0.f}, Vec2{370.f, 90.f});
    platform::Toggle& toggle =
        UiSystem::makeToggle("Toggle", line.transform(), Vec2{90.f}, false, std::move(onChange));
    at(*toggle.object().getComponent<UiRect>(), Vec2{1.f, 0.5f}, Vec2{0.f}, Vec2{90.f});
    return toggle;
}

SceneObject& buildPausePanel(Transform& parent, game::GameUIController& ui) {
    namespace T = game::BattleTexts;
    Image& dim = fullScreen("PauseGamePanel", parent, kShade);
    auto& pause = dim.object().addComponent<game::UIPausePanel>();
    pause.ui = &ui;
    pause.pressGuard = &dim.object().addComponent<platform::PressGuard>();

    // Main page: resume, settings, leave.
    Image& main = box("Box", dim.transform(), Vec2{500.f, 440.f});
    at(rectOf(label("Title", main.transform(), common(T::Paused), 44.f, Vec2{400.f, 60.f})), Vec2{0.5f, 1.f},
       Vec2{0.f, -24.f}, Vec2{400.f, 60.f});
    button("ResumeBtn", main.transform(), common(T::Resume), Vec2{0.5f, 1.f}, Vec2{0.f, -96.f},
           Vec2{360.f, 92.f}, [&ui] { ui.onClickResumeBtn(); });
    Button& settings = button("SettingsBtn", main.transform(), common(T::Settings), Vec2{0.5f, 1.f},
                              Vec2{0.f, -204.f}, Vec2{360.f, 92.f}, [&pause] { pause.onClickSettings(); });
    settings.object().getComponent<Image>()->color = kMuted;
    Button& leave = button("LeaveBtn", main.transform(), common(T::LeaveBattle), Vec2{0.5f, 1.f},
                           Vec2{0.f, -312.f}, Vec2{360.f, 92.f}, [&pause] { pause.onClickLeave(); });
    leave.object().getComponent<Image>()->color = kDanger;
    captionOf(leave).color = kInk;

    // Settings page: vibration, choosing upgrades, reduced flashing.
    Image& set = box("SettingsPage", dim.transform(), Vec2{560.f, 560.f});
    at(rectOf(label("Title", set.transform(), common(T::Settings), 40.f, Vec2{400.f, 56.f})), Vec2{0.5f, 1.f},
       Vec2{0.f, -20.f}, Vec2{400.f, 56.f});
    pause.vibrateToggle = &settingLine("Vibrate", set.transform(), -88.f, T::Vibration,
                                       [&pause](bool on) { pause.onVibrateChange(on); });
    pause.chooseUpgradeToggle =
        &settingLine("ChooseUpgrade", set.transform(), -196.f, T::ChooseUpgradesSetting,
                     [&pause](bool on) { pause.onChooseUpgradeChange(on); });
    pause.reducedFlashingToggle = &settingLine("ReducedFlashing", set.transform(), -304.f, T::ReducedFlashing,
                                               [&pause](bool on) { pause.onReducedFlashingChange(on); });
    button("BackBtn", set.transform(), common(T::Back), Vec2{0.5f, 0.f}, Vec2{0.f, 30.f}, Vec2{240.f, 92.f},
           [&pause] { pause.onClickBack(); });

    // The question before leaving.
    Image& confirm = box("ConfirmPage", dim.transform(), Vec2{580.f, 340.f});
    Label& question =
        label("Question", confirm.transform(), common(T::LeaveConfirm), 28.f, Vec2{520.f, 150.f});
    question.wrap = true;
    at(rectOf(question), Vec2{0.5f, 1.f}, Vec2{0.f, -24.f}, Vec2{520.f, 150.f});
    Button& yes = button("ConfirmLeaveBtn", confirm.transform(), common(T::Leave), Vec2{0.5f, 0.f},
                         Vec2{-136.f, 30.f}, Vec2{240.f, 92.f}, [&pause] { pause.onConfirmLeave(); });
    yes.object().getComponent<Image>()->color = kDanger;
    captionOf(yes).color = kInk;
    Button& no = button("CancelLeaveBtn", confirm.transform(), common(T::Cancel), Vec2{0.5f, 0.f},
                        Vec2{136.f, 30.f}, Vec2{240.f, 92.f}, [&pause] { pause.onClickCancelLeave(); });
    no.object().getComponent<Image>()->color = kMuted;

    pause.mainPage = &main.object();
    pause.settingsPage = &set.object();
    pause.confirmPage = &confirm.object();
    // A page that comes up takes presses only after a moment too (the leave question most of all).
    for (Image* page : {&main, &set, &confirm}) page->object().addComponent<platform::PressGuard>();
    set.object().setActive(false);
    confirm.object().setActive(false);
    dim.object().setActive(false);
    return dim.object();
}

// A slim red band under the top band: it names the boss without covering the field.
SceneObject& buildBossTip(Transform& parent) {
    Image& band = UiSystem::makeImage("BossTip", parent, kWarn, Vec2{520.f, 44.f});
    band.raycastTarget = false;
    band.cornerRadius = 8.f;
    at(rectOf(band), Vec2{0.5f, 1.f}, Vec2{0.f, -96.f}, Vec2{520.f, 44.f});
    at(rectOf(label("Text", band.transform(), common(kTextBossIncoming), 30.f, Vec2{500.f, 40.f})),
       Vec2{0.5f}, Vec2{0.f}, Vec2{500.f, 40.f});
    band.object().setActive(false);
    return band.object();
}

// One line of the run summary: a caption on the left, its figure on the right.
Label& summaryLine(std::string_view name, Transform& parent, float y, int captionId,
                   Vec4 figureColor = kInk) {
    UiRect& line = at(UiSystem::makeRect(name, parent, Vec2{520.f, 40.f}), Vec2{0.5f, 1.f}, Vec2{0.f, y},
                      Vec2{520.f, 40.f});
    Label& caption = label("Caption", line.transform(), common(captionId), 26.f, Vec2{300.f, 40.f}, kDimInk);
    caption.align = platform::TextAlign::Left;
    at(rectOf(caption), Vec2{0.f, 0.5f}, Vec2{0.f}, Vec2{300.f, 40.f});
    Label& figure = label("Figure", line.transform(), "", 30.f, Vec2{220.f, 40.f}, figureColor);
    figure.align = platform::TextAlign::Right;
    at(rectOf(figure), Vec2{1.f, 0.5f}, Vec2{0.f}, Vec2{220.f, 40.f});
    return figure;
}

game::ResultPage& buildResultPage(Transform& parent, game::LanguageUtils& texts) {
    namespace T = game::BattleTexts;
    // Opaque over the whole screen: the battle behind it is over.
    Image& dim = fullScreen("ResultPage", parent, kResultBack);
    auto& page = dim.object().addComponent<game::ResultPage>();
    dim.object().addComponent<platform::PressGuard>();
    Image& panel = box("Box", dim.transform(), Vec2{840.f, 690.f});

    SceneObject& fail = UiSystem::makeRect("FailPanel", panel.transform(), Vec2{700.f, 80.f}).object();
    at(*fail.getComponent<UiRect>(), Vec2{0.5f, 1.f}, Vec2{0.f, -20.f}, Vec2{700.f, 80.f});
    Label& failTitle =
        label("Title", fail.transform(), "", 56.f, Vec2{700.f, 80.f}, Vec4{1.f, 0.42f, 0.38f, 1.f});
    rectOf(failTitle).stretchToParent();
    SceneObject& succ = UiSystem::makeRect("SuccPanel", panel.transform(), Vec2{700.f, 80.f}).object();
    at(*succ.getComponent<UiRect>(), Vec2{0.5f, 1.f}, Vec2{0.f, -20.f}, Vec2{700.f, 80.f});
    Label& succTitle = label("Title", succ.transform(), "", 56.f, Vec2{700.f, 80.f}, kGold);
    rectOf(succTitle).stretchToParent();

    Label& chapter = label("Chapter", panel.transform(), "", 24.f, Vec2{700.f, 32.f}, kDimInk);
    at(rectOf(chapter), Vec2{0.5f, 1.f}, Vec2{0.f, -98.f}, Vec2{700.f, 32.f});

    // The run summary.
    page.timeText = &summaryLine("TimeLine", panel.transform(), -140.f, T::Time);
    page.killText = &summaryLine("KillLine", panel.transform(), -184.f, T::Kills);
    page.levelText = &summaryLine("LevelLine", panel.transform(), -228.f, T::LevelReached, kExpFill);
    Label& coins = summaryLine("CoinLine", panel.transform(), -272.f, kTextCoinsEarned, kGold);
    coins.object().setName("CoinCount");
    // How the coins were paid: the chapter's bonus by the payout rule.
    Label& payoutLine = label("PayoutLine", panel.transform(), "", 24.f, Vec2{780.f, 44.f}, kGold);
    at(rectOf(payoutLine), Vec2{0.5f, 1.f}, Vec2{0.f, -310.f}, Vec2{780.f, 44.f});
    page.payoutText = &payoutLine;
    UiRect& upgrades = at(UiSystem::makeRect("UpgradeLine", panel.transform(), Vec2{520.f, 116.f}),
                          Vec2{0.5f, 1.f}, Vec2{0.f, -356.f}, Vec2{520.f, 116.f});
    Label& upCaption =
        label("Caption", upgrades.transform(), common(T::UpgradesTaken), 26.f, Vec2{520.f, 36.f}, kDimInk);
    upCaption.align = platform::TextAlign::Left;
    at(rectOf(upCaption), Vec2{0.f, 1.f}, Vec2{0.f}, Vec2{520.f, 36.f});
    Label& upList = label("Figure", upgrades.transform(), "", 24.f, Vec2{520.f, 84.f});
    upList.align = platform::TextAlign::Left;
    upList.valign = platform::TextVAlign::Top;
    upList.wrap = true;
    at(rectOf(upList), Vec2{0.f, 1.f}, Vec2{0.f, -38.f}, Vec2{520.f, 84.f});
    page.upgradesText = &upList;
    page.chapterText = &chapter;
    // The chapter's records, led by "new record" when the battle set one.
    Label& recordLine = label("RecordLine", panel.transform(), "", 24.f, Vec2{780.f, 44.f}, kInk);
    at(rectOf(recordLine), Vec2{0.5f, 1.f}, Vec2{0.f, -474.f}, Vec2{780.f, 44.f});
    page.recordText = &recordLine;

    // After a win: play the chapter again, or continue home to the next chapter. After a defeat:
    // try again, or go home. The page shows the two that fit the result, side by side.
    UiRect& choices = at(UiSystem::makeRect("Choices", panel.transform(), Vec2{780.f, 92.f}), Vec2{0.5f, 0.f},
                         Vec2{0.f, 30.f}, Vec2{780.f, 92.f});
    auto& row =
        choices.object().addComponent<platform::LayoutGroup>(platform::LayoutDirection::Horizontal, 40.f);
    row.alignMain = platform::LayoutAlign::Center;
    Button& again = button("PlayAgainBtn", choices.transform(), common(T::PlayAgain), Vec2{0.5f}, Vec2{0.f},
                           Vec2{250.f, 92.f}, [&page] { page.playAgain(); });
    again.object().getComponent<Image>()->color = kExpFill;
    Button& cont = button("ContinueBtn", choices.transform(), common(16), Vec2{0.5f}, Vec2{0.f},
                          Vec2{250.f, 92.f}, [&page] { page.returnHome(); });
    Button& exit = button("ExitBtn", choices.transform(), common(17), Vec2{0.5f}, Vec2{0.f},
                          Vec2{250.f, 92.f}, [&page] { page.returnHome(); });
    exit.object().getComponent<Image>()->color = kMuted;
    page.playAgainLabel = &captionOf(again);
    page.continueButton = &cont.object();
    page.exitButton = &exit.object();
    page.exitLabel = &captionOf(exit);

    page.failPanel = &fail;
    page.succPanel = &succ;
    page.coinCountText = &coins;
    texts.resultFailTitle = &failTitle;
    texts.resultSuccTitle = &succTitle;
    texts.continueBtn = &captionOf(cont);
    texts.resultExitBtn = &captionOf(exit);
    fail.setActive(false);
    succ.setActive(false);
    dim.object().setActive(false);
    return page;
}

// The level-up panel: a title, three cards side by side, a line on how to choose.
game::UIChooseSkillPanel& buildChoosePanel(Transform& parent) {
    namespace T = game::BattleTexts;
    Image& dim = fullScreen("ChooseSkillPanel", parent, kShade);
    auto& panel = dim.object().addComponent<game::UIChooseSkillPanel>();
    panel.pressGuard = &dim.object().addComponent<platform::PressGuard>();
    Label& title = label("Title", dim.transform(), "", 48.f, Vec2{900.f, 64.f}, kGold);
    at(rectOf(title), Vec2{0.5f}, Vec2{0.f, 262.f}, Vec2{900.f, 64.f});
    panel.titleLabel = &title;
    at(rectOf(label("Subtitle", dim.transform(), common(T::ChooseUpgrade), 28.f, Vec2{900.f, 40.f})),
       Vec2{0.5f}, Vec2{0.f, 207.f}, Vec2{900.f, 40.f});
    const Vec2 cardSize{300.f, 370.f};
    for (int i = 0; i < game::UIChooseSkillPanel::kCards; ++i) {
        game::UIChooseSkillPanel::Card& card = panel.cards[static_cast<std::size_t>(i)];
        Button& b = button("Choice" + std::to_string(i + 1), dim.transform(), "", Vec2{0.5f},
                           Vec2{(static_cast<float>(i) - 1.f) * 330.f, 0.f}, cardSize,
                           [&panel, i] { panel.onClickChoice(i); });
        if (Label* empty = b.object().getComponentInChildren<Label>(true)) empty->object().setActive(false);
        Image& face = *b.object().getComponent<Image>();
        face.color = panel.cardColor;
        face.cornerRadius = 16.f;
        face.outlineWidth = 3.f;
        face.outlineColor = Vec4{1.f, 0.85f, 0.35f, 0.9f};
        Transform& c = b.transform();
        Label& key = label("Key", c, std::to_string(i + 1), 24.f, Vec2{40.f, 36.f}, kDimInk);
        at(rectOf(key), Vec2{0.f, 1.f}, Vec2{10.f, -8.f}, Vec2{40.f, 36.f});
        Image& icon = UiSystem::makeImage("Icon", c, Vec4{1.f}, Vec2{84.f});
        icon.cornerRadius = 42.f;
        icon.raycastTarget = false;
        at(rectOf(icon), Vec2{0.5f, 1.f}, Vec2{0.f, -22.f}, Vec2{84.f});
        Label& symbol =
            label("Symbol", icon.transform(), "", 30.f, Vec2{84.f}, Vec4{0.08f, 0.08f, 0.1f, 1.f});
        symbol.shadow = false;
        rectOf(symbol).stretchToParent();
        Label& name = label("Name", c, "", 32.f, Vec2{280.f, 44.f}, kGold);
        at(rectOf(name), Vec2{0.5f, 1.f}, Vec2{0.f, -114.f}, Vec2{280.f, 44.f});
        Label& level = label("Level", c, "", 24.f, Vec2{280.f, 32.f}, kExpFill);
        at(rectOf(level), Vec2{0.5f, 1.f}, Vec2{0.f, -158.f}, Vec2{280.f, 32.f});
        Label& desc = label("Desc", c, "", 24.f, Vec2{264.f, 110.f}, kDimInk);
        desc.wrap = true;
        desc.valign = platform::TextVAlign::Top;
        at(rectOf(desc), Vec2{0.5f, 1.f}, Vec2{0.f, -196.f}, Vec2{264.f, 110.f});
        Label& value = label("Value", c, "", 34.f, Vec2{280.f, 56.f}, kInk);
        at(rectOf(value), Vec2{0.5f, 0.f}, Vec2{0.f, 6.f}, Vec2{280.f, 56.f});
        card = {&b, &face, &icon, &symbol, &name, &desc, &level, &value};
    }
    panel.hintLabel =
        &label("Hint", dim.transform(), common(T::ChoiceTapHint), 24.f, Vec2{1000.f, 40.f}, kDimInk);
    at(rectOf(*panel.hintLabel), Vec2{0.5f}, Vec2{0.f, -215.f}, Vec2{1000.f, 40.f});
    // A new draw and no upgrade for coins, under the cards, far enough apart for a thumb.
    const Vec2 side{270.f, 90.f};
    Button& reroll = button("Reroll", dim.transform(), common(T::Reroll), Vec2{0.5f}, Vec2{-155.f, -290.f},
                            side, [&panel] { panel.onClickReroll(); });
    Button& skip = button("Skip", dim.transform(), common(T::Skip), Vec2{0.5f}, Vec2{155.f, -290.f}, side,
                          [&panel] { panel.onClickSkip(); });
    panel.rerollButton = &reroll;
    panel.rerollLabel = &captionOf(reroll);
    panel.skipButton = &skip;
    panel.skipLabel = &captionOf(skip);
    dim.object().setActive(false);
    return panel;
}

// The arrows towards enemies out of sight: the enemies' red with a dark rim (gold is the
// pickups' colour), drawn by the HUD group itself (under its bars and counters, which they keep
// clear of), so the HUD gains no objects.
void buildEnemyPointer(UiRect& group) {
    auto& pointer = group.object().addComponent<game::UIEnemyPointer>();
    pointer.area = &group;
    pointer.marks = &group.object().addComponent<platform::Shapes>();
    pointer.fill = kEnemyArrow;
    pointer.rim = Palette::withAlpha(kDark, 0.9f);
}

// Low health: the four screen edges glow red and a line stands below the hero. Made before the
// rest of the HUD, so that the bars and counters are drawn over the glowing edges.
void buildLowHpWarning(Transform& group, game::UIBattleStatus& status) {
    namespace T = game::BattleTexts;
    UiRect& warn = UiSystem::makeRect("LowHpWarning", group);
    warn.stretchToParent();
    const Vec4 edge{0.95f, 0.05f, 0.05f, 0.55f};
    struct EdgeAt {
        const char* name;
        Vec2 anchor;
        Vec2 size;
    };
    const EdgeAt edges[] = {{"Top", {0.5f, 1.f}, {3000.f, 14.f}},
                            {"Bottom", {0.5f, 0.f}, {3000.f, 14.f}},
                            {"Left", {0.f, 0.5f}, {14.f, 2000.f}},
                            {"Right", {1.f, 0.5f}, {14.f, 2000.f}}};
    for (const EdgeAt& e : edges) {
        Image& img = UiSystem::makeImage(e.name, warn.transform(), edge, e.size);
        img.raycastTarget = false;
        at(rectOf(img), e.anchor, Vec2{0.f}, e.size);
        status.lowHpParts.push_back(&img);
    }
    Image& plate =
        UiSystem::makeImage("Plate", warn.transform(), Vec4{0.55f, 0.02f, 0.02f, 1.f}, Vec2{340.f, 48.f});
    plate.raycastTarget = false;
    plate.cornerRadius = 10.f;
    at(rectOf(plate), Vec2{0.5f, 0.f}, Vec2{0.f, 96.f}, Vec2{340.f, 48.f});
    status.lowHpParts.push_back(&plate);
    at(rectOf(label("Text", plate.transform(), common(T::LowHealth), 30.f, Vec2{330.f, 44.f})), Vec2{0.5f},
       Vec2{0.f}, Vec2{330.f, 44.f});
    status.lowHpWarning = &warn.object();
}

// The live parts: timer and kills (top right and in the counter row), the boss's health bar,
// the resume hint.
game::UIBattleStatus& buildBattleStatus(game::UIBattleStatus& status, SceneObject& root, Transform& group,
                                        game::GameUIController& ui) {
    namespace T = game::BattleTexts;
    status.ui = &ui;
    status.killText =
        &counter("KillCounter", group, 256.f, Vec4{1.f, 0.5f, 0.45f, 1.f}, kKillsIcon, T::Kills);

    UiRect& timer = at(UiSystem::makeRect("Timer", group, Vec2{120.f, 60.f}), Vec2{1.f, 1.f},
                       Vec2{-128.f, -4.f}, Vec2{120.f, 60.f});
    Label& timerCaption =
        label("Caption", timer.transform(), common(T::Time), 23.f, Vec2{120.f, 26.f}, kDimInk);
    timerCaption.align = platform::TextAlign::Right;
    at(rectOf(timerCaption), Vec2{1.f, 1.f}, Vec2{0.f}, Vec2{120.f, 26.f});
    Label& clock = label("Count", timer.transform(), "0:00", 26.f, Vec2{120.f, 32.f});
    clock.align = platform::TextAlign::Right;
    at(rectOf(clock), Vec2{1.f, 0.f}, Vec2{0.f}, Vec2{120.f, 32.f});
    status.timerText = &clock;

    // The boss's bar hangs under the top band: a gold-framed dark track with a deep red fill, a
    // lighter streak along its top, and the boss's name in gold on its left.
    Image& bossTrack = UiSystem::makeImage("BossBar", group, Vec4{0.08f, 0.04f, 0.05f, 1.f},
                                           Vec2{status.bossFillWidth + 6.f, 20.f});
    bossTrack.raycastTarget = false;
    bossTrack.cornerRadius = 6.f;
    bossTrack.outlineWidth = 2.f;
    bossTrack.outlineColor = kGold;
    at(rectOf(bossTrack), Vec2{0.5f, 1.f}, Vec2{0.f, -56.f}, Vec2{status.bossFillWidth + 6.f, 20.f});
    Image& bossFill = UiSystem::makeImage("Fill", bossTrack.transform(), Vec4{0.86f, 0.12f, 0.14f, 1.f},
                                          Vec2{status.bossFillWidth, 14.f});
    bossFill.raycastTarget = false;
    bossFill.cornerRadius = 4.f;
    at(rectOf(bossFill), Vec2{0.f, 0.5f}, Vec2{3.f, 0.f}, Vec2{status.bossFillWidth, 14.f});
    Image& streak = UiSystem::makeImage("Streak", bossFill.transform(), Vec4{1.f, 0.55f, 0.45f, 0.55f},
                                        Vec2{status.bossFillWidth, 4.f});
    streak.raycastTarget = false;
    // Along the fill's top edge, as long as the fill is.
    UiRect& streakRect = rectOf(streak);
    streakRect.setAnchors(Vec2{0.f, 1.f}, Vec2{1.f, 1.f});
    streakRect.pivot = Vec2{0.5f, 1.f};
    streakRect.sizeDelta = Vec2{-4.f, 4.f};
    streakRect.setAnchoredPosition(Vec2{0.f, -2.f});
    Label& bossName = label("Label", bossTrack.transform(), common(T::Boss), 24.f, Vec2{120.f, 30.f}, kGold);
    bossName.align = platform::TextAlign::Right;
    at(rectOf(bossName), Vec2{0.f, 0.5f}, Vec2{-130.f, 0.f}, Vec2{120.f, 30.f});
    status.bossBar = &bossTrack.object();
    status.bossFill = &rectOf(bossFill);

    // After "resume" the battle waits for steering.
    // Low on the screen, under the pack that stands round the hero.
    Image& hint = UiSystem::makeImage("ResumeHint", root.transform(), Vec4{0.07f, 0.08f, 0.12f, 1.f},
                                      Vec2{560.f, 52.f});
    hint.raycastTarget = false;
    hint.cornerRadius = 12.f;
    at(rectOf(hint), Vec2{0.5f, 0.f}, Vec2{0.f, 24.f}, Vec2{560.f, 52.f});
    Label& hintText = label("Text", hint.transform(), common(T::ResumeHint), 28.f, Vec2{540.f, 48.f}, kGold);
    at(rectOf(hintText), Vec2{0.5f}, Vec2{0.f}, Vec2{540.f, 48.f});
    status.resumeHint = &hint.object();
    status.resumeHintText = &hintText;
    return status;
}

// A line across the screen, above the hero: an elite coming, a boss's rage.
game::UIBattleTip& buildBattleTip(Transform& parent) {
    Image& band = UiSystem::makeImage("BattleTip", parent, Vec4{0.35f, 0.05f, 0.05f, 1.f}, Vec2{620.f, 52.f});
    band.raycastTarget = false;
    band.cornerRadius = 12.f;
    at(rectOf(band), Vec2{0.5f}, Vec2{0.f, 150.f}, Vec2{620.f, 52.f});
    auto& tip = band.object().addComponent<game::UIBattleTip>();
    Label& text = label("Text", band.transform(), "", 30.f, Vec2{600.f, 48.f}, kGold);
    at(rectOf(text), Vec2{0.5f}, Vec2{0.f}, Vec2{600.f, 48.f});
    tip.text = &text;
    band.object().setActive(false);
    return tip;
}

// The first battle's hints: a line below the hero, clear of the screen's edges where the
// pointers to enemies out of sight stand; a tap on it closes it.
void buildFirstRunHints(Transform& parent) {
    SceneObject& holder = UiSystem::makeRect("FirstRunHints", parent).object();
    holder.getComponent<UiRect>()->stretchToParent();
    auto& hints = holder.addComponent<game::UIFirstRunHints>();
    Image& band = UiSystem::makeImage("HintBand", holder.transform(), Vec4{0.06f, 0.2f, 0.3f, 0.88f},
                                      Vec2{900.f, 90.f});
    band.cornerRadius = 14.f;
    at(rectOf(band), Vec2{0.5f}, Vec2{0.f, -220.f}, Vec2{900.f, 90.f});
    band.object().addComponent<Button>([&hints] { hints.dismiss(); });
    Label& text = label("Text", band.transform(), "", 28.f, Vec2{880.f, 84.f}, kInk);
    text.wrap = true;
    at(rectOf(text), Vec2{0.5f}, Vec2{0.f}, Vec2{880.f, 84.f});
    hints.band = &band.object();
    hints.text = &text;
    band.object().setActive(false);
}

// The running power-ups: badges down the left edge under the counters, each its name, a bar
// of the time left and the seconds.
game::UIPowerUps& buildPowerUps(Transform& group) {
    namespace T = game::BattleTexts;
    UiRect& column = at(UiSystem::makeRect("PowerUps", group, Vec2{260.f, 330.f}), Vec2{0.f, 1.f},
                        Vec2{16.f, -72.f}, Vec2{260.f, 330.f});
    auto& ups = column.object().addComponent<game::UIPowerUps>();
    ups.slotHeight = 54.f;
    for (int i = 0; i < game::kPowerUpKinds; ++i) {
        game::UIPowerUps::Badge& b = ups.badges[static_cast<std::size_t>(i)];
        Image& plate = UiSystem::makeImage("PowerUp" + std::to_string(i), column.transform(),
                                           Vec4{0.f, 0.f, 0.f, 0.55f}, Vec2{260.f, 48.f});
        plate.raycastTarget = false;
        plate.cornerRadius = 8.f;
        at(rectOf(plate), Vec2{0.f, 1.f}, Vec2{0.f}, Vec2{260.f, 48.f});
        Label& name =
            label("Name", plate.transform(), common(T::PowerUpBase + i), 23.f, Vec2{170.f, 30.f}, kGold);
        name.align = platform::TextAlign::Left;
        at(rectOf(name), Vec2{0.f, 1.f}, Vec2{8.f, -1.f}, Vec2{170.f, 30.f});
        Label& secs = label("Seconds", plate.transform(), "", 23.f, Vec2{70.f, 30.f});
        secs.align = platform::TextAlign::Right;
        at(rectOf(secs), Vec2{1.f, 1.f}, Vec2{-8.f, -1.f}, Vec2{70.f, 30.f});
        Image& track = UiSystem::makeImage("Track", plate.transform(), kTrack, Vec2{ups.fillWidth, 6.f});
        track.raycastTarget = false;
        at(rectOf(track), Vec2{0.f, 0.f}, Vec2{8.f, 5.f}, Vec2{ups.fillWidth, 6.f});
        Image& fill = UiSystem::makeImage("Fill", track.transform(), kGold, Vec2{ups.fillWidth, 6.f});
        fill.raycastTarget = false;
        at(rectOf(fill), Vec2{0.f, 0.5f}, Vec2{0.f}, Vec2{ups.fillWidth, 6.f});
        b = {&rectOf(plate), &name, &secs, &rectOf(fill)};
        plate.object().setActive(false);
    }
    return ups;
}

SceneObject& buildGameUi(Transform* parent) {
    platform::Canvas& canvas = UiSystem::makeCanvas("GameUI", platform::CanvasMode::Screen, 10);
    SceneObject& root = canvas.object();
    root.setTag(platform::Canvas::kMainTag);
    if (parent) root.transform().setParent(parent, false);
    Transform& top = root.transform();
    auto& ui = root.addComponent<game::GameUIController>();
    auto& texts = root.addComponent<game::LanguageUtils>();
    texts.scene = game::LanguageUtils::LuaguageSceneType::Battle;

    UiRect& group = UiSystem::makeRect("GameUIGroup", top);
    group.stretchToParent();
    Transform& g = group.transform();
    auto& status = root.addComponent<game::UIBattleStatus>();
    buildEnemyPointer(group);
    buildLowHpWarning(g, status);

    // The chapter's progress and the battle level: two thin bars at the top centre.
    // The bars reset themselves on activation, so their references are set while inactive.
    Bar progress = bar("UILv", g, Vec2{0.5f, 1.f}, Vec2{60.f, -8.f}, kProgressFill);
    SceneObject& lvObj = progress.fill->object().transform().parent()->object();
    lvObj.setActive(false);
    auto& uiLv = lvObj.addComponent<game::UILv>();
    uiLv.lvProgressImg = progress.fill;
    uiLv.lvLabel = progress.label;
    lvObj.setActive(true);
    Bar level = bar("UIExp", g, Vec2{0.5f, 1.f}, Vec2{60.f, -38.f}, kExpFill);
    SceneObject& expObj = level.fill->object().transform().parent()->object();
    expObj.setActive(false);
    auto& uiExp = expObj.addComponent<game::UIExp>();
    uiExp.expImg = level.fill;
    uiExp.lvLabel = level.label;
    expObj.setActive(true);

    Label& gems = counter("GemCounter", g, 16.f, kGem, kGemIcon, kTextGems);
    Label& coins = counter("CoinCounter", g, 136.f, kGold, kCoinPicture, kTextCoins);
    button("PauseBtn", g, "II", Vec2{1.f, 1.f}, Vec2{-12.f, -6.f}, Vec2{92.f, 92.f},
           [&ui] { ui.onClickPauseBtn(); });

    ui.GameUIGroup = &group.object();
    ui.nowGetExpCountText = &gems;
    ui.nowGetCoinCountText = &coins;
    ui.uiExp = &uiExp;
    ui.uiLv = &uiLv;
    ui.battleStatus = &buildBattleStatus(status, root, g, ui);
    ui.powerUps = &buildPowerUps(g);
    ui.bossTip = &buildBossTip(top);
    ui.battleTip = &buildBattleTip(top);
    buildFirstRunHints(top);
    ui.chooseSkillPanel = &buildChoosePanel(top);
    ui.pauseGamePanel = &buildPausePanel(top, ui);
    ui.resultPage = &buildResultPage(top, texts);
    return root;
}

// Uses WorldText and has no UiRect, so it belongs to the battlefield and not to a canvas; rectOf
// must not be used on it.
SceneObject& buildDamageText(Transform* parent) {
    SceneObject& o = SceneObject::create("DamageText", parent);
    auto& text = o.addComponent<platform::WorldText>();
    text.fontSize = 34.f;
    text.shadow = true;
    auto& d = o.addComponent<game::DamageText>();
    d.damageText = &text;
    return o;
}

SceneObject& buildFlyLabel(Transform* parent) {
    SceneObject& o = SceneObject::create("FlyLabelPrefab", parent);
    auto& rt = o.addComponent<UiRect>();
    rt.sizeDelta = Vec2{560.f, 64.f};
    // Opaque with a gold edge, as every toast: its text never mixes with the battle behind.
    auto& bg = o.addComponent<Image>(Vec4{0.09f, 0.1f, 0.15f, 1.f});
    bg.cornerRadius = 16.f;
    bg.outlineWidth = 2.f;
    bg.outlineColor = kGold;
    bg.raycastTarget = false;
    Label& tip = label("TipText", o.transform(), "", 30.f, Vec2{540.f, 60.f});
    rectOf(tip).stretchToParent();
    auto& fly = o.addComponent<game::FlyLabel>();
    fly.tipText = &tip;
    fly.rt = &rt;
    return o;
}

}  // namespace

// FLY_LABEL is registered without a test, whereas registerStartupContent skips its plain toast
// when that path is already taken. If this runs first, the plain toast is therefore not registered
// at all.
void registerUiContent() {
    platform::Templates::registerTemplate(kGameUiPath, buildGameUi);
    platform::Templates::registerTemplate(game::PathConst::DamageText, buildDamageText);
    platform::Templates::registerTemplate(game::PathConst::FLY_LABEL, buildFlyLabel);
}

}  // namespace content
