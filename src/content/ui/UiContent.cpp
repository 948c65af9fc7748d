#include "content/ui/UiContent.h"
#include "content/UiBuild.h"

#include <functional>
#include <string>
#include <string_view>

#include "core/Consts.h"
#include "core/LanguageUtils.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Ui.h"
#include "ui/DamageText.h"
#include "ui/FlyLabel.h"
#include "ui/GameUIController.h"
#include "ui/ResultPage.h"
#include "ui/UIExp.h"
#include "ui/UILv.h"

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

const Vec4 kInk{0.96f, 0.97f, 1.f, 1.f};
const Vec4 kGold{1.f, 0.85f, 0.25f, 1.f};
const Vec4 kGem{0.35f, 0.85f, 1.f, 1.f};
const Vec4 kTrack{0.08f, 0.09f, 0.14f, 0.75f};
const Vec4 kProgressFill{0.98f, 0.62f, 0.2f, 1.f};
const Vec4 kExpFill{0.36f, 0.82f, 0.45f, 1.f};
const Vec4 kDim{0.f, 0.f, 0.f, 0.62f};
const Vec4 kPanel{0.13f, 0.15f, 0.22f, 0.96f};
const Vec4 kWarn{0.72f, 0.08f, 0.08f, 0.88f};

// The HUD texts that have no field of their own in the HUD's classes.
constexpr int kTextPaused = 27;
constexpr int kTextResume = 28;
constexpr int kTextBossIncoming = 29;
constexpr int kTextCoinsEarned = 31;
constexpr int kTextGems = 35;
constexpr int kTextCoins = 36;

constexpr float kBarHeight = 22.f;

UiRect& rectOf(platform::Component& c) {
    return *c.object().getComponent<UiRect>();
}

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
    UiRect* fill;
    Label* label;
};
Bar bar(std::string_view name, Transform& parent, Vec2 anchor, Vec2 offset, Vec4 fillColor) {
    Image& track =
        UiSystem::makeImage(name, parent, kTrack, Vec2{game::kFullBarWidth + 8.f, kBarHeight + 8.f});
    track.cornerRadius = 8.f;
    track.raycastTarget = false;
    at(rectOf(track), anchor, offset, track.object().getComponent<UiRect>()->sizeDelta);
    Image& fill = UiSystem::makeImage("Fill", track.transform(), fillColor, Vec2{0.f, kBarHeight});
    fill.cornerRadius = 0.f;
    fill.raycastTarget = false;
    at(rectOf(fill), Vec2{0.f, 0.5f}, Vec2{4.f, 0.f}, Vec2{0.f, kBarHeight});
    Label& text = label("Label", track.transform(), "", 24.f, Vec2{240.f, 30.f});
    text.align = platform::TextAlign::Left;
    at(rectOf(text), Vec2{0.f, 1.f}, Vec2{2.f, 30.f}, Vec2{240.f, 30.f});
    return Bar{&rectOf(fill), &text};
}

// An icon, a caption and a number, in a row at the top left.
Label& counter(std::string_view name, Transform& parent, float y, Vec4 iconColor, bool round, int captionId) {
    UiRect& row = at(UiSystem::makeRect(name, parent, Vec2{260.f, 40.f}), Vec2{0.f, 1.f}, Vec2{24.f, y},
                     Vec2{260.f, 40.f});
    Image& icon = UiSystem::makeImage("Icon", row.transform(), iconColor, Vec2{30.f});
    icon.cornerRadius = round ? 15.f : 5.f;
    icon.raycastTarget = false;
    at(rectOf(icon), Vec2{0.f, 0.5f}, Vec2{0.f, 0.f}, Vec2{30.f});
    Label& caption = label("Caption", row.transform(), common(captionId), 22.f, Vec2{90.f, 36.f});
    caption.align = platform::TextAlign::Left;
    at(rectOf(caption), Vec2{0.f, 0.5f}, Vec2{40.f, 0.f}, Vec2{90.f, 36.f});
    Label& count = label("Count", row.transform(), "0", 28.f, Vec2{120.f, 36.f}, iconColor);
    count.align = platform::TextAlign::Left;
    at(rectOf(count), Vec2{0.f, 0.5f}, Vec2{130.f, 0.f}, Vec2{120.f, 36.f});
    return count;
}

Button& button(std::string_view name, Transform& parent, std::string_view caption, Vec2 anchor, Vec2 offset,
               Vec2 size, std::function<void()> onClick) {
    Button& b = UiSystem::makeButton(name, parent, caption, size, std::move(onClick));
    at(rectOf(b), anchor, offset, size);
    return b;
}

Label& captionOf(Button& b) {
    return *b.object().getComponentInChildren<Label>(true);
}

SceneObject& buildPausePanel(Transform& parent, game::GameUIController& ui) {
    Image& dim = fullScreen("PauseGamePanel", parent, kDim);
    Image& box = UiSystem::makeImage("Box", dim.transform(), kPanel, Vec2{420.f, 260.f});
    box.cornerRadius = 18.f;
    at(rectOf(box), Vec2{0.5f}, Vec2{0.f}, Vec2{420.f, 260.f});
    at(rectOf(label("Title", box.transform(), common(kTextPaused), 44.f, Vec2{380.f, 60.f})), Vec2{0.5f, 1.f},
       Vec2{0.f, -30.f}, Vec2{380.f, 60.f});
    button("ResumeBtn", box.transform(), common(kTextResume), Vec2{0.5f, 0.f}, Vec2{0.f, 36.f},
           Vec2{240.f, 72.f}, [&ui] { ui.onClickResumeBtn(); });
    dim.object().setActive(false);
    return dim.object();
}

