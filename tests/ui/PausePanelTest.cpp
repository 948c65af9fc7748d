// The pause panel and the live parts of the HUD in the battle scene: a lost window focus pauses
// like the pause button, "resume" leaves a hint until the joystick restarts time, "leave the
// battle" asks first and then counts as a defeat, the low-health warning pulses unless reduced
// flashing keeps it steady, and the result page sums the battle up.
#include <functional>
#include <set>
#include <string>

#include "BattleHudFixture.h"
#include "battle/EnemyCreateController.h"
#include "core/BattleSettings.h"
#include "core/Campaign.h"
#include "core/GamePause.h"
#include "core/GameUtils.h"
#include "platform/engine/Engine.h"
#include "player/PlayerBase.h"
#include "screen/GameSettings.h"
#include "support/GameControllerAccess.h"
#include "ui/BattleTexts.h"
#include "ui/ResultPage.h"
#include "ui/UIBattleStatus.h"
#include "ui/UIPausePanel.h"

namespace {

using game::GameStates;
using platform::Button;
using platform::GameTime;

// Fixture for the cases below: the base fixture brings up the battle with its HUD, and this one
// makes it quiet and repeatable. The helpers act through the same input and UI route a player
// uses, so a case checks the panel, the time scale and the game state together after each step.
class PausePanelTest : public BattleHudTest {
protected:
    // The base set-up has to run first, because the controller that gc points to is written to
    // here.
    void SetUp() override {
        BattleHudTest::SetUp();
        game::GameSettings::Instance().setReducedFlashing(false);
        game::GameControllerTestAccess::lvLastTime(*gc) = -1.f;  // the spawner's gate: no enemies come
    }
    // The focus loss is fed from a system in the Input phase, so it arrives inside a running
    // frame, among that frame's other input, and not between two frames. The system is removed
    // after one frame; left in place it would report a new loss on each later frame and disturb
    // the rest of the case.
    static void loseFocus() {
        platform::Engine::addSystem(platform::Phase::Input, "test-focus",
                                    [] { platform::Input::feedFocusLost(); });
        frames(1);
        platform::Engine::removeSystem("test-focus");
    }
    void TearDown() override {
        // The display settings live for the process: leave them as a fresh save has them.
        game::GameSettings::Instance().setReducedFlashing(false);
        BattleHudTest::TearDown();
    }
    // The frame lets the outcome of the previous step settle, and the forced layout gives the
    // button its current box before the centre is read. Cases that must press in the very moment a
    // page shows cannot use this helper and call tapNow instead.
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
    loseFocus();
    EXPECT_TRUE(ui_->pauseGamePanel->activeSelf()) << "a second loss changes nothing";

    // Resume ends in a third state between paused and running: the panel is gone, the time scale
    // is still 0 and the hint is up. The checks up to the touch on the ground all look at this
    // state.
    tapButton("ResumeBtn");
    frames(2);
    EXPECT_FALSE(ui_->pauseGamePanel->activeSelf());
    EXPECT_EQ(GameTime::timeScale(), 0.f) << "resume alone does not restart time";
    EXPECT_TRUE(status().resumeHint->activeSelf()) << "the hint says what to do";
    loseFocus();
    EXPECT_FALSE(ui_->pauseGamePanel->activeSelf()) << "a paused battle is not paused again";

    const platform::Vec2 ground{640.f, 420.f};
    // Asserted before the touch: if a UI element lay under this point it would take the press, and
    // the battle would stay frozen for a reason that has nothing to do with the joystick.
    ASSERT_EQ(platform::UiSystem::hitTest(ground), nullptr) << "the hint does not catch the touch";
    platform::Input::feedPointer({platform::PointerPhase::Down, 1, ground});
    // A frame between press and release lets the press be seen as held before it ends.
    frames(1);
    platform::Input::feedPointer({platform::PointerPhase::Up, 1, ground});
    frames(1);
    EXPECT_EQ(GameTime::timeScale(), 1.f);
    EXPECT_FALSE(status().resumeHint->activeSelf());

