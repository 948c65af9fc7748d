/*
 * Drives the home scene through its click handlers, and in one test through fed pointer events,
 * then compares three places: what the labels and objects show, what the save holds in memory and
 * what the settings store holds under its keys. The scene is built from the save and language as
 * they stand, so tests write those first and call an open function afterwards. Opening again
 * replaces the scene, so component references must be fetched anew after it. Toasts and analytics
 * events are gathered in recorded lists, and loops that check toasts clear that list on every
 * pass.
 */
#include <gtest/gtest.h>
#include <set>
#include "content/home/HomePictures.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Render.h"
#include "platform/scene/Resources.h"
#include "player/PlayerBase.h"
#include "ui/BattleTexts.h"

#include <algorithm>
#include <string>

#include "core/Campaign.h"
#include "core/EventManager.h"
#include "core/GameUtils.h"
#include "core/PlayerData.h"
#include "data/ConfigManagers.h"
#include "home/HomeFixture.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"
#include "ui/home/HomeUI.h"
#include "ui/home/MagicUI.h"
#include "ui/home/NowUseRoleDetail.h"
#include "ui/home/UIManager.h"
#include "ui/home/UISettingPanel.h"

using namespace game;

namespace {

// Asks for the active state through the whole parent chain, so an object that is switched on under
// a hidden page counts as not shown. A null pointer also gives false, so tests that need the
// object to exist must also expect it shown or check the pointer.
bool shown(const platform::SceneObject* o) {
    return o && o->activeInHierarchy();
}

// Looks up role 1 only. It throws when the row is absent, so a gap in the tables fails the test
// with a message instead of a null dereference. The row's UpLvCost is the price of leaving that
// level: the row of level 1 holds what going from 1 to 2 costs.
const data::PlayerUpdateCfg& levelRow(int lv) {
    const auto* row = data::PlayerUpdateCfgMgr::Instance().GetDataByIDAndLv(1, lv);
    if (!row) throw std::runtime_error("the tables lack a level row of role 1");
    return *row;
}

// Expected stats go through the game's own formatter because std::to_string writes six decimals:
// 10.8 would become 10.800000 and never match a label.
std::string num(float v) {
    return GameUtils::toText(v);
}

TEST_F(HomeTest, HomePanelShowsTheChapterProgressAndFollowsTheCoins) {
    for (LanguageEnum lang : {LanguageEnum::CN, LanguageEnum::EN}) {
        SCOPED_TRACE(testing::PrintToString(lang));
        // Language, chapter and coins are set before the scene is built, and the panel is fetched
        // again on each pass because the second load replaces the first scene.
        GlobalData::Instance().language = lang;
        save().setGameLv(3);
        save().setCoinCount(120);
        openHome();
        auto& home = inScene<HomeUI>();
        EXPECT_EQ(home.chapterName->text(), lang == LanguageEnum::EN ? "Frozen Marsh" : "冰封沼泽")
            << "the saved chapter's name, from the language table";
        EXPECT_EQ(home.chapterProcess->text(), "1-3");
        EXPECT_EQ(home.nowCoinText->text(), "120");
        // No frame runs between this write and the check, so the label has to change inside
        // setCoinCount itself, not on a later update.
        save().setCoinCount(7);
        EXPECT_EQ(home.nowCoinText->text(), "7") << "the coin event updates the label";
    }
}

TEST_F(HomeTest, LeavingTheSceneTakesTheCoinHandlerOffTheBus) {
    const auto id = static_cast<int32_t>(EventConst::OnCoinCountChange);
    // Counts are compared with this starting value, not with zero, so handlers registered
    // elsewhere do not disturb the test.
    const std::size_t before = EventManager::Instance().pool().handlerCount(id);
    openHome();
    EXPECT_EQ(EventManager::Instance().pool().handlerCount(id), before + 1);
    // If the old panel kept its handler when its scene went away, the count would now be two above
    // the start instead of one.
    openHome();  // a second load replaces the first scene's panel
    EXPECT_EQ(EventManager::Instance().pool().handlerCount(id), before + 1);
    platform::Engine::reset();
    EXPECT_EQ(EventManager::Instance().pool().handlerCount(id), before);
}

// Buttons, panels and backgrounds share one index, which is also the value of HomePanel: 0 is
// home, 1 is role and 2 is magic.
TEST_F(HomeTest, TabsSwitchPanelsAndRecolourOnlyTheTabThatLosesTheSelection) {
    openHome();
    auto& tabs = inScene<UIManager>();
    EXPECT_EQ(tabs.nowPanel, HomePanel::Home);
    EXPECT_TRUE(shown(tabs.Panels[0]));
    EXPECT_FALSE(shown(tabs.Panels[1]));
    EXPECT_FALSE(shown(tabs.Panels[2]));
    EXPECT_EQ(tabs.BtnBgs[0]->color, tabs.nowPanelBgColor);

    // A colour that differs from what the tab had, put on the one tab this test never clicks. Code
    // that repaints all the tabs on a switch would overwrite it, and the last check would fail.
    const platform::Vec4 marker{0.1f, 0.2f, 0.3f, 1.f};
    tabs.BtnBgs[2]->color = marker;
    tabs.onClickPanelBtn(0);
    EXPECT_EQ(tabs.nowPanel, HomePanel::Home) << "the selected tab does nothing";
    EXPECT_TRUE(shown(tabs.Panels[0]));

    tabs.onClickPanelBtn(1);
    EXPECT_EQ(tabs.nowPanel, HomePanel::Role);
    EXPECT_FALSE(shown(tabs.Panels[0]));
    EXPECT_TRUE(shown(tabs.Panels[1]));
    EXPECT_EQ(tabs.BtnBgs[0]->color, tabs.otherPanelBgColor);
    EXPECT_EQ(tabs.BtnBgs[1]->color, tabs.nowPanelBgColor);
    EXPECT_EQ(tabs.BtnBgs[2]->color, marker) << "a tab not involved keeps its colour";
}

class RoleTest : public HomeTest {
protected:
    // Reaches the page through its tab, as a player does, and runs a frame before handing it out.
    // The reference belongs to the scene just loaded and must not be used after another call.
    NowUseRoleDetail& openRole() {
        openHome();
        inScene<UIManager>().onClickPanelBtn(static_cast<int>(HomePanel::Role));
        frames(1);
        return inScene<NowUseRoleDetail>();
    }
};

TEST_F(RoleTest, UpgradeCostsTheCurrentLevelsPriceOrTellsThatCoinsAreShort) {
    const int cost = levelRow(1).UpLvCost;
    struct Case {
        int coins;
        bool raised;
    };
    // The cases sit on both sides of the price: one coin short is refused, the exact price is
    // accepted and leaves 0, and ten coins more leave 10.
    for (const Case c : {Case{cost - 1, false}, Case{cost, true}, Case{cost + 10, true}}) {
        SCOPED_TRACE(c.coins);
        // Role 1 goes back to level 1 on each pass. Without this the third case would start from
        // level 2, which the second case bought, and be charged another price.
        save().setRoleInfo({{1, 1}});
        save().setCoinCount(c.coins);
        recordedToasts().clear();
        NowUseRoleDetail& role = openRole();
        role.onClickUpLvBtn();
        frames(1);
        if (!c.raised) {
            EXPECT_EQ(recordedToasts(), std::vector<std::string>{"金币不足"});
            EXPECT_EQ(save().CoinCount(), c.coins);
            EXPECT_EQ(save().RoleInfo().get(1, 0), 1);
            EXPECT_EQ(role.roleLvLabel->text(), "Lv.1");
            continue;
        }
        EXPECT_TRUE(recordedToasts().empty());
        EXPECT_EQ(save().CoinCount(), c.coins - cost);
        // Reads the store's own key, so a purchase that only changed the save in memory would fail
        // here.
        EXPECT_EQ(store().getInt("CoinCount"), c.coins - cost) << "the purchase is saved at once";
        // The saved form is the role's id, a comma and its level.
        EXPECT_EQ(store().getString("RoleInfo"), "1,2");
        EXPECT_EQ(role.roleLvLabel->text(), "Lv.2");
        EXPECT_EQ(role.attackLabel->text(), "攻击:" + num(levelRow(2).Damage));
        EXPECT_EQ(role.hpLabel->text(), "生命:" + num(levelRow(2).Hp));
        EXPECT_EQ(role.updateCostCoinLabel->text(), std::to_string(levelRow(2).UpLvCost));
        // The home panel is hidden while the role page is open, yet its coin label must follow the
        // purchase. inScene finds components on hidden objects too.
        EXPECT_EQ(inScene<HomeUI>().nowCoinText->text(), std::to_string(c.coins - cost));
    }
}

TEST_F(RoleTest, ShowsTheRoleInEnglishWithFloatsInShortForm) {
    GlobalData::Instance().language = LanguageEnum::EN;
    save().setRoleInfo({{1, 2}});
    NowUseRoleDetail& role = openRole();
    EXPECT_EQ(role.roleNameLabel->text(), "Ranger");
    EXPECT_EQ(role.attackLabel->text(), "Attack:10.8");
    EXPECT_EQ(role.hpLabel->text(), "HP:107");
    // The tip is filled in even while it is hidden at level 2, so its wording can be checked
    // without reaching the top level.
    EXPECT_EQ(role.maxLvTips->text(), "Already at the highest level");
    EXPECT_TRUE(shown(role.updateBtn));
    EXPECT_FALSE(shown(&role.maxLvTips->object()));
}

TEST_F(RoleTest, AtOrAboveTheTopLevelNothingIsOfferedOrSpent) {
    const int maxLv = data::PlayerConfigCfgMgr::Instance().GetDataByID(1)->MaxLv;
    // A saved level above the top (the table lost levels since) counts as the top.
    for (int lv : {maxLv, maxLv + 3}) {
        SCOPED_TRACE(lv);
        save().setRoleInfo({{1, lv}});
        save().setCoinCount(100000);
        recordedToasts().clear();
        NowUseRoleDetail& role = openRole();
        EXPECT_FALSE(shown(role.updateBtn));
        EXPECT_TRUE(shown(&role.maxLvTips->object()));
        // The button is hidden, so the handler is called directly: it must refuse by itself and
        // not rely on the button being out of reach.
        role.onClickUpLvBtn();
        frames(1);
        EXPECT_EQ(recordedToasts(), std::vector<std::string>{"已达到最高等级"});
        EXPECT_EQ(save().CoinCount(), 100000);
        // The level stays as saved, so one above the top is treated as the top but is not written
        // back as the top.
        EXPECT_EQ(save().RoleInfo().get(1, 0), lv);
    }
}

TEST_F(RoleTest, TheLastUpgradeReachesTheTopAndHidesTheButton) {
    const int maxLv = data::PlayerConfigCfgMgr::Instance().GetDataByID(1)->MaxLv;
    save().setRoleInfo({{1, maxLv - 1}});
    // Exactly the price of the last step, so the balance ends at 0.
    save().setCoinCount(levelRow(maxLv - 1).UpLvCost);
    NowUseRoleDetail& role = openRole();
    role.onClickUpLvBtn();
    EXPECT_EQ(save().CoinCount(), 0);
    EXPECT_EQ(save().RoleInfo().get(1, 0), maxLv);
    // No frame has run since the click, so the page must switch from button to tip within the
    // click handler.
    EXPECT_FALSE(shown(role.updateBtn));
    EXPECT_TRUE(shown(&role.maxLvTips->object()));
}

TEST_F(RoleTest, SkillButtonsShowTheFilledDescriptionUntilClosed) {
    NowUseRoleDetail& role = openRole();
    EXPECT_FALSE(shown(role.skillDetailPanel));
    role.onClickSkillBtn(0);
    EXPECT_TRUE(shown(role.skillDetailPanel));
    EXPECT_EQ(role.skillDetailLabel->text(),
              "能量收集：每颗宝石提供6点能量，能量达到60点时进入能量模式，能量会随时间流失。");
    role.onClickSkillBtn(7);  // no such skill: logged, nothing changes
    // The length counts bytes, not characters: the four leading characters take three bytes each
    // in UTF-8, which makes 12. A cut at another length could split a character.
    EXPECT_EQ(role.skillDetailLabel->text().substr(0, 12), "能量收集");
    role.onClickCloseSkillPanel();
    EXPECT_FALSE(shown(role.skillDetailPanel));
}

// The pop-up belongs to the role page: switching tabs closes it, so it never stays over the
// upgrade buttons of another page, and coming back shows the page without it.
TEST_F(RoleTest, LeavingTheRolePageClosesTheSkillPopUp) {
    NowUseRoleDetail& role = openRole();
    role.onClickSkillBtn(0);
    ASSERT_TRUE(shown(role.skillDetailPanel));
    for (HomePanel other : {HomePanel::Magic, HomePanel::Home}) {
        SCOPED_TRACE(static_cast<int>(other));
        inScene<UIManager>().onClickPanelBtn(static_cast<int>(other));
        EXPECT_FALSE(role.skillDetailPanel->activeInHierarchy());
        // Coming back is the telling step. On the other tab the pop-up is out of sight merely
        // because its parent page is hidden; only on return does it show whether it was really
        // closed.
        inScene<UIManager>().onClickPanelBtn(static_cast<int>(HomePanel::Role));
        EXPECT_FALSE(shown(role.skillDetailPanel)) << "the page comes back without the pop-up";
        // Opens the pop-up again so that the next pass also leaves the page with it open.
        role.onClickSkillBtn(0);
    }
}

class MagicTest : public HomeTest {
protected:
    // Goes through the tab and runs two frames before handing out the page, whose list of rows the
    // tests index straight away.
    MagicUI& openMagic() {
        openHome();
        inScene<UIManager>().onClickPanelBtn(static_cast<int>(HomePanel::Magic));
        frames(2);
        return inScene<MagicUI>();
    }
};

TEST_F(MagicTest, BuildsOneRowPerPropInTableOrderInPlaceOfThePlaceholder) {
    MagicUI& magic = openMagic();
    const auto& props = data::BattlePropsCfgMgr::Instance();
    // An assertion that stops the test, because the checks after the loop index the rows directly.
    ASSERT_EQ(magic.items.size(), props.size());
    for (std::size_t i = 0; i < magic.items.size(); ++i) {
        ASSERT_NE(magic.items[i], nullptr);
        // Holds as long as the prop ids run from 1 without gaps in table order; the other tests
        // rely on the same rule when they use items[1] for prop 2.
        EXPECT_EQ(magic.items[i]->magicId, static_cast<int>(i) + 1);
    }
    // Counts the children of the container, not the list of rows: a placeholder left in place
    // would make this one more than the number of props.
    EXPECT_EQ(magic.magicItemContent->children().size(), props.size()) << "the placeholder row is gone";
    EXPECT_EQ(magic.items[0]->magicNameAndLv->text(), "治疗  Lv.1");
    EXPECT_EQ(magic.items[0]->magicDesc->text(), "拾取后立即回复20%的最大生命值");
    EXPECT_EQ(magic.items[0]->upLvCost->text(), "60");
}

TEST_F(MagicTest, UpgradesCostUnlockCostsOfTheCurrentLevelUpToFive) {
    // Prop 2 (the magnet): UnlockCosts 0;50;100;200;400, Params 8;10;12;15;18.
    struct Case {
        int level;
        int coins;
        int levelAfter;
        int coinsAfter;
        const char* toast;
    };
    // The price is the entry of UnlockCosts at the current level, counted from 0: level 1 pays 50
    // and level 4 pays 400. Both are tried with the exact price and with one coin less. Level 5
    // would need a sixth entry, so it is refused however many coins there are.
    const Case cases[] = {
        {1, 49, 1, 49, "金币不足"},
        {1, 50, 2, 0, nullptr},
        {4, 400, 5, 0, nullptr},
        {4, 399, 4, 399, "金币不足"},
        {5, 10000, 5, 10000, "已达到最高等级"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " coins " << c.coins);
        // Sets the starting level afresh, since an earlier case may have raised it. The row is
        // then taken from a newly opened scene.
        save().updateMagicInfo(2, c.level);
        save().setCoinCount(c.coins);
        recordedToasts().clear();
        MagicDetailItem& item = *openMagic().items[1];
        item.onClickUpLvBtn();
        frames(1);
        EXPECT_EQ(save().MagicInfo().get(2, 0), c.levelAfter);
        EXPECT_EQ(save().CoinCount(), c.coinsAfter);
        if (c.toast)
            EXPECT_EQ(recordedToasts(), std::vector<std::string>{c.toast});
        else
            EXPECT_TRUE(recordedToasts().empty());
        EXPECT_EQ(item.magicNameAndLv->text(), "磁铁  Lv." + std::to_string(c.levelAfter));
        // Params are indexed by level minus 1, unlike the prices: after the purchase at level 4
        // the row shows entry 4, which is 18.
        const char* params[] = {"8", "10", "12", "15", "18"};
        EXPECT_EQ(item.magicDesc->text(),
                  std::string("拾取后吸取") + params[c.levelAfter - 1] + "米内的所有宝石");
        EXPECT_EQ(shown(item.maxLvObj), c.levelAfter == 5);
        EXPECT_EQ(shown(item.upLvBtn), c.levelAfter < 5);
    }
    // Entries are id and level pairs joined by semicolons. The last case buys nothing, so the 5 is
    // the level the loop set, and prop 2 still stands second although it was written many times.
    EXPECT_EQ(store().getString("MagicInfo"), "1,1;2,5;3,1;4,1;5,1") << "the entry keeps its place";
}

TEST_F(MagicTest, RowsShowLevelsBoughtElsewhereWhenThePanelReturns) {
    MagicUI& magic = openMagic();
    auto& tabs = inScene<UIManager>();
    tabs.onClickPanelBtn(0);
    // The level changes while the page is hidden and the scene is not reloaded, so the same row
    // object must read the save again when its tab is opened.
    save().updateMagicInfo(1, 3);
    tabs.onClickPanelBtn(2);
    EXPECT_EQ(magic.items[0]->magicNameAndLv->text(), "治疗  Lv.3");
    // 240 is the price of leaving level 3, so the cost is refreshed along with the name.
    EXPECT_EQ(magic.items[0]->upLvCost->text(), "240");
}

TEST_F(MagicTest, ASaveWithALevelOutsideTheRowDoesNotCrashTheRow) {
    // One level above the range and one below it. Used unchecked as an index, 9 would run past the
    // end of the lists, and 0 would become -1 where a list is read at level minus 1.
    save().updateMagicInfo(3, 9);
    save().updateMagicInfo(4, 0);
    MagicUI& magic = openMagic();
    EXPECT_FALSE(shown(magic.items[2]->upLvBtn)) << "beyond the top: shown as maxed";
    EXPECT_EQ(magic.items[2]->magicDesc->text(), "拾取3秒后爆炸，对10米内的敌人造成&1倍攻击力的伤害");
    EXPECT_FALSE(shown(magic.items[3]->upLvBtn)) << "level 0 has no price";
    // Plenty of coins, so a refusal cannot be put down to a lack of money.
    save().setCoinCount(1000);
    magic.items[3]->onClickUpLvBtn();
    EXPECT_EQ(save().CoinCount(), 1000) << "level 0 has no price: nothing is sold";
    // The default of -1 tells a stored level 0 from an entry that has been lost.
    EXPECT_EQ(save().MagicInfo().get(4, -1), 0) << "the prop keeps its level";
    EXPECT_EQ(store().getString("MagicInfo"), "1,1;2,1;3,9;4,0;5,1") << "and so does the save";
}

class SettingsTest : public HomeTest {
protected:
    // Opens the panel from the home panel's own handler and runs a frame. The events recorded up
    // to then include any caused by filling in the switch, which is how the tests notice a false
    // report.
    UISettingPanel& openSettings() {
        openHome();
        inScene<HomeUI>().onClickSettingPanel();
        frames(1);
        return inScene<UISettingPanel>();
    }
};

TEST_F(SettingsTest, TheVibrationSwitchSavesAndReportsEachChange) {
    UISettingPanel& panel = openSettings();
    ASSERT_TRUE(shown(&panel.object()));
    EXPECT_TRUE(panel.vibrateToggle->isOn());
    EXPECT_TRUE(recordedEvents().empty()) << "showing the saved state reports nothing";

    panel.vibrateToggle->click();
    EXPECT_FALSE(save().AllowVibrate());
    // The store keeps 1 for on and -1 for off, while the reported event says "1" for on and "2"
    // for off. The two codings must not be mixed up.
    EXPECT_EQ(store().getInt("AllowVibrate"), -1);
    panel.vibrateToggle->click();
    EXPECT_TRUE(save().AllowVibrate());
    EXPECT_EQ(store().getInt("AllowVibrate"), 1);

    // Stops the test when the count is wrong, because the lines below index both entries.
    ASSERT_EQ(recordedEvents().size(), 2u);
    EXPECT_EQ(recordedEvents()[0].name, "#setVibrate");
    EXPECT_EQ(recordedEvents()[0].properties, R"({"#vibrateSwitch":"2"})");
    EXPECT_EQ(recordedEvents()[1].properties, R"({"#vibrateSwitch":"1"})");
}

TEST_F(SettingsTest, OpeningThePanelShowsTheSavedSwitchWithoutReportingIt) {
    save().setAllowVibrate(false);
    UISettingPanel& panel = openSettings();
    EXPECT_FALSE(panel.vibrateToggle->isOn());
    // Hiding and showing the same panel checks that the switch is read from the save on each
    // opening, not just the first. Setting it that way must not count as a change by the player.
    panel.object().setActive(false);
    save().setAllowVibrate(true);
    panel.object().setActive(true);
    EXPECT_TRUE(panel.vibrateToggle->isOn());
    EXPECT_TRUE(recordedEvents().empty());
}

TEST_F(SettingsTest, TheCaptionsComeFromTheCommonTexts) {
    GlobalData::Instance().language = LanguageEnum::EN;
    openSettings();
    auto& canvas = *platform::SceneObject::find("HomeCanvas");
    std::vector<platform::Label*> labels;
    // Collects labels from the whole canvas, hidden ones included, so the test proves that the
    // captions exist but not where they stand.
    canvas.getComponentsInChildren(labels, true);
    std::vector<std::string> texts;
    for (auto* l : labels) texts.push_back(l->text());
    for (const char* want : {"Settings", "Vibration", "Tap outside to close", "Language"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), want), texts.end()) << want;
}

TEST_F(SettingsTest, ChoosingALanguageSavesItForTheNextStartOnly) {
    UISettingPanel& panel = openSettings();
    EXPECT_FALSE(shown(&panel.languageNote->object()));
    panel.onClickLanguage(LanguageEnum::EN);
    // The choice goes to the store as a short code, while the language in GlobalData stays as it
    // was.
    EXPECT_EQ(store().getString("Language"), "en");
    EXPECT_EQ(GlobalData::Instance().language, LanguageEnum::CN) << "the running game keeps its language";
    EXPECT_TRUE(shown(&panel.languageNote->object()));
    EXPECT_EQ(panel.languageEnBg->color, panel.chosenColor);
    EXPECT_EQ(panel.languageCnBg->color, panel.otherColor);
    panel.onClickLanguage(LanguageEnum::CN);
    EXPECT_EQ(store().getString("Language"), "cn");
    // The note depends on whether the stored choice differs from the running language: choosing EN
    // while CN runs shows it, and choosing CN again hides it.
    EXPECT_FALSE(shown(&panel.languageNote->object()));
    EXPECT_EQ(save().AllowVibrate(), true) << "the save's own keys are untouched";
    EXPECT_TRUE(recordedEvents().empty());
}

}  // namespace

namespace {

// A press and release at the centre of the button that shows the text, as a finger would.
bool tapCaption(const std::string& caption) {
    // Lays out the canvas first, because the tap point below is taken from the button's box on
    // screen.
    platform::UiSystem::layoutNow();
    std::vector<platform::Button*> buttons;
    platform::SceneObject::find("HomeCanvas")->getComponentsInChildren(buttons);
    for (platform::Button* b : buttons) {
        std::vector<platform::Label*> labels;
        b->object().getComponentsInChildren(labels);
        for (platform::Label* l : labels) {
            // The caption must match in full. The first button that carries it decides the result;
            // later ones with the same text are not tried.
            if (l->text() != caption) continue;
            const platform::Vec2 at = b->object().getComponent<platform::UiRect>()->screenBox().centre();
            // If something lies over the centre of the button, the tap would land there instead,
            // so this reports failure and feeds no input.
            if (platform::UiSystem::hitTest(at) != &b->object()) return false;
            // Down and up use the same pointer and the same point, so they form a tap and not a
            // drag. They are only fed here; the caller runs frames before it checks the effect.
            platform::Input::feedPointer({platform::PointerPhase::Down, 0, at});
            platform::Input::feedPointer({platform::PointerPhase::Up, 0, at});
            return true;
        }
    }
    return false;
}

TEST_F(HomeTest, TappingTheScreenBuysALevelAndStartsTheBattle) {
    // Puts a nearly empty scene under the battle's name, so the start button has something to load
    // without building a battle.
    platform::Scenes::registerScene("BattleScene", [] { platform::SceneObject::create("Battle"); });
    // Enough for the first upgrade, which the test later sees as level 2.
    save().setCoinCount(100);
    openHome();
    ASSERT_TRUE(tapCaption("角色"));
    frames(2);
    ASSERT_TRUE(tapCaption("升级"));
    frames(2);
    EXPECT_EQ(save().RoleInfo().get(1, 0), 2);
    ASSERT_TRUE(tapCaption("主页"));
    frames(2);
    ASSERT_TRUE(tapCaption("开始战斗"));
    frames(2);
    EXPECT_EQ(platform::Scenes::current(), "BattleScene");
}

}  // namespace

namespace {

// The distinct colours of a picture's opaque pixels (quantised), to tell a drawn icon from a
// flat badge.
std::size_t colours(const platform::Picture& p) {
    // Keeps the top four bits of red, green and blue and packs them into 12 bits, so near shades
    // count once. A pixel of F3, 80 and 1A in hex becomes F81.
    std::set<uint32_t> seen;
    // Steps through pixels of four bytes. The bound leaves out an incomplete last pixel, and an
    // empty picture gives 0. Pixels with an alpha of 200 or less are skipped, so soft edges do not
    // add colours.
    for (std::size_t i = 0; i + 3 < p.rgba.size(); i += 4)
        if (p.rgba[i + 3] > 200)
            seen.insert((p.rgba[i] >> 4) << 8 | (p.rgba[i + 1] >> 4) << 4 | (p.rgba[i + 2] >> 4));
    return seen.size();
}

}  // namespace

// Every upgrade the level-up can offer, the coins, the stats and the props wear a drawn icon of
// their own: a registered picture of many colours (a symbol drawn on a badge, not a letter on a
// disc), and no two of them alike.
TEST_F(RoleTest, EveryUpgradeStatPropAndCoinHasADrawnIconOfItsOwn) {
    // Only the content is registered: the pictures are looked up by path, so no scene has to be
    // opened.
    content::registerHomeContent();
    std::vector<std::string> paths;
    for (int id = 1; id <= 5; ++id)
        paths.push_back(game::choiceWords(game::SkillLvUpInfo(game::SkillType::Attribute, id), nullptr).icon);
    paths.push_back(game::choiceWords(game::SkillLvUpInfo(game::SkillType::Coin, 0), nullptr).icon);
    paths.push_back(game::choiceWords(game::SkillLvUpInfo(game::SkillType::Special, 1), nullptr).icon);
    for (const char* p :
         {content::kCoinPicture, content::kGemIcon, content::kKillsIcon, "RoleIcon/roleIcon1"})
        paths.emplace_back(p);
    // The paths come from the prop table, so a prop added there is checked without touching this
    // test.
    data::BattlePropsCfgMgr::Instance().forEachRecord(
        [&](const data::BattlePropsCfg& prop) { paths.push_back("MagicIcon/" + prop.Icon); });
    // Holds whole pixel buffers, so the same picture registered under two paths is caught: the
    // second insert finds an equal buffer and returns false. Pictures that differ in a single byte
    // still count as different.
    std::set<std::vector<uint8_t>> pixels;
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(platform::Pictures::has(path));
        const platform::Picture* p = platform::Pictures::get(path);
        ASSERT_NE(p, nullptr);
        EXPECT_GE(colours(*p), 5u) << "a drawn symbol, not a flat disc";
        EXPECT_TRUE(pixels.insert(p->rgba).second) << "an icon of its own";
    }
}

