// The register of singletons puts every process-wide instance back as it was before first use,
// which the tests' main does before each test and the game does at its exit.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/GameObjectPool.h"
#include "core/GlobalData.h"
#include "core/PlayerData.h"
#include "data/ConfigManager.h"
#include "data/ConfigManagers.h"
#include "platform/engine/Engine.h"
#include "platform/files/Files.h"
#include "platform/log/Singletons.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/AnalyticsUser.h"
#include "platform/scene/World.h"
#include "platform/store/SettingsStore.h"
#include "platform/vibration/VibrationBridge.h"
#include "screen/GameSettings.h"

namespace {

namespace fs = std::filesystem;
namespace Singletons = platform::Singletons;

class SingletonsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("singletons-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        platform::Files::setDataDir(dir_);
    }
    void TearDown() override {
        Singletons::resetAll();
        platform::Files::setDataDir({});
        fs::remove_all(dir_);
    }
    fs::path dir_;
};

TEST_F(SingletonsTest, ResetAllPutsEveryInstanceBackAsBeforeFirstUse) {
    // Everything a run leaves behind.
    data::ConfigManager::LoadConfig(GAME_CONFIG_DATA);
    ASSERT_GT(data::LvConfigCfgMgr::Instance().size(), 0u);
    game::PlayerData::Instance().setCoinCount(500);
    ASSERT_NE(platform::SettingsStore::openInstance(), nullptr) << "the save wrote to the store";
    game::GameSettings::Instance().setMusicVolume(10);
    game::GlobalData::Instance().language = game::LanguageEnum::EN;
    game::GlobalData::Instance().maxLv = 3;
    platform::SceneObject& coin = platform::SceneObject::create("coin");
    game::GameObjectPool::Instance().RecycleObj(coin);
    const platform::ObjectRef leftOver = platform::SceneObject::create("left over").ref();
    ASSERT_EQ(game::GameObjectPool::Instance().GetObjCount("coin"), 1);
    platform::AnalyticsUser::set("player-1");
    platform::VibrationBridge::instance().VibrateForGivenDuration(30);
    ASSERT_EQ(platform::VibrationBridge::instance().callCount(), 1u);

    Singletons::resetAll();

    EXPECT_EQ(data::LvConfigCfgMgr::Instance().size(), 0u) << "tables emptied";
    EXPECT_EQ(platform::SettingsStore::openInstance(), nullptr) << "store closed";
    EXPECT_EQ(game::PlayerData::Instance().CoinCount(), 0);
    EXPECT_EQ(game::GameSettings::Instance().musicVolume(), game::GameSettings::kDefaultMusicVolume);
    EXPECT_EQ(game::GlobalData::Instance().language, game::LanguageEnum::CN);
    EXPECT_EQ(game::GlobalData::Instance().maxLv, game::GlobalData().maxLv);
    EXPECT_EQ(game::GameObjectPool::Instance().GetObjCount("coin"), 0);
    EXPECT_EQ(leftOver.get(), nullptr);
    EXPECT_EQ(platform::World::current(), nullptr) << "the scene world closed";
    EXPECT_EQ(platform::AnalyticsUser::current(), "");
    EXPECT_EQ(platform::VibrationBridge::instance().callCount(), 0u);
}

// The scene goes first (its objects' parts reach the save and the pools), the store after the
// game's state that writes to it, the tables last.
struct OrderCase {
    const char* first;
    const char* then;
};

TEST_F(SingletonsTest, InstancesGoBackStageByStage) {
    const std::vector<std::string> names = Singletons::names();
    auto at = [&](const char* name) {
        return std::find(names.begin(), names.end(), name) - names.begin();
    };
    const OrderCase cases[] = {
        {.first = "engine", .then = "GameObjectPool"},
        {.first = "engine", .then = "PlayerData"},
        {.first = "PlayerData", .then = "SettingsStore"},
        {.first = "GameSettings", .then = "SettingsStore"},
        {.first = "SettingsStore", .then = "tables"},
    };
    for (const OrderCase& c : cases) {
        ASSERT_LT(at(c.first), static_cast<std::ptrdiff_t>(names.size())) << c.first << " is not filed";
        ASSERT_LT(at(c.then), static_cast<std::ptrdiff_t>(names.size())) << c.then << " is not filed";
        EXPECT_LT(at(c.first), at(c.then)) << c.first << " before " << c.then;
    }

    // Filed in any order, they still go back by stage.
    static std::vector<std::string> visited;
    visited.clear();
    Singletons::add(Singletons::Stage::Tables, "late tables", [] { visited.push_back("tables"); });
    Singletons::add(Singletons::Stage::Scene, "late scene", [] { visited.push_back("scene"); });
    Singletons::add(Singletons::Stage::Store, "late store", [] { visited.push_back("store"); });
    Singletons::add(Singletons::Stage::Game, "late game", [] { visited.push_back("game"); });
    Singletons::resetAll();
    EXPECT_EQ(visited, (std::vector<std::string>{"scene", "game", "store", "tables"}));
}

}  // namespace