    gc->setGameState(GameStates::Fail);
    loseFocus();
    EXPECT_FALSE(ui_->pauseGamePanel->activeSelf()) << "a finished battle does not pause";
}

// Escape and the pad's Start open and close the panel (a page of it back first); closed, the
// battle waits for steering under a hint that names the input used last.
TEST_F(PausePanelTest, EscapeAndStartOpenAndCloseThePanelAndTheHintNamesTheInputUsed) {
    using platform::Key;
    namespace T = game::BattleTexts;
    // One pair of ways to open and close the panel. Both functions run twice per row, so they must
    // be repeatable. The hint follows the input that closed the panel, not the one that opened it:
    // opened with Escape and closed with the pad's B, the pad's text is expected.
    struct Way {
        const char* name;
        std::function<void()> open;
        std::function<void()> close;
        int hintText;
    };
    auto key = [](Key k) { return [k] { pressKey(k); }; };
    // Builds a closing step that is stored in the table and run later, which is why the pointer id
    // is captured by value. Id 0 stands for the mouse and any touch uses another id, here 1; the
    // id alone decides which hint is expected. Press and release are fed together and handled in
    // one frame.
    auto tapResume = [this](int pointer) {
        return [this, pointer] {
            platform::UiSystem::layoutNow();
            const platform::Vec2 at = centreOf(hudPart<Button>("ResumeBtn"));
            frames(20);  // the panel's guard
            platform::Input::feedPointer({platform::PointerPhase::Down, pointer, at});
            platform::Input::feedPointer({platform::PointerPhase::Up, pointer, at});
            frames(1);
        };
    };
    const Way ways[] = {
        {"Escape twice", key(Key::Escape), key(Key::Escape), T::ResumeHintKeys},
        {"Start twice", key(Key::PadStart), key(Key::PadStart), T::ResumeHintPad},
        {"Escape, then the pad's B", key(Key::Escape), key(Key::PadB), T::ResumeHintPad},
        {"Escape, then a click on resume", key(Key::Escape), tapResume(0), T::ResumeHintMouse},
        {"Start, then a touch on resume", key(Key::PadStart), tapResume(1), T::ResumeHint},
    };
    auto& pause = *ui_->pauseGamePanel->getComponent<game::UIPausePanel>();
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        way.open();
        ASSERT_TRUE(ui_->pauseGamePanel->activeSelf())
            << "the panel opens, and the same press does not close it";
        EXPECT_EQ(GameTime::timeScale(), 0.f);
        EXPECT_EQ(gc->gameState(), GameStates::Playing) << "the panel's pause keeps the state";
        way.close();
        EXPECT_FALSE(ui_->pauseGamePanel->activeSelf());
        EXPECT_EQ(GameTime::timeScale(), 0.f) << "closed, the battle waits for steering";
        ASSERT_TRUE(status().resumeHint->activeSelf());
        EXPECT_EQ(status().resumeHintText->text(), game::GameUtils::getLanguageCommonString(way.hintText));
        // The second opening starts from the waiting state, with time already stopped, while the
        // first one started from a running battle. Both must lead to the panel, and the hint must
        // give way to it.
        way.open();
        EXPECT_TRUE(ui_->pauseGamePanel->activeSelf()) << "a waiting battle opens the panel again";
        EXPECT_FALSE(status().resumeHint->activeSelf());
        way.close();
        // Steering also puts the battle back into its running state, which the next row relies on.
        pressKey(Key::W);
        EXPECT_EQ(GameTime::timeScale(), 1.f) << "steering goes on";
        EXPECT_FALSE(status().resumeHint->activeSelf());
    }
    // From a page of the panel, Escape goes back to its main page first.
    pressKey(Key::Escape);
    tapButton("SettingsBtn");
    ASSERT_TRUE(pause.settingsPage->activeSelf());
    // The first Escape only leaves the settings page, so the panel must still be active; the
    // second one, from the main page, closes it.
    pressKey(Key::Escape);
    EXPECT_TRUE(pause.mainPage->activeSelf());
    EXPECT_TRUE(ui_->pauseGamePanel->activeSelf());
    pressKey(Key::Escape);
    EXPECT_FALSE(ui_->pauseGamePanel->activeSelf());
}

