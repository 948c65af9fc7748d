#pragma once
// The home scene as the game builds it, over the real design tables and a fresh save in a
// temporary data folder; toasts and analytics events are recorded.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/home/HomeContent.h"
#include "core/Consts.h"
#include "core/GameObjectPool.h"
#include "core/GlobalController.h"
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
#include "platform/store/SettingsStore.h"
#include "platform/ui/Ui.h"

struct RecordedEvent {
    std::string name;
    std::string properties;
};

inline std::vector<RecordedEvent>& recordedEvents() {
    static std::vector<RecordedEvent> events;
    return events;
}
inline std::vector<std::string>& recordedToasts() {
    static std::vector<std::string> toasts;
    return toasts;
}

class RecordingAnalytics : public platform::AnalyticsService {
public:
    void trackEvent(std::string_view eventName, std::string_view properties) override {
        recordedEvents().push_back({std::string(eventName), std::string(properties)});
    }
};

// Stands in for the battle HUD's floating label: keeps the text and goes back to the pool.
class RecordingToast : public game::ToastLabel {
public:
    void initText(std::string_view text) override {
        recordedToasts().emplace_back(text);
        game::GameObjectPool::Instance().RecycleObj(object());
    }
};

class HomeTest : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir_ = std::filesystem::temp_directory_path() /
                   ("home-test-" + std::to_string(::getpid()) + "-" +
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
        recordedEvents().clear();
        recordedToasts().clear();
        platform::Templates::registerTemplate(
            game::PathConst::FLY_LABEL, [](platform::Transform* parent) -> platform::SceneObject& {
                platform::SceneObject& o = platform::SceneObject::create("FlyLabel", parent);
                o.addComponent<RecordingToast>();
                return o;
            });
    }
    void TearDown() override {
        platform::Engine::reset();
        game::GameObjectPool::Instance().ClearAllPool();
        platform::Analytics::setService(nullptr);
        platform::SettingsStore::closeInstance();
        platform::Files::setDataDir({});
        game::GlobalData::Instance().language = game::LanguageEnum::CN;
        std::filesystem::remove_all(dataDir_);
    }

    // Builds the home scene on the save as it stands and lets its objects start.
    void openHome() {
        content::registerHomeContent();
        platform::Scenes::loadNow(content::kHomeSceneName);
        frames(2);
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) platform::Engine::runFrame(1.f / 60.f);
    }
    // The component of that type on the home canvas, shown or hidden.
    template <typename T>
    static T& inScene() {
        platform::SceneObject* canvas = platform::SceneObject::find("HomeCanvas");
        if (!canvas) throw std::runtime_error("the home scene has no HomeCanvas");
        T* c = canvas->getComponentInChildren<T>(true);
        if (!c) throw std::runtime_error("the home scene lacks a component it needs");
        return *c;
    }
    static game::PlayerData& save() { return game::PlayerData::Instance(); }
    static platform::SettingsStore& store() { return platform::SettingsStore::instance(); }

    std::filesystem::path dataDir_;
};
