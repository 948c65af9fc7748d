// The pause panel and the live parts of the HUD in the battle scene: a lost window focus pauses
// like the pause button, "resume" leaves a hint until the joystick restarts time, "leave the
// battle" asks first and then counts as a defeat, the low-health warning pulses unless reduced
// flashing keeps it steady, and the result page sums the battle up.
#include <set>
#include <string>

#include "BattleHudFixture.h"
#include "battle/EnemyCreateController.h"
#include "core/BattleSettings.h"
#include "screen/GameSettings.h"
#include "platform/engine/Engine.h"
#include "player/PlayerBase.h"
#include "ui/BattleTexts.h"
#include "ui/ResultPage.h"
#include "ui/UIBattleStatus.h"
#include "ui/UIPausePanel.h"
#include "support/GameControllerAccess.h"

namespace {

using game::GameStates;
using platform::Button;
using platform::GameTime;

class PausePanelTest : public BattleHudTest {
protected:
    void SetUp() override {
        BattleHudTest::SetUp();
        game::GameSettings::Instance().setReducedFlashing(false);
        game::GameControllerTestAccess::lvLastTime(*gc) = -1.f;  // the spawner's gate: no enemies come
    }
    // Reports the loss from within the input phase of a single frame. The system is removed right
    // after, so that one call stands for one loss and the next frames run undisturbed.
    static void loseFocus() {
        platform::Engine::addSystem(platform::Phase::Input, "test-focus", [] { platform::Input::feedFocusLost(); });
        frames(1);
        platform::Engine::removeSystem("test-focus");
    }
    void TearDown() override {
        // The display settings live for the process: leave them as a fresh save has them.
        game::GameSettings::Instance().setReducedFlashing(false);
        BattleHudTest::TearDown();
    }
    // The frame and the layout come first because the button may belong to a page opened just
    // before, whose place on screen is not worked out until then.
    void tapButton(std::string_view name) {
        frames(1);
        platform::UiSystem::layoutNow();
        tap(centreOf(hudPart<Button>(name)));
    }
    game::UIBattleStatus& status() { return *ui_->battleStatus; }
};

TEST_F(PausePanelTest, LosingFocusPausesAndResumeWaitsForTheJoystickWithAHint) {
    loseFocus();
    EXPECT_TRUE(ui_->pauseGamePanel->activeSelf()) << "the pause panel comes up";
    EXPECT_EQ(GameTime::timeScale(), 0.f);
    EXPECT_FALSE(status().resumeHint->activeSelf()) << "no hint while the panel is up";
    // With the panel already up, a second loss must neither close it nor open another.
    loseFocus();
    EXPECT_TRUE(ui_->pauseGamePanel->activeSelf()) << "a second loss changes nothing";

    tapButton("ResumeBtn");
    frames(2);
    EXPECT_FALSE(ui_->pauseGamePanel->activeSelf());
    EXPECT_EQ(GameTime::timeScale(), 0.f) << "resume alone does not restart time";
    EXPECT_TRUE(status().resumeHint->activeSelf()) << "the hint says what to do";
    // Here the panel is closed but time still stands at 0. The battle counts as paused all the
    // same, so the panel stays away and the hint keeps its place.
    loseFocus();
    EXPECT_FALSE(ui_->pauseGamePanel->activeSelf()) << "a paused battle is not paused again";

    // The point has to be free of UI: an element under it would take the touch, and the joystick,
    // which restarts time, would never see it.
    const platform::Vec2 ground{640.f, 420.f};
    ASSERT_EQ(platform::UiSystem::hitTest(ground), nullptr) << "the hint does not catch the touch";
    // Down and up each get a frame, as a touch that starts and ends between two frames could go
    // unnoticed. The scale has to stay at 1 after the finger is lifted.
    platform::Input::feedPointer({platform::PointerPhase::Down, 1, ground});
    frames(1);
    platform::Input::feedPointer({platform::PointerPhase::Up, 1, ground});
    frames(1);
    EXPECT_EQ(GameTime::timeScale(), 1.f);
    EXPECT_FALSE(status().resumeHint->activeSelf());

    // From here a lost focus finds a battle that is over, and the result must not be covered by
    // the pause panel.
    gc->setGameState(GameStates::Fail);
    loseFocus();
    EXPECT_FALSE(ui_->pauseGamePanel->activeSelf()) << "a finished battle does not pause";
}

TEST_F(PausePanelTest, LeavingAsksFirstThenCountsAsADefeatThatPaysTheCoins) {
    // Nine coins are put straight into the counter, so the amount paid into the save can be told
    // from a fresh save's.
    game::GameControllerTestAccess::getCoinCount(*gc) = 9;
    tapButton("PauseBtn");
    tapButton("LeaveBtn");
    auto& pause = *ui_->pauseGamePanel->getComponent<game::UIPausePanel>();
    EXPECT_TRUE(pause.confirmPage->activeSelf());
    // The first round only asks and cancels, which must leave the battle undecided: isGameing()
    // still holds although time is stopped. The second round confirms and ends it.
    tapButton("CancelLeaveBtn");
    EXPECT_TRUE(pause.mainPage->activeSelf()) << "cancel goes back";
    EXPECT_TRUE(gc->isGameing());

    tapButton("LeaveBtn");
    tapButton("ConfirmLeaveBtn");
    EXPECT_EQ(gc->gameState(), GameStates::Fail);
    EXPECT_TRUE(ui_->resultPage->isShown());
    EXPECT_FALSE(ui_->pauseGamePanel->activeSelf());
    EXPECT_EQ(save().CoinCount(), 9) << "the coins picked up are paid as on a defeat";
    EXPECT_EQ(GameTime::timeScale(), 1.f) << "the pages after the battle run in normal time";
    // A defeat pays the coins but opens no chapter, so the saved chapter is still the first.
    EXPECT_EQ(save().GameLv(), 1);
}

TEST_F(PausePanelTest, ThePanelsSettingsAreSaved) {
    tapButton("PauseBtn");
    tapButton("SettingsBtn");
    auto& pause = *ui_->pauseGamePanel->getComponent<game::UIPausePanel>();
    ASSERT_TRUE(pause.settingsPage->activeSelf());
    // The toggles have to show the stored values when the page opens: choosing on, reduced
    // flashing off, vibration on. Each click below turns its value round, so a toggle that is not
    // wired up is noticed.
    EXPECT_TRUE(pause.chooseUpgradeToggle->isOn());
    EXPECT_FALSE(pause.reducedFlashingToggle->isOn());
    EXPECT_TRUE(pause.vibrateToggle->isOn());
    pause.chooseUpgradeToggle->click();
    pause.reducedFlashingToggle->click();
    pause.vibrateToggle->click();
    // The values are read before the page is left, so each toggle has to store its change at the
    // click and not when "back" is tapped.
    EXPECT_FALSE(game::BattleSettings::chooseUpgrades());
    EXPECT_TRUE(game::GameSettings::Instance().reducedFlashing());
    EXPECT_FALSE(save().AllowVibrate());
    tapButton("BackBtn");
    EXPECT_TRUE(pause.mainPage->activeSelf());
}

TEST_F(PausePanelTest, LowHealthWarnsPulsingOrSteady) {
    game::PlayerBase& hero = *gc->playerScript;
    frames(2);
    EXPECT_FALSE(status().lowHpShown()) << "full health";
    for (bool reduced : {false, true}) {
        SCOPED_TRACE(reduced);
        game::GameSettings::Instance().setReducedFlashing(reduced);
        // Full health comes first in each pass, so that the warning has to go away and come up
        // again under the setting just changed.
        hero.nowHp = hero.getNowMaxHp();
        frames(2);
        EXPECT_FALSE(status().lowHpShown());
        hero.nowHp = hero.getNowMaxHp() * 0.2f;
        // Collects the strength in whole hundredths over 40 frames, about two thirds of a second.
        // The set is ordered, so its two ends are the weakest and the strongest value: a pulse
        // must span more than 0.40, and a steady warning leaves one entry only.
        std::set<int> strengths;
        for (int i = 0; i < 40; ++i) {
            frames(1);
            ASSERT_TRUE(status().lowHpShown());
            strengths.insert(static_cast<int>(status().lowHpStrength() * 100.f));
        }
        if (reduced) {
            EXPECT_EQ(strengths.size(), 1u) << "steady";
        } else {
            EXPECT_GT(*strengths.rbegin() - *strengths.begin(), 40) << "it pulses strongly";
        }
    }
}

TEST_F(PausePanelTest, TheResultPageSumsUpTheBattle) {
    game::BattleSettings::setChooseUpgrades(false);
    for (int i = 0; i < 8; ++i) gc->AddExp(6, nullptr);  // 48: level 3 by the draft's 18 and 30
    // One second is enough for the bar to count two levels and fill, 0.4 s + 0.3 s, so the grant
    // is in the list of upgrades before the battle ends.
    frames(60);
    // With the second before it, this brings the battle past 65 s but well under two minutes,
    // which is why the clock has to begin with "1:".
    runUntil(GameTime::time(), 64.f);
    // The counters are set after the long run and right before the win, so nothing in the battle
    // can change them before the page reads them.
    game::GameControllerTestAccess::hasKilledEnemysCount(*gc) = 12;
    game::GameControllerTestAccess::getCoinCount(*gc) = 21;
    gc->setGameState(GameStates::Succ);
    frames(1);
    const game::ResultPage& page = *ui_->resultPage;
    EXPECT_EQ(page.killText->text(), "12");
    EXPECT_EQ(page.coinCountText->text(), "21");
    EXPECT_EQ(page.levelText->text(), game::GameUtils::getLanguageCommonString(2) + std::to_string(gc->battleLv()));
    EXPECT_EQ(page.timeText->text(), game::BattleTexts::clock(GameTime::time() - gc->battleStartTime()));
    EXPECT_EQ(page.timeText->text().substr(0, 2), "1:") << "over a minute";
    const std::string upgrades = page.upgradesText->text();
    EXPECT_NE(upgrades.find(game::GameUtils::getLanguageString(1002) + " Lv.1"), std::string::npos)
        << "the count-up to level 3 grants skill 2: " << upgrades;
    EXPECT_NE(page.chapterText->text().find(game::BattleTexts::chapterName(1)), std::string::npos);
}

TEST_F(PausePanelTest, PlayAgainStartsTheSameChapterWithoutOpeningAnother) {
    save().setGameLv(3);
    // The battle is loaded again so that it starts from the chapter saved above. The pointers to
    // the old controller and HUD no longer hold after a load and are fetched anew.
    platform::Scenes::loadNow(content::kBattleSceneName);
    frames(2);
    gc = game::GameController::Instance;
    ui_ = gc->uiController;
    EXPECT_EQ(gc->nowLevelId(), 3);
    gc->setGameState(GameStates::Succ);
    EXPECT_EQ(save().GameLv(), 4) << "the win opens chapter 4";
    // The button loads the scene again, and two frames let the new controller come up before
    // Instance is read.
    tapButton("PlayAgainBtn");
    frames(2);
    gc = game::GameController::Instance;
    ASSERT_NE(gc, nullptr);
    // The save already says 4 at this point, so the replay has to take its chapter from the battle
    // just played and not from the save.
    EXPECT_EQ(gc->nowLevelId(), 3) << "the same chapter again";
    ui_ = gc->uiController;
    // A second win of chapter 3 must leave the save at 4: only winning the furthest chapter opens
    // the next one.
    gc->setGameState(GameStates::Succ);
    EXPECT_EQ(save().GameLv(), 4) << "winning it again opens nothing more";
}

}  // namespace
