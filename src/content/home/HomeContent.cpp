/*
 * Registers the home scene, its magic row template and the preview scenes, and builds them in
 * code. buildHomeScene sets up the stage, then a canvas with the home, role and magic panels, the
 * purse, the tab bar and the two overlays. Later siblings are drawn over earlier ones, so this
 * order decides what covers what. Each panel builder adds a game component, fills its public
 * pointers with the labels, images and objects it makes, and lets the buttons call its methods;
 * texts and states that change are left to those components. The HomeUI component is built before
 * the purse and overlays because they are stored in it.
 */
#include "content/home/HomeContent.h"
#include <cmath>
#include "content/Build.h"
#include "content/Palette.h"
#include "content/UiBuild.h"
#include "content/battle/Scenery.h"
#include "content/player/PlayerContent.h"
#include "platform/time/GameTime.h"
#include "ui/BattleTexts.h"

#include "content/home/FeelSettingsContent.h"
#include "content/home/HomePictures.h"

#include <string>
#include <tuple>

#include "core/PlayerData.h"
#include "core/SceneController.h"
#include "core/SoundConst.h"
#include "data/ConfigManagers.h"
#include "platform/audio/Audio.h"
#include "platform/render/Camera.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Scenes.h"
#include "platform/ui/Ui.h"
#include "screen/GlobalController.h"
#include "screen/LanguageUtils.h"
#include "ui/home/HomeTexts.h"
#include "ui/home/HomeUI.h"
#include "ui/home/MagicUI.h"
#include "ui/home/NowUseRoleDetail.h"
#include "ui/home/UIFeelSettings.h"
#include "ui/home/UIManager.h"
#include "ui/home/UISettingPanel.h"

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
using platform::Vec3;
using platform::Vec4;
namespace T = game::HomeTexts;

using content::Palette::kButton;
using content::Palette::kDimInk;
using content::Palette::kGold;
using content::Palette::kInk;
using content::Palette::kPanel;
using content::Palette::kShade;
using content::Palette::withAlpha;
// The home screen's cards let a little of the backdrop show through.
const Vec4 kHomePanel = kPanel;
// Opaque, unlike the shades: the face of the magic rows, the skill buttons and the hero's icon
// frame.
const Vec4 kCard{0.19f, 0.21f, 0.3f, 1.f};

// makeLabel with the colour set in the same call, ink unless another is given.
Label& label(std::string_view name, Transform& parent, std::string_view text, float size, Vec2 box,
             Vec4 color = kInk) {
    Label& l = UiSystem::makeLabel(name, parent, text, size, box);
    l.color = color;
    return l;
}

// A button whose caption is fitted to it. The margin across is 24, or a fifth of the width on a
// narrow button: 360 x 96 leaves the caption 336 x 84, while 92 x 92 leaves it 73.6 x 80.
Button& button(std::string_view name, Transform& parent, std::string_view caption, Vec2 size,
               std::function<void()> onClick) {
    Button& b = UiSystem::makeButton(name, parent, caption, size, std::move(onClick));
    // The caption keeps a margin inside its button, so a larger text size never runs edge to edge.
    if (Label* text = b.object().getComponentInChildren<Label>(true);
        text && &text->object() != &b.object()) {
        // The test above skips a label that sits on the button's own object, since resizing that
        // one would shrink the button itself. The font is capped at 30, and a smaller one is kept.
        text->fontSize = std::min(text->fontSize, 30.f);
        at(*text->object().getComponent<UiRect>(), Vec2{0.5f}, Vec2{0.f},
           size - Vec2{std::min(24.f, size.x * 0.2f), 12.f});
    }
    return b;
}

// The coin picture followed by a number, lined up by a horizontal group.
Label& coinAmount(Transform& parent, std::string_view name, float height,
                  platform::LayoutGroup** group = nullptr) {
    // The returned label's parent is this row, and callers reach the row through it to place and
    // widen it. The icon and the font follow the height: 36 gives an icon of 28.8 and a font of
    // 25.2.
    UiRect& row = UiSystem::makeRect(name, parent, Vec2{200.f, height});
    auto& layout =
        row.object().addComponent<platform::LayoutGroup>(platform::LayoutDirection::Horizontal, 8.f);
    layout.alignMain = platform::LayoutAlign::Center;
    Image& icon = UiSystem::makeImage("CoinIcon", row.transform(), Vec4{1.f}, Vec2{height * 0.8f});
    icon.setPicture(kCoinPicture);
    // The icon takes no taps, so inside an upgrade button a tap on the coin still reaches the
    // button.
    icon.raycastTarget = false;
    Label& amount = label("Amount", row.transform(), "0", height * 0.7f, Vec2{80.f, height}, kGold);
    // The label is as wide as its number, so the group centres coin and number as a pair whatever
    // the count of digits.
    amount.fitToText = true;
    // Optional: a caller that has to keep the layout group passes a pointer to receive it.
    if (group) *group = &layout;
    return amount;
}

