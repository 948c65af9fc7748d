#pragma once
// The battle HUD as the game builds it, in the game's test world, with a bare battle controller
// for the coins of the battle.

#include <stdexcept>
#include <string>
#include <vector>

#include "battle/GameController.h"
#include "content/ui/UiContent.h"
#include "core/GameUtils.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Scenes.h"
#include "platform/time/GameTime.h"
#include "platform/ui/Ui.h"
#include "platform/vibration/VibrationBridge.h"
#include "support/EnumNames.h"
#include "support/GameWorldFixture.h"
#include "ui/GameUIController.h"

class HudTest : public GameWorldTest {
protected:
    HudTest() : GameWorldTest("hud-test") {}

    void SetUp() override {
        GameWorldTest::SetUp();
        platform::VibrationBridge::instance().clearCalls();
        platform::Scenes::registerScene("HomeScene", [] { platform::SceneObject::create("HomeMarker"); });
        content::registerUiContent();
    }

    // A bare battle controller (it starts the saved level with nothing else in the scene) and
    // the HUD it would show; both have started when this returns.
    game::GameUIController& openHud() {
        platform::SceneObject& gcObj = platform::SceneObject::create("GameController");
        gc_ = &gcObj.addComponent<game::GameController>();
        platform::SceneObject* hud = platform::Templates::instantiate(content::kGameUiPath);
        if (!hud) throw std::runtime_error("no HUD template");
        ui_ = hud->getComponentInChildren<game::GameUIController>(true);
        if (!ui_) throw std::runtime_error("the HUD template has no GameUIController");
        gc_->uiController = ui_;
        frames(1);
        return *ui_;
    }

    static void frames(int n, float dt = 1.f / 60.f) {
        for (int i = 0; i < n; ++i) platform::Engine::runFrame(dt);
    }
    // Runs frames until `seconds` of game time have passed since `from`.
    static void runUntil(float from, float seconds, float dt = 1.f / 100.f) {
        while (platform::GameTime::time() < from + seconds) platform::Engine::runFrame(dt);
    }
    // A pointer press and release at a screen point, as a tap. A person taps a panel a moment
    // after it shows: first the frames until its press guard opens (tapNow does not wait).
    static void tap(platform::Vec2 at) {
        for (int i = 0; i < 60; ++i) {
            const platform::SceneObject* hit = platform::UiSystem::hitTest(at);
            if (!hit || !platform::PressGuard::closedOver(*hit)) break;
            frames(1);
        }
        tapNow(at);
    }
    // A key or pad button held for one frame (fed in the frame's input phase), then released.
    static void pressKey(platform::Key key) {
        platform::Engine::addSystem(platform::Phase::Input, "test-key",
                                    [key] { platform::Input::feedKey(key, true); });
        frames(1);
        platform::Engine::removeSystem("test-key");
        platform::Input::feedKey(key, false);
        frames(1);
    }
    static void tapNow(platform::Vec2 at) {
        platform::UiSystem::handlePointer({platform::PointerPhase::Down, 1, at});
        platform::UiSystem::handlePointer({platform::PointerPhase::Up, 1, at});
    }

    template <typename T>
    T& hudPart(std::string_view objectName) {
        platform::SceneObject* found = nullptr;
        std::vector<T*> all;
        ui_->object().getComponentsInChildren<T>(all, true);
        for (T* c : all)
            if (c->object().name() == objectName) found = &c->object();
        if (!found) throw std::runtime_error("the HUD has no " + std::string(objectName));
        return *found->getComponent<T>();
    }

    game::GameController* gc_ = nullptr;
    game::GameUIController* ui_ = nullptr;
};