// Behind the home screen's panel stands the saved chapter's scene: its light and fog, its
// scenery set, and the hero (its look only: no behaviour of the battle comes with it).
TEST_F(RoleTest, TheHomeScreenStandsTheHeroInTheSavedChaptersScene) {
    // Two chapters with different scenery, so a scene that ignored the saved chapter would fail on
    // one of them.
    for (int chapter : {1, 6}) {
        SCOPED_TRACE(chapter);
        save().setGameLv(chapter);
        openHome();
        const data::ChapterLookCfg* row = data::ChapterLookCfgMgr::Instance().GetDataByID(chapter);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(platform::Render::settings().fogStart, row->FogStart);
        EXPECT_EQ(platform::Render::settings().clearColor,
                  platform::Vec3(row->Sky[0], row->Sky[1], row->Sky[2]));
        platform::SceneObject* hero = platform::SceneObject::find("HomeHero");
        ASSERT_NE(hero, nullptr);
        std::vector<platform::MeshRenderer*> parts;
        hero->getComponentsInChildren<platform::MeshRenderer>(parts);
        EXPECT_GT(parts.size(), 8u) << "the hero's figure";
        // Hidden objects are searched as well, so a battle component that is merely switched off
        // would also be found.
        EXPECT_EQ(hero->getComponentInChildren<game::PlayerBase>(true), nullptr);
        EXPECT_NE(platform::Camera::main(), nullptr);
        // The ruins' columns carry a rune; the forest's pines do not.
        platform::SceneObject* tree = platform::SceneObject::find("TreeProp");
        ASSERT_NE(tree, nullptr);
        // One comparison covers both directions: the rune must be present in chapter 6 and absent
        // in chapter 1.
        EXPECT_EQ(tree->transform().find("Rune") != nullptr, chapter == 6);
    }
}