// Home panel: chapter, progress, start and settings buttons.
game::HomeUI& buildHomePanel(SceneObject& panel) {
    Transform& p = panel.transform();
    // The component comes first because the button callbacks below refer to it. It sits on the
    // panel that holds those buttons.
    auto& home = panel.addComponent<game::HomeUI>();
    Image& card = at(UiSystem::makeImage("ChapterCard", p, kHomePanel, Vec2{620.f, 300.f}), Vec2{0.5f},
                     Vec2{0.f, 50.f}, Vec2{620.f, 300.f});
    card.cornerRadius = 24.f;
    card.outlineWidth = 3.f;
    card.outlineColor = Vec4{0.4f, 0.75f, 0.45f, 1.f};
    // Chapter name, progress and record are built empty and handed to HomeUI through its pointers.
    home.chapterName = &at(label("ChapterName", card.transform(), "", 64.f, Vec2{560.f, 90.f}),
                           Vec2{0.5f, 1.f}, Vec2{0.f, -40.f}, Vec2{560.f, 90.f});
    home.chapterName->shadow = true;
    Label& progressCaption =
        at(label("ProgressCaption", card.transform(), common(42), 28.f, Vec2{300.f, 40.f}, kDimInk),
           Vec2{0.5f}, Vec2{0.f, -10.f}, Vec2{300.f, 40.f});
    (void)progressCaption;
    home.chapterProcess = &at(label("ChapterProcess", card.transform(), "", 48.f, Vec2{300.f, 84.f}, kGold),
                              Vec2{0.5f, 0.f}, Vec2{0.f, 24.f}, Vec2{300.f, 84.f});
    // The start button spans -180 to 180 across. The endless and resume buttons, 300 wide and
    // centred at 360 and -360, therefore begin 30 away from it on either side.
    Button& start = at(
        button("StartBtn", p, common(T::StartBattle), Vec2{360.f, 96.f}, [&home] { home.onClickStartBtn(); }),
        Vec2{0.5f}, Vec2{0.f, -190.f}, Vec2{360.f, 96.f});
    (void)start;
    // The chapter choice: a step back and forward beside the card, within the chapters open.
    Button& prev =
        at(button("PrevChapterBtn", p, "<", Vec2{90.f, 90.f}, [&home] { home.onClickChapterStep(-1); }),
           Vec2{0.5f}, Vec2{-370.f, 50.f}, Vec2{90.f, 90.f});
    // The card reaches 310 to each side of the centre and this arrow begins at 370 - 45 = 325, so
    // 15 stay free between them; the other arrow mirrors it.
    Button& next =
        at(button("NextChapterBtn", p, ">", Vec2{90.f, 90.f}, [&home] { home.onClickChapterStep(1); }),
           Vec2{0.5f}, Vec2{370.f, 50.f}, Vec2{90.f, 90.f});
    // The objects are stored rather than the buttons, so that HomeUI can show or hide the arrows
    // as a whole.
    home.prevChapterBtn = &prev.object();
    home.nextChapterBtn = &next.object();
    home.chapterRecord = &at(label("ChapterRecord", p, "", 24.f, Vec2{700.f, 34.f}, kDimInk), Vec2{0.5f},
                             Vec2{0.f, -120.f}, Vec2{700.f, 34.f});
    // Endless mode, beside the start once the last chapter is won.
    Button& endless = at(button("EndlessBtn", p, common(game::BattleTexts::Endless), Vec2{300.f, 90.f},
                                [&home] { home.onClickEndlessBtn(); }),
                         Vec2{0.5f}, Vec2{360.f, -190.f}, Vec2{300.f, 90.f});
    home.endlessBtn = &endless.object();
    home.endlessText = endless.object().getComponentInChildren<Label>(true);
    // Hidden from the start; HomeUI holds the object and its caption and decides when it appears.
    endless.object().setActive(false);
    // A battle cut short goes on from its last wave: beside the start, while there is one.
    Button& resume = at(button("ResumeBtn", p, common(game::HomeUI::kTextResumeBattle), Vec2{300.f, 80.f},
                               [&home] { home.onClickResumeBtn(); }),
                        Vec2{0.5f}, Vec2{-360.f, -190.f}, Vec2{300.f, 80.f});
    home.resumeBtn = &resume.object();
    home.resumeText = resume.object().getComponentInChildren<Label>(true);
    // Hidden like the endless button until HomeUI shows it.
    resume.object().setActive(false);
    Button& settings =
        at(button("SettingBtn", p, "", Vec2{92.f, 92.f}, [&home] { home.onClickSettingPanel(); }),
           Vec2{0.f, 1.f}, Vec2{20.f, -20.f}, Vec2{92.f, 92.f});
    // The statistics page, beside the settings.
    at(button("StatsBtn", p, common(609), Vec2{280.f, 92.f}, [&home] { home.onClickStatsBtn(); }),
       Vec2{0.f, 1.f}, Vec2{140.f, -20.f}, Vec2{280.f, 92.f});
    // This recolours the settings button made before the statistics button, not the statistics
    // button itself.
    settings.object().getComponent<Image>()->color = kButton;
    Image& gearImg = UiSystem::makeImage("Gear", settings.transform(), Vec4{1.f}, Vec2{56.f});
    gearImg.setPicture(kGearPicture);
    // Otherwise the picture would catch the taps meant for the button under it.
    gearImg.raycastTarget = false;
    return home;
}

