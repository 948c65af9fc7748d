#pragma once
// The battle HUD as the game builds it, over the real design tables and a fresh save in a
// temporary data folder, with a bare battle controller for the coins of the battle; analytics
// events are recorded.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/GameController.h"
#include "content/ui/UiContent.h"
#include "core/GameObjectPool.h"
#include "core/GameUtils.h"
#include "core/GlobalData.h"
#include "core/PlayerData.h"
#include "data/ConfigManager.h"
#include "platform/engine/Engine.h"
#include "platform/files/Files.h"
#include "platform/input/Devices.h"
#include "platform/input/Input.h"
#include "platform/render/Render.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Scenes.h"
#include "platform/services/Analytics.h"
#include "platform/services/VibrationBridge.h"
#include "platform/store/SettingsStore.h"
#include "platform/time/GameTime.h"
#include "platform/ui/Ui.h"
#include "ui/GameUIController.h"

struct RecordedEvent {
    std::string name;
    std::string properties;
};

inline std::vector<RecordedEvent>& recordedEvents() {
    static std::vector<RecordedEvent> events;
    return events;
}

class RecordingAnalytics : public platform::AnalyticsService {
public:
    void trackEvent(std::string_view eventName, std::string_view properties) override {
        recordedEvents().push_back({std::string(eventName), std::string(properties)});
    }
};

class HudTest : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir_ = std::filesystem::temp_directory_path() /
                   ("hud-test-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dataDir_);
        platform::Files::setDataDir(dataDir_);
        platform::SettingsStore::closeInstance();
        platform::Engine::reset();
        platform::Input::reset();
        platform::Input::install();
        platform::Render::install();
        platform::UiSystem::install();
        game::GameObjectPool::Instance().ClearAllPool();
        game::GlobalData::Instance().language = game::LanguageEnum::CN;
        data::ConfigManager::Clear();
        data::ConfigManager::LoadConfig(GAME_CONFIG_DATA);
        game::PlayerData::Instance() = game::PlayerData();
        game::PlayerData::Instance().InitData();
        platform::Analytics::setService(std::make_unique<RecordingAnalytics>());
        platform::VibrationBridge::instance().clearCalls();
        recordedEvents().clear();
        platform::Scenes::registerScene("HomeScene", [] { platform::SceneObject::create("HomeMarker"); });
        content::registerUiContent();
    }
    void TearDown() override {
        platform::Engine::reset();
        game::GameObjectPool::Instance().ClearAllPool();
        platform::Analytics::setService(nullptr);
        platform::SettingsStore::closeInstance();
        platform::Files::setDataDir({});
        std::filesystem::remove_all(dataDir_);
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
    static game::PlayerData& save() { return game::PlayerData::Instance(); }

    // A pointer press and release at a screen point, as a tap.
    static void tap(platform::Vec2 at) {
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
    std::filesystem::path dataDir_;
};
