// The HUD inside the "BattleScene" as the game builds it: its buttons are reached by taps at
// their middle, pause and resume keep the battle frozen until the joystick is touched, and the
// result page is the only thing a tap reaches once the battle is over.
#include <vector>

#include "BattleHudFixture.h"
#include "battle/GameController.h"
#include "content/Content.h"
#include "content/battle/BattleContent.h"
#include "platform/anim/Animator.h"
#include "platform/nav/Nav.h"
#include "platform/physics/Physics.h"
#include "platform/random/Random.h"
#include "platform/scene/World.h"
#include "platform/ui/Controls.h"
#include "support/GameControllerAccess.h"
#include "ui/ResultPage.h"

namespace {

using game::GameController;
using game::GameStates;
using platform::Button;
using platform::GameTime;
using platform::SceneObject;
using platform::Vec2;

TEST_F(BattleHudTest, PauseThenResumeStaysFrozenUntilTheJoystickIsTouched) {
    ASSERT_EQ(gc->gameState(), GameStates::Playing);
    tap(centreOf(hudPart<Button>("PauseBtn")));
    EXPECT_TRUE(ui_->pauseGamePanel->activeSelf());
    EXPECT_EQ(GameTime::timeScale(), 0.f);
    frames(1);
    platform::UiSystem::layoutNow();
    tap(centreOf(hudPart<Button>("ResumeBtn")));
    EXPECT_FALSE(ui_->pauseGamePanel->activeSelf());
    const float frozen = GameTime::time();
    frames(60);
    EXPECT_EQ(GameTime::time(), frozen) << "resume alone does not restart the battle";
    EXPECT_EQ(GameTime::timeScale(), 0.f);

    // A touch on open ground reaches the joystick, which lifts the pause.
    const Vec2 ground{640.f, 500.f};
    ASSERT_EQ(platform::UiSystem::hitTest(ground), nullptr) << "nothing of the HUD covers the ground";
    platform::Input::feedPointer({platform::PointerPhase::Down, 1, ground});
    frames(1);
    platform::Input::feedPointer({platform::PointerPhase::Up, 1, ground});
    frames(1);
    EXPECT_EQ(GameTime::timeScale(), 1.f);
    EXPECT_EQ(gc->gameState(), GameStates::Playing);
    EXPECT_GT(GameTime::time(), frozen);
}

TEST_F(BattleHudTest, TheResultPageIsAllATapReachesAfterTheBattle) {
    game::GameControllerTestAccess::getCoinCount(*gc) = 6;
    gc->setGameState(GameStates::Fail);
    frames(1);
    platform::UiSystem::layoutNow();
    EXPECT_TRUE(ui_->resultPage->isShown());
    const std::vector<Button*> buttons = reachableButtons();
    ASSERT_EQ(buttons.size(), 2u) << "try again, home";
    for (Button* b : buttons)
        EXPECT_EQ(b->object().transform().parent()->parent()->parent()->object().name(), "ResultPage");
    EXPECT_EQ(save().CoinCount(), 6);
    tap(centreOf(hudPart<Button>("ExitBtn")));
    frames(1);
    EXPECT_EQ(platform::Scenes::current(), "HomeScene");
}

}  // namespace