// Role panel: icon, name and level, description, attack and hit points, upgrade, skills.
void buildRolePanel(SceneObject& panel) {
    Transform& p = panel.transform();
    // As on the home panel, the component is added before the controls whose callbacks refer to
    // it.
    auto& role = panel.addComponent<game::NowUseRoleDetail>();
    Image& card = at(UiSystem::makeImage("RoleCard", p, kHomePanel, Vec2{1080.f, 500.f}), Vec2{0.5f},
                     Vec2{0.f, 10.f}, Vec2{1080.f, 500.f});
    card.cornerRadius = 20.f;
    Transform& c = card.transform();

    // The frame ends at 40 + 300 = 340. The name, description, values and upgrade button share a
    // column that starts at 380.
    Image& iconFrame = at(UiSystem::makeImage("IconFrame", c, kCard, Vec2{300.f}), Vec2{0.f, 1.f},
                          Vec2{40.f, -40.f}, Vec2{300.f});
    iconFrame.cornerRadius = 16.f;
    role.nowUseIcon = &at(UiSystem::makeImage("NowUseIcon", iconFrame.transform(), Vec4{1.f}, Vec2{260.f}),
                          Vec2{0.5f}, Vec2{0.f}, Vec2{260.f});

    UiRect& nameRow = at(UiSystem::makeRect("NameAndLv", c, Vec2{640.f, 76.f}), Vec2{0.f, 1.f},
                         Vec2{380.f, -36.f}, Vec2{640.f, 76.f});
    auto& nameLayout =
        nameRow.object().addComponent<platform::LayoutGroup>(platform::LayoutDirection::Horizontal, 20.f);
    // The group is kept beside its labels. Both labels fit their text, so the level follows
    // directly after a name of any length.
    role.nameAndLvLayout = &nameLayout;
    role.roleNameLabel = &label("RoleName", nameRow.transform(), "", 42.f, Vec2{200.f, 76.f});
    role.roleNameLabel->fitToText = true;
    role.roleLvLabel = &label("RoleLv", nameRow.transform(), "", 36.f, Vec2{120.f, 76.f}, kGold);
    role.roleLvLabel->fitToText = true;

    role.roleDesc = &at(label("RoleDesc", c, "", 26.f, Vec2{640.f, 80.f}, kDimInk), Vec2{0.f, 1.f},
                        Vec2{380.f, -114.f}, Vec2{640.f, 80.f});
    role.roleDesc->wrap = true;
    role.roleDesc->align = platform::TextAlign::Left;
    role.roleDesc->valign = platform::TextVAlign::Top;
    // Attack and hit points, each after its drawn icon (the level-up's sword and heart).
    for (const auto& [name, picture, x] : {std::tuple{"AttackIcon", "UI/Icons/Attri1", 380.f},
                                           std::tuple{"HpIcon", "UI/Icons/Attri2", 700.f}}) {
        // An icon is 46 wide and its number starts 8 after it: 380 + 46 + 8 = 434 for attack and
        // 700 + 46 + 8 = 754 for hit points. Moving an icon means moving its label below as well.
        Image& icon = at(UiSystem::makeImage(name, c, Vec4{1.f}, Vec2{46.f}), Vec2{0.f, 1.f}, Vec2{x, -201.f},
                         Vec2{46.f});
        icon.setPicture(picture);
        icon.raycastTarget = false;
    }
    role.attackLabel = &at(label("Attack", c, "", 32.f, Vec2{250.f, 48.f}), Vec2{0.f, 1.f},
                           Vec2{434.f, -200.f}, Vec2{250.f, 48.f});
    role.attackLabel->align = platform::TextAlign::Left;
    role.hpLabel = &at(label("Hp", c, "", 32.f, Vec2{250.f, 48.f}), Vec2{0.f, 1.f}, Vec2{754.f, -200.f},
                       Vec2{250.f, 48.f});
    role.hpLabel->align = platform::TextAlign::Left;

    // Made without a caption of its own, because it carries two lines: the word above and the
    // price below. They fill its height of 92 as 4 + 40 + 8 + 36 + 4.
    Button& up = at(button("UpdateBtn", c, "", Vec2{300.f, 92.f}, [&role] { role.onClickUpLvBtn(); }),
                    Vec2{0.f, 1.f}, Vec2{380.f, -266.f}, Vec2{300.f, 92.f});
    role.updateBtn = &up.object();
    Label& upCaption = at(label("Caption", up.transform(), common(T::Upgrade), 30.f, Vec2{300.f, 40.f},
                                Vec4{0.15f, 0.1f, 0.05f, 1.f}),
                          Vec2{0.5f, 1.f}, Vec2{0.f, -4.f}, Vec2{300.f, 40.f});
    (void)upCaption;
    platform::LayoutGroup* costLayout = nullptr;
    Label& cost = coinAmount(up.transform(), "UpLvCost", 36.f, &costLayout);
    // The row comes 200 wide from coinAmount; at the button's full width its centred content lies
    // in the middle of the button.
    at(*cost.object().transform().parent()->object().getComponent<UiRect>(), Vec2{0.5f, 0.f}, Vec2{0.f, 4.f},
       Vec2{300.f, 36.f});
    cost.color = Vec4{0.3f, 0.15f, 0.f, 1.f};
    role.updateCostCoinLabel = &cost;
    role.upLvCostLayout = costLayout;
    // Takes the same place as the upgrade button, so the two can only be read when one of them is
    // hidden. Both are left active here and stored in the role component.
    role.maxLvTips = &at(label("MaxLvTips", c, "", 34.f, Vec2{400.f, 84.f}, kGold), Vec2{0.f, 1.f},
                         Vec2{380.f, -270.f}, Vec2{400.f, 84.f});
    role.maxLvTips->align = platform::TextAlign::Left;

    at(label("SkillsCaption", c, common(T::Skills), 30.f, Vec2{300.f, 44.f}, kDimInk), Vec2{0.f, 0.f},
       Vec2{40.f, 110.f}, Vec2{300.f, 44.f})
        .align = platform::TextAlign::Left;
    // The number of skill buttons is settled here, from the row of the role in use when the scene
    // is built. Without a row there are none, and the rest of the panel still works.
    const auto* row = data::PlayerConfigCfgMgr::Instance().GetDataByID(game::PlayerData::Instance().RoleId());
    const int skills = row ? static_cast<int>(row->SkillIds.size()) : 0;
    for (int i = 0; i < skills; ++i) {
        // Buttons 92 wide at steps of 110 leave 18 between them; the third starts at 40 + 220 =
        // 260. The index is captured by value, so every button keeps its own.
        Button& b = at(button("SkillBtn" + std::to_string(i), c, "", Vec2{92.f},
                              [&role, i] { role.onClickSkillBtn(i); }),
                       Vec2{0.f, 0.f}, Vec2{40.f + 110.f * static_cast<float>(i), 16.f}, Vec2{92.f});
        b.object().getComponent<Image>()->color = kCard;
        Image& icon = UiSystem::makeImage("Icon", b.transform(), Vec4{1.f}, Vec2{76.f});
        // Three pictures are used in turn: indices 0, 1 and 2 take numbers 1, 2 and 3, and index 3
        // starts again with 1.
        icon.setPicture(std::string(kSkillPictureBase) + std::to_string(i % 3 + 1));
        icon.raycastTarget = false;
    }

    // The skill description pops up over the card; its close button hides it.
    Image& detail =
        at(UiSystem::makeImage("SkillDetailPanel", c, Vec4{0.08f, 0.09f, 0.14f, 1.f}, Vec2{700.f, 460.f}),
           Vec2{1.f, 0.f}, Vec2{-20.f, 20.f}, Vec2{700.f, 460.f});
    detail.cornerRadius = 16.f;
    detail.outlineWidth = 2.f;
    detail.outlineColor = kGold;
    // The panel is made after the rest of the card, so it covers what lies below it when shown.
    role.skillDetailPanel = &detail.object();
    role.skillDetailLabel = &at(label("SkillDetail", detail.transform(), "", 28.f, Vec2{640.f, 300.f}),
                                Vec2{0.5f, 1.f}, Vec2{0.f, -24.f}, Vec2{640.f, 300.f});
    role.skillDetailLabel->wrap = true;
    role.skillDetailLabel->align = platform::TextAlign::Left;
    role.skillDetailLabel->valign = platform::TextVAlign::Top;
    at(button("CloseSkillBtn", detail.transform(), common(T::Close), Vec2{200.f, 92.f},
              [&role] { role.onClickCloseSkillPanel(); }),
       Vec2{1.f, 0.f}, Vec2{-20.f, 20.f}, Vec2{200.f, 92.f});
    // Closed at first; a skill button's callback goes through the role component, which holds the
    // panel and its label.
    detail.object().setActive(false);
}

