#pragma once
// A test world as the game sets it up: a clean engine with input, renderer (null) and UI, the
// real design tables, a fresh save in a temporary data folder, Chinese texts, and analytics
// events recorded instead of written. Scene fixtures (home, HUD) build on it. The tests' main
// has put every singleton back before the test starts (platform/log/Singletons.h); the fixture
// puts them back again at its end, before its data folder goes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameObjectPool.h"
#include "core/GlobalData.h"
#include "core/PlayerData.h"
#include "data/ConfigManager.h"
#include "platform/engine/Engine.h"
#include "platform/files/Files.h"
#include "platform/input/Devices.h"
#include "platform/input/Input.h"
#include "platform/render/Render.h"
#include "platform/services/Analytics.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Ui.h"
#include "support/FreshProcess.h"

struct RecordedEvent {
    std::string name;
    std::string properties;
};

// A static inside an inline function is one object for the whole program, so the recorder and
// every source file that includes this header see the same list.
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

class GameWorldTest : public ::testing::Test {
protected:
    // folderPrefix names the temporary data folder ("<prefix>-<pid>-<test name>").
    explicit GameWorldTest(std::string folderPrefix) : folderPrefix_(std::move(folderPrefix)) {}

    void SetUp() override {
        dataDir_ = std::filesystem::temp_directory_path() /
                   (folderPrefix_ + "-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dataDir_);
        platform::Files::setDataDir(dataDir_);
        platform::Input::reset();
        platform::Input::install();
        platform::Render::install();
        platform::UiSystem::install();
        data::ConfigManager::LoadConfig(GAME_CONFIG_DATA);
        game::PlayerData::Instance().InitData();
        platform::Analytics::setService(std::make_unique<RecordingAnalytics>());
        recordedEvents().clear();
    }
    void TearDown() override {
        testsupport::restartAsFreshProcess();  // the store lets go of the folder before it goes
        platform::Files::setDataDir({});
        std::filesystem::remove_all(dataDir_);
    }

    static game::PlayerData& save() { return game::PlayerData::Instance(); }

    std::filesystem::path dataDir_;

private:
    std::string folderPrefix_;
};
