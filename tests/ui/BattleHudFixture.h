#pragma once
// The HUD inside the "BattleScene" as the game builds it, headless: the real player, spawner
// and controller, with the HUD's buttons reached by taps at their middle. The pixel tests derive
// from it too: they open their window in beforeScene().
#include <cstdint>
#include <vector>

#include "HudFixture.h"
#include "battle/GameController.h"
#include "content/Content.h"
#include "content/GameLayers.h"
#include "content/battle/BattleContent.h"
#include "platform/anim/Animator.h"
#include "platform/nav/Nav.h"
#include "platform/physics/Physics.h"
#include "platform/random/Random.h"
#include "platform/scene/World.h"
#include "platform/ui/Controls.h"
#include "support/EnumNames.h"

class BattleHudTest : public HudTest {
protected:
    explicit BattleHudTest(uint64_t seed = 5) : seed_(seed) {}

    void SetUp() override {
        HudTest::SetUp();
        beforeScene();
        platform::Physics::install();
        content::GameLayers::define();
        platform::NavMesh::install();
        platform::Animator::install();
        platform::Random::seed(seed_);
        content::registerAll();
        platform::Scenes::loadNow(content::kBattleSceneName);
        frames(2);
        platform::UiSystem::layoutNow();
        gc = game::GameController::Instance;
        ASSERT_NE(gc, nullptr);
        ASSERT_NE(gc->uiController, nullptr) << "the battle scene holds the HUD";
        ui_ = gc->uiController;
    }

    // The buttons a tap at their middle reaches now.
    static std::vector<platform::Button*> reachableButtons() {
        std::vector<platform::Button*> out;
        platform::World::instance().forEachObject([&](platform::SceneObject& o) {
            auto* b = o.getComponent<platform::Button>();
            auto* r = o.getComponent<platform::UiRect>();
            if (!b || !r || !o.activeInHierarchy() || r->screenBox().size().x <= 0.f) return;
            if (platform::UiSystem::hitTest(r->screenBox().centre()) == &o) out.push_back(b);
        });
        return out;
    }
    static platform::Vec2 centreOf(platform::Button& b) {
        return b.object().getComponent<platform::UiRect>()->screenBox().centre();
    }

    // Runs after the HUD's set-up, before the scene is built (a window, a language).
    virtual void beforeScene() {}

    game::GameController* gc = nullptr;

private:
    uint64_t seed_;
};