// One row of the magic panel: icon, name and level, description, upgrade or the max badge. The
// description wraps to two lines, so that the longest fits at the largest text size; the row is
// narrow enough for a 4:3 screen.
constexpr float kMagicRowWidth = 950.f;
// Fits the two texts exactly: 2 above, the name's 38, the description's 64 and 2 below make 106. A
// taller text or a lower row would make them overlap.
constexpr float kMagicRowHeight = 106.f;
// With the five rows below this makes a list 5 * 106 + 4 * 2.5 = 540 high.
constexpr float kMagicRowGap = 2.5f;
constexpr int kMagicRows = 5;
constexpr float kUpWidth = 170.f;
// Has the signature that templates are registered with, and is also called directly for the
// placeholder row. The parent is dereferenced, so it must not be null.
SceneObject& buildMagicItem(Transform* parent) {
    Image& rowBg =
        UiSystem::makeImage("MagicDetailItem", *parent, kCard, Vec2{kMagicRowWidth, kMagicRowHeight});
    rowBg.cornerRadius = 14.f;
    Transform& r = rowBg.transform();
    auto& item = rowBg.object().addComponent<game::MagicDetailItem>();
    item.magicIcon = &at(UiSystem::makeImage("MagicIcon", r, Vec4{1.f}, Vec2{64.f}), Vec2{0.f, 0.5f},
                         Vec2{12.f, 0.f}, Vec2{64.f});
    item.magicNameAndLv = &at(label("NameAndLv", r, "", 28.f, Vec2{600.f, 38.f}), Vec2{0.f, 1.f},
                              Vec2{88.f, -2.f}, Vec2{600.f, 38.f});
    item.magicNameAndLv->align = platform::TextAlign::Left;
    // 950 - 88 - 10 - 170 - 16 = 666: the description runs from 88 to 754, and the upgrade button
    // begins 16 later, at 770.
    constexpr float descWidth = kMagicRowWidth - 88.f - 10.f - kUpWidth - 16.f;
    item.magicDesc = &at(label("Desc", r, "", 24.f, Vec2{descWidth, 64.f}, kDimInk), Vec2{0.f, 0.f},
                         Vec2{88.f, 2.f}, Vec2{descWidth, 64.f});
    item.magicDesc->align = platform::TextAlign::Left;
    item.magicDesc->valign = platform::TextVAlign::Top;
    item.magicDesc->wrap = true;
    // The callback reaches this row's own component, so a click needs no row number.
    Button& up = at(button("UpLvBtn", r, "", Vec2{kUpWidth, 92.f}, [&item] { item.onClickUpLvBtn(); }),
                    Vec2{1.f, 0.5f}, Vec2{-10.f, 0.f}, Vec2{kUpWidth, 92.f});
    item.upLvBtn = &up.object();
    Label& cost = coinAmount(up.transform(), "UpLvCost", 40.f);
    // Widens the coin row to the button, so that the price is centred in it.
    at(*cost.object().transform().parent()->object().getComponent<UiRect>(), Vec2{0.5f}, Vec2{0.f},
       Vec2{kUpWidth, 40.f});
    cost.color = Vec4{0.3f, 0.15f, 0.f, 1.f};
    item.upLvCost = &cost;
    // Lies exactly over the upgrade button and starts hidden. The row's component holds both
    // objects and can swap them.
    Image& max = at(UiSystem::makeImage("MaxLvObj", r, Vec4{0.35f, 0.7f, 0.4f, 1.f}, Vec2{kUpWidth, 92.f}),
                    Vec2{1.f, 0.5f}, Vec2{-10.f, 0.f}, Vec2{kUpWidth, 92.f});
    max.cornerRadius = 14.f;
    item.maxLvObj = &max.object();
    label("Text", max.transform(), common(T::MaxBadge), 30.f, Vec2{kUpWidth - 20.f, 80.f});
    max.object().setActive(false);
    return rowBg.object();
}

