#include <string>

#include "HudFixture.h"
#include "core/EndlessRecord.h"
#include "data/ConfigManagers.h"
#include "platform/ui/Graphics.h"
#include "support/GameControllerAccess.h"
#include "ui/BattleTexts.h"
#include "ui/ResultPage.h"
#include "ui/UIExp.h"
#include "ui/UILv.h"

namespace {

using game::ResultType;
using platform::GameTime;

// Every chapter's payout as the cases below read it: a first win 100, a replay half, a loss 40 %
// of a win by the progress.
void setPayouts() {
    for (int lv = 1; lv <= 8; ++lv) {
        auto* row = const_cast<data::PayoutCfg*>(data::PayoutCfgMgr::Instance().GetDataByID(lv));
        ASSERT_NE(row, nullptr) << "chapter " << lv;
        row->WinCoins = 100;
        row->ReplayPercent = 50;
        row->LossPercent = 40;
    }
}

// The result pays the battle's coins and the chapter's bonus into the savings and, after a win,
// opens the next chapter while the saved one is below the last (8).
TEST_F(HudTest, ResultPaysTheCoinsReportsAndAdvancesTheChapterUpToTheLast) {
    struct Case {
        ResultType result;
        int savedLv;
        bool lastWon;  // the last chapter was won before: playing it is a replay
        int savedCoins;
        int battleCoins;
        float progress;
        int paid;
        int lvAfter;
        const char* event;
        const char* properties;
    };
    const Case cases[] = {
        {ResultType::Success, 1, false, 0, 25, 1.f, 125, 2, "#succ", R"({"#lvId":"1"})"},
        {ResultType::Success, 7, false, 100, 0, 1.f, 100, 8, "#succ", R"({"#lvId":"7"})"},
        {ResultType::Success, 8, false, 100, 3, 1.f, 103, 8, "#succ", R"({"#lvId":"8"})"},
        {ResultType::Success, 8, true, 100, 3, 1.f, 53, 8, "#succ", R"({"#lvId":"8"})"},
        {ResultType::Fail, 3, false, 40, 9, 0.5f, 29, 3, "#fail", R"({"#lvId":"3","#lvProgress":"0.5"})"},
        {ResultType::Fail, 8, true, 40, 9, 0.5f, 19, 8, "#fail", R"({"#lvId":"8","#lvProgress":"0.5"})"},
        {ResultType::Fail, 1, false, 0, 0, 0.f, 0, 1, "#fail", R"({"#lvId":"1","#lvProgress":"0"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.result == ResultType::Success ? "win" : "loss") << " of chapter " << c.savedLv);
        platform::Engine::reset();
        platform::UiSystem::install();
        content::registerUiContent();
        save().setGameLv(c.savedLv);
        save().setCoinCount(c.savedCoins);
        if (c.lastWon) game::EndlessRecord::open();
        setPayouts();
        game::GameUIController& ui = openHud();
        game::GameControllerTestAccess::getCoinCount(*gc_) = c.battleCoins;
        recordedEvents().clear();

        ui.showResult(c.result, c.progress);
        game::ResultPage& page = *ui.resultPage;
        EXPECT_TRUE(page.object().activeSelf());
        EXPECT_FALSE(ui.GameUIGroup->activeSelf());
        EXPECT_EQ(page.coinCountText->text(), std::to_string(c.paid));
        EXPECT_EQ(page.payout(), c.paid);
        EXPECT_EQ(page.replay(), c.lastWon);
        EXPECT_EQ(page.succPanel->activeSelf(), c.result == ResultType::Success);
        EXPECT_EQ(page.failPanel->activeSelf(), c.result == ResultType::Fail);
        EXPECT_EQ(save().CoinCount(), c.savedCoins + c.paid);
        EXPECT_EQ(save().GameLv(), c.lvAfter);
        EXPECT_EQ(platform::SettingsStore::instance().findInt("GameLv").value_or(-1), c.lvAfter)
            << "the chapter is saved";
        ASSERT_EQ(recordedEvents().size(), 1u);
        EXPECT_EQ(recordedEvents()[0].name, c.event);
        EXPECT_EQ(recordedEvents()[0].properties, c.properties);
    }
}

TEST_F(HudTest, ABattleShowsItsResultOnce) {
    setPayouts();
    game::GameUIController& ui = openHud();
    game::GameControllerTestAccess::getCoinCount(*gc_) = 10;
    ui.showResult(ResultType::Success, 1.f);
    game::GameControllerTestAccess::getCoinCount(*gc_) = 99;
    ui.showResult(ResultType::Fail, 0.3f);
    ui.showResult(ResultType::Success, 1.f);
    EXPECT_EQ(save().CoinCount(), 110);
    EXPECT_EQ(save().GameLv(), 2);
    EXPECT_TRUE(ui.resultPage->succPanel->activeSelf());
    EXPECT_FALSE(ui.resultPage->failPanel->activeSelf());
    EXPECT_EQ(ui.resultPage->coinCountText->text(), "110");
    EXPECT_EQ(recordedEvents().back().name, "#succ");

    // Hidden and asked again, the page shows but pays and reports nothing more.
    const std::size_t events = recordedEvents().size();
    ui.hideResult();
    EXPECT_FALSE(ui.resultPage->object().activeSelf());
    ui.showResult(ResultType::Success, 1.f);
    EXPECT_TRUE(ui.resultPage->object().activeSelf());
    EXPECT_EQ(save().CoinCount(), 110);
    EXPECT_EQ(save().GameLv(), 2);
    EXPECT_EQ(recordedEvents().size(), events);
}

TEST_F(HudTest, SavedCoinsStopAtTheLargestCountInsteadOfWrapping) {
    // This leaves room for 47 more coins, so the 1000 of the battle would pass the largest 32-bit
    // int by 953.
    save().setCoinCount(2147483600);
    game::GameUIController& ui = openHud();
    game::GameControllerTestAccess::getCoinCount(*gc_) = 1000;
    ui.showResult(ResultType::Fail, 0.1f);
    EXPECT_EQ(save().CoinCount(), 2147483647);
}

// The page's buttons say what they do in the player's language: after a win "Play again" and
// "Continue" (home, where the next chapter waits), after a defeat "Try again" and "Home". They are
// the only buttons on screen and the way home leads there on a tap at its middle, leaving the
// time scale alone.
class ResultButtonsTest : public HudTest {
protected:
    struct Case {
        ResultType result;
        const char* homeButton;  // the one that goes home
        const char* hidden;
        int againText, homeText;
    };
    void check(const Case& c) {
        game::GameUIController& ui = openHud();
        ui.showResult(c.result, 0.4f);
        frames(1);
        platform::UiSystem::layoutNow();
        auto& again = hudPart<platform::Button>("PlayAgainBtn");
        auto& home = hudPart<platform::Button>(c.homeButton);
        EXPECT_EQ(again.object().getComponentInChildren<platform::Label>()->text(),
                  game::GameUtils::getLanguageCommonString(c.againText));
        EXPECT_EQ(home.object().getComponentInChildren<platform::Label>()->text(),
                  game::GameUtils::getLanguageCommonString(c.homeText));
        EXPECT_FALSE(hudPart<platform::Button>(c.hidden).object().activeInHierarchy());
        EXPECT_EQ(hudPart<platform::Label>("Title").text().empty(), false);

        auto& pause = hudPart<platform::Button>("PauseBtn");
        EXPECT_FALSE(pause.object().activeInHierarchy()) << "the pause button goes with the HUD group";
        for (platform::Button* b : {&again, &home}) {
            const platform::Vec2 centre = b->object().getComponent<platform::UiRect>()->screenBox().centre();
            EXPECT_GT(b->object().getComponent<platform::UiRect>()->screenBox().size().x, 0.f);
            EXPECT_EQ(platform::UiSystem::hitTest(centre), &b->object()) << b->object().name();
        }

        GameTime::setTimeScale(0.5f);
        tap(home.object().getComponent<platform::UiRect>()->screenBox().centre());
        EXPECT_FALSE(ui.resultPage->object().activeSelf());
        frames(1);
        EXPECT_EQ(platform::Scenes::current(), "HomeScene");
        EXPECT_EQ(GameTime::timeScale(), 0.5f) << "going home does not touch the time scale";
        GameTime::setTimeScale(1.f);
    }
};

TEST_F(ResultButtonsTest, AfterAWinPlayAgainOrContinueHome) {
    check({ResultType::Success, "ContinueBtn", "ExitBtn", game::BattleTexts::PlayAgain, 16});
}

TEST_F(ResultButtonsTest, AfterADefeatTryAgainOrGoHome) {
    check(
        {ResultType::Fail, "ExitBtn", "ContinueBtn", game::BattleTexts::TryAgain, game::BattleTexts::GoHome});
}

}  // namespace

namespace {

// In English mode the HUD's fixed texts and the level labels come from the English column.
TEST_F(HudTest, EnglishModeFillsTheHudFromTheEnglishTexts) {
    game::GlobalData::Instance().language = game::LanguageEnum::EN;
    save().setGameLv(4);
    game::GameUIController& ui = openHud();
    ui.showResult(ResultType::Success, 1.f);
    EXPECT_EQ(
        hudPart<platform::Button>("ContinueBtn").object().getComponentInChildren<platform::Label>()->text(),
        "Continue");
    EXPECT_EQ(
        hudPart<platform::Button>("PlayAgainBtn").object().getComponentInChildren<platform::Label>()->text(),
        "Play again");
    std::vector<platform::Label*> titles;
    ui.resultPage->succPanel->getComponentsInChildren<platform::Label>(titles, true);
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles[0]->text(), "Victory");
    EXPECT_EQ(ui.uiExp->lvLabel->text(), "Lv.1");
    EXPECT_EQ(ui.uiLv->lvLabel->text(), "Chapter 4");
}

}  // namespace