// After the panel closed with resume, every steering input goes on, and nothing else does.
TEST_F(PausePanelTest, AnySteeringInputGoesOnAfterResume) {
    using platform::Key;
    namespace Input = platform::Input;
    // One input tried against a waiting battle. The flag goesOn decides the expected time scale,
    // the hint and whether the clock moves, so a row that must not steer is checked as strictly as
    // one that must.
    struct Case {
        const char* name;
        std::function<void()> steer;
        bool goesOn;
    };
    auto key = [](Key k) { return [k] { pressKey(k); }; };
    // The stick is put back to zero after one frame, or its deflection would carry over into the
    // next row. The two vectors used are about 0.94 and 0.11 long, one well outside the dead zone
    // and one inside it.
    auto stick = [](platform::Vec2 v) {
        return [v] {
            Input::feedGamepadStick(v);
            frames(1);
            Input::feedGamepadStick(platform::Vec2{0.f});
        };
    };
    // The release is fed without a frame of its own; the frames the loop runs after the step take
    // it in.
    auto pointer = [](int id) {
        return [id] {
            const platform::Vec2 ground{640.f, 420.f};
            Input::feedPointer({platform::PointerPhase::Down, id, ground});
            frames(1);
            Input::feedPointer({platform::PointerPhase::Up, id, ground});
        };
    };
    const Case cases[] = {
        {"W", key(Key::W), true},
        {"A", key(Key::A), true},
        {"S", key(Key::S), true},
        {"D", key(Key::D), true},
        {"up arrow", key(Key::Up), true},
        {"down arrow", key(Key::Down), true},
        {"left arrow", key(Key::Left), true},
        {"right arrow", key(Key::Right), true},
        {"the pad's stick", stick(platform::Vec2{-0.8f, -0.5f}), true},
        {"a touch on the ground", pointer(1), true},
        {"the mouse on the ground", pointer(0), true},
        {"Space", key(Key::Space), false},
        {"Enter", key(Key::Enter), false},
        {"key 1", key(Key::Num1), false},
        {"the pad's A", key(Key::PadA), false},
        {"the stick inside its dead zone", stick(platform::Vec2{0.1f, 0.05f}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tapButton("PauseBtn");
        tapButton("ResumeBtn");
        frames(2);
        ASSERT_TRUE(game::GamePause::waitingForSteer());
        // At time scale 0 the clock stands still, so comparing with this value shows whether the
        // battle really moved, beyond what the time scale reports.
        const float frozen = GameTime::time();
        c.steer();
        frames(2);
        EXPECT_EQ(GameTime::timeScale(), c.goesOn ? 1.f : 0.f);
        EXPECT_EQ(status().resumeHint->activeSelf(), !c.goesOn);
        EXPECT_EQ(GameTime::time() > frozen, c.goesOn) << "the battle moves on";
        EXPECT_EQ(gc->gameState(), GameStates::Playing);
        // An input that does not steer leaves the battle waiting. W releases it here, so that the
        // next row can pause a running battle again.
        if (!c.goesOn) pressKey(Key::W);
        ASSERT_EQ(GameTime::timeScale(), 1.f);
    }
}

// The pause panel's pages take only presses that begin a moment after they show.
TEST_F(PausePanelTest, APressTheMomentAPageShowsDoesNothing) {
    tapButton("PauseBtn");
    auto& pause = *ui_->pauseGamePanel->getComponent<game::UIPausePanel>();
    platform::UiSystem::layoutNow();
    // No frame has passed since the panel opened, so this press falls within the guard and must be
    // dropped. The same button works right after through tapButton, which shows that the timing
    // made the difference and not the position.
    tapNow(centreOf(hudPart<Button>("LeaveBtn")));
    EXPECT_TRUE(pause.mainPage->activeSelf()) << "a tap as the panel opens";
    tapButton("LeaveBtn");
    ASSERT_TRUE(pause.confirmPage->activeSelf());
    platform::UiSystem::layoutNow();
    // Here the guard protects a choice that cannot be taken back: a double tap on the leave button
    // must not also confirm the question that appears.
    tapNow(centreOf(hudPart<Button>("ConfirmLeaveBtn")));
    EXPECT_TRUE(gc->isGameing()) << "the leave question is not answered by a tap as it shows";
    tapButton("ConfirmLeaveBtn");
    EXPECT_EQ(gc->gameState(), GameStates::Fail);
    platform::UiSystem::layoutNow();
    tapNow(centreOf(hudPart<Button>("ContinueBtn")));
    frames(1);
    EXPECT_TRUE(ui_->resultPage->isShown()) << "the result page neither";
}

TEST_F(PausePanelTest, LeavingAsksFirstThenCountsAsADefeatThatPaysTheCoins) {
    game::GameControllerTestAccess::getCoinCount(*gc) = 9;
    tapButton("PauseBtn");
    tapButton("LeaveBtn");
    auto& pause = *ui_->pauseGamePanel->getComponent<game::UIPausePanel>();
    EXPECT_TRUE(pause.confirmPage->activeSelf());
    // Cancelling returns to the main page and keeps the panel open, so the leave button can be
    // reached again without pausing anew.
    tapButton("CancelLeaveBtn");
    EXPECT_TRUE(pause.mainPage->activeSelf()) << "cancel goes back";
    EXPECT_TRUE(gc->isGameing());

    tapButton("LeaveBtn");
    tapButton("ConfirmLeaveBtn");
    EXPECT_EQ(gc->gameState(), GameStates::Fail);
    EXPECT_TRUE(ui_->resultPage->isShown());
    EXPECT_FALSE(ui_->pauseGamePanel->activeSelf());
    // The exact 9 also shows that a defeat this early adds no share of the chapter's win bonus.
    EXPECT_EQ(save().CoinCount(), 9) << "the coins picked up are paid as on a defeat";
    // The pause had set the time scale to 0, so leaving has to restore it; there is no joystick
    // step on this path to do so.
    EXPECT_EQ(GameTime::timeScale(), 1.f) << "the pages after the battle run in normal time";
    EXPECT_EQ(save().GameLv(), 1);
}

TEST_F(PausePanelTest, ThePanelsSettingsAreSaved) {
    tapButton("PauseBtn");
    tapButton("SettingsBtn");
    auto& pause = *ui_->pauseGamePanel->getComponent<game::UIPausePanel>();
    ASSERT_TRUE(pause.settingsPage->activeSelf());
    // The starting values are checked first because a click inverts a toggle: the expectations
    // after the clicks hold only from on, off, on.
    EXPECT_TRUE(pause.chooseUpgradeToggle->isOn());
    EXPECT_FALSE(pause.reducedFlashingToggle->isOn());
    EXPECT_TRUE(pause.vibrateToggle->isOn());
    // The toggles are clicked directly, without a pointer, so neither layout nor the page's guard
    // plays a part. The results are then read from where the settings live and not from the
    // toggles.
    pause.chooseUpgradeToggle->click();
    pause.reducedFlashingToggle->click();
    pause.vibrateToggle->click();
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
        // Full health first clears the warning, so the second round has to raise it afresh under
        // the new setting.
        hero.nowHp = hero.getNowMaxHp();
        frames(2);
        EXPECT_FALSE(status().lowHpShown());
        hero.nowHp = hero.getNowMaxHp() * 0.2f;
        // Strengths are kept as whole percents in an ordered set, so the first and last entries
        // are the weakest and strongest seen. Values from 0.30 to 0.80 would give 30 and 80, a
        // span of 50, which passes; a steady warning leaves a single entry.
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
    // With the choice turned off, the level-ups grant their skills by themselves, and no question
    // holds the battle up.
    game::BattleSettings::setChooseUpgrades(false);
    for (int i = 0; i < 8; ++i) gc->AddExp(6, nullptr);  // 48: level 3 by the draft's 18 and 30
    frames(60);
    // The page must show more than a minute, so with the clock at 64 seconds the battle may have
    // started at most 4 seconds in.
    runUntil(GameTime::time(), 64.f);
    // The counters are written after the long run and just before the win, so nothing that happens
    // during the run can change the expected 12 and 21.
    game::GameControllerTestAccess::hasKilledEnemysCount(*gc) = 12;
    game::GameControllerTestAccess::getCoinCount(*gc) = 21;
    gc->setGameState(GameStates::Succ);
    frames(1);
    const game::ResultPage& page = *ui_->resultPage;
    EXPECT_EQ(page.killText->text(), "12");
    // The bonus is read from the chapter's rule, so a change to its amount does not break this
    // case.
    EXPECT_EQ(page.payout(), 21 + game::Campaign::ruleOf(gc->nowLevelId()).winCoins)
        << "the coins picked up and a first win's bonus";
    EXPECT_EQ(page.coinCountText->text(), std::to_string(page.payout()));
    EXPECT_EQ(page.levelText->text(),
              game::GameUtils::getLanguageCommonString(2) + std::to_string(gc->battleLv()));
    EXPECT_EQ(page.timeText->text(), game::BattleTexts::clock(GameTime::time() - gc->battleStartTime()));
    EXPECT_EQ(page.timeText->text().substr(0, 2), "1:") << "over a minute";
    const std::string upgrades = page.upgradesText->text();
    // Going from level 1 to 3 means two level-ups, so the text is searched for one skill and not
    // compared as a whole.
    EXPECT_NE(upgrades.find(game::GameUtils::getLanguageString(1002) + " Lv.1"), std::string::npos)
        << "the count-up to level 3 grants skill 2: " << upgrades;
    EXPECT_NE(page.chapterText->text().find(game::BattleTexts::chapterName(1)), std::string::npos);
}

TEST_F(PausePanelTest, PlayAgainStartsTheSameChapterWithoutOpeningAnother) {
    // The chapter is saved before the scene loads because the new battle takes its chapter from
    // the save.
    save().setGameLv(3);
    platform::Scenes::loadNow(content::kBattleSceneName);
    frames(2);
    // Loading the scene creates a new controller and HUD, so both pointers are fetched again; the
    // old ones belong to the battle that was replaced. The same is needed after playing again.
    gc = game::GameController::Instance;
    ui_ = gc->uiController;
    EXPECT_EQ(gc->nowLevelId(), 3);
    gc->setGameState(GameStates::Succ);
    EXPECT_EQ(save().GameLv(), 4) << "the win opens chapter 4";
    tapButton("PlayAgainBtn");
    frames(2);
    gc = game::GameController::Instance;
    ASSERT_NE(gc, nullptr);
    // The save already says 4 at this point, so the replay must carry its own chapter over and not
    // read it from the save.
    EXPECT_EQ(gc->nowLevelId(), 3) << "the same chapter again";
    ui_ = gc->uiController;
    gc->setGameState(GameStates::Succ);
    // A win opens a chapter only when the one played is the furthest reached: chapter 3 with 4
    // already open leaves the save at 4, not 5.
    EXPECT_EQ(save().GameLv(), 4) << "winning it again opens nothing more";
}

}  // namespace