void buildMagicPanel(SceneObject& panel) {
    Transform& p = panel.transform();
    // Between the tab bar and the purse.
    constexpr float height = kMagicRowHeight * kMagicRows + kMagicRowGap * (kMagicRows - 1);
    // On a canvas 720 high, the list centred at 14 above the middle reaches from 104 to 644,
    // counted from the bottom. The tab bar ends at 96, and the purse's lower edge is at 720 - 12 -
    // 64 = 644, so the list cannot grow without moving one of them.
    UiRect& content = at(UiSystem::makeRect("MagicItemContent", p, Vec2{kMagicRowWidth, height}), Vec2{0.5f},
                         Vec2{0.f, 14.f}, Vec2{kMagicRowWidth, height});
    auto& layout = content.object().addComponent<platform::LayoutGroup>(platform::LayoutDirection::Vertical,
                                                                        kMagicRowGap);
    // Rows stack from the top, so a short list leaves its free space at the bottom.
    layout.alignMain = platform::LayoutAlign::Start;
    // The placeholder row the scene shows before the rows are built; MagicUI removes it.
    buildMagicItem(&content.transform()).setName("PlaceholderRow");
    auto& magic = panel.addComponent<game::MagicUI>();
    // The same path that registerHomeContent registers buildMagicItem under; the two must stay
    // equal for MagicUI to get its rows.
    magic.magicItemPrefab = kMagicItemPath;
    magic.magicItemContent = &content.transform();
}

// The statistics page over everything: the saved totals; a tap anywhere or the close button
// closes it.
void buildStatsPanel(SceneObject& root, game::HomeUI& home) {
    Image& shade = UiSystem::makeImage("StatsPanel", root.transform(), kShade);
    shade.object().getComponent<UiRect>()->stretchToParent();
    // Closing goes through HomeUI here, whereas the settings shade simply hides itself. White as
    // the pressed tint keeps the shade from changing colour.
    shade.object().addComponent<Button>([&home] { home.onClickCloseStats(); }).pressedTint = Vec4{1.f};
    home.statsPanel = &shade.object();
    Image& window = at(UiSystem::makeImage("Window", shade.transform(), kPanel, Vec2{640.f, 600.f}),
                       Vec2{0.5f}, Vec2{0.f, 0.f}, Vec2{640.f, 600.f});
    window.cornerRadius = 22.f;
    window.outlineWidth = 3.f;
    window.outlineColor = kGold;
    Transform& w = window.transform();
    at(label("Title", w, common(609), 44.f, Vec2{400.f, 60.f}, kGold), Vec2{0.5f, 1.f}, Vec2{0.f, -20.f},
       Vec2{400.f, 60.f});
    Label& text = at(label("StatsText", w, "", 26.f, Vec2{560.f, 400.f}), Vec2{0.5f, 1.f}, Vec2{0.f, -86.f},
                     Vec2{560.f, 400.f});
    text.align = platform::TextAlign::Left;
    text.valign = platform::TextVAlign::Top;
    text.wrap = true;
    // Built empty for HomeUI to fill; the box wraps and starts at the top left, so it can take
    // several lines of totals.
    home.statsText = &text;
    at(button("CloseStatsBtn", w, common(T::Close), Vec2{220.f, 90.f}, [&home] { home.onClickCloseStats(); }),
       Vec2{0.5f, 0.f}, Vec2{0.f, 16.f}, Vec2{220.f, 90.f});
    // Hidden last, once the whole page is built and its pointers are stored.
    shade.object().setActive(false);
}

