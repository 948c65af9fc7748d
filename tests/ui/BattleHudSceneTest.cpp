// The HUD inside the "BattleScene" as the game builds it: its buttons are reached by taps at
// their middle, pause and resume keep the battle frozen until the joystick is touched, and the
// result page is the only thing a tap reaches once the battle is over.
#include <vector>

#include "HudFixture.h"
#include "battle/GameController.h"
#include "content/Content.h"
#include "content/battle/BattleContent.h"
#include "platform/anim/Animator.h"
#include "platform/nav/Nav.h"
#include "platform/physics/Physics.h"
#include "platform/random/Random.h"
#include "platform/scene/World.h"
#include "platform/ui/Controls.h"
#include "ui/ResultPage.h"

namespace {

using game::GameController;
using game::GameStates;
using platform::Button;
using platform::GameTime;
using platform::SceneObject;
using platform::Vec2;

class BattleHudTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        platform::Physics::install();
        platform::PhysicsLayers::defineStandard();
        platform::NavMesh::install();
        platform::Animator::install();
        platform::Random::seed(5);
        content::registerAll();
        platform::Scenes::loadNow(content::kBattleSceneName);
        frames(2);
        platform::UiSystem::layoutNow();
        gc = GameController::Instance;
        ASSERT_NE(gc, nullptr);
        ASSERT_NE(gc->uiController, nullptr) << "the battle scene holds the HUD";
        ui_ = gc->uiController;
    }

    // The buttons a tap at their middle reaches now.
    static std::vector<Button*> reachableButtons() {
        std::vector<Button*> out;
        platform::World::get().forEachObject([&](SceneObject& o) {
            auto* b = o.getComponent<Button>();
            auto* r = o.getComponent<platform::UiRect>();
            if (!b || !r || !o.activeInHierarchy() || r->screenBox().size().x <= 0.f) return;
            if (platform::UiSystem::hitTest(r->screenBox().centre()) == &o) out.push_back(b);
        });
        return out;
    }
    static Vec2 centreOf(Button& b) {
        return b.object().getComponent<platform::UiRect>()->screenBox().centre();
    }

    GameController* gc = nullptr;
};

TEST_F(BattleHudTest, PauseThenResumeStaysFrozenUntilTheJoystickIsTouched) {
    ASSERT_EQ(gc->gameState, GameStates::Playing);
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
    EXPECT_EQ(gc->gameState, GameStates::Playing);
    EXPECT_GT(GameTime::time(), frozen);
}

TEST_F(BattleHudTest, TheResultPageIsAllATapReachesAfterTheBattle) {
    gc->getCoinCount = 6;
    gc->setGameState(GameStates::Fail);
    frames(1);
    platform::UiSystem::layoutNow();
    EXPECT_TRUE(ui_->resultPage->isShown());
    const std::vector<Button*> buttons = reachableButtons();
    ASSERT_EQ(buttons.size(), 2u);
    for (Button* b : buttons)
        EXPECT_EQ(b->object().transform().parent()->parent()->object().name(), "ResultPage");
    EXPECT_EQ(save().CoinCount(), 6);
    tap(centreOf(*buttons.front()));
    frames(1);
    EXPECT_EQ(platform::Scenes::current(), "HomeScene");
}

}  // namespace