namespace {

// The chapter choice on home: from 1 to the saved chapter, the saved one first, with the chosen
// chapter's records under the card; the ends hide their step button.
TEST_F(HomeTest, TheChapterChoiceRunsFromOneToTheSavedChapter) {
    game::PlayerData::Instance().setGameLv(3);
    // Two results for chapter 2, stored before the scene opens. The later one, with false and 30
    // seconds, must not push out the 100.5 seconds of the first.
    game::Campaign::submit(2, true, 100.5f, 40, &store());
    game::Campaign::submit(2, false, 30.f, 12, &store());
    openHome();
    game::HomeUI& home = inScene<game::HomeUI>();
    struct Step {
        int step, chosen;
        bool prev, next;
    };
    // The rows form one walk, so their order matters. Step 0 is the state on opening; then 3 goes
    // to 2, to 1 and stays at 1, a step of +9 stops at 3, another +1 stays there, and -2 leads
    // back to 1.
    const Step steps[] = {
        {0, 3, true, false},  {-1, 2, true, true},  {-1, 1, false, true}, {-1, 1, false, true},
        {+9, 3, true, false}, {+1, 3, true, false}, {-2, 1, false, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "step " << s.step);
        if (s.step != 0) home.onClickChapterStep(s.step);
        EXPECT_EQ(home.chosenChapter(), s.chosen);
        EXPECT_EQ(home.chapterProcess->text(), "1-" + std::to_string(s.chosen));
        // Looks at the button's own switch and not at its parents, so only the choice of chapter
        // decides the result.
        EXPECT_EQ(home.prevChapterBtn->activeSelf(), s.prev);
        EXPECT_EQ(home.nextChapterBtn->activeSelf(), s.next);
    }
    // The walk ended on chapter 1, so this step reaches chapter 2, which has results. 100.5
    // seconds are shown as 1:40, with the half second dropped.
    home.onClickChapterStep(1);
    EXPECT_NE(home.chapterRecord->text().find("1:40"), std::string::npos) << home.chapterRecord->text();
    home.onClickChapterStep(1);
    EXPECT_EQ(home.chapterRecord->text(), game::GameUtils::getLanguageCommonString(602))
        << "chapter 3 unplayed";
    EXPECT_EQ(game::PlayerData::Instance().GameLv(), 3) << "choosing changes nothing saved";
}

}  // namespace