// The settings panel over everything: vibration, language, tap outside to close.
void buildSettingPanel(SceneObject& root, game::HomeUI& home) {
    Transform& t = root.transform();
    Image& shade = UiSystem::makeImage("SettingPanel", t, kShade);
    shade.object().getComponent<UiRect>()->stretchToParent();
    // The callback keeps a reference to the scene object, which outlives this function, and not to
    // the local shade.
    SceneObject& panelObj = shade.object();
    shade.object().addComponent<Button>([&panelObj] { panelObj.setActive(false); }).pressedTint = Vec4{1.f};
    home.settingPanel = &panelObj;
    auto& settings = panelObj.addComponent<game::UISettingPanel>();
    auto& words = panelObj.addComponent<game::LanguageUtils>();
    // Selects the home set of texts. The title, vibration caption and exit tip are built empty,
    // and this component gets the pointers to them.
    words.scene = game::LanguageUtils::LuaguageSceneType::Home;

    Image& window = at(UiSystem::makeImage("Window", shade.transform(), kPanel, Vec2{760.f, 470.f}),
                       Vec2{0.5f}, Vec2{0.f, 20.f}, Vec2{760.f, 470.f});
    window.cornerRadius = 22.f;
    window.outlineWidth = 3.f;
    window.outlineColor = kGold;
    Transform& w = window.transform();
    // Despite the field's name this is the window's title; vibrateBtn below is likewise the
    // caption and not the toggle.
    words.settingBtn = &at(label("Title", w, "", 44.f, Vec2{400.f, 60.f}, kGold), Vec2{0.5f, 1.f},
                           Vec2{0.f, -24.f}, Vec2{400.f, 60.f});

    words.vibrateBtn = &at(label("VibrateCaption", w, "", 34.f, Vec2{300.f, 92.f}), Vec2{0.f, 1.f},
                           Vec2{50.f, -100.f}, Vec2{300.f, 92.f});
    words.vibrateBtn->align = platform::TextAlign::Left;
    // Unlike the rows of the sound and display window, this one starts from the saved value. The
    // callback drops the new state, so the settings component reads it through the pointer stored
    // below.
    platform::Toggle& toggle =
        at(UiSystem::makeToggle("VibrateToggle", w, Vec2{92.f}, game::PlayerData::Instance().AllowVibrate(),
                                [&settings](bool) { settings.onVibrateToggleChange(); }),
           Vec2{1.f, 1.f}, Vec2{-50.f, -100.f}, Vec2{92.f});
    settings.vibrateToggle = &toggle;

    at(label("LanguageCaption", w, common(T::Language), 34.f, Vec2{250.f, 92.f}), Vec2{0.f, 1.f},
       Vec2{50.f, -210.f}, Vec2{250.f, 92.f})
        .align = platform::TextAlign::Left;
    // Placed from the right: English ends at -50 and starts at -240, Chinese ends at -260, which
    // leaves 20 between them.
    Button& cn = at(button("LanguageCN", w, common(T::Chinese), Vec2{190.f, 92.f},
                           [&settings] { settings.onClickLanguage(game::LanguageEnum::CN); }),
                    Vec2{1.f, 1.f}, Vec2{-260.f, -210.f}, Vec2{190.f, 92.f});
    Button& en = at(button("LanguageEN", w, common(T::English), Vec2{190.f, 92.f},
                           [&settings] { settings.onClickLanguage(game::LanguageEnum::EN); }),
                    Vec2{1.f, 1.f}, Vec2{-50.f, -210.f}, Vec2{190.f, 92.f});
    for (Button* b : {&cn, &en}) b->object().getComponentInChildren<Label>()->color = kInk;
    // The backgrounds are kept so that the settings component can mark the language in use.
    settings.languageCnBg = cn.object().getComponent<Image>();
    settings.languageEnBg = en.object().getComponent<Image>();
    settings.languageNote =
        &at(label("LanguageNote", w, common(T::NextStart), 24.f, Vec2{520.f, 36.f}, kDimInk), Vec2{0.5f, 1.f},
            Vec2{0.f, -308.f}, Vec2{520.f, 36.f});

    words.settingExitTip = &at(label("ExitTip", shade.transform(), "", 28.f, Vec2{600.f, 44.f}, kDimInk),
                               Vec2{0.5f, 0.f}, Vec2{0.f, 70.f}, Vec2{600.f, 44.f});
    // Built under this panel's shade, so hiding the settings panel hides the sound and display
    // window with it.
    buildFeelSettings(shade.transform());
    // The button that opens the sound and display window is the settings window's last line.
    if (SceneObject* open = SceneObject::find("FeelSettingsBtn")) {
        // Found by the name buildFeelSettings gives it; were the names to differ, the button would
        // stay where it was built. The old placement is not carried over, as the next line sets a
        // new one. The window it moves into was made before the sound and display shade, so that
        // shade still covers the button.
        open->transform().setParent(&w, false);
        at(*open->getComponent<UiRect>(), Vec2{0.5f, 0.f}, Vec2{0.f, 18.f}, Vec2{420.f, 92.f});
        if (Label* text = open->getComponentInChildren<Label>()) {
            text->fontSize = 30.f;
            // The button has grown from 320 x 56 to 420 x 92, so its caption box is set again,
            // with the margins of button(): 420 - 24 and 92 - 12.
            at(*text->object().getComponent<UiRect>(), Vec2{0.5f}, Vec2{0.f}, Vec2{396.f, 80.f});
        }
    }
    panelObj.setActive(false);
}

// Turns the hero on the home stage slowly to and fro, as if it looked round.
class HomeHeroIdle : public platform::Component {
protected:
    // Swings 14 degrees either side of 200, so from 186 to 214, once in about 7.9 seconds (2 * pi
    // / 0.8). Unscaled time keeps it moving even when the game's time scale is zero.
    void onFrame() override {
        t_ += platform::GameTime::unscaledDeltaTime();
        transform().setLocalEulerAngles(Vec3{0.f, 200.f + 14.f * std::sin(t_ * 0.8f), 0.f});
    }

private:
    // Seconds since the hero appeared, the phase of the swing.
    float t_ = 0.f;
};

