// Battle levels: every gem's value is battle experience; the level bar counts up the levels
// gained and ends in the level-up grant, or, with the setting "choose upgrades" (the default),
// in a panel of three choices that the player takes by tap, keys or gamepad.
#include <functional>
#include <string>

#include "BattleHudFixture.h"
#include "battle/BattleLevels.h"
#include "battle/EnemyCreateController.h"
#include "core/BattleSettings.h"
#include "data/ConfigManagers.h"
#include "platform/engine/Engine.h"
#include "player/PlayerBase.h"
#include "player/PlayerSkillController.h"
#include "support/GameControllerAccess.h"
#include "ui/BattleTexts.h"
#include "ui/UIBattleTip.h"
#include "ui/UIChooseSkillPanel.h"
#include "ui/UIExp.h"

namespace {

using game::BattleLevel;
using game::SkillLvUpInfo;
using game::SkillType;
using platform::GameTime;
using platform::Key;

// The experience of one gem in these tests. collect() adds it and gemsToReach() divides by it, so
// both must use the same value.
constexpr int kGemValue = 6;

// Experience from level lv to lv + 1 as the game counts it: past the table, the last row's.
int needOf(int lv) {
    const auto& table = data::BattleLvCfgMgr::Instance();
    if (const auto* row = table.GetDataByID(lv)) return row->NeedExp;
    // Rows carry the ids 1 to size(), which makes the size the id of the last row. The table must
    // not be empty, as the row is used without a check.
    return table.GetDataByID(static_cast<int32_t>(table.size()))->NeedExp;
}
// Experience from level 1 to level lv.
int expToReach(int lv) {
    int sum = 0;
    // The loop stops before lv: level 1 costs nothing, and with needs of 18 and 30 level 3 costs
    // 48.
    for (int l = 1; l < lv; ++l) sum += needOf(l);
    return sum;
}
// Rounds up, because part of a gem cannot be collected: 18 experience take (18 + 5) / 6 = 3 gems,
// and 20 take (20 + 5) / 6 = 4.
int gemsToReach(int lv) {
    return (expToReach(lv) + kGemValue - 1) / kGemValue;
}

TEST_F(HudTest, ExperienceGivesTheLevelOfTheDesignTable) {
    const int rows = static_cast<int>(data::BattleLvCfgMgr::Instance().size());
    ASSERT_GE(rows, 3) << "the design data has battle levels";
    struct Case {
        const char* name;
        int64_t exp;
        int lv;
        int expInLv;
    };
    // The rows sit on both sides of the level borders. Experience equal to the need already
    // belongs to the next level with 0 in it. Past the table, two further needs of the last row
    // plus 1 give two more levels and 1 left over.
    const Case cases[] = {
        {"nothing yet", 0, 1, 0},
        {"a gem short of level 2", needOf(1) - 1, 1, needOf(1) - 1},
        {"exactly level 2", needOf(1), 2, 0},
        {"into level 3", expToReach(3) + 5, 3, 5},
        {"the table's last level", expToReach(rows), rows, 0},
        {"past the table, its last need repeats", expToReach(rows) + 2LL * needOf(rows) + 1, rows + 2, 1},
        {"a negative count is none", -12, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BattleLevel l = game::battleLevelForExp(c.exp);
        EXPECT_EQ(l.lv, c.lv);
        EXPECT_EQ(l.expInLv, c.expInLv);
        // The need is that of the level reached, so the share is measured against the level in
        // progress, not the one just finished.
        EXPECT_EQ(l.needExp, needOf(c.lv));
        EXPECT_FLOAT_EQ(l.share(), static_cast<float>(c.expInLv) / static_cast<float>(needOf(c.lv)));
    }
    // The table is emptied only after the cases, because needOf() reads the same table and has no
    // row to fall back on when it is empty.
    data::BattleLvCfgMgr::Instance().Clear();
    const BattleLevel none = game::battleLevelForExp(1000);
    EXPECT_EQ(none.lv, 1) << "without battle levels a battle stays at level 1";
    EXPECT_FLOAT_EQ(none.share(), 0.f);
}

class LevelUpTest : public BattleHudTest {
public:
    // Public, unlike the other helpers, because the lambdas in the table of ways call it through a
    // LevelUpTest reference. Inside a test, which is a derived class, C++ does not allow a
    // protected member to be reached that way.
    game::UIChooseSkillPanel& panel() { return *ui_->chooseSkillPanel; }

protected:
    void SetUp() override {
        BattleHudTest::SetUp();
        // No enemies: the gems come from the test.
        game::GameControllerTestAccess::lvLastTime(*gc) = -1.f;  // the spawner's gate: no enemies come
    }
    game::PlayerSkillController& skills() { return *gc->playerScript->playerSkillController; }
    // n gems collected in one frame, as a magnet's pull brings them.
    void collect(int n) {
        for (int i = 0; i < n; ++i) gc->AddExp(kGemValue, nullptr);
    }
    // The bar's count-up: 0.2 s a level, then 0.3 s of fill (0.5 s without a level).
    // Counted in frames: game time stops once a panel is up.
    void countUp(int levels) {
        frames(static_cast<int>((0.2f * static_cast<float>(levels) + 0.55f) * 60.f) + 1);
    }
    // A key or pad button held for one frame, fed after the frame's input has begun.
    static void press(Key key) {
        platform::Engine::addSystem(platform::Phase::Input, "test-press",
                                    [key] { platform::Input::feedKey(key, true); });
        frames(1);
        platform::Engine::removeSystem("test-press");
        platform::Input::feedKey(key, false);
        frames(1);
    }
    // Collects gems up to the next level and waits for the panel.
    void levelUpOnce() {
        const int next = gc->battleLv() + 1;
        collect(gemsToReach(next) - gc->getExpCount());
        countUp(1);
        ASSERT_TRUE(panel().isShown()) << "level " << next << " offers a choice";
        platform::UiSystem::layoutNow();
    }
};

TEST_F(LevelUpTest, TheBarCountsUpEveryLevelOfAPickupAndGrantsOnceAtTheEnd) {
    game::BattleSettings::setChooseUpgrades(false);
    struct Case {
        const char* name;
        int gems;  // collected in one frame, from a fresh battle
        int lv;
    };
    const Case cases[] = {{"short of a level", gemsToReach(2) - 1, 1},
                          {"one level", gemsToReach(2), 2},
                          {"three levels in one pickup", gemsToReach(4), 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Scenes::loadNow(content::kBattleSceneName);
        frames(2);
        gc = game::GameController::Instance;
        ui_ = gc->uiController;
        game::GameControllerTestAccess::lvLastTime(*gc) = -1.f;  // the spawner's gate: no enemies come
        collect(c.gems);
        EXPECT_EQ(ui_->nowGetExpCountText->text(), std::to_string(c.gems)) << "the gem counter";
        EXPECT_EQ(gc->battleLv(), c.lv);
        frames(1);
        EXPECT_TRUE(gc->takenSkills().empty()) << "no grant before the bar has counted up";
        countUp(c.lv - 1);
        EXPECT_EQ(ui_->uiExp->nowShowLv, c.lv);
        EXPECT_EQ(ui_->uiExp->lvLabel->text(),
                  game::GameUtils::getLanguageCommonString(2) + std::to_string(c.lv));
        const float share = game::battleLevelForExp(gc->playerExp()).share();
        EXPECT_NEAR(ui_->uiExp->expImg->size().x, share * 490.f, 0.5f)
            << "the fill shows the share of the level";
        if (c.lv == 1) {
            EXPECT_TRUE(gc->takenSkills().empty());
            continue;
        }
        ASSERT_EQ(gc->takenSkills().size(), 1u) << "one grant for the whole count-up";
        const int grant = c.lv % 2 != 0 ? 2 : 1;
        EXPECT_EQ(gc->takenSkills().front(), SkillLvUpInfo(SkillType::Attribute, grant));
        EXPECT_EQ(skills().attriSkills.at(grant).skillLv, 1);
        EXPECT_FALSE(panel().isShown()) << "no panel while the setting says automatic";
        EXPECT_EQ(GameTime::timeScale(), 1.f);
    }
}

TEST_F(LevelUpTest, ALevelUpPausesForAChoiceTakenByTapKeysOrGamepad) {
    ASSERT_TRUE(game::BattleSettings::chooseUpgrades()) << "choosing is the default";
    struct Way {
        const char* name;
        int card;  // the card it takes
        std::function<void(LevelUpTest&)> take;
    };
    const Way ways[] = {
        {"tap on the second card", 1, [](LevelUpTest& t) { tap(centreOf(*t.panel().cards[1].button)); }},
        {"key 3", 2, [](LevelUpTest&) { press(Key::Num3); }},
        {"key 1", 0, [](LevelUpTest&) { press(Key::Num1); }},
        {"arrow right twice, left once, Enter", 1,
         [](LevelUpTest&) {
             press(Key::Right);
             press(Key::Right);
             press(Key::Left);
             press(Key::Enter);
         }},
        {"arrow left from the first wraps to the last", 2,
         [](LevelUpTest&) {
             press(Key::Left);
             press(Key::Enter);
         }},
        {"gamepad right, then A", 1,
         [](LevelUpTest&) {
             press(Key::PadRight);
             press(Key::PadA);
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        levelUpOnce();
        EXPECT_EQ(GameTime::timeScale(), 0.f) << "the battle stands still";
        EXPECT_EQ(gc->gameState(), game::GameStates::Playing_Pause);
        ASSERT_EQ(panel().choices().size(), 3u);
        for (int i = 0; i < 3; ++i) {
            const game::ChoiceWords w =
                game::choiceWords(panel().choices()[i], &skills().getNowAttriSkills());
            EXPECT_EQ(panel().cards[i].name->text(), w.name);
            EXPECT_FALSE(w.name.empty());
            EXPECT_EQ(panel().cards[i].level->text(), w.level);
        }
        const SkillLvUpInfo wanted = panel().choices()[way.card];
        const int before =
            wanted.skillType == SkillType::Attribute && skills().attriSkills.count(wanted.skillId)
                ? skills().attriSkills.at(wanted.skillId).skillLv
                : 0;
        const int coinsBefore = gc->getCoinCount();
        const std::size_t taken = gc->takenSkills().size();
        const float frozen = GameTime::time();
        frames(5);
        EXPECT_EQ(GameTime::time(), frozen);
        way.take(*this);
        EXPECT_FALSE(panel().isShown());
        ASSERT_EQ(gc->takenSkills().size(), taken + 1) << "exactly one choice taken";
        EXPECT_EQ(gc->takenSkills().back(), wanted);
        if (wanted.skillType == SkillType::Attribute) {
            EXPECT_EQ(skills().attriSkills.at(wanted.skillId).skillLv, before + 1) << "applied to the hero";
        } else {
            EXPECT_EQ(gc->getCoinCount(), coinsBefore + 10);
        }
        EXPECT_EQ(GameTime::timeScale(), 1.f) << "the battle goes on";
        EXPECT_EQ(gc->gameState(), game::GameStates::Playing);
    }
}

// The panel takes only input that begins after its cards show, and no card is chosen within its
// first moment: a key held from before, a drag from the ground, a tap or Enter as it opens.
TEST_F(LevelUpTest, InputFromBeforeOrAtTheMomentThePanelShowsChoosesNothing) {
    using platform::PointerPhase;
    namespace Input = platform::Input;
    struct Case {
        const char* name;
        std::function<void(LevelUpTest&)> before;  // while the battle runs, before the level-up
        std::function<void(LevelUpTest&)> atOnce;  // in the frames right after the cards show
    };
    const platform::Vec2 ground{640.f, 650.f};
    auto cardCentre = [](LevelUpTest& t, int i) {
        return centreOf(*t.panel().cards[static_cast<std::size_t>(i)].button);
    };
    // A key pressed afresh in every frame until the cards show, then held.
    auto mashed = [](Key k) {
        return [k](LevelUpTest& t) {
            platform::Engine::addSystem(platform::Phase::Input, "test-mash", [k, &t] {
                if (t.panel().isShown()) return;
                Input::feedKey(k, false);
                Input::feedKey(k, true);
            });
        };
    };
    const Case cases[] = {
        {"key 1 held from before", [](LevelUpTest&) { Input::feedKey(Key::Num1, true); }, nullptr},
        {"key 1 pressed up to the frame the cards show", mashed(Key::Num1), nullptr},
        {"D pressed up to the frame the cards show", mashed(Key::D), nullptr},
        {"D held from before", [](LevelUpTest&) { Input::feedKey(Key::D, true); }, nullptr},
        {"Enter held from before", [](LevelUpTest&) { Input::feedKey(Key::Enter, true); }, nullptr},
        {"a drag from the ground released on a card",
         [ground](LevelUpTest&) {
             Input::feedPointer({PointerPhase::Down, 1, ground});
         },
         [cardCentre](LevelUpTest& t) {
             Input::feedPointer({PointerPhase::Move, 1, cardCentre(t, 0)});
             Input::feedPointer({PointerPhase::Up, 1, cardCentre(t, 0)});
         }},
        {"a tap on a card as it shows", nullptr, [cardCentre](LevelUpTest& t) { tapNow(cardCentre(t, 0)); }},
        {"a press as it shows, released after the guard", nullptr,
         [cardCentre](LevelUpTest& t) {
             Input::feedPointer({PointerPhase::Down, 1, cardCentre(t, 1)});
             frames(30);
             Input::feedPointer({PointerPhase::Up, 1, cardCentre(t, 1)});
         }},
        {"key 2 as it shows", nullptr, [](LevelUpTest&) { press(Key::Num2); }},
        {"Enter as it shows", nullptr, [](LevelUpTest&) { press(Key::Enter); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t taken = gc->takenSkills().size();
        if (c.before) c.before(*this);
        frames(1);
        collect(gemsToReach(gc->battleLv() + 1) - gc->getExpCount());
        for (int i = 0; i < 120 && !panel().isShown(); ++i) frames(1);
        ASSERT_TRUE(panel().isShown());
        platform::UiSystem::layoutNow();
        if (c.atOnce) c.atOnce(*this);
        frames(30);  // well past the guard, with every key still held
        EXPECT_TRUE(panel().isShown()) << "nothing chosen";
        EXPECT_EQ(gc->takenSkills().size(), taken);
        EXPECT_EQ(panel().selected(), 0) << "the highlight stays";
        // Let go of everything: a new press counts.
        platform::Engine::removeSystem("test-mash");
        for (Key k : {Key::Num1, Key::D, Key::Enter}) Input::feedKey(k, false);
        Input::releaseAllPointers();
        frames(1);
        press(Key::Right);
        EXPECT_EQ(panel().selected(), 1) << "a fresh press moves the highlight";
        const SkillLvUpInfo wanted = panel().choices()[1];
        press(Key::Enter);
        EXPECT_FALSE(panel().isShown());
        ASSERT_EQ(gc->takenSkills().size(), taken + 1);
        EXPECT_EQ(gc->takenSkills().back(), wanted);
        frames(1);
    }
}

TEST_F(LevelUpTest, SeveralLevelsInOnePickupOfferOneChoiceEach) {
    collect(gemsToReach(4));
    countUp(3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(panel().isShown());
        EXPECT_EQ(GameTime::timeScale(), 0.f);
        frames(20);  // the next cards are read before they are chosen
        press(Key::Num1);
    }
    EXPECT_FALSE(panel().isShown());
    EXPECT_EQ(gc->takenSkills().size(), 3u);
    EXPECT_EQ(GameTime::timeScale(), 1.f);
}

TEST_F(LevelUpTest, WithNothingLeftToDrawTheGrantStandsIn) {
    game::GameControllerTestAccess::canUseAttriSkillIds(*gc).clear();
    collect(gemsToReach(2));
    countUp(1);
    EXPECT_FALSE(panel().isShown()) << "an empty pool offers nothing";
    ASSERT_EQ(gc->takenSkills().size(), 1u);
    EXPECT_EQ(gc->takenSkills().front(), SkillLvUpInfo(SkillType::Attribute, 1))
        << "level 2 is even: skill 1";
    EXPECT_EQ(GameTime::timeScale(), 1.f);
}

// The line under the cards says how to choose with the input used last: a tap on a touch screen
// (and with a mouse), the keys on a keyboard, the stick and A on a gamepad.
TEST_F(LevelUpTest, TheHintNamesTheInputUsedLast) {
    struct Case {
        const char* name;
        std::function<void()> use;
        int text;
    };
    const Case cases[] = {
        {"a touch",
         [] {
             tapNow(platform::Vec2{20.f, 700.f});
         },
         game::BattleTexts::ChoiceTapHint},
        {"a key", [] { press(Key::W); }, game::BattleTexts::ChoiceKeysHint},
        {"the gamepad", [] { press(Key::PadDown); }, game::BattleTexts::ChoicePadHint},
        {"the mouse",
         [] {
             platform::Input::feedPointer({platform::PointerPhase::Down, 0, platform::Vec2{20.f, 700.f}});
             platform::Input::feedPointer({platform::PointerPhase::Up, 0, platform::Vec2{20.f, 700.f}});
         },
         game::BattleTexts::ChoiceTapHint},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.use();
        levelUpOnce();
        ASSERT_NE(panel().hintLabel, nullptr);
        EXPECT_EQ(panel().hintLabel->text(), game::GameUtils::getLanguageCommonString(c.text));
        panel().cards[0].button->click();
        frames(2);
    }
}

TEST_F(LevelUpTest, TheSettingSwitchesBetweenChoosingAndTheGrant) {
    // Off, on, off covers a change in both directions within one battle. Each pass gains one level
    // and must end with exactly one more skill taken, whether by the grant or by the second card.
    for (bool choose : {false, true, false}) {
        SCOPED_TRACE(choose);
        game::BattleSettings::setChooseUpgrades(choose);
        EXPECT_EQ(game::BattleSettings::chooseUpgrades(), choose);
        const std::size_t taken = gc->takenSkills().size();
        collect(gemsToReach(gc->battleLv() + 1) - gc->getExpCount());
        countUp(1);
        EXPECT_EQ(panel().isShown(), choose);
        if (choose) press(Key::Num2);
        EXPECT_EQ(gc->takenSkills().size(), taken + 1);
    }
    // A stray saved value reads as the default.
    platform::SettingsStore::instance().setInt(game::BattleSettings::kChooseUpgradeKey, 7);
    // The last pass left the setting off, so a true here can only come from the fallback to the
    // default.
    EXPECT_TRUE(game::BattleSettings::chooseUpgrades());
}

}  // namespace

// The panel's reroll and skip: as many per battle as the chapter's row allows, shown with the
// number left; a reroll draws anew for the same level-up, a skip takes no upgrade and pays the
// row's coins.
class ChoiceLimitTest : public LevelUpTest, public testing::WithParamInterface<std::tuple<int, int, int>> {
protected:
    data::ChapterRuleCfg& rules() { return const_cast<data::ChapterRuleCfg&>(*gc->chapterRules()); }
};

TEST_P(ChoiceLimitTest, RerollsAndSkipsStopAtTheChaptersCounts) {
    ASSERT_NE(gc->chapterRules(), nullptr) << "the chapter has its rules";
    const auto [rerolls, skips, coins] = GetParam();
    rules().Rerolls = rerolls;
    rules().Skips = skips;
    rules().SkipCoins = coins;
    levelUpOnce();
    for (int i = 0; i < rerolls; ++i) {
        SCOPED_TRACE(testing::Message() << "reroll " << i + 1);
        ASSERT_TRUE(panel().rerollButton->object().activeInHierarchy());
        EXPECT_NE(panel().rerollLabel->text().find("(" + std::to_string(rerolls - i) + ")"),
                  std::string::npos)
            << panel().rerollLabel->text();
        tap(centreOf(*panel().rerollButton));
        EXPECT_TRUE(panel().isShown()) << "a new draw for the same level-up";
        EXPECT_EQ(panel().choices().size(), 3u);
        EXPECT_EQ(gc->variety().rerolls, i + 1);
        EXPECT_EQ(GameTime::timeScale(), 0.f);
    }
    EXPECT_FALSE(panel().rerollButton->object().activeInHierarchy()) << "none left";
    EXPECT_FALSE(gc->rerollChoices());
    EXPECT_EQ(gc->variety().rerolls, rerolls);
    frames(20);  // the new cards are read before one is chosen
    press(Key::Num1);
    for (int i = 0; i < skips; ++i) {
        SCOPED_TRACE(testing::Message() << "skip " << i + 1);
        levelUpOnce();
        ASSERT_TRUE(panel().skipButton->object().activeInHierarchy());
        EXPECT_NE(panel().skipLabel->text().find("+" + std::to_string(coins)), std::string::npos)
            << panel().skipLabel->text();
        const int coinsBefore = gc->getCoinCount();
        const std::size_t taken = gc->takenSkills().size();
        tap(centreOf(*panel().skipButton));
        EXPECT_FALSE(panel().isShown());
        EXPECT_EQ(gc->getCoinCount(), coinsBefore + coins);
        EXPECT_EQ(gc->takenSkills().size(), taken) << "no upgrade";
        EXPECT_EQ(GameTime::timeScale(), 1.f) << "the battle goes on";
        EXPECT_EQ(gc->variety().skips, i + 1);
    }
    levelUpOnce();
    EXPECT_FALSE(panel().skipButton->object().activeInHierarchy()) << "none left";
    EXPECT_FALSE(gc->skipChoice());
    EXPECT_TRUE(panel().isShown());
    EXPECT_EQ(gc->variety().skips, skips);
}

INSTANTIATE_TEST_SUITE_P(Counts, ChoiceLimitTest,
                         testing::Values(std::make_tuple(1, 1, 15), std::make_tuple(0, 0, 0),
                                         std::make_tuple(2, 3, 5)));

TEST_F(LevelUpTest, ThePanelTakesTheScreenFromALineAcrossIt) {
    ASSERT_NE(ui_->battleTip, nullptr);
    gc->showBattleTip(game::BattleTexts::EliteComing);
    frames(1);
    ASSERT_TRUE(ui_->battleTip->object().activeSelf());
    levelUpOnce();
    EXPECT_FALSE(ui_->battleTip->object().activeSelf()) << "an elite's warning would show through the panel";
    EXPECT_EQ(ui_->battleTip->shown(), 0);
}