SceneObject& buildBossTip(Transform& parent) {
    Image& band = UiSystem::makeImage("BossTip", parent, kWarn, Vec2{1400.f, 76.f});
    band.raycastTarget = false;
    at(rectOf(band), Vec2{0.5f}, Vec2{0.f, 175.f}, Vec2{1400.f, 76.f});
    at(rectOf(label("Text", band.transform(), common(kTextBossIncoming), 46.f, Vec2{800.f, 72.f})),
       Vec2{0.5f}, Vec2{0.f}, Vec2{800.f, 72.f});
    band.object().setActive(false);
    return band.object();
}

game::ResultPage& buildResultPage(Transform& parent, game::LanguageUtils& texts) {
    Image& dim = fullScreen("ResultPage", parent, kDim);
    auto& page = dim.object().addComponent<game::ResultPage>();
    Image& box = UiSystem::makeImage("Box", dim.transform(), kPanel, Vec2{560.f, 420.f});
    box.cornerRadius = 22.f;
    at(rectOf(box), Vec2{0.5f}, Vec2{0.f}, Vec2{560.f, 420.f});

    SceneObject& fail = UiSystem::makeRect("FailPanel", box.transform(), Vec2{520.f, 90.f}).object();
    at(*fail.getComponent<UiRect>(), Vec2{0.5f, 1.f}, Vec2{0.f, -30.f}, Vec2{520.f, 90.f});
    Label& failTitle =
        label("Title", fail.transform(), "", 60.f, Vec2{520.f, 90.f}, Vec4{1.f, 0.42f, 0.38f, 1.f});
    rectOf(failTitle).stretchToParent();
    SceneObject& succ = UiSystem::makeRect("SuccPanel", box.transform(), Vec2{520.f, 90.f}).object();
    at(*succ.getComponent<UiRect>(), Vec2{0.5f, 1.f}, Vec2{0.f, -30.f}, Vec2{520.f, 90.f});
    Label& succTitle = label("Title", succ.transform(), "", 60.f, Vec2{520.f, 90.f}, kGold);
    rectOf(succTitle).stretchToParent();

    at(rectOf(label("CoinCaption", box.transform(), common(kTextCoinsEarned), 30.f, Vec2{240.f, 50.f})),
       Vec2{0.5f}, Vec2{-70.f, 20.f}, Vec2{240.f, 50.f});
    Label& coins = label("CoinCount", box.transform(), "0", 44.f, Vec2{160.f, 56.f}, kGold);
    at(rectOf(coins), Vec2{0.5f}, Vec2{110.f, 20.f}, Vec2{160.f, 56.f});

    // Both buttons lead home, where the next chapter is started.
    Button& cont = button("ContinueBtn", box.transform(), common(16), Vec2{0.5f, 0.f}, Vec2{-130.f, 40.f},
                          Vec2{220.f, 76.f}, [&page] { page.returnHome(); });
    Button& exit = button("ExitBtn", box.transform(), common(17), Vec2{0.5f, 0.f}, Vec2{130.f, 40.f},
                          Vec2{220.f, 76.f}, [&page] { page.returnHome(); });
    exit.object().getComponent<Image>()->color = Vec4{0.62f, 0.66f, 0.76f, 1.f};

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

    // The chapter's progress across the top, the battle level under it.
    // The bars reset themselves on activation, so their references are set while inactive.
    Bar progress = bar("UILv", g, Vec2{0.5f, 1.f}, Vec2{0.f, -52.f}, kProgressFill);
    SceneObject& lvObj = progress.fill->object().transform().parent()->object();
    lvObj.setActive(false);
    auto& uiLv = lvObj.addComponent<game::UILv>();
    uiLv.lvProgressImg = progress.fill;
    uiLv.lvLabel = progress.label;
    lvObj.setActive(true);
    Bar level = bar("UIExp", g, Vec2{0.5f, 1.f}, Vec2{0.f, -116.f}, kExpFill);
    SceneObject& expObj = level.fill->object().transform().parent()->object();
    expObj.setActive(false);
    auto& uiExp = expObj.addComponent<game::UIExp>();
    uiExp.expImg = level.fill;
    uiExp.lvLabel = level.label;
    expObj.setActive(true);

    Label& gems = counter("GemCounter", g, -24.f, kGem, false, kTextGems);
    Label& coins = counter("CoinCounter", g, -70.f, kGold, true, kTextCoins);
    button("PauseBtn", g, "II", Vec2{1.f, 1.f}, Vec2{-24.f, -24.f}, Vec2{72.f, 72.f},
           [&ui] { ui.onClickPauseBtn(); });

    ui.GameUIGroup = &group.object();
    ui.nowGetExpCountText = &gems;
    ui.nowGetCoinCountText = &coins;
    ui.uiExp = &uiExp;
    ui.uiLv = &uiLv;
    ui.bossTip = &buildBossTip(top);
    ui.pauseGamePanel = &buildPausePanel(top, ui);
    ui.resultPage = &buildResultPage(top, texts);
    return root;
}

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
    auto& bg = o.addComponent<Image>(Vec4{0.f, 0.f, 0.f, 0.7f});
    bg.cornerRadius = 16.f;
    bg.raycastTarget = false;
    Label& tip = label("TipText", o.transform(), "", 30.f, Vec2{540.f, 60.f});
    rectOf(tip).stretchToParent();
    auto& fly = o.addComponent<game::FlyLabel>();
    fly.tipText = &tip;
    fly.rt = &rt;
    return o;
}

}  // namespace

void registerUiContent() {
    platform::Templates::registerTemplate(kGameUiPath, buildGameUi);
    platform::Templates::registerTemplate(game::PathConst::DamageText, buildDamageText);
    platform::Templates::registerTemplate(game::PathConst::FLY_LABEL, buildFlyLabel);
}

}  // namespace content