// The stage behind the home screen's panels: the chapter's ground, scenery, light and fog, the
// hero standing on the left of the chapter card, the scenery round it and behind.
void buildHomeStage() {
    // Set before anything is built: the tile, prop and grass builders below are not told the
    // chapter, so the look has to be in place first.
    wearChapterLook(game::PlayerData::Instance().GameLv());
    SceneObject& stage = SceneObject::create("HomeStage");
    buildTile(&stage.transform());
    struct Prop {
        bool tree;
        Vec3 at;
        float turn;
    };
    // Position and turn of each piece; true builds a tree, false the other kind of prop.
    const Prop props[] = {{true, {-7.f, 0.f, 9.f}, 20.f},    {true, {4.f, 0.f, 14.f}, 70.f},
                          {true, {11.f, 0.f, 8.f}, 140.f},   {false, {-10.f, 0.f, 3.f}, 30.f},
                          {false, {7.5f, 0.f, 2.5f}, 200.f}, {true, {-14.f, 0.f, 16.f}, 0.f},
                          {false, {1.f, 0.f, 9.f}, 90.f}};
    for (const Prop& p : props) {
        SceneObject& o = buildSceneryProp(&stage.transform(), p.tree);
        o.transform().setLocalPosition(p.at);
        o.transform().setLocalEulerAngles(Vec3{0.f, p.turn, 0.f});
    }
    for (int i = 0; i < 9; ++i) {
        SceneObject& o = buildGrass(&stage.transform());
        // Spreads nine tufts evenly across, from -6 to 7.6, while the remainder scatters their
        // depth without random numbers: i = 0 to 4 give 1, 3, 5, 2 and 4, and then it repeats. The
        // stage therefore looks the same on each visit.
        o.transform().setLocalPosition(
            Vec3{-6.f + 1.7f * static_cast<float>(i), 0.f, 1.f + static_cast<float>((i * 7) % 5)});
    }
    SceneObject& hero = SceneObject::create("HomeHero", &stage.transform());
    hero.transform().setLocalPosition(Vec3{4.2f, 0.f, 0.f});
    // The turning sits on the outer object and the figure on a child, so the swing does not
    // overwrite the rotation of the model's own transform.
    hero.addComponent<HomeHeroIdle>();
    buildHeroFigure(child(hero, "Model"));
    SceneObject& cam = SceneObject::create("Main Camera");
    cam.addComponent<platform::Camera>().fieldOfView = 40.f;
    // The position has to be set before lookAt, which aims from where the camera stands. It looks
    // down by about 15 degrees: 2.6 lower over a distance of 9.5.
    cam.transform().setPosition(Vec3{0.f, 4.2f, -9.5f});
    cam.transform().lookAt(Vec3{0.f, 1.6f, 0.f});
}

void buildHomeScene() {
    // A scene started on its own (development runs) still gets the persistent services.
    if (!game::GlobalController::ins && !SceneObject::find("GlobalController"))
        SceneObject::create("GlobalController").addComponent<game::GlobalController>();
    // Made only if neither the static pointer nor an object of that name exists, so coming back
    // from another scene does not create a second one.
    if (!game::SceneController::ins && !SceneObject::find("SceneController"))
        SceneObject::create("SceneController").addComponent<game::SceneController>();

    buildHomeStage();
    platform::Audio::playMusic(game::SoundConst::MusicHome);
    platform::Canvas& canvas = UiSystem::makeCanvas("HomeCanvas");
    canvas.object().setTag(platform::Canvas::kMainTag);
    Transform& root = canvas.transform();
    // A soft shade over the lower part of the stage, so the tabs and buttons stand out.
    Image& bg = UiSystem::makeImage("Background", root, Vec4{0.f, 0.f, 0.f, 0.28f}, Vec2{1280.f, 150.f});
    // Much wider than the canvas, so that the strip reaches both edges on wide screens too.
    at(*bg.object().getComponent<UiRect>(), Vec2{0.5f, 0.f}, Vec2{0.f}, Vec2{4000.f, 150.f});
    // The strip is only decoration and must not take taps.
    bg.raycastTarget = false;

    // One stretched holder for the three panels. The purse and tabs are made later as its
    // siblings, so they stay above whichever panel is open.
    SceneObject& panels = UiSystem::makeRect("Panels", root).object();
    panels.getComponent<UiRect>()->stretchToParent();
    SceneObject& homePanel = UiSystem::makeRect("HomePanel", panels.transform()).object();
    SceneObject& rolePanel = UiSystem::makeRect("RolePanel", panels.transform()).object();
    SceneObject& magicPanel = UiSystem::makeRect("MagicPanel", panels.transform()).object();
    // The panels need their full size first, because their contents are anchored to their edges
    // and centre. All three are still active at this point.
    for (SceneObject* p : {&homePanel, &rolePanel, &magicPanel}) p->getComponent<UiRect>()->stretchToParent();
    game::HomeUI& home = buildHomePanel(homePanel);
    buildRolePanel(rolePanel);
    buildMagicPanel(magicPanel);

    // The coins owned, over every panel, so that a purchase shows at once.
    Image& purse = at(UiSystem::makeImage("Purse", root, kHomePanel, Vec2{240.f, 64.f}), Vec2{1.f, 1.f},
                      Vec2{-24.f, -12.f}, Vec2{240.f, 64.f});
    purse.cornerRadius = 32.f;
    // The purse lies outside the home panel, yet HomeUI owns the label that shows the coins.
    home.nowCoinText = &coinAmount(purse.transform(), "Coins", 48.f);
    at(*home.nowCoinText->object().transform().parent()->object().getComponent<UiRect>(), Vec2{0.5f},
       Vec2{0.f}, Vec2{240.f, 48.f});

    // The tab bar.
    auto& tabs = canvas.object().addComponent<game::UIManager>();
    // This order gives the panels their index; the captions below and the tab callbacks use the
    // same one.
    tabs.Panels = {&homePanel, &rolePanel, &magicPanel};
    const int captions[] = {T::TabHome, T::TabRole, T::TabMagic};
    // captions, Panels and BtnBgs are all indexed by i, so a new panel needs an entry in each. The
    // i - 1 centres exactly three tabs, at -240, 0 and 240 with 20 between them, and would have to
    // change too.
    for (int i = 0; i < game::kHomePanelCount; ++i) {
        Button& b = at(button("TabBtn" + std::to_string(i), root, common(captions[i]), Vec2{220.f, 92.f},
                              [&tabs, i] { tabs.onClickPanelBtn(i); }),
                       Vec2{0.5f, 0.f}, Vec2{240.f * static_cast<float>(i - 1), 4.f}, Vec2{220.f, 92.f});
        Image* face = b.object().getComponent<Image>();
        // All tabs start in the colour of an unselected one; the stored faces let UIManager mark
        // the open tab.
        face->color = tabs.otherPanelBgColor;
        b.object().getComponentInChildren<Label>()->color = kInk;
        tabs.BtnBgs[static_cast<std::size_t>(i)] = face;
    }

    // The overlays come last, so that they cover the panels, the purse and the tabs.
    buildSettingPanel(canvas.object(), home);
    buildStatsPanel(canvas.object(), home);
}

