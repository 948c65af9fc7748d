#pragma once
#include "platform/core/EngineFixture.h"
#include "platform/input/Devices.h"
#include "platform/input/Input.h"
#include "platform/render/Render.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Ui.h"

// A clean engine with input, the null renderer and the UI installed, on the nominal
// 1280 x 720 screen.
class UiTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::Input::reset();
        platform::Input::install();
        platform::Render::install();
        platform::UiSystem::install();
    }
    void TearDown() override {
        EngineTest::TearDown();
        platform::Input::reset();
    }

    static void tap(platform::Vec2 at, int id = 0) {
        platform::Input::feedPointer({platform::PointerPhase::Down, id, at});
        platform::Input::feedPointer({platform::PointerPhase::Up, id, at});
    }
};