// Development previews: the home scene opened on one of its panels, for tuning the look.
class OpenOnStart : public platform::Component {
public:
    int panel = 0;
    bool settings = false;
    // Index of the skill button to press, or -1 for none.
    int skill = -1;
    bool stats = false;
    int feelPage = -1;  // the sound and display window open on this page

protected:
    // Acts once, on a frame after the build, by calling the same methods as the buttons do.
    // Without a canvas it returns while still enabled and so tries again on the next frame.
    void onFrame() override {
        auto* canvas = SceneObject::find("HomeCanvas");
        if (!canvas) return;
        if (auto* tabs = canvas->getComponent<game::UIManager>()) tabs->onClickPanelBtn(panel);
        // The true lets the search reach inactive objects, which the hidden sound and display
        // window below depends on.
        if (auto* home = canvas->getComponentInChildren<game::HomeUI>(true); home && settings)
            home->onClickSettingPanel();
        if (auto* home = canvas->getComponentInChildren<game::HomeUI>(true); home && stats)
            home->onClickStatsBtn();
        if (auto* role = canvas->getComponentInChildren<game::NowUseRoleDetail>(true); role && skill >= 0)
            role->onClickSkillBtn(skill);
        if (auto* feel = canvas->getComponentInChildren<game::UIFeelSettings>(true); feel && feelPage >= 0) {
            // The window lies under the settings panel, so it is visible only when settings is set
            // as well; both of its previews pass true for that.
            feel->object().setActive(true);
            feel->showPage(feelPage);
        }
        // Stops further frames, which would otherwise reopen the panels again and again and make
        // the preview unusable.
        setEnabled(false);
    }
};

// Registers a scene that is the normal home scene plus one OpenOnStart. The options are captured
// by value because the builder runs later than this call.
void registerPreview(const char* name, int panel, bool settings, int skill = -1, bool stats = false,
                     int feelPage = -1) {
    platform::Scenes::registerScene(name, [panel, settings, skill, stats, feelPage] {
        buildHomeScene();
        auto& open = SceneObject::create("OpenOnStart").addComponent<OpenOnStart>();
        // Filled in directly after the component is added, before its onFrame reads them.
        open.panel = panel;
        open.settings = settings;
        open.skill = skill;
        open.stats = stats;
        open.feelPage = feelPage;
    });
}

}  // namespace

// Has to run before the home scene is loaded: the scene uses the pictures, and MagicUI asks for
// the row template by its path. Nothing is built here, only builders are registered.
void registerHomeContent() {
    registerHomePictures();
    platform::Templates::registerTemplate(kMagicItemPath, buildMagicItem);
    platform::Scenes::registerScene(kHomeSceneName, buildHomeScene);
    registerPreview("HomeRolePreview", static_cast<int>(game::HomePanel::Role), false);
    // Opens the description of the second skill, as indices start at 0.
    registerPreview("HomeSkillPreview", static_cast<int>(game::HomePanel::Role), false, 1);
    registerPreview("HomeMagicPreview", static_cast<int>(game::HomePanel::Magic), false);
    registerPreview("HomeSettingsPreview", static_cast<int>(game::HomePanel::Home), true);
    // The -1 skips the skill, so that the last argument can ask for the statistics page.
    registerPreview("HomeStatsPreview", static_cast<int>(game::HomePanel::Home), false, -1, true);
    // The final number is the page, 0 for sound and play here and 1 for display in the next
    // preview.
    registerPreview("HomeFeelSettingsPreview", static_cast<int>(game::HomePanel::Home), true, -1, false, 0);
    registerPreview("HomeFeelSettingsPage2Preview", static_cast<int>(game::HomePanel::Home), true, -1, false,
                    1);
}

}  // namespace content
